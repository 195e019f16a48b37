// The instruction sets the kernels are built for, and which of them this program runs: the widest the
// processor has, or a narrower one forced through the environment (BREVUND_ISA) for tests and
// measurements.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brevund {

// Each one includes everything of the ones before it.
enum class Isa {
    Portable,  // plain C++, a byte or a word at a time
    Sse2,      // 16 bytes at a time: every x86-64 processor
    Avx2,      // 32 bytes at a time, with BMI1, BMI2 and POPCNT
    Avx512,    // 64 bytes at a time: AVX-512 F, BW, VBMI and VBMI2 besides all of the above
};

inline constexpr Isa everyIsa[] = {Isa::Portable, Isa::Sse2, Isa::Avx2, Isa::Avx512};

// "portable", "sse2", "avx2", "avx512": the names BREVUND_ISA takes.
std::string_view isaName(Isa isa);
std::optional<Isa> isaNamed(std::string_view name);

// The processor's features that an ISA needs, as the processor's documentation names them.
std::string_view isaFeatures(Isa isa);

// Whether this build has the ISA's kernels and this processor (and its operating system) runs them.
bool processorHas(Isa isa);
// The widest ISA processorHas.
Isa widestIsa();

// The ISA a program runs, from the value of BREVUND_ISA (nullptr or empty: not set) and what the
// processor has. A value naming no ISA, or one the processor lacks, is refused: the refusal says why,
// and the ISA is then the widest.
struct IsaChoice {
    Isa isa = Isa::Portable;
    std::string refusal;  // empty where the choice stands
};
IsaChoice chooseIsa(const char* forced, bool (*has)(Isa));

// This program's choice, made once from BREVUND_ISA and processorHas.
const IsaChoice& programIsaChoice();
inline Isa programIsa() { return programIsaChoice().isa; }

}  // namespace brevund
