/*
 * Forwards event records to the upload queue in the page's Module.webUpload object. Start passes
 * the limits on and reports whether the queue accepted them. Where the page has no such object,
 * Start returns false and the other calls do nothing.
 */
#include "engine/backend/web/BrowserEventUpload.h"

#include <emscripten.h>

namespace engine {
namespace {

// clang-format off
EM_JS(int, petpen_web_upload_start, (const char* url, int batch, double limitBytes, double maxAgeMs), {
    if (!Module.webUpload) return 0;
    return Module.webUpload.start(UTF8ToString(url), batch, limitBytes, maxAgeMs) ? 1 : 0;
});
EM_JS(void, petpen_web_upload_enqueue, (const char* record), {
    if (Module.webUpload) Module.webUpload.enqueue(UTF8ToString(record));
});
EM_JS(void, petpen_web_upload_clear, (), {
    if (Module.webUpload) Module.webUpload.clear();
});
// clang-format on

} // namespace

bool BrowserEventUpload::Start(const Config& config) {
    // The byte limit crosses as a double because a wasm int has 32 bits. The age changes from
    // seconds to milliseconds: 2 becomes 2000.
    return petpen_web_upload_start(config.url.c_str(), config.batchRecords,
                                   static_cast<double>(config.limitBytes),
                                   config.maxAgeSeconds * 1000.0) != 0;
}

void BrowserEventUpload::Enqueue(const std::string& record) {
    petpen_web_upload_enqueue(record.c_str());
}

void BrowserEventUpload::StopAndClear() {
    petpen_web_upload_clear();
}

} // namespace engine
