#include "cli/filedate.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>

#include "cli/options.h"

namespace brevund {

namespace {

std::optional<std::time_t> sourceDateEpoch()
{
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (epoch == nullptr || *epoch == '\0')
        return std::nullopt;
    char* end = nullptr;
    const long long value = std::strtoll(epoch, &end, 10);
    if (*end != '\0' || value < 0)
        return std::nullopt;
    return static_cast<std::time_t>(value);
}

std::string isoDate(std::time_t seconds, bool utc)
{
    std::tm parts{};
#ifdef _WIN32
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
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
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
        if (!error)
            seconds = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
    }
    return isoDate(seconds, false);
}

}  // namespace brevund
