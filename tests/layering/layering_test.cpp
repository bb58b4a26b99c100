// SPDX-License-Identifier: GPL-3.0-or-later
// The libraries under src/ depend one way:
//   foundation <- climate, outlooks <- constraints <- engine, ingest <- modules <- ui <- app
// climate and outlooks are siblings and do not include each other; so are
// engine and ingest (the import of daily records, which builds on climate). Within
// modules and ui, the common folder includes no other family and the families
// do not include each other (modules/main, the main window's model, is a
// family like the others); ui/main, which opens every window, may include
// all of ui, and modules/scripting, which applies a description through the
// models of every window, may include all of modules. The one other opening:
// the weights window shows the results view of the run it made, so ui/weights
// may include ui/results. Every folder of modules and ui is a family known
// here, so that a new one is placed in these rules when it is made. Nothing
// below ui includes Qt.
//
// Every #include of every file under src/ is resolved (relative to the file
// first, then to src/) and checked against these rules.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace tessaret {
namespace {

namespace fs = std::filesystem;

// A folder of the layering: the library ("engine") and, for modules and ui,
// the window family ("common", "main", "weights", ...).
struct Place {
    std::string Library;
    std::string Family;
};

const std::map<std::string, int>& Ranks() {
    static const std::map<std::string, int> ranks{
        {"foundation", 0}, {"climate", 1}, {"outlooks", 1}, {"constraints", 2}, {"engine", 3},
        {"ingest", 3},     {"modules", 4}, {"ui", 5},       {"app", 6}};
    return ranks;
}

bool HasFamilies(const std::string& library) {
    return library == "modules" || library == "ui";
}

// The window families of modules and ui.
const std::map<std::string, std::set<std::string>>& Families() {
    static const std::map<std::string, std::set<std::string>> families{
        {"modules",
         {"common", "main", "simulation", "outlooks", "weights", "results", "scripting"}},
        {"ui", {"common", "main", "simulation", "outlooks", "weights", "results"}}};
    return families;
}

// A family that opens a window of another family, besides ui/main.
bool Opens(const Place& from, const Place& to) {
    return from.Library == "ui" && from.Family == "weights" && to.Family == "results";
}

// Why `from` may not include `to`; nullopt when it may.
std::optional<std::string> Violation(const Place& from, const Place& to) {
    const int fromRank = Ranks().at(from.Library);
    const int toRank = Ranks().at(to.Library);
    if (from.Library != to.Library) {
        if (toRank < fromRank) {
            return std::nullopt;
        }
        return to.Library + (toRank == fromRank ? " is a sibling of " : " is above ") +
               from.Library;
    }
    if (!HasFamilies(from.Library) || from.Family == to.Family || to.Family == "common" ||
        (from.Library == "ui" && from.Family == "main") ||
        (from.Library == "modules" && from.Family == "scripting") || Opens(from, to)) {
        return std::nullopt;
    }
    return from.Library + "/" + from.Family + " may not include " + to.Library + "/" +
           (to.Family.empty() ? "(top)" : to.Family);
}

bool IsQtHeader(const std::string& header) {
    static const std::regex qt("^(Q[A-Za-z]|Qt|qt)");
    return std::regex_search(header, qt);
}

// The place of a path under src/, or nullopt when it lies outside every library.
std::optional<Place> PlaceOf(const fs::path& src, const fs::path& file) {
    const fs::path relative = file.lexically_normal().lexically_relative(src);
    auto part = relative.begin();
    if (relative.empty() || *part == ".." || std::next(part) == relative.end()) {
        return std::nullopt;
    }
    Place place{part->string(), ""};
    if (!Ranks().contains(place.Library)) {
        return std::nullopt;
    }
    ++part;
    if (HasFamilies(place.Library) && std::next(part) != relative.end()) {
        place.Family = part->string();
    }
    return place;
}

struct Include {
    int Line = 0;
    std::string Header;
    bool Quoted = false;
};

std::vector<Include> IncludesOf(const fs::path& file) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    std::ifstream in(file);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (std::regex_search(line, m, include)) {
            found.push_back({n, m[2].str(), m[1].str() == "\""});
        }
    }
    return found;
}

