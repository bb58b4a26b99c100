// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Import Daily Data..." dialog of the simulation module without its
// widgets. The dialog copies its fields in, asks for a preview and imports:
//
//   TImportDataModel m(studyDir);
//   m.ChooseFile(path);      // guesses the format, the columns and an area
//   m.Fields                 // what the dialog shows and edits
//   m.Preview();             // PreviewLines(), ReportLines(), Problem()
//   m.Import(messages);      // asks before replacing a record; true when written
//
// Problems of the user's choices (a file that cannot be read, a gap in the
// span chosen, an area code that is none) are shown in place as Problem();
// only the question before replacing files and the final confirmation are
// message boxes.
#include "foundation/interaction.h"
#include "ingest/import.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tessaret {

class TImportDataModel {
public:
    static constexpr const char* kDialogKey = "ImportDailyDataDlgLoc";
    static constexpr std::size_t kPreviewRows = 10;

    // The dialog's fields as texts, as typed.
    struct TFields : ingest::ColumnNames {
        std::string File;
        ingest::SourceFormat Format = ingest::SourceFormat::Guess;
        std::string Area;
        bool DecimalComma = false;
        std::string Missing;
        ingest::TemperatureUnit TemperatureUnit = ingest::TemperatureUnit::Celsius;
        ingest::PrecipitationUnit PrecipitationUnit = ingest::PrecipitationUnit::Millimetre;
        std::string Latitude;
        std::string Longitude;
        std::string From; // YYYY-MM-DD or empty
        std::string To;
        bool FillSingleDays = false;
    };

    explicit TImportDataModel(std::filesystem::path studyDir) : studyDir_(std::move(studyDir)) {}

    TFields Fields;

    // A file was picked: the format and, for delimited text, the columns and
    // the date form are guessed, the area from the station name or the file
    // name; then the preview is made.
    void ChooseFile(const std::string& path);
    // Reads the file with the fields as they are: the first rows, the report
    // of what an import would write, or the problem.
    void Preview();
    // Imports with the fields as they are. An existing record of the area is
    // replaced only after "Replace Record?" is answered Yes. True when the
    // files were written.
    bool Import(IMessageBox& messages);

    const std::vector<std::string>& PreviewLines() const { return preview_; }
    const std::vector<std::string>& ReportLines() const { return report_; }
    const std::string& Problem() const { return problem_; }
    // The format the file was read in (the guess resolved).
    ingest::SourceFormat FormatRead() const { return formatRead_; }

private:
    // The options from the fields; false (and Problem()) when one is no
    // valid entry.
    bool Options(ingest::ImportOptions& options);
    // The area code of the fields; false (and Problem()) when it is none.
    bool Area(std::string& area);
    // The first rows of the file from line `from` (0-based).
    std::vector<std::string> FileRows(std::size_t from) const;
    // The header line of a delimited text (0 for other files and when none is found).
    std::size_t HeaderLine(const ingest::ImportOptions& options) const;

    std::filesystem::path studyDir_;
    std::vector<std::string> preview_;
    std::vector<std::string> report_;
    std::string problem_;
    ingest::SourceFormat formatRead_ = ingest::SourceFormat::Guess;
};

} // namespace tessaret
