// Where the vector kernels are compiled: only for x86-64, each ISA's in a region of its own source
// file that the compiler builds for that ISA's features, whatever the rest of the program is built for.
#pragma once

#if defined(__x86_64__) || defined(_M_X64)
#define BREVUND_SIMD_X86 1
#else
#define BREVUND_SIMD_X86 0
#endif

// The features of each ISA's region, as the compiler names them; isa.cpp asks the processor for the
// same list.
#define BREVUND_SSE2_FEATURES "sse2"
#define BREVUND_AVX2_FEATURES "avx2,bmi,bmi2,popcnt"
#define BREVUND_AVX512_FEATURES "avx512f,avx512bw,avx512vbmi,avx512vbmi2,avx2,bmi,bmi2,popcnt"

// BREVUND_TARGET_REGION(features) ... BREVUND_END_TARGET_REGION: every function defined between the
// two, templates and inline functions included, is compiled for those features. Headers of the
// standard library and of the intrinsics go before the region, so that what they define stays
// compiled for every processor. No lambdas inside: clang's region does not reach them.
#define BREVUND_PRAGMA(text) _Pragma(#text)
#if defined(__clang__)
#define BREVUND_TARGET_REGION(features) \
    BREVUND_PRAGMA(clang attribute push(__attribute__((target(features))), apply_to = function))
#define BREVUND_END_TARGET_REGION _Pragma("clang attribute pop")
#else
#define BREVUND_TARGET_REGION(features) _Pragma("GCC push_options") BREVUND_PRAGMA(GCC target(features))
#define BREVUND_END_TARGET_REGION _Pragma("GCC pop_options")
#endif
