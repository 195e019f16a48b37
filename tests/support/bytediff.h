// Where two byte strings first differ, told so that a failed comparison of whole files shows the place.
#pragma once

#include <string>
#include <string_view>

namespace brevund::testing {

// Empty where the two are the same; else the offset of the first byte that differs (or where the
// shorter ends) and the bytes around it in each, escaped: "first difference at byte 1234 of 5678 and
// 5679: expected ...(1)\r\n/Creator... , got ...(2)\r\n/Creator...".
std::string firstDifference(std::string_view expected, std::string_view actual);

}  // namespace brevund::testing
