#pragma once
// The results of a study as text: a table for people, JSON for scripts and
// the two CSV files (weights; constraints). Numbers are written locale-free.
#include "modules/results/study_results.h"

#include <filesystem>
#include <string>

namespace tessaret {

// Effective ensemble size first, then the objective, the constraints and the
// weights; notes at the end.
std::string ResultsTable(const StudyResults& results);
std::string ResultsJson(const StudyResults& results);

// "year,weight,usable": every historical year; a year without a weight (not
// selected, or without complete data) has an empty weight and usable 0.
std::string WeightsCsv(const StudyResults& results);
// "line,area,position,text,equation,relation,stated,climatological,achieved,
// difference,used", one row per constraint in priority order.
std::string ConstraintsCsv(const StudyResults& results);

// The name of the constraint CSV that goes with a weights CSV:
// "weights.csv" gives "weights-constraints.csv".
std::filesystem::path ConstraintsCsvPath(const std::filesystem::path& weightsCsv);

// Both CSV files, each written whole, both or neither; throws EFileError
// naming a file that cannot be written.
void WriteResultsCsv(const StudyResults& results, const std::filesystem::path& weightsCsv,
                     const std::filesystem::path& constraintsCsv);

} // namespace tessaret
