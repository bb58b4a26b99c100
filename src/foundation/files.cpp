// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/files.h"

#include "foundation/descriptor.h"
#include "foundation/generation_journal.h"
#include "foundation/line_views.h"
#include "foundation/numbers.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tessaret {

std::string ToUpper(std::string_view s) {
    std::string r(s);
    for (char& c : r) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return r;
}

std::string ToLower(std::string_view s) {
    std::string r(s);
    for (char& c : r) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return r;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ToUpper(a) == ToUpper(b);
}

std::string ShownPath(const fs::path& dir) {
    return dir.string();
}

std::string ShownDirectory(const fs::path& dir) {
    std::string text = ShownPath(dir);
    if (text.empty() || text.back() != '/') {
        text += '/';
    }
    return text;
}

std::optional<fs::path> FindCaseInsensitive(const fs::path& path) {
    std::error_code ec;
    if (fs::exists(path, ec)) {
        return path;
    }
    fs::path dir = path.parent_path();
    const std::string name = path.filename().string();
    if (dir.empty()) {
        dir = ".";
    }
    fs::directory_iterator it(dir, ec);
    if (ec) {
        return std::nullopt;
    }
    std::optional<fs::path> found;
    for (const auto& entry : it) {
        const std::string candidate = entry.path().filename().string();
        if (EqualsIgnoreCase(candidate, name)) {
            // Several spellings of one name: take the first in byte order, so
            // that the choice is stable.
            if (!found || candidate < found->filename().string()) {
                found = path.parent_path().empty() ? fs::path(candidate)
                                                   : path.parent_path() / candidate;
            }
        }
    }
    return found;
}

fs::path StudyFile(const fs::path& dir, std::string_view name) {
    const fs::path exact = dir / std::string(name);
    return FindCaseInsensitive(exact).value_or(exact);
}

bool StudyFileExists(const fs::path& dir, std::string_view name) {
    return FindCaseInsensitive(dir / std::string(name)).has_value();
}

