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

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Read once at start-up, so the check costs a load and no guard. A caller
// that runs before it is set (another start-up initialiser) clears nothing.
inline const bool kHasAvx = [] {
    __builtin_cpu_init();
    return bool(__builtin_cpu_supports("avx"));
}();
#endif

inline void clearUpperVectorState()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (kHasAvx)
        __asm__ volatile("vzeroupper");
#endif
}

} // namespace Fp
