/*
 * Writes each progression event to the sink under its progression string, with the status as a
 * lowercase word; without a sink the event is dropped.
 */
#include "game/services/LocalProgressionSdk.h"

namespace game {

const char* LocalProgressionSdk::StatusName(Status status) {
    switch (status) {
    case Status::Start:
        return "start";
    case Status::Complete:
        return "complete";
    case Status::Fail:
        return "fail";
    }
    // Reached only by a value that is none of the enumerators.
    return "complete";
}

void LocalProgressionSdk::AddProgressionEvent(Status status, const std::string& progression) {
    if (m_sink) {
        m_sink->Append("progression", progression, {{"status", std::string(StatusName(status))}});
    }
}

} // namespace game