bool DeleteStudyFile(const fs::path& dir, std::string_view name) {
    const auto p = FindCaseInsensitive(dir / std::string(name));
    if (!p) {
        return true;
    }
    std::error_code ec;
    fs::remove(*p, ec);
    return !ec;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    // Iterative glob with backtracking over the last '*'.
    std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    while (n < name.size()) {
        // A run of '?' that ends the pattern matches one up to that many
        // characters: "CLIMATE.???" is every area code of one to three.
        if (p < pattern.size() && pattern[p] == '?' &&
            pattern.find_first_not_of('?', p) == std::string_view::npos &&
            name.size() - n <= pattern.size() - p) {
            return true;
        }
        if (p < pattern.size() && (pattern[p] == '?' || up(pattern[p]) == up(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

std::vector<std::string> ListMatching(const fs::path& dir, std::string_view pattern) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
    if (ec) {
        return names;
    }
    for (const auto& entry : it) {
        std::error_code e2;
        if (!entry.is_regular_file(e2)) {
            continue;
        }
        const std::string name = entry.path().filename().string();
        if (WildcardMatch(pattern, name)) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

bool Fail(std::string* problem, std::string reason) {
    if (problem != nullptr) {
        *problem = std::move(reason);
    }
    return false;
}

// Writes `content` to a fresh temporary file beside `path` and flushes it,
// with the old file's owner and mode when it is being replaced. The
// temporary file's path, or nullopt (and no temporary file) with `problem`
// set.
std::optional<fs::path> PrepareReplacement(const fs::path& path, std::string_view content,
                                           bool othersMayReplace, std::string* problem) {
    const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacing && (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        Fail(problem, "the file is read-only");
        return std::nullopt;
    }
    if (replacing && !othersMayReplace && ::access(path.c_str(), W_OK) != 0) {
        // Another user's file, or a read-only file system: the system says which.
        Fail(problem, errno == EACCES ? "the file is read-only" : SystemReason(errno));
        return std::nullopt;
    }
    const fs::path tmp = dir / TemporaryNameFor(path.filename().string());
    Descriptor out(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (out.Get() < 0) {
        Fail(problem, SystemReason(errno));
        return std::nullopt;
    }
    auto discard = [&](int error) -> std::optional<fs::path> {
        std::error_code ec;
        fs::remove(tmp, ec);
        Fail(problem, SystemReason(error));
        return std::nullopt;
    };
    if (replacing) {
        // Owner and group first: changing them may clear mode bits. Only
        // what this process may change is kept; the rest is the default.
        [[maybe_unused]] const int owned =
            ::fchown(out.Get(), old.st_uid, old.st_gid) == 0 ||
            ::fchown(out.Get(), static_cast<uid_t>(-1), old.st_gid) == 0;
        if (::fchmod(out.Get(), old.st_mode & 07777) != 0) {
            return discard(errno);
        }
    }
    if (!WriteAll(out.Get(), content) || ::fsync(out.Get()) != 0 || !out.Close()) {
        return discard(errno);
    }
    return tmp;
}

// The renames reach the disk only with the directory.
void SyncDirectory(const fs::path& dir) {
    Descriptor d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.Get() >= 0) {
        ::fsync(d.Get());
    }
}

} // namespace

bool WriteFileAtomically(const fs::path& path, std::string_view content, std::string* problem) {
    const std::optional<fs::path> tmp = PrepareReplacement(path, content, false, problem);
    if (!tmp) {
        return false;
    }
    if (::rename(tmp->c_str(), path.c_str()) != 0) {
        const int error = errno;
        std::error_code ec;
        fs::remove(*tmp, ec);
        return Fail(problem, SystemReason(error));
    }
    SyncDirectory(path.parent_path().empty() ? fs::path(".") : path.parent_path());
    return true;
}

FileGeneration::~FileGeneration() {
    for (const fs::path& tmp : temporaries_) {
        std::error_code ec;
        fs::remove(tmp, ec);
    }
}

void FileGeneration::Put(std::string_view name, std::string content) {
    for (auto& file : files_) {
        if (studyNames_ ? EqualsIgnoreCase(file.first, name) : file.first == name) {
            file.second = std::move(content);
            return;
        }
    }
    files_.emplace_back(std::string(name), std::move(content));
}

void FileGeneration::Drop(std::string_view name) {
    drops_.emplace_back(name);
}

fs::path FileGeneration::Target(std::string_view name) const {
    return studyNames_ ? StudyFile(dir_, name) : dir_ / fs::path(name);
}

namespace {

// One file of a generation: its prepared content (none: it is dropped), a
// second name of the file it replaces, and whether that step was taken.
struct GenerationStep {
    fs::path Target;
    std::optional<fs::path> New;
    std::optional<fs::path> Backup;
    bool Existed = false;
    bool Done = false;
};

constexpr std::string_view kJournalHeading = "Tessaret generation journal 1";

// A line per file: its name, the second name of the file it replaces (empty
// when there is none), whether it existed, and its prepared content's
// temporary name (empty for a file dropped). Every name is one of the folder.
std::string JournalText(const std::vector<GenerationStep>& steps) {
    std::string text = fmt::format("{}\r\n", kJournalHeading);
    for (const GenerationStep& step : steps) {
        text += fmt::format("{}\t{}\t{}\t{}\r\n", step.Target.filename().string(),
                            step.Backup ? step.Backup->filename().string() : std::string(),
                            step.Existed ? 1 : 0,
                            step.New ? step.New->filename().string() : std::string());
    }
    return text;
}

void RemoveQuietly(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

} // namespace

void FileGeneration::Commit(std::string_view first) {
    std::vector<GenerationStep> steps;
    for (const std::string& name : drops_) {
        const std::optional<fs::path> old =
            studyNames_ ? FindCaseInsensitive(dir_ / name) : std::optional(dir_ / name);
        std::error_code ec;
        if (old && fs::exists(fs::symlink_status(*old, ec))) {
            steps.push_back({*old, std::nullopt, std::nullopt, true, false});
        }
    }
    const std::size_t firstRename = steps.size();
    for (const auto& [name, content] : files_) {
        const fs::path target = Target(name);
        std::string problem;
        // A study file of another user is replaced like any other; a file the
        // user named is replaced only when the user may write it.
        const std::optional<fs::path> tmp =
            PrepareReplacement(target, content, studyNames_, &problem);
        if (!tmp) {
            throw EFileError(fmt::format("Cannot write {}: {}", target.string(), problem),
                             FileFault::Unwritable);
        }
        temporaries_.push_back(*tmp);
        std::error_code ec;
        steps.push_back({target, *tmp, std::nullopt,
                         fs::is_regular_file(fs::symlink_status(target, ec)), false});
        if (!first.empty() && EqualsIgnoreCase(name, first)) {
            std::rotate(steps.begin() + static_cast<std::ptrdiff_t>(firstRename), steps.end() - 1,
                        steps.end());
        }
    }
    // Every replaced or dropped file keeps a second name until the whole
    // generation is in place, so that a failure half-way puts the old ones
    // back. Where the file system has no hard links that file cannot be put
    // back, and the generation goes on without its second name.
    for (GenerationStep& step : steps) {
        if (step.Existed) {
            const fs::path backup =
                step.Target.parent_path() / TemporaryNameFor(step.Target.filename().string());
            if (::link(step.Target.c_str(), backup.c_str()) == 0) {
                step.Backup = backup;
            }
        }
    }
    const auto removeBackups = [&] {
        for (GenerationStep& step : steps) {
            if (step.Backup) {
                RemoveQuietly(*step.Backup);
            }
        }
    };
    // Study files are a study's state: a journal lets the next holder of the
    // study's lock put them back if this process dies half-way. Files the
    // user named are outputs of their own and need none.
    const fs::path journal = studyNames_ ? dir_ / kGenerationJournalName : fs::path();
    if (studyNames_) {
        std::string problem;
        if (!WriteFileAtomically(journal, JournalText(steps), &problem)) {
            removeBackups();
            throw EFileError(fmt::format("Cannot write {}: {}", journal.string(), problem),
                             FileFault::Unwritable);
        }
    }
    // True when no journal is left.
    const auto dropJournal = [&] {
        if (journal.empty()) {
            return true;
        }
        if (::unlink(journal.c_str()) != 0 && errno != ENOENT) {
            return false;
        }
        SyncDirectory(dir_);
        return true;
    };
    const auto putBack = [&](const std::string& verb, const fs::path& file, int error) {
        bool whole = true;
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
            if (it->Done && it->Backup) {
                if (::rename(it->Backup->c_str(), it->Target.c_str()) == 0) {
                    it->Backup.reset();
                } else {
                    whole = false;
                }
            } else if (it->Done && !it->Existed && ::unlink(it->Target.c_str()) != 0 &&
                       errno != ENOENT) {
                whole = false;
            }
        }
        // What could not be put back now is put back by the next holder of the
        // study's lock, from the journal and the second names it names.
        if (whole && dropJournal()) {
            removeBackups();
        }
        throw EFileError(fmt::format("Cannot {} {}: {}", verb, file.string(), SystemReason(error)),
                         FileFault::Unwritable);
    };
    // Drops first, so that no new file appears beside one that should go.
    for (GenerationStep& step : steps) {
        if (step.New) {
            if (::rename(step.New->c_str(), step.Target.c_str()) != 0) {
                putBack("write", step.Target, errno);
            }
            std::erase(temporaries_, *step.New);
        } else if (::unlink(step.Target.c_str()) != 0 && errno != ENOENT) {
            putBack("delete", step.Target, errno);
        }
        step.Done = true;
    }
    std::vector<fs::path> folders;
    for (const GenerationStep& step : steps) {
        const fs::path folder =
            step.Target.parent_path().empty() ? fs::path(".") : step.Target.parent_path();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(folder);
            SyncDirectory(folder);
        }
    }
    // All in place and on disk: the journal goes before the second names, so
    // that it never names a second name that is gone. A journal that stays
    // would have the next holder of the lock put back only part of the old
    // files: the second names stay with it, so that it puts back all of them,
    // and the generation is reported as failed.
    if (!dropJournal()) {
        const int error = errno;
        throw EFileError(fmt::format("Cannot delete {}: {}", journal.string(), SystemReason(error)),
                         FileFault::Unwritable);
    }
    removeBackups();
}

bool RollBackInterruptedGeneration(const fs::path& dir) {
    const fs::path journal = dir / kGenerationJournalName;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(journal, ec))) {
        return false;
    }
    const std::string text = ReadWholeFile(journal).value_or(std::string());
    std::vector<std::string_view> lines = SplitLineViews(text);
    const auto damaged = [&](std::size_t line, std::string_view what) {
        return EFileError(fmt::format("{}, line {}: {}; the study's files may come from two "
                                      "changes: check them, then delete {}",
                                      journal.string(), line, what, kGenerationJournalName),
                          FileFault::Malformed);
    };
    if (lines.empty() || lines.front() != kJournalHeading) {
        throw damaged(1, "not a generation journal");
    }
    // The folder's own names only: a journal never moves a file elsewhere.
    const auto plainName = [](std::string_view name) {
        return !name.empty() && name != "." && name != ".." &&
               name.find('/') == std::string_view::npos &&
               name.find('\0') == std::string_view::npos;
    };
    struct Entry {
        std::string Target, Backup, Prepared;
        bool Existed = false;
    };
    std::vector<Entry> entries;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) {
            continue;
        }
        std::vector<std::string_view> fields;
        std::string_view rest = lines[i];
        for (std::size_t tab = rest.find('\t'); tab != std::string_view::npos;
             tab = rest.find('\t')) {
            fields.push_back(rest.substr(0, tab));
            rest.remove_prefix(tab + 1);
        }
        fields.push_back(rest);
        if (fields.size() != 4 || !plainName(fields[0]) ||
            (!fields[1].empty() && !IsTemporaryFileName(fields[1])) ||
            (fields[2] != "0" && fields[2] != "1") ||
            (!fields[3].empty() && !IsTemporaryFileName(fields[3]))) {
            throw damaged(i + 1, "expected a file name, its second name, 0 or 1 and the name "
                                 "of its new content, separated by tabs");
        }
        entries.push_back({std::string(fields[0]), std::string(fields[1]), std::string(fields[3]),
                           fields[2] == "1"});
    }
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const fs::path target = dir / it->Target;
        if (!it->Backup.empty() && fs::exists(fs::symlink_status(dir / it->Backup, ec))) {
            if (::rename((dir / it->Backup).c_str(), target.c_str()) != 0) {
                throw EFileError(
                    fmt::format("Cannot put back {}: {}", target.string(), SystemReason(errno)),
                    FileFault::Unwritable);
            }
            // A file never replaced is its own second name: rename leaves both.
            RemoveQuietly(dir / it->Backup);
        } else if (!it->Existed && ::unlink(target.c_str()) != 0 && errno != ENOENT) {
            throw EFileError(
                fmt::format("Cannot delete {}: {}", target.string(), SystemReason(errno)),
                FileFault::Unwritable);
        }
        // A file whose old self has no second name (no hard links here) stays.
        if (!it->Prepared.empty()) {
            RemoveQuietly(dir / it->Prepared);
        }
    }
    SyncDirectory(dir);
    if (::unlink(journal.c_str()) != 0 && errno != ENOENT) {
        throw EFileError(fmt::format("Cannot delete {}: {}", journal.string(), SystemReason(errno)),
                         FileFault::Unwritable);
    }
    SyncDirectory(dir);
    return true;
}

