/*
 * Tests OutputBuffer, a growable byte buffer that is filled by appends of strings, characters and
 * views, or through room taken with grow and trimmed with shrink. Capacity grows by doubling, or
 * to exactly the size asked when doubling is not enough, and the bytes already held survive every
 * move. Appending the buffer's own view must still copy the right bytes while the memory moves.
 * Replace shifts the tail of the buffer. Copies own their bytes, and a moved-from buffer is left
 * empty but usable.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "base/outputbuffer.h"

namespace brevund {

TEST(OutputBuffer, AppendsGrowsAndShrinksLikeAString)
{
    OutputBuffer buffer;
    std::string expected;
    // Each round adds about fifteen bytes, so two hundred rounds force the capacity through many
    // reallocations while the expected string is checked after every round.
    for (int round = 0; round < 200; ++round) {  // well past several doublings
        const std::string word = "word" + std::to_string(round);
        buffer.append(word);
        buffer += ' ';
        buffer += std::string_view("(x)");
        expected += word + " (x)";
        // Room taken, part of it written, the rest given back.
        const std::size_t before = buffer.size();
        // grow(10) lengthens the buffer by ten and returns the start of the new room, the old end.
        // With before at 15, room is data()+15 and size is 25; shrink(17) then keeps only the two
        // bytes written.
        char* const room = buffer.grow(10);
        EXPECT_EQ(room, buffer.data() + before);
        std::memcpy(room, "\r\n", 2);
        buffer.shrink(before + 2);
        expected += "\r\n";
        ASSERT_EQ(buffer.view(), expected) << round;
    }
    buffer.append("");
    EXPECT_EQ(std::string_view(buffer), expected);
    // shrink only cuts: a size above the current one throws instead of growing.
    EXPECT_THROW(buffer.shrink(buffer.size() + 1), std::out_of_range);
    buffer.clear();
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(buffer.view(), "");
}

TEST(OutputBuffer, GrowthDoublesTheCapacityAndKeepsTheBytes)
{
    OutputBuffer buffer;
    buffer.append("abc");
    const std::size_t first = buffer.capacity();
    EXPECT_GE(first, 3U);
    // Growing to exactly the capacity reuses the memory; only the next byte, 'd', forces a
    // doubling, for example from 16 to 32.
    buffer.grow(first - buffer.size());  // exactly full: no new memory yet
    EXPECT_EQ(buffer.capacity(), first);
    buffer += 'd';
    EXPECT_EQ(buffer.capacity(), 2 * first);
    EXPECT_EQ(buffer.view().substr(0, 3), "abc");
    // Ten times the capacity is more than a doubling gives, so the new capacity equals the size
    // asked for and nothing more.
    buffer.grow(10 * buffer.capacity());  // more than double: as much as asked
    EXPECT_EQ(buffer.capacity(), buffer.size());
    EXPECT_EQ(buffer.view().substr(0, 3), "abc");
}

TEST(OutputBuffer, AppendsItsOwnBytesWhileItMoves)
{
    OutputBuffer buffer;
    buffer.append("0123456789");
    for (int round = 0; round < 6; ++round)
        buffer.append(buffer.view());  // every append needs new memory, its bytes in the old
    EXPECT_EQ(buffer.size(), 640U);
    for (std::size_t at = 0; at < buffer.size(); at += 10)
        ASSERT_EQ(buffer.view().substr(at, 10), "0123456789") << at;
}

TEST(OutputBuffer, ReplacesAStretchMovingTheRest)
{
    struct Case {
        std::size_t position, count;
        std::string_view with, expected;
    };
    // The start text "ABCDEFGHI\r" is ten bytes: position 10 equals the size and appends, and
    // count 0 inserts without removing anything.
    const Case cases[] = {
        {2, 5, "xy", "ABxyHI\r"},               // shorter
        {2, 5, "0123456789", "AB0123456789HI\r"},  // longer: the buffer grows
        {2, 0, "+", "AB+CDEFGHI\r"},
        {0, 9, "", "\r"},
        {10, 0, "end", "ABCDEFGHI\rend"},
    };
    for (const Case& c : cases) {
        OutputBuffer buffer;
        buffer.append("ABCDEFGHI\r");
        buffer.replace(c.position, c.count, c.with);
        EXPECT_EQ(buffer.view(), c.expected) << c.position << " " << c.count << " " << c.with;
    }
    OutputBuffer buffer;
    buffer.append("ABC");
    // A position past the size, or a stretch running past the end (1 + 3 > 3), throws, and the
    // buffer is left as it was.
    EXPECT_THROW(buffer.replace(4, 0, "x"), std::out_of_range);
    EXPECT_THROW(buffer.replace(1, 3, "x"), std::out_of_range);
    EXPECT_EQ(buffer.view(), "ABC");
}

TEST(OutputBuffer, CopiesAreOwnAndMovesLeaveNothingBehind)
{
    OutputBuffer original;
    original.append("bytes");
    OutputBuffer copy(original);
    copy += '!';
    EXPECT_EQ(original.view(), "bytes");
    EXPECT_EQ(copy.view(), "bytes!");
    copy = original;
    EXPECT_EQ(copy.view(), "bytes");

    // Moving hands over the memory itself, so the source drops to zero size and zero capacity yet
    // accepts new appends.
    OutputBuffer moved(std::move(original));
    EXPECT_EQ(moved.view(), "bytes");
    EXPECT_EQ(original.size(), 0U);  // NOLINT(bugprone-use-after-move): a moved-from buffer is empty
    EXPECT_EQ(original.capacity(), 0U);
    original.append("again");  // and usable
    EXPECT_EQ(original.view(), "again");

    moved.swap(original);
    EXPECT_EQ(moved.view(), "again");
    EXPECT_EQ(original.view(), "bytes");
}

}  // namespace brevund
