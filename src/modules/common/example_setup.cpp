// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/common/example_setup.h"

#include "foundation/files.h"
#include "modules/common/zip_archive.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace tessaret {

namespace fs = std::filesystem;

namespace {
constexpr const char* kMessageKey = "InformationDlgLoc";
// The cap is applied in ListMatching's order, before sorting. With more than 100 archives, which
// ones are offered therefore depends on that order.
constexpr std::size_t kMostArchives = 100;
} // namespace

// Empty inputs are skipped. For executableDir "/opt/t/bin", systemDataDirs {"/usr/share"} and
// userDataDir "/u/T", the candidates are "/opt/t/bin/EXAMPLES DATA",
// "/opt/t/share/tessaret/EXAMPLES DATA", "/usr/share/tessaret/EXAMPLES DATA" and "/u/T/EXAMPLES
// DATA".
std::vector<fs::path> ExamplesFolderCandidates(const fs::path& executableDir,
                                               const std::vector<fs::path>& systemDataDirs,
                                               const fs::path& userDataDir) {
    std::vector<fs::path> candidates;
    const auto add = [&](const fs::path& dir) {
        if (dir.empty()) {
            return;
        }
        // lexically_normal works on the text only, without touching the disk. It lets "bin/.."
        // collapse and lets the same folder spelled two ways be caught as a duplicate.
        const fs::path folder = (dir / kExamplesFolderName).lexically_normal();
        if (std::find(candidates.begin(), candidates.end(), folder) == candidates.end()) {
            candidates.push_back(folder);
        }
    };
    add(executableDir);
    if (!executableDir.empty()) {
        // taken by name: <prefix>/bin/.. is <prefix> even where bin is a link
        add(executableDir / ".." / "share" / kInstalledDataName);
    }
    for (const fs::path& dir : systemDataDirs) {
        if (!dir.empty()) {
            add(dir / kInstalledDataName);
        }
    }
    add(userDataDir);
    return candidates;
}

std::vector<fs::path> ExamplesFolderCandidatesFromEnvironment(const fs::path& executableDir) {
    // Relative entries are ignored, as the XDG rules ask.
    const auto variable = [](const char* name) -> std::string {
        const char* value = std::getenv(name);
        return value == nullptr ? std::string() : std::string(value);
    };
    std::vector<fs::path> systemDirs;
    // When XDG_DATA_DIRS is unset or empty, the default list is used.
    std::string dirs = variable("XDG_DATA_DIRS");
    if (dirs.empty()) {
        dirs = "/usr/local/share:/usr/share";
    }
    // The `<=` lets a trailing colon give an empty last entry. find's npos is clamped to the size.
    // For example, "/a::/b:" yields "/a", "", "/b", "", and only "/a" and "/b" pass is_absolute.
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path dir = dirs.substr(start, end - start);
        if (dir.is_absolute()) {
            systemDirs.push_back(dir);
        }
        start = end + 1;
    }
    fs::path userData = variable("XDG_DATA_HOME");
    // When XDG_DATA_HOME is unset or relative, the default is HOME/.local/share. If HOME is not
    // absolute either, the user folder stays empty and ExamplesFolderCandidates skips it.
    if (!userData.is_absolute()) {
        const fs::path home = variable("HOME");
        userData = home.is_absolute() ? home / ".local" / "share" : fs::path();
    }
    return ExamplesFolderCandidates(executableDir, systemDirs,
                                    userData.empty() ? userData : userData / "Tessaret");
}

std::optional<fs::path> FindExamplesFolder(const std::vector<fs::path>& candidates) {
    for (const fs::path& folder : candidates) {
        std::error_code ec;
        // An error from is_directory counts as "not a directory", and the search moves on to the
        // next candidate.
        if (fs::is_directory(folder, ec)) {
            return folder;
        }
    }
    return std::nullopt;
}

namespace {

// The archives of the folder named without ".ZIP", in character order, with
// their file names.
std::vector<std::pair<std::string, std::string>> ListArchives(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> archives;
    for (const std::string& file : ListMatching(folder, "*.ZIP")) {
        if (archives.size() >= kMostArchives) {
            break;
        }
        // Names shorter than 5 characters are dropped because they cannot hold both a stem and the
        // four-character suffix that substr strips.
        if (file.size() >= 5) {
            archives.emplace_back(file.substr(0, file.size() - 4), file);
        }
    }
    // The pairs sort by displayed name first, then by file name, so the indices PickOne returns
    // match this order.
    std::sort(archives.begin(), archives.end());
    return archives;
}

// Why `target` cannot take the example, or empty when it is an empty folder
// now. Never follows a link out of the example folder: what is deleted here
// must lie inside it.
std::pair<std::string, Symbol> EmptyTarget(const fs::path& target) {
    std::error_code ec;
    // Only a link at `target` itself is refused here. Links found inside it are removed by
    // remove_all as links, without reaching what they point to.
    if (fs::is_symlink(target, ec)) {
        return {"Cannot use " + target.string() + " directory.", Symbol::StopHand};
    }
    // Errors from create_directories are ignored. The is_directory check after it decides the
    // outcome.
    fs::create_directories(target, ec);
    if (!fs::is_directory(target, ec)) {
        return {"Cannot find " + target.string() + " directory.", Symbol::Exclamation};
    }
    for (const auto& entry : fs::directory_iterator(target, ec)) {
        std::error_code removeError;
        // Removal errors are ignored, so a file that cannot be deleted stays and the extraction
        // goes on beside it.
        fs::remove_all(entry.path(), removeError);
    }
    return {};
}

// The files in `target` and below (folders aside): what emptying it deletes.
int FilesToDelete(const fs::path& target) {
    std::error_code ec;
    if (fs::is_symlink(target, ec) || !fs::is_directory(target, ec)) {
        return 0; // nothing is deleted there
    }
    int count = 0;
    // A recursive_directory_iterator built without options does not descend through directory
    // links. The loop stops at the first error, so the count may fall short.
    for (fs::recursive_directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // Links are counted as files even when they point to directories, because emptying the
        // folder deletes each link itself.
        if (it->is_symlink(typeError) || !it->is_directory(typeError)) {
            ++count;
        }
    }
    return count;
}

// Whether the files of `target` may go without a question: there are none,
// or they are one of the examples exactly as it was unpacked.
bool UntouchedExample(const fs::path& target, const fs::path& folder,
                      const std::vector<std::pair<std::string, std::string>>& archives) {
    // `target` counts as untouched if it matches any one of the archives, not only the one chosen.
    return std::any_of(archives.begin(), archives.end(), [&](const auto& a) {
        return FolderHoldsArchive(folder / a.second, target);
    });
}

} // namespace