void ReplaceFilesTogether(const fs::path& dir, const std::vector<FileReplacement>& changes) {
    FileGeneration generation(dir);
    for (const FileReplacement& change : changes) {
        if (change.Content) {
            generation.Put(change.Name, *change.Content);
        } else {
            generation.Drop(change.Name);
        }
    }
    generation.Commit();
}

void WriteFileAtomicallyOrThrow(const fs::path& path, std::string_view content) {
    std::string problem;
    if (!WriteFileAtomically(path, content, &problem)) {
        throw EFileError(fmt::format("Cannot write {}: {}", path.string(), problem),
                         FileFault::Unwritable);
    }
}

std::string TemporaryNameFor(std::string_view name) {
    std::random_device rd;
    return fmt::format(".{}.{:08x}.tmp", name, rd());
}

bool IsTemporaryFileName(std::string_view name) {
    // ".<name>.<8 hex digits>.tmp" with a name of at least one character.
    constexpr std::size_t kTail = 1 + 8 + 4; // ".xxxxxxxx.tmp"
    if (name.size() < 1 + 1 + kTail || name.front() != '.' || !name.ends_with(".tmp")) {
        return false;
    }
    const std::string_view tail = name.substr(name.size() - kTail);
    if (tail.front() != '.') {
        return false;
    }
    return std::all_of(tail.begin() + 1, tail.begin() + 9,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

int RemoveStaleTemporaryFiles(const fs::path& dir, fs::file_time_type before) {
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::error_code e2;
        if (!IsTemporaryFileName(entry.path().filename().string()) || !entry.is_regular_file(e2) ||
            entry.is_symlink(e2)) {
            continue;
        }
        const auto changed = fs::last_write_time(entry.path(), e2);
        if (!e2 && changed < before && fs::remove(entry.path(), e2)) {
            ++removed;
        }
    }
    return removed;
}

std::optional<ReadOnlyFile> ReadOnlyFile::Open(const fs::path& path) {
    // Opening a FIFO for reading blocks until a writer appears; without
    // blocking it opens at once, and the check below refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    ReadOnlyFile file(fd, path, 0);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        throw EFileError(fmt::format("Cannot read {}: it is not a regular file", path.string()));
    }
    file.size_ = static_cast<std::uintmax_t>(st.st_size);
    return file;
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), size_(other.size_) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        size_ = other.size_;
    }
    return *this;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::string ReadOnlyFile::ReadAt(std::uintmax_t offset, std::size_t count) const {
    std::string bytes;
    try {
        bytes.resize(count);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(
            fmt::format("Cannot read {}: not enough memory for {} bytes", path_.string(), count));
    }
    ReadInto(offset, bytes);
    return bytes;
}

