/*
 * Passes calls on to one process-wide backend held in a function-local static; with none set,
 * Start reports false and records are dropped silently.
 */
#include "engine/platform/EventUpload.h"

namespace engine {
namespace {

// Returned by reference so SetBackend can replace the pointer itself; the static is built on first
// use.
std::unique_ptr<EventUploadBackend>& Backend() {
    static std::unique_ptr<EventUploadBackend> backend;
    return backend;
}

} // namespace

void EventUpload::SetBackend(std::unique_ptr<EventUploadBackend> backend) {
    Backend() = std::move(backend);
}

bool EventUpload::Available() {
    return Backend() != nullptr;
}

bool EventUpload::Start(const EventUploadBackend::Config& config) {
    return Backend() != nullptr && Backend()->Start(config);
}

void EventUpload::Enqueue(const std::string& record) {
    if (Backend() != nullptr) {
        Backend()->Enqueue(record);
    }
}

void EventUpload::StopAndClear() {
    if (Backend() != nullptr) {
        Backend()->StopAndClear();
    }
}

} // namespace engine
