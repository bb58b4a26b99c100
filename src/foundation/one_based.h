// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fixed-capacity arrays indexed from 1, as the study's tables are: slot 1 is
// the first constraint position, year 1 the first historical series.
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace tessaret {

// Indices run 1..N, and every access is checked, so index 0 or N+1 throws instead of reading
// outside the array.
template <typename T, std::size_t N> class OneBased {
public:
    using value_type = T;
    static constexpr std::size_t capacity = N;

    constexpr OneBased() = default;

    constexpr T& operator[](std::size_t i) { return items_[check(i)]; }
    constexpr const T& operator[](std::size_t i) const { return items_[check(i)]; }
    constexpr T& at(std::size_t i) { return items_[check(i)]; }
    constexpr const T& at(std::size_t i) const { return items_[check(i)]; }

    // Takes a signed value so a caller can test a count or year before indexing: with N = 12, the
    // values 0, -1 and 13 are false.
    static constexpr bool InRange(long long i) { return i >= 1 && i <= static_cast<long long>(N); }
    static constexpr std::size_t size() { return N; }

    constexpr void fill(const T& v) { items_.fill(v); }
    // Iteration covers all N elements, slot 1 first.
    constexpr auto begin() { return items_.begin(); }
    constexpr auto end() { return items_.end(); }
    constexpr auto begin() const { return items_.begin(); }
    constexpr auto end() const { return items_.end(); }

    friend constexpr bool operator==(const OneBased&, const OneBased&) = default;

private:
    // Maps slot i to element i - 1: with N = 10, slot 10 is element 9. A negative index converted
    // to size_t becomes huge and also throws.
    static constexpr std::size_t check(std::size_t i) {
        if (i < 1 || i > N) {
            throw std::out_of_range("index " + std::to_string(i) + " outside 1.." +
                                    std::to_string(N));
        }
        return i - 1;
    }
    std::array<T, N> items_{};
};

} // namespace tessaret
