#pragma once

#include "platform/clock.h"

namespace brevund {

// Test double: always the same moment.
class FixedClock : public Clock {
public:
    explicit FixedClock(LocalTime time = {2026, 3, 7, 14, 5, 9}) : time(time) {}
    LocalTime now() override { return time; }
    LocalTime time;
};

}  // namespace brevund
