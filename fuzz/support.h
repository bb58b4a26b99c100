// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared pieces of the fuzz targets: a scratch study directory, a silent
// message box, and the check that stops a run when a property breaks.
#include "foundation/interaction.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tessaret::fuzz {

// A directory of this process, emptied before each use.
const std::filesystem::path& ScratchDir();
// Empties the scratch directory.
void ClearScratch();
// Writes the fuzz input as `name` into a freshly emptied scratch directory.
std::filesystem::path PutFile(std::string_view name, const std::uint8_t* data, std::size_t size);
// Adds (or replaces) one file in the scratch directory, leaving the others.
std::filesystem::path AddFile(std::string_view name, std::string_view bytes);
// The bytes of a file; empty when it cannot be read.
std::string FileBytes(const std::filesystem::path& path);

// A second, separate directory for write-back checks; emptied on each call.
const std::filesystem::path& FreshRoundTripDir();

// Stops the run with `what` on stderr: libFuzzer keeps the input as a crash.
[[noreturn]] void Fail(std::string_view what);
inline void Check(bool ok, std::string_view what) {
    if (!ok) {
        Fail(what);
    }
}

// Answers OK to every message and counts them.
class SilentMessageBox : public IMessageBox {
public:
    using IMessageBox::Show;
    int Show(const MessageRequest&) override {
        ++shown;
        return Result::OK;
    }
    int shown = 0;
};

// The first byte of an input picks one of `choices` readers; the rest is the file.
struct Split {
    int choice = 0;
    std::string_view rest;
};
Split PickReader(const std::uint8_t* data, std::size_t size, int choices);

} // namespace tessaret::fuzz
