// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File helpers shared by every reader and writer of a study.
//
// Study files were born on a case-insensitive file system: "ClimOtlk.$$$" and
// "CLIMOTLK.$$$" are the same file, so every lookup goes through
// FindCaseInsensitive / StudyFile. New files get the exact name the format
// gives them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessaret {

namespace fs = std::filesystem;

// What went wrong with a file: its content, its absence, or writing it.
enum class FileFault : std::uint8_t { Malformed, Missing, Unwritable };

// An input/output failure, naming the file (and the line when known).
class EFileError : public std::runtime_error {
public:
    explicit EFileError(const std::string& what, FileFault fault = FileFault::Malformed)
        : std::runtime_error(what), fault_(fault) {}
    FileFault Fault() const { return fault_; }

private:
    FileFault fault_;
};

// Memory ran out while reading a file: a fault of the machine, not of the file.
class EOutOfMemory : public EFileError {
public:
    using EFileError::EFileError;
};

// The existing file or directory whose name equals `path`'s last component
// without regard to case, inside `path`'s directory; nullopt when none exists.
// An exact match wins over others.
std::optional<fs::path> FindCaseInsensitive(const fs::path& path);

// The path of study file `name` in `dir`: the existing file of that name in
// any case, or dir/name exactly as given when there is none (for creation).
fs::path StudyFile(const fs::path& dir, std::string_view name);

// True when a study file exists (in any case).
bool StudyFileExists(const fs::path& dir, std::string_view name);

// Deletes the study file (in any case) when it exists; false when deleting failed.
bool DeleteStudyFile(const fs::path& dir, std::string_view name);

// Case-insensitive wildcard match of a file name: '*' matches any run, '?'
// exactly one character, except that a run of '?' ending the pattern matches
// one up to that many, as on the file system the study formats come from:
// "CLIMATE.???" matches "climate.ab1" and "CLIMATE.Z" but neither "CLIMATE."
// nor "CLIMATE.ABCD".
bool WildcardMatch(std::string_view pattern, std::string_view name);

// Regular files in `dir` whose names match `pattern`, in directory order
// sorted by name (byte order) so that results do not depend on the file system.
std::vector<std::string> ListMatching(const fs::path& dir, std::string_view pattern);

std::string ToUpper(std::string_view s);
std::string ToLower(std::string_view s);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// A directory as the windows show it (pane, captions, directory dialog). The
// file system tells upper from lower case, so the path keeps its real case: a
// lower-cased path would name a directory that may not exist.
std::string ShownPath(const fs::path& dir);
// The same, ending in "/" as the captions close a directory.
std::string ShownDirectory(const fs::path& dir);

// Replaces the whole file: writes a temporary file in the same directory,
// flushes it to disk and renames it over the old one (then flushes the
// directory), so that a crash, a power cut or a full disk leaves the old file
// or the new one, never half a file. The new file keeps the old one's
// permissions; a read-only file is not replaced. Returns false (and leaves
// the old file, and no temporary file) on failure; `problem` then gets the
// reason ("the file is read-only", "No space left on device", ...).
bool WriteFileAtomically(const fs::path& path, std::string_view content,
                         std::string* problem = nullptr);
// As above, throwing EFileError naming the file and the reason on failure.
void WriteFileAtomicallyOrThrow(const fs::path& path, std::string_view content);

// One file of a set replaced together: its new content, or nothing to delete it.
struct FileReplacement {
    std::string Name;
    std::optional<std::string> Content;
};
// Replaces (or deletes, for no content) several study files of `dir` as one
// generation, as FileGeneration below does: every new content is prepared
// first and every replaced or deleted file keeps a second name until all
// are in place, so that a failure half-way puts the old files back and the
// directory holds all the new files or all the old ones. Throws EFileError
// naming the file and the reason.
void ReplaceFilesTogether(const fs::path& dir, const std::vector<FileReplacement>& changes);

// Several files replaced as one generation: every file is first written in
// full to a temporary file in the same directory and flushed, and every file
// replaced or dropped keeps a second name; only then are the files to drop
// deleted and the new ones renamed over the old ones, in the order they were
// put. A failure on the way (a read-only file, a full disk) leaves or puts
// back every old file. A file that has no write permission for anyone was
// made read-only by its owner and is not replaced; one that only this user
// may not write (another user's, in a shared folder) is replaced by rename.
//
//   FileGeneration g(dir);
//   g.Put("EQUATION.$$$", equations); g.Put("VEZOZUVA.$$$", weights);
//   g.Drop("ClimOtlk.$$$");
//   g.Commit(); // EFileError naming the file and the reason
class FileGeneration {
public:
    // Names are study file names in `dir` (found without regard to case);
    // with `studyNames` false, exact paths (relative to `dir`), each replaced
    // only when this user may write it.
    explicit FileGeneration(fs::path dir, bool studyNames = true)
        : dir_(std::move(dir)), studyNames_(studyNames) {}
    FileGeneration(const FileGeneration&) = delete;
    FileGeneration& operator=(const FileGeneration&) = delete;
    ~FileGeneration(); // removes the temporary files of a generation not committed

