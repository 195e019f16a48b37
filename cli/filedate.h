// The date a header shows for an input: SOURCE_DATE_EPOCH for reproducible files, else the file's
// modification date, else (standard input) today.
#pragma once

#include <string>

namespace brevund {

// YYYY-MM-DD: in UTC from SOURCE_DATE_EPOCH, in local time otherwise.
std::string inputDate(const std::string& input);

}  // namespace brevund
