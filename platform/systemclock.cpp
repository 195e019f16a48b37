#include "platform/systemclock.h"

#include <cstdlib>
#include <ctime>
#include <string>

namespace brevund {

LocalTime SystemClock::now()
{
    std::time_t seconds = std::time(nullptr);
    std::tm parts{};
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    bool fixed = false;
    if (epoch != nullptr && *epoch != '\0') {
        char* end = nullptr;
        const long long value = std::strtoll(epoch, &end, 10);
        if (*end == '\0' && value >= 0) {
            seconds = static_cast<std::time_t>(value);
            fixed = true;
        }
    }
#ifdef _WIN32
    // The Windows runtime has the reentrant calls under other names, their arguments swapped.
    if (fixed)
        gmtime_s(&parts, &seconds);
    else
        localtime_s(&parts, &seconds);
#else
    if (fixed)
        gmtime_r(&seconds, &parts);
    else
        localtime_r(&seconds, &parts);
#endif
    return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                     parts.tm_sec};
}

}  // namespace brevund
