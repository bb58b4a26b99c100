// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store on arbitrary INI files: reads fall back, writes keep the file readable.
#include "foundation/profile.h"
#include "support.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto path = tessaret::fuzz::PutFile("ROZUZIZA.INI", data, size);
    tessaret::TProfile p;
    p.FileName = path.string();
    p.Section = "main";
    p.Entry = "ApplicationDirectory";
    p.DefaultText = "d";
    (void)p.Text();
    (void)p.Value();
    if (p.SetText("/x/y")) {
        if (p.Text() != "/x/y") {
            __builtin_trap();
        }
    }
    return 0;
}
