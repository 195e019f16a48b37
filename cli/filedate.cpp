/*
 * Chooses a time in seconds (SOURCE_DATE_EPOCH in UTC, else the input's last write time moved from
 * file_clock to system_clock, else the current time) and formats it as YYYY-MM-DD.
 */
#include "cli/filedate.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "cli/options.h"
#include "platform/systemclock.h"

namespace brevund {

namespace {

std::string isoDate(std::time_t seconds, bool utc)
{
    const LocalTime date = calendarTime(seconds, utc);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

}  // namespace

std::string inputDate(const std::string& input)
{
    if (const auto epoch = sourceDateEpoch())
        return isoDate(*epoch, true);
    std::time_t seconds = std::time(nullptr);
    if (input != standardStream) {
        std::error_code error;
        const auto written = std::filesystem::last_write_time(input, error);
        // A missing or unreadable file leaves the current time in place instead of failing.
        if (!error)
            seconds = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
    }
    return isoDate(seconds, false);
}

}  // namespace brevund
