// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small calculated study and the raw reads that recompute its results
// without the results model.
#include "constraints/mixed_areas_file.h"
#include "foundation/dates.h"
#include "foundation/files.h"
#include "modules/weights/calculate_weights.h"
#include "outlooks/prob_statement.h"
#include "support/scripted_ui.h"
#include "support/small_study.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace tessaret::testing {

// June 2007: the series of 1998 would need data of 2000, so 1998 is not usable.
inline ProbStatement June2007(int code, std::int32_t lower, std::int32_t upper, std::int32_t p) {
    ProbStatement s = JanMar(code, lower, upper, p);
    s.StartMonth = 6;
    s.EndDay = 30;
    s.EndMonth = 6;
    s.YearOffset = 7;
    return s;
}

inline const std::vector<ProbStatement> kStatements = {
    JanMar(3, 0, 333, 250), JanMar(14, 667, 1000, 400), June2007(2, 333, 667, 300)};

// A one-area study (daily data 1950..1999, years 1950..1998 selected) after
// "Calculate Weights" by method 2.
struct CalculatedStudy {
    testing::TempDir dir;
    explicit CalculatedStudy(bool keepDefinition) {
        testing::WriteSmallClimate(dir, "ABC");
        testing::WriteSmallSettings(dir, {"ABC"});
        testing::WriteSmallAreaInfo(dir, "ABC", kStatements);
        WriteMixedAreas(dir.path(), {"ABC"});
        testing::ScriptedMessageBox box;
        WeightsStudy study;
        EXPECT_TRUE(LoadWeightsStudy(dir.path(), study, box));
        CalculationSettings settings;
        SetMethod(settings, 2);
        settings.KeepDefinition = keepDefinition;
        SavedPriorityOrder order;
        const CalculationOutcome out = CalculateWeights(dir.path(), study, settings, order, box);
        EXPECT_TRUE(out.EngineRun);
        EXPECT_EQ(out.Result.code, WeightsRunCode::Computed);
    }
};

// Weights by year as the weights file lists them, read by column.
inline std::map<int, double> WeightsByYear(const testing::TempDir& dir) {
    std::map<int, double> out;
    const std::vector<std::string> lines = SplitLines(dir.Read("VEZOZUVA.$$$"));
    for (std::size_t i = 2; i < lines.size(); ++i) {
        out[std::stoi(lines[i].substr(0, 6))] = std::stod(lines[i].substr(6));
    }
    return out;
}

// Mean of one variable over days d1..d2 of the small climate file (1 January
// 1950 is record 2).
inline double PeriodMean(const std::string& bytes, std::int32_t d1, std::int32_t d2, int variable) {
    const std::int32_t first = TDate::Of(1, 1, 1950);
    double sum = 0;
    for (std::int32_t d = d1; d <= d2; ++d) {
        const std::size_t at =
            static_cast<std::size_t>(d - first + 2) * 4 + static_cast<std::size_t>(variable) * 2;
        const auto lo = static_cast<unsigned char>(bytes[at]);
        const auto hi = static_cast<unsigned char>(bytes[at + 1]);
        sum += static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
    }
    return sum / (d2 - d1 + 1);
}

// The q-quantile of 30 reference values where q is a multiple of 1/30 within
// half a unit of the third decimal: an order statistic.
inline double OrderStatistic(std::vector<double> values, std::int32_t fixedQ) {
    std::sort(values.begin(), values.end());
    const auto k = static_cast<std::size_t>(std::lround(fixedQ / 1000.0 * 30));
    return values[k - 1];
}

// A statement's period in its forecast year (2000 + its year offset) and the
// period means of the 30 reference years 1961..1990 over the same days.
struct StatementPeriod {
    int variable = 0; // 0 temperature, 1 precipitation
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::vector<double> reference; // tenths
};

inline StatementPeriod PeriodOfStatement(const std::string& bytes, const ProbStatement& s) {
    StatementPeriod p;
    p.variable = s.Code >= 11 ? 1 : 0;
    const int year = 2000 + s.YearOffset;
    p.start = TDate::Of(s.StartDay, s.StartMonth, year);
    p.end = TDate::Of(s.EndDay, s.EndMonth, year);
    for (int r = 1961; r <= 1990; ++r) {
        const std::int32_t rs = TDate::Of(s.StartDay, s.StartMonth, r);
        p.reference.push_back(PeriodMean(bytes, rs, rs + (p.end - p.start), p.variable));
    }
    return p;
}

} // namespace tessaret::testing
