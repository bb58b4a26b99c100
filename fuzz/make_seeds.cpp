// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed corpora of the fuzz targets from the seed study, every file
// made by the program's own writers: `tessaret_fuzz_seeds <corpus dir>`.
// Inputs of targets that read several files start with the byte that picks
// the file (see each target).
#include "climate/climate_file.h"
#include "constraints/mixed_areas_file.h"
#include "constraints/objective_events.h"
#include "engine/definition_file.h"
#include "foundation/files.h"
#include "outlooks/agency_files.h"
#include "outlooks/outlook_areas.h"
#include "outlooks/outlook_files.h"
#include "outlooks/outlook_priorities.h"
#include "support/seed_definition.h"
#include "support/seed_study.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tessaret::testing {
// Defined in a translation unit of its own and only declared here.
void WriteSeedWeightsFilesInto(const std::filesystem::path& dir);
}

namespace {

using namespace tessaret;
namespace seed = tessaret::testing;
namespace fs = std::filesystem;

// Root of the corpus tree, set from the command line before any Seed call.
fs::path corpus;

// Writes corpus/target/name. A choice of 0 or more becomes the first byte, which the target's
// PickReader reduces to pick the reader. For example, choice 6 for outlook_sets gives 6 % 9 = 6,
// the user statements. A negative choice writes the bytes alone, for single-file targets.
void Seed(const std::string& target, const std::string& name, int choice,
          const std::string& bytes) {
    const fs::path dir = corpus / target;
    fs::create_directories(dir);
    // Truncating lets a rerun replace old seeds instead of appending to them.
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    if (choice >= 0) {
        out.put(static_cast<char>(choice));
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Returns line n, counting from 0, or an empty string when the text has fewer lines.
std::string Line(const std::string& text, int n) {
    const auto lines = SplitLines(text);
    return n < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(n)] : std::string();
}

} // namespace

int main(int argc, char** argv) {
    // Exactly one argument, the corpus directory, is accepted; anything else prints the usage and
    // exits nonzero.
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessaret_fuzz_seeds <corpus dir>\n");
        return 64;
    }
    corpus = argv[1];
    // Builds the full seed study, with weights and definition files, and keeps each file's
    // contents by name in study.Files.
    const auto study = seed::MakeStudyFiles([](const fs::path& d) {
        seed::WriteSeedStudy(d);
        seed::WriteSeedWeightsFilesInto(d);
        seed::WriteSeedDefinition(d);
    });
    const auto& f = study.Files;

    // Small climate files: the fuzzer's inputs stay short.
    const auto small = seed::MakeStudyFiles([](const fs::path& d) {
        seed::seed_detail::WriteSeedClimate(d, "FZA", TDate::Of(20, 12, 1999),
                                            TDate::Of(10, 1, 2000), 3);
        seed::seed_detail::SilentBox box;
        // The conversion writes the text form whose bytes seed choice 1 of the climate target.
        ConvertClimateToText(d, "CLIMATE.FZA", box);
    });
    Seed("climate_file", "climate", 0, small.Files.at("CLIMATE.FZA"));
    Seed("climate_file", "ascidata", 1, small.Files.at("ASCIDATA.FZA"));

    Seed("simulate_file", "simulate", -1, f.at(kSimulateFileName));

    // The array index is the choice byte, so this order must match the order of the outlook_sets
    // target's record kinds.
    const char* kinds[] = {"OTLKSETS.DUB", "OTLKN610.DUB", "OTLKP610.DUB",
                           "OTLKN814.DUB", "OTLKEC1.DUB",  "OTLKEC3x.DUB"};
    for (int k = 0; k < 6; ++k) {
        Seed("outlook_sets", "kind" + std::to_string(k), k, f.at(kinds[k]));
    }
    Seed("outlook_sets", "user", 6, f.at("OTLKUSER.DUB"));
    // The older layouts have no writer any more: one record of each as the
    // layout describes it (month 1, 1999; outlook 1 off climatology).
    std::string oldMonthly = " 11999150172020";
    // Appends 13 copies of the same 9-character group, for k from 2 to 14.
    for (int k = 2; k <= 14; ++k) {
        oldMonthly += "033333333";
    }
    // The text is 15 + 13 × 9 = 132 characters, so 56 spaces pad it to 188 before CRLF. Two copies
    // give the file two records.
    oldMonthly += std::string(188 - oldMonthly.size(), ' ') + "\r\n";
    Seed("outlook_sets", "old_monthly", 7, oldMonthly + oldMonthly);
    Seed("outlook_sets", "old_ec3", 8, " 61999c     333     667196319933\r\n");

    Seed("outlook_choice", "agncstrd", 0, f.at(kAgencyChoiceFile));
    // The same bytes as choice 0, fed in under the older file name through choice 1.
    Seed("outlook_choice", "agncstrc", 1, f.at(kAgencyChoiceFile));
    Seed("outlook_choice", "snglarea", 2, f.at(kCurrentAreaFile));
    Seed("outlook_choice", "priority", 3, f.at("PRIORITY.DUB"));
    Seed("outlook_choice", "dfltprrt", 4, f.at(kDefaultPriorityFile));

    Seed("area_info", "dub", -1, f.at("CLIMOTLK.DUB"));
    Seed("area_info", "sha", -1, f.at("CLIMOTLK.SHA"));

    Seed("weights_files", "priorities", 0, f.at("PRIORITY.$$$"));
    Seed("weights_files", "distributions", 1, f.at("DSTRBTNS.$$$"));
    Seed("weights_files", "events", 2, f.at(kObjectiveEventsFileName));
    Seed("weights_files", "mixed_areas", 3, f.at(kMixedAreasFileName));

    for (int n : {6, 7, 8, 60}) {
        Seed("statement_lines", "statement" + std::to_string(n), 0, Line(f.at("CLIMOTLK.DUB"), n));
    }
    for (int n : {0, 1, 2, 3}) {
        Seed("statement_lines", "event" + std::to_string(n), 1,
             Line(f.at(kObjectiveEventsFileName), n));
    }

    Seed("definition_file", "least_squares", 0, f.at(kDefinitionFileName));
    for (int method : {3, 6}) {
        // Each method gets a fresh study, so its definition file is written for that method alone.
        const auto run = seed::MakeStudyFiles([method](const fs::path& d) {
            seed::WriteSeedStudy(d);
            seed::WriteSeedDefinition(d, method);
        });
        Seed("definition_file", "method" + std::to_string(method), 0,
             run.Files.at(kDefinitionFileName));
    }
    // Choice 1 of the definition_file target is seeded with the simulate file.
    Seed("definition_file", "simulate", 1, f.at(kSimulateFileName));

    Seed("profile", "rozuziza", -1, f.at("ROZUZIZA.INI"));
    return 0;
}