void ReadOnlyFile::ReadInto(std::uintmax_t offset, std::span<char> into) const {
    const std::size_t count = into.size();
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n =
            ::pread(fd_, into.data() + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw EFileError(
                fmt::format("Cannot read {}: {}", path_.string(), SystemReason(errno)));
        }
        if (n == 0) {
            throw EFileError(fmt::format("Cannot read {}: the file ends after {} bytes",
                                         path_.string(), offset + done));
        }
        done += static_cast<std::size_t>(n);
    }
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::uintmax_t limit) {
    const std::optional<ReadOnlyFile> file = ReadOnlyFile::Open(path);
    if (!file) {
        return std::nullopt;
    }
    if (file->Size() > limit) {
        throw EFileError(fmt::format("Cannot read {}: {} bytes is more than such a file can hold "
                                     "({} bytes at most)",
                                     path.string(), file->Size(), limit));
    }
    return file->ReadAt(0, static_cast<std::size_t>(file->Size()));
}

CrlfText& CrlfText::Line(std::string_view s) {
    text_.append(s);
    text_.append("\r\n");
    return *this;
}

CrlfText& CrlfText::Append(std::string_view s) {
    text_.append(s);
    return *this;
}

std::vector<std::string> SplitLines(std::string_view content) {
    const std::vector<std::string_view> views = SplitLineViews(content);
    return {views.begin(), views.end()};
}

