#pragma once
// The charts of the results view and its PDF report. The same builders serve
// the dialog and the report, so the report shows what the view shows.
#include "modules/results/study_results.h"

#include <QString>
#include <filesystem>

class QChart;

namespace tessaret::ui {

// Weight of every historical year; years without a weight show a short grey
// bar so that gaps stand out.
QChart* WeightsChart(const StudyResults& results);
// Stated, climatological and achieved probability of every constraint, by
// priority line.
QChart* ProbabilityChart(const StudyResults& results);
// Weighted against unweighted empirical distribution of one sample.
QChart* CdfChart(const SampleCdf& cdf);

// The heading lines of the view and of the report: study directory,
// forecast start, method.
QString ResultsHeading(const StudyResults& results);
// "Effective ensemble size: 37.0 of 79 usable years".
QString EffectiveSizeText(const StudyResults& results);

// The whole view as a PDF: the heading with the date and time of writing,
// the effective size, the objective, the weights and probability charts, the
// constraint table and every sample's distributions. Needs a QApplication
// (any platform, also offscreen). Throws EFileError when the file cannot be
// written.
void WriteResultsPdf(const StudyResults& results, const std::filesystem::path& file);

} // namespace tessaret::ui
