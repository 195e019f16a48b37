/*
 * Supplies the calendar time. It is pinned to SOURCE_DATE_EPOCH, read as UTC, when that variable
 * holds a valid count of seconds, and is the current local time otherwise.
 */
#include "platform/systemclock.h"

#include <cstdlib>
#include <ctime>
#include <string>

namespace brevund {

std::optional<std::time_t> sourceDateEpoch()
{
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (epoch == nullptr || *epoch == '\0')
        return std::nullopt;
    char* end = nullptr;
    const long long value = std::strtoll(epoch, &end, 10);
    // The whole text must parse as a decimal number that is not negative: "12abc" stops at 'a' and
    // "-5" is below zero, so both fall back to the real clock.
    if (*end != '\0' || value < 0)
        return std::nullopt;
    return static_cast<std::time_t>(value);
}

LocalTime calendarTime(std::time_t seconds, bool utc)
{
    std::tm parts{};
#ifdef _WIN32
    // The Windows runtime has the reentrant calls under other names, their arguments swapped.
    if (utc)
        gmtime_s(&parts, &seconds);
    else
        localtime_s(&parts, &seconds);
#else
    if (utc)
        gmtime_r(&seconds, &parts);
    else
        localtime_r(&seconds, &parts);
#endif
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted to a plain year and a month
    // from 1 to 12.
    return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                     parts.tm_sec};
}

LocalTime SystemClock::now()
{
    if (const auto epoch = sourceDateEpoch())
        return calendarTime(*epoch, true);
    return calendarTime(std::time(nullptr), false);
}

}  // namespace brevund
