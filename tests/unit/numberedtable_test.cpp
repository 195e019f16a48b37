/*
 * Tests NumberedTable as a map from numbers starting at 1 to 64-bit values: entries set read back,
 * unset ones read zero, and number 0 or one past the highest number set throws out_of_range. It
 * also checks values past 32 bits, including -1, set after thousands of smaller ones, and the same
 * values read from a copy.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "pdf/docstate.h"

namespace brevund {

TEST(NumberedTable, EntriesReadBackAcrossChunksAndUnsetOnesAreZero)
{
    NumberedTable table;
    for (std::int64_t number = 1; number <= 9000; number += 2)
        table.set(number, number * 1000);
    // Only odd numbers were set, so every even one up to 8999 must read as zero.
    for (std::int64_t number = 1; number <= 8999; ++number)
        EXPECT_EQ(table.at(number), number % 2 == 1 ? number * 1000 : 0) << number;
    table.set(20000, 7);  // past a run of chunks never touched
    EXPECT_EQ(table.at(12345), 0);
    EXPECT_EQ(table.at(20000), 7);
    // 20000 is the highest number set, so 20001 throws; number 0 throws on both read and write.
    EXPECT_THROW(table.at(20001), std::out_of_range);
    EXPECT_THROW(table.at(0), std::out_of_range);
    EXPECT_THROW(table.set(0, 1), std::out_of_range);
}

TEST(NumberedTable, ValuesPastThirtyTwoBitsWidenTheTableAndKeepEveryEntry)
{
    // Offsets in a file past 4 GiB: the entries set before must read as they were, and those after too.
    for (const std::int64_t large : {std::int64_t{4'294'967'296}, std::int64_t{9'999'999'999}, std::int64_t{-1}}) {
        NumberedTable table;
        for (std::int64_t number = 1; number <= 5000; ++number)
            table.set(number, 4'294'967'295 - number);
        table.set(5001, large);
        table.set(5002, 3);
        table.set(2, large + 1);
        EXPECT_EQ(table.at(1), 4'294'967'294);
        EXPECT_EQ(table.at(2), large + 1);
        EXPECT_EQ(table.at(4097), 4'294'967'295 - 4097);
        EXPECT_EQ(table.at(5000), 4'294'967'295 - 5000);
        EXPECT_EQ(table.at(5001), large);
        EXPECT_EQ(table.at(5002), 3);
        const NumberedTable copy = table;
        EXPECT_EQ(copy.at(5001), large);
    }
}

}  // namespace brevund
