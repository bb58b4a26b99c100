// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The journal of a generation of study files (FileGeneration): before the
// first of its files is replaced, the generation writes TESSARET.JNL in the
// study, naming every file it replaces, deletes or creates and the second
// name that keeps each replaced file; it removes the journal once all are in
// place. A process killed in between leaves the journal behind, and the next
// holder of the study's lock puts every file back as it was before that
// generation, so the study never holds files of two generations side by
// side. Only a holder of the study's lock commits a generation of study
// files, so a journal found by the holder is always one whose writer died.
#include <filesystem>

namespace tessaret {

inline constexpr const char* kGenerationJournalName = "TESSARET.JNL";

// Puts back the files of an interrupted generation in `dir` and removes its
// journal; false when there was none. EFileError naming the journal (and
// line) when it cannot be understood, or naming a file that cannot be put
// back.
bool RollBackInterruptedGeneration(const std::filesystem::path& dir);

} // namespace tessaret
