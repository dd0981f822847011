#pragma once
// SystemClock — the operating system's local time (time zone and daylight saving applied).
#include "engine/platform/Clock.h"

namespace engine {

class SystemClock : public Clock {
public:
    DateTime Now() const override;
};

} // namespace engine
