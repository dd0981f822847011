#pragma once
// FixedClock — a clock that stands still until told otherwise; tests set "now" with it.
#include "engine/platform/Clock.h"

namespace engine {

class FixedClock : public Clock {
public:
    explicit FixedClock(DateTime now = DateTime()) : m_now(now) {}

    DateTime Now() const override { return m_now; }
    void Set(DateTime now) { m_now = now; }
    void Advance(TimeSpan span) { m_now += span; }

private:
    DateTime m_now;
};

} // namespace engine
