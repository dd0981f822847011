#pragma once
// EventUploadBackend — a platform's own upload of records to an HTTP collector, for a platform
// where the game cannot run a worker of its own (the browser's: a queue in IndexedDB sent with
// fetch and, as the page goes away, sendBeacon). Records are lines of the request body; the
// collector is expected to drop a record it already has (each carries its own id), since a queue
// that keeps what was not confirmed sends some twice. Main thread.
#include <cstdint>
#include <string>

namespace engine {

class EventUploadBackend {
public:
    struct Config {
        std::string url;                       // POSTed to as it stands
        int batchRecords = 500;                // records per request at most
        std::int64_t limitBytes = 1 << 20;     // the queue's size; the oldest records go first
        double maxAgeSeconds = 30.0 * 86400.0; // older queued records are dropped
    };

    virtual ~EventUploadBackend() = default;
    // Starts sending, what earlier runs left queued first. False when it cannot.
    virtual bool Start(const Config& config) = 0;
    // Queues one record (one line, no newline) and sends it soon.
    virtual void Enqueue(const std::string& record) = 0;
    // Stops sending and forgets every queued record.
    virtual void StopAndClear() = 0;
};

} // namespace engine
