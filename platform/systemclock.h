#pragma once

#include "platform/clock.h"

namespace brevund {

// The local time; when SOURCE_DATE_EPOCH is set, that moment in UTC instead, for reproducible files.
class SystemClock : public Clock {
public:
    LocalTime now() override;
};

}  // namespace brevund
