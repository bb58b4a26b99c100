// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Probabilities (and the few other decimal quantities users type) are integers
// in fixed point: p is held as p * 10^Digits. Text goes through these rules
// only, so what a dialog shows, what a file stores and what the engine uses
// agree digit for digit. Never parse or print numbers with locale-dependent
// C functions: the desktop program runs under the user's locale.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessaret {

// Any rule violation except too many decimals.
class ESgnfDgtsErr : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text has more decimals than the requested digit count.
class ETooManyDgtsErr : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Program-wide digit state: one instance for the whole program.
struct SgnfDgts {
    static inline std::int16_t Digits = 3;
    static inline std::int32_t Scale = 1000;
    static inline bool KeepZeros = true;
};

// 10^0 .. 10^9.
std::int32_t PowerOfTen(int n);

// Clamps n into 0..9, sets Digits, Scale and KeepZeros (true).
void SetDigits(int n);
inline int Digits() {
    return SgnfDgts::Digits;
}
inline std::int32_t Scale() {
    return SgnfDgts::Scale;
}

// Decimal digits of |a|; 1 for 0.
int CountDigits(std::int64_t a);

// From one number of decimals to another, truncating when decimals are lost.
std::int32_t Rescale(std::int32_t a, int fromDigits, int toDigits);

// At most 11 characters: whole part, point, fraction (trailing zeros dropped
// unless KeepZeros), cut to width; a whole part wider than width gives width
// asterisks.
std::string FixedToStr(std::int32_t a, int digits, int width);

// Reads a fixed-point text with the given number of decimals.
std::int32_t StrToFixed(std::string_view text, int digits);

// Plain number readers. errorPos is 0 on success, else the 1-based position of
// the first character that could not be read. "0." and "1." are always read.
float ValSingle(std::string_view text, int& errorPos);
std::int16_t ValSmallint(std::string_view text, int& errorPos);
std::int32_t ValLongint(std::string_view text, int& errorPos);

} // namespace tessaret
