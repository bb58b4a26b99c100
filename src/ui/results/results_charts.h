// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The charts of the results view and its PDF report. The same builders serve
// the dialog and the report, so the report shows what the view shows.
#include "modules/results/study_results.h"
#include "modules/results/traces.h"

#include <QString>
#include <filesystem>

class QChart;

namespace tessaret::ui {

// Weight of every historical year; years without a weight show a short grey
// bar so that gaps stand out ("No weight" in the legend only when there is one).
QChart* WeightsChart(const StudyResults& results);
// Stated, climatological and achieved probability of every constraint, one
// horizontal group of bars per constraint labelled with its line and short
// text, highest priority at the top.
QChart* ProbabilityChart(const StudyResults& results);
// The height the probability chart needs for its labels to be read, in
// pixels at 96 dots per inch.
int ProbabilityChartHeight(const StudyResults& results);
// Weighted against unweighted empirical distribution of one sample, in °C or
// mm/day, with the reference terciles marked.
QChart* CdfChart(const SampleCdf& cdf);
// Weighted and unweighted exceedance curves of one column of traces.
QChart* ExceedanceChart(const TraceColumnResult& column);

// The heading lines of the view and of the report: study directory,
// forecast start, method, reference years.
QString ResultsHeading(const StudyResults& results);
// The lines that explain the results: what "met" means for methods 4-6, the
// objective event in words with its probabilities; empty when none applies.
QString ExplanationText(const StudyResults& results);
// "1961-1990" (the reference years of the products; several joined by ", ").
std::string ReferenceYearsText(const StudyResults& results);
// "Effective ensemble size: 37.0 of 79 usable years".
QString EffectiveSizeText(const StudyResults& results);

// The whole view as a PDF: the heading with the date and time of writing,
// the effective size, the objective, the weights and probability charts, the
// constraint table and every sample's distributions. Needs a QApplication
// (any platform, also offscreen). Throws EFileError when the file cannot be
// written.
void WriteResultsPdf(const StudyResults& results, const std::filesystem::path& file);

} // namespace tessaret::ui