// Every break of the layering in the tree `src`, one line each.
std::vector<std::string> LayeringViolations(const fs::path& src) {
    std::vector<std::string> violations;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& file = entry.path();
        if (!entry.is_regular_file() || (file.extension() != ".h" && file.extension() != ".cpp")) {
            continue;
        }
        const std::string where = "src/" + file.lexically_relative(src).generic_string();
        const std::optional<Place> from = PlaceOf(src, file);
        if (!from) {
            violations.push_back(where + ": lies in no library folder of the layering");
            continue;
        }
        if (HasFamilies(from->Library) && !from->Family.empty() &&
            !Families().at(from->Library).contains(from->Family)) {
            violations.push_back(where + ": " + from->Library + "/" + from->Family +
                                 " is no family of the layering");
        }
        for (const Include& inc : IncludesOf(file)) {
            const std::string at = where + ":" + std::to_string(inc.Line) + ": " + inc.Header;
            if (!inc.Quoted && IsQtHeader(inc.Header) &&
                Ranks().at(from->Library) < Ranks().at("ui")) {
                violations.push_back(at + ": Qt below ui");
                continue;
            }
            fs::path target = file.parent_path() / inc.Header;
            if (!inc.Quoted || !fs::exists(target)) {
                target = src / inc.Header;
            }
            if (!fs::exists(target)) {
                continue; // a system or third-party header
            }
            const std::optional<Place> to = PlaceOf(src, target);
            if (!to) {
                violations.push_back(at + ": outside every library folder");
            } else if (const auto why = Violation(*from, *to)) {
                violations.push_back(at + ": " + *why);
            }
        }
    }
    return violations;
}

TEST(Layering, SourceTreeIncludesOnlyDownward) {
    const fs::path src = fs::path(TESSARET_SOURCE_TREE) / "src";
    ASSERT_TRUE(fs::is_directory(src));
    std::string report;
    for (const std::string& v : LayeringViolations(src)) {
        report += "  " + v + "\n";
    }
    EXPECT_TRUE(report.empty()) << "Includes that break the layering:\n" << report;
}

TEST(Layering, RulesBetweenFolders) {
    struct Case {
        Place from, to;
        bool allowed;
    };
    const Case cases[] = {
        {{"climate", ""}, {"foundation", ""}, true},
        {{"climate", ""}, {"outlooks", ""}, false},
        {{"outlooks", ""}, {"climate", ""}, false},
        {{"foundation", ""}, {"climate", ""}, false},
        {{"constraints", ""}, {"climate", ""}, true},
        {{"engine", ""}, {"modules", "common"}, false},
        {{"ingest", ""}, {"climate", ""}, true},
        {{"ingest", ""}, {"engine", ""}, false},
        {{"engine", ""}, {"ingest", ""}, false},
        {{"modules", "simulation"}, {"ingest", ""}, true},
        {{"modules", "common"}, {"modules", "weights"}, false},
        {{"modules", "weights"}, {"modules", "common"}, true},
        {{"modules", "weights"}, {"modules", "outlooks"}, false},
        {{"modules", "scripting"}, {"modules", "outlooks"}, true},
        {{"modules", "outlooks"}, {"modules", "scripting"}, false},
        {{"modules", "outlooks"}, {"modules", "outlooks"}, true},
        {{"modules", "main"}, {"modules", "common"}, true},
        {{"modules", "main"}, {"modules", "weights"}, false},
        {{"modules", "common"}, {"modules", "main"}, false},
        {{"modules", "weights"}, {"modules", "main"}, false},
        {{"ui", "main"}, {"modules", "main"}, true},
        {{"modules", "weights"}, {"ui", "common"}, false},
        {{"ui", "common"}, {"ui", "main"}, false},
        {{"ui", "simulation"}, {"ui", "common"}, true},
        {{"ui", "simulation"}, {"ui", "weights"}, false},
        {{"ui", "weights"}, {"ui", "results"}, true},
        {{"ui", "results"}, {"ui", "weights"}, false},
        {{"ui", "outlooks"}, {"ui", "results"}, false},
        {{"modules", "weights"}, {"modules", "results"}, false},
        {{"ui", "results"}, {"modules", "results"}, true},
        {{"ui", "results"}, {"ui", "common"}, true},
        {{"ui", "main"}, {"ui", "simulation"}, true},
        {{"app", ""}, {"ui", "main"}, true},
        {{"ui", "main"}, {"app", ""}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!Violation(c.from, c.to).has_value(), c.allowed)
            << c.from.Library << "/" << c.from.Family << " -> " << c.to.Library << "/"
            << c.to.Family;
    }
    EXPECT_TRUE(IsQtHeader("QWidget"));
    EXPECT_TRUE(IsQtHeader("QtCore/QString"));
    EXPECT_FALSE(IsQtHeader("queue"));
}

} // namespace
} // namespace tessaret
