// The vector widths of the scans and copies, for tests that hold each against the portable one.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pdf/linescan.h"

namespace brevund {

inline std::string scanWidthName(const testing::TestParamInfo<ScanWidth>& info)
{
    switch (info.param) {
    case ScanWidth::Portable: return "Portable";
    case ScanWidth::Sse2: return "Sse2";
    case ScanWidth::Avx2: return "Avx2";
    case ScanWidth::Avx512: return "Avx512";
    }
    return "Unknown";
}

// Every width, for INSTANTIATE_TEST_SUITE_P with scanWidthName.
inline const auto everyScanWidth = testing::Values(ScanWidth::Portable, ScanWidth::Sse2, ScanWidth::Avx2, ScanWidth::Avx512);

}  // namespace brevund
