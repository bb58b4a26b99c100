// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The example study with its areas renamed to shorter codes, DUB to DB and
// SNN to S, in its file names, its area lists and its statement lines (whose
// "#" keeps its column): a study whose areas have one, two and three
// characters.
#include <filesystem>

namespace tessaret::testing {

// Copies every file of the study in `from` into `to` with those renames.
void CopyWithShortAreaCodes(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace tessaret::testing
