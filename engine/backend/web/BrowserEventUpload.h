#pragma once
// BrowserEventUpload — the browser build's EventUploadBackend: hands each record to the page's
// upload queue (event-upload.pre.js), which keeps it in IndexedDB until the collector confirmed
// it and sends it with fetch (keepalive) and, when the page hides, sendBeacon.
#include "engine/platform/EventUploadBackend.h"

namespace engine {

class BrowserEventUpload : public EventUploadBackend {
public:
    bool Start(const Config& config) override;
    void Enqueue(const std::string& record) override;
    void StopAndClear() override;
};

} // namespace engine
