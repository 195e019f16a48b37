// The choice of the program's ISA from BREVUND_ISA and what the processor has.
#include <gtest/gtest.h>

#include "simd/isa.h"

namespace brevund {

namespace {

// Used as the processor's capabilities: it reports every ISA except Avx512.
bool hasUpToAvx2(Isa isa) { return isa != Isa::Avx512; }

}  // namespace

TEST(IsaChoice, TheWidestTheProcessorHasUnlessANarrowerOneIsForced)
{
    struct Case {
        const char* forced;
        Isa isa;
        const char* refusal;  // the start of it; empty where the choice stands
    };
    // When nothing is forced, or the value is empty, the widest permitted ISA is chosen. Names
    // must match exactly in lower case, and a refused name falls back to that widest ISA, with a
    // refusal message.
    const Case cases[] = {
        {nullptr, Isa::Avx2, ""},
        {"", Isa::Avx2, ""},
        {"portable", Isa::Portable, ""},
        {"sse2", Isa::Sse2, ""},
        {"avx2", Isa::Avx2, ""},
        {"avx512", Isa::Avx2, "BREVUND_ISA=avx512: this processor lacks it (it needs avx512f avx512bw avx512vbmi avx512vbmi2"},
        {"AVX2", Isa::Avx2, "BREVUND_ISA=AVX2: not one of portable, sse2, avx2, avx512"},
        {"neon", Isa::Avx2, "BREVUND_ISA=neon: not one of portable, sse2, avx2, avx512"},
    };
    for (const Case& c : cases) {
        const IsaChoice choice = chooseIsa(c.forced, hasUpToAvx2);
        EXPECT_EQ(choice.isa, c.isa) << (c.forced ? c.forced : "unset");
        // Only the start of the refusal is compared, because the text continues with details.
        EXPECT_EQ(choice.refusal.substr(0, std::string_view(c.refusal).size()), c.refusal) << (c.forced ? c.forced : "unset");
        EXPECT_EQ(choice.refusal.empty(), *c.refusal == '\0') << choice.refusal;
    }
    EXPECT_NE(chooseIsa("avx512", hasUpToAvx2).refusal.find("the widest it has is avx2"), std::string::npos);
}

TEST(IsaChoice, EachNameNamesItsIsaAndAProcessorWithAnIsaHasTheOnesBeforeIt)
{
    for (const Isa isa : everyIsa)
        EXPECT_EQ(isaNamed(isaName(isa)), isa);
    EXPECT_EQ(isaNamed("avx"), std::nullopt);
    EXPECT_TRUE(processorHas(Isa::Portable));
    // everyIsa runs from narrow to wide, so a processor that has one ISA must also have the one
    // before it.
    for (std::size_t wider = 1; wider < std::size(everyIsa); ++wider) {
        if (processorHas(everyIsa[wider])) {
            EXPECT_TRUE(processorHas(everyIsa[wider - 1])) << isaName(everyIsa[wider]);
        }
    }
    EXPECT_TRUE(processorHas(widestIsa()));
}

}  // namespace brevund