std::vector<std::string_view> SplitLineViews(std::string_view content) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos) {
            end = content.size();
        }
        std::string_view line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

TextReader::TextReader(std::string fileLabel, std::string content)
    : label_(std::move(fileLabel)), content_(std::move(content)) {
    // The same lines as SplitLines gives, kept as places in the content.
    std::size_t start = 0;
    while (start < content_.size()) {
        std::size_t end = content_.find('\n', start);
        if (end == std::string::npos) {
            end = content_.size();
        }
        std::size_t length = end - start;
        if (length > 0 && content_[start + length - 1] == '\r') {
            --length;
        }
        lines_.emplace_back(start, length);
        start = end + 1;
    }
}

TextReader TextReader::FromFile(const fs::path& path, std::uintmax_t limit) {
    auto content = ReadWholeFile(path, limit);
    if (!content) {
        throw EFileError(fmt::format("Cannot read {}", path.string()),
                         fs::exists(path) ? FileFault::Malformed : FileFault::Missing);
    }
    return TextReader(path.filename().string(), std::move(*content));
}

bool TextReader::AtEnd() const {
    return line_ >= lines_.size();
}

bool TextReader::AtEndOfNumbers() {
    while (line_ < lines_.size()) {
        const std::string_view l = Line(line_);
        while (col_ < l.size() && (l[col_] == ' ' || l[col_] == '\t')) {
            ++col_;
        }
        if (col_ < l.size()) {
            return false;
        }
        ++line_;
        col_ = 0;
    }
    return true;
}

