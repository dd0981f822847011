/*
 * Shows window.prompt and hands the result to the callback before Ask returns; the text crosses
 * from JavaScript in a malloc'ed buffer that Ask copies and frees.
 */
#include "engine/backend/web/BrowserTextPrompt.h"

#include <emscripten.h>

#include <cstdlib>

namespace engine {
namespace {

// clang-format off
// The answer, malloc'ed; null when the player cancelled.
EM_JS(char*, petpen_web_prompt, (const char* message), {
    let answer = null;
    try {
        answer = window.prompt(UTF8ToString(message), "");
    } catch (e) {
        console.error("TextPrompt >>> the browser would not ask: " + e);
    }
    if (answer === null) return 0;
    const size = lengthBytesUTF8(answer) + 1;
    const out = _malloc(size);
    stringToUTF8(answer, out, size);
    return out;
});
// clang-format on

} // namespace

void BrowserTextPrompt::Ask(const std::string& message,
                            std::function<void(std::optional<std::string>)> done) {
    char* raw = petpen_web_prompt(message.c_str());
    // Null also covers a prompt that threw. An empty answer is a one-byte buffer, so done gets ""
    // and not nullopt.
    if (raw == nullptr) {
        done(std::nullopt);
        return;
    }
    std::string answer = raw;
    std::free(raw);
    done(std::move(answer));
}

} // namespace engine