    // Study file `name` gets `content`; a second Put of the same name (in any
    // case, for study names) replaces the first content and keeps its place.
    void Put(std::string_view name, std::string content);
    // Study file `name` (in any case) is deleted before any new file appears.
    void Drop(std::string_view name);
    // The files put so far, in order: name and content.
    const std::vector<std::pair<std::string, std::string>>& Files() const { return files_; }

    // Prepares every file, then drops and renames. `first`, when given, names
    // a file put that is renamed before the others instead of in its place.
    // EFileError (Unwritable) naming the file and the reason on failure.
    void Commit(std::string_view first = {});

private:
    fs::path Target(std::string_view name) const;

    fs::path dir_;
    bool studyNames_ = true;
    std::vector<std::pair<std::string, std::string>> files_;
    std::vector<std::string> drops_;
    std::vector<fs::path> temporaries_;
};

// The temporary files of WriteFileAtomically are named ".<name>.<8 hex
// digits>.tmp" next to the file they replace. A process killed while writing
// leaves one behind; these find and remove such leftovers.
// A fresh name of that form for a temporary file that will become `name`.
std::string TemporaryNameFor(std::string_view name);
bool IsTemporaryFileName(std::string_view name);
// Removes the temporary files in `dir` last changed before `before`; returns
// how many were removed.
int RemoveStaleTemporaryFiles(const fs::path& dir, fs::file_time_type before);

// The largest study text file a reader accepts: far beyond any valid one (the
// largest, PRIORITY.$$$ of 100 areas, stays below 100 KB), so that a file of
// any other kind put in a study file's place is refused before it is read.
inline constexpr std::uintmax_t kStudyTextLimit = std::uintmax_t{4} << 20;

// A file opened for reading. Only a regular file is opened (after following
// links): a FIFO, a device or a directory in a study file's place would block
// the reader or feed it endless bytes.
class ReadOnlyFile {
public:
    // nullopt when the file does not exist or cannot be opened; EFileError
    // naming the file when it is not a regular file.
    static std::optional<ReadOnlyFile> Open(const fs::path& path);
    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile();

    const fs::path& Path() const { return path_; }
    std::uintmax_t Size() const { return size_; }
    // `count` bytes from `offset`. EFileError naming the file when the file
    // ends first, on a read error and when memory runs out: never a silent
    // end of file.
    std::string ReadAt(std::uintmax_t offset, std::size_t count) const;
    // The same into `into` (into.size() bytes), for a reader that has its own place
    // for them.
    void ReadInto(std::uintmax_t offset, std::span<char> into) const;

private:
    ReadOnlyFile(int fd, fs::path path, std::uintmax_t size)
        : fd_(fd), path_(std::move(path)), size_(size) {}
    int fd_ = -1;
    fs::path path_;
    std::uintmax_t size_ = 0;
};

// Whole file as bytes; nullopt when it does not exist or cannot be opened.
// A file that is not a regular file, is larger than `limit`, or cannot be
// read to its end raises EFileError naming it.
std::optional<std::string> ReadWholeFile(const fs::path& path,
                                         std::uintmax_t limit = kStudyTextLimit);

// A text file built in memory with CR LF line ends and then committed
// atomically.
class CrlfText {
public:
    CrlfText& Line(std::string_view s = {});
    CrlfText& Append(std::string_view s); // text without ending the line
    const std::string& Content() const { return text_; }
    void CommitTo(const fs::path& path) const { WriteFileAtomicallyOrThrow(path, text_); }

private:
    std::string text_;
};

// Splits a text file into lines; accepts CR LF and LF (and a last line without
// an end). Line numbers in errors are 1-based.
std::vector<std::string> SplitLines(std::string_view content);

// Reads a text file line by line and number by number, like the classic
// readers do: blank-separated numbers that also run across line ends, and
// whole lines. Every error names the file and the line.
class TextReader {
public:
    TextReader(std::string fileLabel, std::string content);
    // Throws EFileError when the file cannot be read (see ReadWholeFile).
    static TextReader FromFile(const fs::path& path, std::uintmax_t limit = kStudyTextLimit);

    bool AtEnd() const;    // no more lines
    bool AtEndOfNumbers(); // only blanks remain
    int LineNumber() const { return static_cast<int>(line_) + 1; }
    const std::string& FileLabel() const { return label_; }

    // The rest of the current line (from the current column), then moves to
    // the next line. Throws at end of file.
    std::string ReadLine();
    // The next blank-separated token, crossing line ends. Throws at end of file.
    std::string ReadToken();
    std::int32_t ReadInt();
    std::int64_t ReadInt64();
    float ReadSingle();
    double ReadDouble();
    long double ReadExtended();
    // Moves to the start of the next line (discarding the rest of this one).
    void SkipLine();

    [[noreturn]] void Fail(std::string_view what) const;

private:
    std::string_view Line(std::size_t i) const {
        return std::string_view(content_).substr(lines_[i].first, lines_[i].second);
    }

    std::string label_;
    std::string content_;
    // Start and length of each line in content_: a long file costs two
    // numbers per line, not a string.
    std::vector<std::pair<std::size_t, std::size_t>> lines_;
    std::size_t line_ = 0;
    std::size_t col_ = 0;
};

// Characters first..last (1-based, inclusive) of a line, as far as the line
// reaches; empty when the line is shorter.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last);

} // namespace tessaret
