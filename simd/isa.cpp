/*
 * Names each ISA and the processor features it needs, asks the processor once which ISAs it runs,
 * and picks the one the program uses. chooseIsa starts from the widest ISA that has() reports,
 * then lets a BREVUND_ISA value replace it only where the value names an ISA that has() also
 * reports. Otherwise it keeps the widest and records why in the refusal.
 */
#include "simd/isa.h"

#include <cstdlib>

#include "simd/target.h"

namespace brevund {

std::string_view isaName(Isa isa)
{
    switch (isa) {
    case Isa::Portable: return "portable";
    case Isa::Sse2: return "sse2";
    case Isa::Avx2: return "avx2";
    case Isa::Avx512: return "avx512";
    }
    return "unknown";
}

std::optional<Isa> isaNamed(std::string_view name)
{
    for (const Isa isa : everyIsa)
        if (isaName(isa) == name)
            return isa;
    return std::nullopt;
}

std::string_view isaFeatures(Isa isa)
{
    switch (isa) {
    case Isa::Portable: return "";
    case Isa::Sse2: return "sse2";
    case Isa::Avx2: return "avx2 bmi bmi2 popcnt";
    case Isa::Avx512: return "avx512f avx512bw avx512vbmi avx512vbmi2 avx2 bmi bmi2 popcnt";
    }
    return "";
}

// The one place that asks the processor what it has. The compiler's probe also asks the operating
// system whether it keeps the vector registers of AVX and AVX-512 across a switch of threads.
bool processorHas(Isa isa)
{
#if BREVUND_SIMD_X86
    // The lambda runs once, and __builtin_cpu_init comes before any __builtin_cpu_supports. avx512
    // reads avx2, which is set first on the same first call.
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2")
               && __builtin_cpu_supports("popcnt");
    }();
    static const bool avx512 = avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
                               && __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2");
    switch (isa) {
    case Isa::Portable:
    case Isa::Sse2: return true;
    case Isa::Avx2: return avx2;
    case Isa::Avx512: return avx512;
    }
    return false;
#else
    return isa == Isa::Portable;
#endif
}

Isa widestIsa()
{
    Isa widest = Isa::Portable;
    // everyIsa runs from narrowest to widest, so the last ISA the processor has is the widest one.
    for (const Isa isa : everyIsa)
        if (processorHas(isa))
            widest = isa;
    return widest;
}

IsaChoice chooseIsa(const char* forced, bool (*has)(Isa))
{
    IsaChoice choice;
    for (const Isa isa : everyIsa)
        if (has(isa))
            choice.isa = isa;
    if (forced == nullptr || *forced == '\0')
        return choice;
    // Example: BREVUND_ISA=avx512 on a processor with only AVX2 keeps avx2 and gives a refusal
    // that starts "BREVUND_ISA=avx512: this processor lacks it".
    const std::string value = "BREVUND_ISA=" + std::string(forced);
    const std::optional<Isa> named = isaNamed(forced);
    if (!named) {
        choice.refusal = value + ": not one of portable, sse2, avx2, avx512";
        return choice;
    }
    if (!has(*named)) {
        choice.refusal = value + ": this processor lacks it (it needs " + std::string(isaFeatures(*named))
                         + "); the widest it has is " + std::string(isaName(choice.isa));
        return choice;
    }
    choice.isa = *named;
    return choice;
}

const IsaChoice& programIsaChoice()
{
    // The environment is read on the first call only, so later changes to BREVUND_ISA change
    // nothing.
    static const IsaChoice choice = chooseIsa(std::getenv("BREVUND_ISA"), processorHas);
    return choice;
}

}  // namespace brevund
