#pragma once
// EventUpload — the platform's upload of records to a collector, when the backend running the
// game has one (the browser); none elsewhere, where the game sends from a worker of its own.
// Engine singleton, main thread.
#include <memory>
#include <string>

#include "engine/platform/EventUploadBackend.h"

namespace engine {

class EventUpload {
public:
    // nullptr: no platform upload.
    static void SetBackend(std::unique_ptr<EventUploadBackend> backend);
    static bool Available();

    static bool Start(const EventUploadBackend::Config& config);
    static void Enqueue(const std::string& record);
    static void StopAndClear();
};

} // namespace engine
