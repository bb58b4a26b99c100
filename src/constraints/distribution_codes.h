// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Distribution codes of the parametric methods, as the priority table stores
// them per constraint and the priority dialog shows them.
//
// API overview
//   DstrbtnCode                 0 XXX (undefined) .. 9 CS1
//   kDstrbtnCodeCount           10
//   kDstrbtnShortNames          "XXX", "No2", "Ga2", "Ga3", "LN2", "LG2", "LG3", "Ex1", "DE2",
//   "CS1" DstrbtnShortName(code)      the short name; "XXX" for a code outside 0..9
//   IsDstrbtnCode(code)         0..9
//   DstrbtnSet                  a bit set over the codes (bit n = code n)
// The digit of each short name is the kind's number of parameters, which is
// also the number of statements (group size) its fit uses.
#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

namespace tessaret {

enum class DstrbtnCode : std::uint8_t {
    XXX = 0, // undefined
    No2 = 1, // normal
    Ga2 = 2, // gamma
    Ga3 = 3, // gamma with location
    LN2 = 4, // log-normal
    LG2 = 5, // log-gamma, 2 parameters
    LG3 = 6, // log-gamma, 3 parameters
    Ex1 = 7, // exponential
    DE2 = 8, // double exponential (Gumbel)
    CS1 = 9, // chi-square
};

inline constexpr int kDstrbtnCodeCount = 10;

inline constexpr std::array<std::string_view, kDstrbtnCodeCount> kDstrbtnShortNames = {
    "XXX", "No2", "Ga2", "Ga3", "LN2", "LG2", "LG3", "Ex1", "DE2", "CS1"};

constexpr bool IsDstrbtnCode(int code) {
    return code >= 0 && code < kDstrbtnCodeCount;
}

constexpr std::string_view DstrbtnShortName(int code) {
    return IsDstrbtnCode(code) ? kDstrbtnShortNames[static_cast<std::size_t>(code)]
                               : kDstrbtnShortNames[0];
}

using DstrbtnSet = std::bitset<kDstrbtnCodeCount>;

constexpr int DstrbtnBit(DstrbtnCode code) {
    return static_cast<int>(code);
}

} // namespace tessaret
