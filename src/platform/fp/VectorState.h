// The vector registers' upper state, which arithmetic on doubles depends on.
//
// Code built for AVX that leaves the upper halves of the vector registers
// in use (some libraries a GUI process loads do) slows every later
// instruction of the older SSE encoding, which is all the doubles of a
// program built for the x86-64 baseline use: the processor keeps merging
// the upper halves in. Clearing them before a run of arithmetic costs one
// instruction, and makes the player's arithmetic as fast inside a GUI
// process as outside one.
#pragma once

namespace Fp {

inline void clearUpperVectorState()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx)
        __asm__ volatile("vzeroupper");
#endif
}

} // namespace Fp
