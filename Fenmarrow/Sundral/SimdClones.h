// SUNDRAL_SIMD_CLONES: builds a hot loop twice on x86-64 with GCC, for processors with AVX2 and
// fused multiply-add (x86-64-v3) and for the baseline, the loader picking one for the processor;
// elsewhere the loop is built once. Vectors never pass between such functions in registers (their
// calling conventions differ between the builds): helpers that take them are always inlined.
//
// Not under the thread checker: the loader runs the clones' chooser before the checker's runtime is
// up, and the instrumented chooser crashes the program at start.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define SUNDRAL_SIMD_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define SUNDRAL_SIMD_CLONES
#endif
