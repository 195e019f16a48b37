/*
 * Tests the page decoration templates. parseDecorLine splits a line on '|' into left, centre and
 * right parts; missing parts stay empty, and it refuses a fourth part or an unknown or unfinished
 * % field. fillDecorPart fills each part from DecorFields, the page number and the page count.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "pdf/pagedecor.h"

namespace brevund {
namespace {

TEST(PageDecor, ATemplateSplitsIntoLeftCentreAndRight)
{
    struct Case {
        const char* text;
        std::array<std::string, 3> parts;
    };
    const Case cases[] = {
        {"%f|%d|Page %p of %P", {"%f", "%d", "Page %p of %P"}},
        {"left only", {"left only", "", ""}},
        {"|centre", {"", "centre", ""}},
        {"||right", {"", "", "right"}},
        {"", {"", "", ""}},
        {"100%%|%%p|", {"100%%", "%%p", ""}},  // %% stays whole, so "%%p" is no page field
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseDecorLine(c.text).parts, c.parts) << c.text;
}

TEST(PageDecor, AnUnknownFieldOrAFourthPartIsRefused)
{
    // "|||" has four parts, while "trailing %" and "%" end on a % with no field letter after it.
    for (const char* text : {"a|b|c|d", "%x", "trailing %", "%", "|||"})
        EXPECT_THROW(parseDecorLine(text), std::invalid_argument) << text;
}

TEST(PageDecor, FieldsAreFilledInOnce)
{
    const DecorFields fields{"a.txt", "src/a.txt", "2026-01-01", "The %p title"};
    struct Case {
        const char* part;
        const char* filled;
    };
    const Case cases[] = {
        {"%f", "a.txt"},
        {"%F", "src/a.txt"},
        {"%d", "2026-01-01"},
        {"Page %p of %P", "Page 7 of 12"},
        {"%p/%P %%", "7/12 %"},
        {"%%p", "%p"},
        // What a field brings in is not read for fields again.
        {"%t", "The %p title"},
    };
    // 7 fills %p and 12 fills %P. "%%" becomes a single "%", and text brought in by a field, like
    // the "%p" inside the fourth field, is copied without being scanned again.
    for (const Case& c : cases)
        EXPECT_EQ(fillDecorPart(c.part, fields, 7, 12), c.filled) << c.part;
}

}  // namespace
}  // namespace brevund
