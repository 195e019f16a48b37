// The fixture of every kernel test: each test runs once for every ISA (tests/unit/kerneltest.cpp
// instantiates them all), on that ISA's table of kernels; an ISA this processor lacks is skipped, with
// the features it would need.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "simd/kernels.h"

namespace brevund {

inline void PrintTo(Isa isa, std::ostream* out) { *out << isaName(isa); }

class KernelTest : public testing::TestWithParam<Isa> {
protected:
    void SetUp() override
    {
        kernels_ = kernelsFor(GetParam());
        if (kernels_ == nullptr)
            GTEST_SKIP() << "this processor lacks " << isaName(GetParam()) << ": it needs " << isaFeatures(GetParam());
    }

    Isa isa() const { return GetParam(); }
    const Kernels& kernels() const { return *kernels_; }
    // The reference every table is held against: plain C++, a byte at a time.
    static const Kernels& portable() { return *kernelsFor(Isa::Portable); }

private:
    const Kernels* kernels_ = nullptr;
};

}  // namespace brevund
