#pragma once

#include <ctime>
#include <optional>

#include "platform/clock.h"

namespace brevund {

// SOURCE_DATE_EPOCH's moment, where it holds a count of seconds.
std::optional<std::time_t> sourceDateEpoch();

// The date and time of a moment, in UTC or in local time.
LocalTime calendarTime(std::time_t seconds, bool utc);

// The local time; when SOURCE_DATE_EPOCH is set, that moment in UTC instead, for reproducible files.
class SystemClock : public Clock {
public:
    LocalTime now() override;
};

}  // namespace brevund
