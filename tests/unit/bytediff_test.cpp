// The place a golden-file comparison names when the bytes differ.
#include <gtest/gtest.h>

#include "bytediff.h"

namespace brevund::testing {

TEST(FirstDifference, NamesTheOffsetAndShowsBothNeighbourhoods)
{
    const std::string start(40, 'a');
    EXPECT_EQ(firstDifference(start + "(x)\r\n", start + "(x)\r\n"), "");
    EXPECT_EQ(firstDifference(start + "(x)\r\n", start + "(y)\r\n"),
              "first difference at byte 41 of 45 and 45 ([ marks it): expected ...aaaaaaaaaaaaaaaaaaaaaaa([x)\\r\\n, got "
              "...aaaaaaaaaaaaaaaaaaaaaaa([y)\\r\\n");
    // One ends first: the place is its end.
    EXPECT_EQ(firstDifference("ab", "ab\xE9"), "first difference at byte 2 of 2 and 3 ([ marks it): expected ab[, got ab[\\xE9");
}

}  // namespace brevund::testing