std::string ReplaceExampleQuestion(int files) {
    // The plural depends on the count: 1 gives "1 file", and 3 gives "3 files".
    return "Subdirectory \"EXAMPLE\" holds files that are not an example as it was set up "
           "(files added, or a study changed or computed).\r\rSetting up the example deletes " +
           std::to_string(files) + " file" + (files == 1 ? "" : "s") +
           " in it.  Delete and set up the example?";
}

std::optional<fs::path> SetUpExample(const std::vector<fs::path>& candidates,
                                     const fs::path& target, IMessageBox& messages,
                                     IChoiceDialogs& choices,
                                     const std::function<void(bool)>& busy) {
    const std::optional<fs::path> folder = FindExamplesFolder(candidates);
    if (!folder) {
        // With no candidates at all, the message names the bare folder name.
        const fs::path named = candidates.empty() ? fs::path(kExamplesFolderName) : candidates[0];
        messages.Show(kMessageKey, "No Directory", "Cannot find " + named.string() + " directory.",
                      Symbol::Exclamation, Buttons::OK);
        return std::nullopt;
    }
    const auto archives = ListArchives(*folder);
    std::vector<std::string> names;
    // The width starts at 1, so it stays positive even with no archives. Otherwise it is the
    // length of the longest name.
    int width = 1;
    for (const auto& a : archives) {
        names.push_back(a.first);
        width = std::max(width, static_cast<int>(a.first.size()));
    }
    const int choice = choices.PickOne("PickAZIPDlgLoc", "Pick An Example", 0, false, names, width);
    // The choice is 1-based. Zero, or anything outside the list, counts as a cancel, so an empty
    // list always ends here.
    if (choice < 1 || choice > static_cast<int>(archives.size())) {
        return std::nullopt;
    }
    const fs::path archive = *folder / archives[static_cast<std::size_t>(choice - 1)].second;
    if (const std::string problem = ZipArchiveProblem(archive); !problem.empty()) {
        messages.Show(kMessageKey, "No Files", archive.string() + ": " + problem,
                      Symbol::Exclamation, Buttons::OK);
        return std::nullopt;
    }
    if (CountZipEntries(archive) == 0) {
        messages.Show(kMessageKey, "No Files", "No files in " + archive.string(),
                      Symbol::Exclamation, Buttons::OK);
        return std::nullopt;
    }

    // A user's own files, or a study changed since it was unpacked, are not
    // deleted without asking.
    const int files = FilesToDelete(target);
    // The question is asked only when files exist and they match no archive. Any answer other than
    // Yes keeps every file.
    if (files > 0 && !UntouchedExample(target, *folder, archives) &&
        messages.Show(kMessageKey, kReplaceExampleTitle, ReplaceExampleQuestion(files),
                      Symbol::Question, Buttons::YesNo) != Result::Yes) {
        return std::nullopt;
    }

    if (busy) {
        busy(true);
    }
    // `target` is emptied only after every check and any consent has passed. Extraction runs only
    // if emptying reported no refusal.
    const auto [refusal, symbol] = EmptyTarget(target);
    ZipExtraction result;
    if (refusal.empty()) {
        result = ExtractZip(archive, target);
    }
    // busy(false) comes before any message box, so the wait cursor is gone while a box is shown.
    if (busy) {
        busy(false);
    }
    if (!refusal.empty()) {
        messages.Show(kMessageKey, "No Directory", refusal, symbol, Buttons::OK);
        return std::nullopt;
    }

    const int n = result.extracted;
    const std::string count = std::to_string(n) + " file" + (n == 1 ? "" : "s") +
                              " extracted into subdirectory \"EXAMPLE.\"";
    // A partial extraction still reports how many files were extracted. It returns nullopt, even
    // though those files stay in `target`.
    if (result.failed > 0) {
        // A damaged archive is not a successful set-up: say so, and stay in
        // the study the user was working in.
        messages.Show(kMessageKey, "Unsuccessful Example Set Up",
                      count + "\r" + std::to_string(result.failed) + " entries of " +
                          archive.string() + " could not be extracted.\rThe first: " +
                          result.firstFailedEntry + ": " + result.firstFailure + ".",
                      Symbol::StopHand, Buttons::OK);
        return std::nullopt;
    }
    messages.Show(kMessageKey, "Successful Example Set Up", count, Symbol::Information,
                  Buttons::OK);
    // `target` is returned only when no entry failed.
    return target;
}

} // namespace tessaret
