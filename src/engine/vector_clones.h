// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The solvers' elementwise loops (a rotation of two columns, a row minus a multiple of
// another) run four doubles or eight floats at a time on processors with AVX2: the
// function is compiled twice and the loader picks the copy. Both copies add and
// multiply the same numbers in the same order; the AVX2 target has no fused
// multiply-add to contract into, so every result is the same bit for bit.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
#define TESSARET_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TESSARET_VECTOR_CLONES
#endif
