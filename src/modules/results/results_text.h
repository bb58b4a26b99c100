// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results of a study as text: a table for people, JSON for scripts and
// the CSV files (weights; constraints; forecast products; years by weight).
// Numbers are written locale-free, rounded to 6 decimals in machine output,
// never as a negative zero; dates in ISO form.
#include "modules/results/study_results.h"

#include <filesystem>
#include <string>

namespace tessaret {

// The line that says what "met" means for the methods that use distributions.
inline constexpr const char* kFittedMetExplanation =
    "Methods 4-6 match the moments of a distribution fitted to each group of statements, not the "
    "counted probability: a statement is met when its group's moments are, so its achieved "
    "(counted) probability may differ from the stated one.";

// "Met" or "Met (fitted distribution)" for methods 4-6.
const char* MetHeading(const StudyResults& results);

// Effective ensemble size first, then the objective, the constraints, the
// forecast products, the weights and the years by weight. Notes are not part
// of it (the caller shows them apart).
std::string ResultsTable(const StudyResults& results);
std::string ResultsJson(const StudyResults& results);

// "year,weight,usable": every historical year; a year without a weight (not
// selected, or without complete data) has an empty weight and usable 0.
std::string WeightsCsv(const StudyResults& results);
// "line,area,position,text,equation,relation,stated,climatological,achieved,
// difference,met" (and "used" when the run record tells), one row per
// constraint in priority order.
std::string ConstraintsCsv(const StudyResults& results);
// "area,variable,start,end,reference_first,reference_last,quantity,
// probability,threshold,unit,weighted,climatological,stated": the products in
// long form (tercile bounds, tercile probabilities, quantiles, period-total
// quantiles, exceedance).
std::string ProductsCsv(const StudyResults& results);
// "rank,year,weight,share" and one column per product: its period statistic
// in that year.
std::string RankedYearsCsv(const StudyResults& results);
// Every CSV above, separated by an empty line (what "--csv -" prints).
std::string AllCsv(const StudyResults& results);

// The name of a CSV that goes with a weights CSV: "weights.csv" and
// "constraints" give "weights-constraints.csv".
std::filesystem::path CompanionCsvPath(const std::filesystem::path& weightsCsv,
                                       const std::string& what);
std::filesystem::path ConstraintsCsvPath(const std::filesystem::path& weightsCsv);

// The four CSV files next to each other, each written whole, all or none;
// throws EFileError naming a file that cannot be written.
void WriteResultsCsv(const StudyResults& results, const std::filesystem::path& weightsCsv);

} // namespace tessaret