void TextReader::Fail(std::string_view what) const {
    throw EFileError(
        fmt::format("{}, line {}: {}", label_, std::min(line_, lines_.size()) + 1, what));
}

std::string TextReader::ReadLine() {
    if (AtEnd()) {
        Fail("unexpected end of file");
    }
    const std::string_view l = Line(line_);
    std::string rest = col_ < l.size() ? std::string(l.substr(col_)) : std::string();
    ++line_;
    col_ = 0;
    return rest;
}

void TextReader::SkipLine() {
    if (!AtEnd()) {
        ++line_;
        col_ = 0;
    }
}

std::string TextReader::ReadToken() {
    if (AtEndOfNumbers()) {
        Fail("unexpected end of file");
    }
    const std::string_view l = Line(line_);
    std::size_t end = col_;
    while (end < l.size() && l[end] != ' ' && l[end] != '\t') {
        ++end;
    }
    std::string token(l.substr(col_, end - col_));
    col_ = end;
    return token;
}

std::int32_t TextReader::ReadInt() {
    const std::string t = ReadToken();
    std::int32_t v = 0;
    if (!ParseInteger(t, v)) {
        Fail(fmt::format("\"{}\" is not a whole number", t));
    }
    return v;
}

std::int64_t TextReader::ReadInt64() {
    const std::string t = ReadToken();
    std::int64_t v = 0;
    if (!ParseInteger(t, v)) {
        Fail(fmt::format("\"{}\" is not a whole number", t));
    }
    return v;
}

float TextReader::ReadSingle() {
    const std::string t = ReadToken();
    float v = 0;
    if (!ParseReal(t, v)) {
        Fail(fmt::format("\"{}\" is not a number", t));
    }
    return v;
}

double TextReader::ReadDouble() {
    const std::string t = ReadToken();
    double v = 0;
    if (!ParseReal(t, v)) {
        Fail(fmt::format("\"{}\" is not a number", t));
    }
    return v;
}

long double TextReader::ReadExtended() {
    const std::string t = ReadToken();
    long double v = 0;
    if (!ParseReal(t, v)) {
        Fail(fmt::format("\"{}\" is not a number", t));
    }
    return v;
}

std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
    if (first < 1 || first > line.size() || last < first) {
        return {};
    }
    return line.substr(first - 1, std::min(last, line.size()) - (first - 1));
}

} // namespace tessaret
