// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dated outlooks of an area in a study description: every record of the
// outlook set files as entries of readable kinds ("yrla-1m", "yrla-3m",
// "yrla-6-10d", "yrla-8-14d", "yrla-6-10d-old", "ec-1m", "ec-3m"), and the
// entries applied through the rules of the entry dialogs.
#include "modules/scripting/description_values.h"
#include "outlooks/outlook_defaults.h"
#include "outlooks/outlook_kinds.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tessaret {

// "2025-06" for the kinds dated by month, "2025-06-01" for the others.
nlohmann::ordered_json OutlookDateValue(OutlookKind kind, const OutlookDate& date);
// The date of a kind as its date dialog accepts it: the form of the kind and
// the range the outlooks window offers for `systemDate`.
OutlookDate KindDate(const Node& node, OutlookKind kind, const OutlookDate& systemDate);

// The entries of one kind's outlook set file, in record order.
std::vector<nlohmann::ordered_json> DescribeOutlookFile(const std::filesystem::path& dir,
                                                        const std::string& area, OutlookKind kind);

// Applies the "outlooks" array of an area to its set files in `dir`; returns,
// per dated kind, the date of the last outlook the entries named.
OneBased<std::optional<OutlookDate>, kAgencyKindCount>
ApplyOutlookEntries(const std::filesystem::path& dir, const std::string& area, const Node& outlooks,
                    const OutlookDate& systemDate);

// The constraint positions of an area as "&Save Information" saves them:
// every kind's outlook at its date in `dates`, and the user statements.
ConstraintSet PositionsOf(const std::filesystem::path& dir, const std::string& area,
                          const AgencyChoice& choice, const OutlookDates& dates);

// A statement as a description holds it (variable, relation, in_use, start,
// end, quantiles, reference_years, probability); null for an empty one.
nlohmann::ordered_json DescribeStatement(const ProbStatement& s);

} // namespace tessaret
