// SPDX-License-Identifier: GPL-3.0-or-later
// Fixed-point text and the plain number readers on arbitrary text.
#include "foundation/fixed_point.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int digits : {0, 3, 9}) {
        try {
            const auto v = tessaret::StrToFixed(text, digits);
            // whatever reads must write back and read again to the same value
            const auto back = tessaret::FixedToStr(v, digits, 11);
            if (back.find('*') == std::string::npos && back.size() <= 11 &&
                static_cast<int>(back.size()) == static_cast<int>(back.find('.')) + 1 + digits) {
                if (tessaret::StrToFixed(back, digits) != v) {
                    __builtin_trap();
                }
            }
        } catch (const tessaret::ESgnfDgtsErr&) {
        } catch (const tessaret::ETooManyDgtsErr&) {
        }
    }
    int pos = 0;
    tessaret::ValSingle(text, pos);
    tessaret::ValSmallint(text, pos);
    tessaret::ValLongint(text, pos);
    return 0;
}
