// SPDX-License-Identifier: MIT
// CpuFeatures: what this processor offers to the vector kernels, asked once by each caller.
// Whether a kernel was compiled in at all is the caller's to know.
#pragma once

namespace cpu {

inline bool HasSse2() {
#if defined(__SSE2__)
    return true;
#elif defined(__i386__) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse2");
#else
    return false;
#endif
}

inline bool HasAvx2() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

inline bool HasPopcnt() {
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt");
#else
    return false;
#endif
}

}  // namespace cpu
