#pragma once
// Clock — where "now" comes from: the device's local time, or a fixed time in tests.
#include "engine/platform/DateTime.h"

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // The current local date and time.
    virtual DateTime Now() const = 0;
};

} // namespace engine
