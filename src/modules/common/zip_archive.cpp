// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/common/zip_archive.h"

#include "foundation/descriptor.h"
#include "foundation/files.h"
#include "foundation/lazy_library.h"

#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace tessaret {

namespace fs = std::filesystem;

namespace {

// libzip is loaded when the first archive is opened: most runs open none, and it
// brings its compression and crypto libraries along.
struct ZipFunctions {
    // One pointer per libzip call used here. Each is typed from libzip's own declaration through
    // decltype, so a mismatched signature fails to compile.
    decltype(&::zip_open) open;
    decltype(&::zip_discard) discard;
    decltype(&::zip_fclose) fclose;
    decltype(&::zip_file_strerror) file_strerror;
    decltype(&::zip_fopen_index) fopen_index;
    decltype(&::zip_fread) fread;
    decltype(&::zip_get_num_entries) get_num_entries;
    decltype(&::zip_stat_index) stat_index;
    decltype(&::zip_stat_init) stat_init;
    decltype(&::zip_strerror) strerror;
};

// Function-local statics load the library and resolve the names once, on the first call. The &&
// chain stops at the first name that cannot be resolved. OpenArchive checks the resulting problem
// text before anything calls through Zip().
const LoadedFunctions<ZipFunctions>& LoadZip() {
    static LazyLibrary library(TESSARET_LIBZIP_SONAME);
    static const auto loaded =
        LoadFunctions<ZipFunctions>(library, [](const LazyLibrary& l, ZipFunctions& f) {
            return l.Resolve(f.open, "zip_open") && l.Resolve(f.discard, "zip_discard") &&
                   l.Resolve(f.fclose, "zip_fclose") &&
                   l.Resolve(f.file_strerror, "zip_file_strerror") &&
                   l.Resolve(f.fopen_index, "zip_fopen_index") && l.Resolve(f.fread, "zip_fread") &&
                   l.Resolve(f.get_num_entries, "zip_get_num_entries") &&
                   l.Resolve(f.stat_index, "zip_stat_index") &&
                   l.Resolve(f.stat_init, "zip_stat_init") && l.Resolve(f.strerror, "zip_strerror");
        });
    return loaded;
}

// The functions, once an archive has been opened (OpenArchive loads them).
const ZipFunctions& Zip() {
    // Reached only after OpenArchive has succeeded, so the pointers are resolved. This holds for
    // the closers, the entry readers and the counting calls.
    return LoadZip().functions;
}

// Deleters for unique_ptr, so that each opened archive is discarded and each entry stream closed
// on every return path. zip_discard closes the archive without writing changes back.
struct ArchiveCloser {
    void operator()(zip_t* z) const { Zip().discard(z); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { Zip().fclose(f); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// Returns an empty Archive on failure. The reason goes into `problem` when the caller passes one.
// The path is checked before the library is loaded, so a missing file needs no libzip at all.
Archive OpenArchive(const fs::path& path, std::string* problem = nullptr) {
    auto fail = [&](std::string reason) {
        if (problem != nullptr) {
            *problem = std::move(reason);
        }
        return nullptr;
    };
    // Only a regular file: libzip would wait for ever on a FIFO.
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        return fail("no such file");
    }
    // is_regular_file follows links, so a link to a regular file passes. An error reading the type
    // also reads as not regular.
    if (!fs::is_regular_file(path, ec)) {
        return fail("not a regular file");
    }
    if (const std::string& missing = LoadZip().problem; !missing.empty()) {
        return fail(missing);
    }
    int error = 0;
    // ZIP_RDONLY never modifies the file. ZIP_CHECKCONS asks libzip for extra consistency checks
    // when opening.
    Archive archive(Zip().open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        switch (error) {
        case ZIP_ER_NOZIP:
            return fail("not a zip archive");
        case ZIP_ER_OPEN:
        case ZIP_ER_READ:
        case ZIP_ER_MEMORY:
            // For these codes the reason text is built from errno.
            return fail(SystemReason(errno));
        default:
            return fail("damaged archive");
        }
    }
    return archive;
}

// Refuses empty names, names rooted at '/' or '\\', drive-qualified names such as "C:x", and any
// name containing "..". The ".." test looks at the whole string, so even "a..b.txt" is refused.
bool SafeEntryName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') {
        return false;
    }
    if (name.size() >= 2 && name[1] == ':') {
        return false; // a drive-qualified name
    }
    return name.find("..") == std::string::npos;
}

// Splits on '/' and drops empty and "." parts. Trace of "a//./b/" (size 7): parts "a", "", ".",
// "b", "" give {"a","b"}. The <= test lets the text after the last slash be taken; start then
// reaches 8 and the loop ends.
std::vector<std::string> Components(std::string_view name) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        const std::string_view part = name.substr(start, end - start);
        if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        start = end + 1;
    }
    return parts;
}

// The folder `name` inside the folder `parent`, created when missing. A link
// or a file of that name is replaced by a folder: what an archive extracts
// stays inside the target, whatever the target held before.
Descriptor OpenFolder(int parent, const std::string& name, std::string& problem) {
    // O_NOFOLLOW with O_DIRECTORY makes a link fail with ELOOP and a plain file fail with ENOTDIR,
    // instead of being opened.
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    // Two rounds. The first may remove a link or file, or find nothing, and then creates the
    // folder; the second opens what was made. If the second round still cannot open it, the
    // function gives up with the message below.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Descriptor d(::openat(parent, name.c_str(), kFlags));
        if (d.Get() >= 0) {
            return d;
        }
        if (errno == ELOOP || errno == ENOTDIR) {
            // Flag 0 removes the link or file itself, never what a link points to.
            if (::unlinkat(parent, name.c_str(), 0) != 0) {
                problem = SystemReason(errno);
                return Descriptor();
            }
        } else if (errno != ENOENT) {
            problem = SystemReason(errno);
            return Descriptor();
        }
        // EEXIST is tolerated: a folder may already stand under the name, and the next round opens
        // it.
        if (::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) {
            problem = SystemReason(errno);
            return Descriptor();
        }
    }
    problem = "cannot create the folder " + name;
    return Descriptor();
}

// Inflates entry `index` into a temporary file in `folder` and renames it to
// `name`; empty on success, else the reason. The temporary file never
// follows a link and is removed on failure, so `name` is either the whole
// entry or what it was before.
std::string WriteEntry(zip_t* archive, zip_uint64_t index, zip_uint64_t declared, int folder,
                       const std::string& name) {
    // An entry that cannot be opened is reported with the archive's last error text.
    std::unique_ptr<zip_file_t, FileCloser> in(Zip().fopen_index(archive, index, 0));
    if (!in) {
        return Zip().strerror(archive);
    }
    // The temporary file sits in the same folder as `name`, so the final renameat never crosses
    // file systems.
    const std::string tmp = TemporaryNameFor(name);
    // O_CREAT|O_EXCL refuses any existing name, link or not, so nothing already in the folder is
    // written through.
    Descriptor out(
        ::openat(folder, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (out.Get() < 0) {
        return SystemReason(errno);
    }
    // From here on every failure removes the temporary file before returning its reason.
    auto fail = [&](std::string reason) {
        ::unlinkat(folder, tmp.c_str(), 0);
        return reason;
    };
    std::vector<char> buffer(64 * 1024);
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t n = Zip().fread(in.get(), buffer.data(), buffer.size());
        if (n < 0) {
            return fail(Zip().file_strerror(in.get())); // damaged data or a checksum mismatch
        }
        if (n == 0) {
            break;
        }
        total += static_cast<zip_uint64_t>(n);
        // The check runs before the chunk is written, so at most `declared` bytes ever reach the
        // file. With declared 1000, reads of 1000 and then 5 bytes give a total of 1005, and the 5
        // bytes are never written.
        if (total > declared) {
            return fail(fmt::format("inflates beyond the {} bytes it declares", declared));
        }
        if (!WriteAll(out.Get(), std::string_view(buffer.data(), static_cast<std::size_t>(n)))) {
            return fail(SystemReason(errno));
        }
    }
    // A short stream is refused too, so a renamed file always has exactly the declared size.
    if (total != declared) {
        return fail(fmt::format("ends after {} of the {} bytes it declares", total, declared));
    }
    // Close is checked because it can report a write error that the writes did not.
    if (!out.Close()) {
        return fail(SystemReason(errno));
    }
    // renameat swaps the finished file in under `name` in one step, replacing a file or a link
    // there rather than writing through it.
    if (::renameat(folder, tmp.c_str(), folder, name.c_str()) != 0) {
        return fail(SystemReason(errno));
    }
    return {};
}

// The entry's name with "/" separators; empty when the archive cannot say.
std::string EntryName(const zip_stat_t& st) {
    // Backslashes become '/', so names written with Windows separators split into folders and go
    // through the same name checks.
    if ((st.valid & ZIP_STAT_NAME) == 0 || st.name == nullptr) {
        return {};
    }
    std::string name = st.name;
    for (char& c : name) {
        if (c == '\\') {
            c = '/';
        }
    }
    return name;
}

// Only the first failure's entry and reason are kept; later failures only raise the count.
void Failed(ZipExtraction& result, const std::string& entry, const std::string& reason) {
    if (result.failed == 0) {
        result.firstFailedEntry = entry;
        result.firstFailure = reason;
    }
    ++result.failed;
}

// Refuses an archive that declares more than the limits allow, before
// anything is written: false with the first offending entry in `result`.
bool WithinLimits(zip_t* archive, zip_int64_t count, const ZipLimits& limits,
                  ZipExtraction& result) {
    // The count is checked first, so a huge declared count never leads to one stat per entry.
    if (count > limits.entries) {
        Failed(result, fmt::format("{} entries", count),
               fmt::format("more than the {} an example may have", limits.entries));
        return false;
    }
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        Zip().stat_init(&st);
        // An entry without a stat or a size is skipped here; ExtractZip reports it as failed, and
        // FolderHoldsArchive returns false for it.
        if (Zip().stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            (st.valid & ZIP_STAT_SIZE) == 0) {
            continue; // reported when it is extracted
        }
        const std::string name = EntryName(st);
        if (st.size > limits.entryBytes) {
            Failed(result, name,
                   fmt::format("declares {} bytes, more than the {} an example file may have",
                               st.size, limits.entryBytes));
            return false;
        }
        // Sums the declared sizes. With the defaults, five entries of 60 MiB each pass the
        // per-entry check, but the fifth takes the total to 300 MiB, over 256 MiB, and is named as
        // the offender.
        total += st.size;
        if (total > limits.totalBytes) {
            Failed(result, name,
                   fmt::format("takes the archive to {} bytes, more than the {} an example may "
                               "have",
                               total, limits.totalBytes));
            return false;
        }
    }
    return true;
}

} // namespace

// A negative count from libzip, which signals an error, reads as 0, the same as an archive that
// cannot be opened.
int CountZipEntries(const fs::path& archive) {
    const Archive z = OpenArchive(archive);
    if (!z) {
        return 0;
    }
    const zip_int64_t n = Zip().get_num_entries(z.get(), 0);
    return n < 0 ? 0 : static_cast<int>(n);
}

std::string ZipArchiveProblem(const fs::path& archive) {
    std::string problem;
    // The returned Archive is a temporary, closed at the end of the statement; only the reason is
    // kept.
    OpenArchive(archive, &problem);
    return problem;
}

// Opens the archive, checks the declared limits, opens the target, then extracts entry by entry.
// Each entry's folders are opened or created one level at a time, starting from a duplicate of the
// target descriptor. The file is then written relative to the last folder, so no path string is
// resolved through the tree.
ZipExtraction ExtractZip(const fs::path& archive, const fs::path& target, const ZipLimits& limits) {
    ZipExtraction result;
    const Archive z = OpenArchive(archive, &result.archiveProblem);
    if (!z) {
        return result;
    }
    const zip_int64_t n = Zip().get_num_entries(z.get(), 0);
    // Counts every entry, folder entries included.
    result.entries = n < 0 ? 0 : static_cast<int>(n);
    if (!WithinLimits(z.get(), n, limits, result)) {
        return result;
    }
    const Descriptor root(::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.Get() < 0) {
        Failed(result, target.string(), SystemReason(errno));
        return result;
    }
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        Zip().stat_init(&st);
        const bool known = Zip().stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) == 0;
        const std::string name = known ? EntryName(st) : std::string();
        // An entry with no usable name or size counts as failed under its 1-based number, e.g.
        // "entry 3" for index 2.
        if (name.empty() || (st.valid & ZIP_STAT_SIZE) == 0) {
            Failed(result, name.empty() ? fmt::format("entry {}", i + 1) : name,
                   Zip().strerror(z.get()));
            continue;
        }
        if (!SafeEntryName(name)) {
            Failed(result, name, "its name points outside the folder");
            continue;
        }
        // name is known to be non-empty here, so back() is valid.
        const bool folderEntry = name.back() == '/';
        std::vector<std::string> parts = Components(name);
        // A name such as "./" has no parts and is neither extracted nor counted as failed.
        if (parts.empty()) {
            continue; // the folder itself
        }
        // For "docs/a.txt" the parts are {docs, a.txt}: the file is a.txt and only docs is walked.
        // For the folder entry "docs/" every part is a folder.
        const std::string file = folderEntry ? std::string() : parts.back();
        if (!folderEntry) {
            parts.pop_back();
        }
        std::string problem;
        // A duplicate, so that walking down reassigns `folder` while root stays open for the next
        // entry and the final sync.
        Descriptor folder(::dup(root.Get()));
        if (folder.Get() < 0) {
            problem = SystemReason(errno);
        }
        for (const std::string& part : parts) {
            folder = OpenFolder(folder.Get(), part, problem);
            if (folder.Get() < 0) {
                break;
            }
        }
        if (folder.Get() >= 0 && !folderEntry) {
            problem =
                WriteEntry(z.get(), static_cast<zip_uint64_t>(i), st.size, folder.Get(), file);
        }
        // A folder entry that was created counts neither as extracted nor as failed.
        if (!problem.empty()) {
            Failed(result, name, problem);
        } else if (!folderEntry) {
            ++result.extracted;
        }
    }
    // Every file written and renamed reaches the disk at once: one sync of
    // the file system instead of one per file.
    if (result.extracted > 0 && ::syncfs(root.Get()) != 0) {
        // A failed syncfs is recorded against the target; the files are already in place by then.
        Failed(result, target.string(), SystemReason(errno));
    }
    return result;
}

namespace {

// The bytes of entry `index`, at most `declared` of them; nullopt when the
// entry cannot be read whole.
std::optional<std::string> EntryBytes(zip_t* archive, zip_uint64_t index, zip_uint64_t declared) {
    std::unique_ptr<zip_file_t, FileCloser> in(Zip().fopen_index(archive, index, 0));
    if (!in) {
        return std::nullopt;
    }
    // Sized from the declared size, which the caller has already kept within the limits through
    // WithinLimits.
    std::string bytes(static_cast<std::size_t>(declared), '\0');
    const zip_int64_t n = declared == 0 ? 0 : Zip().fread(in.get(), bytes.data(), declared);
    char extra = 0;
    // Exactly `declared` bytes must come back, and one more read must return 0; a stream that is
    // shorter or longer gives nullopt.
    if (n != static_cast<zip_int64_t>(declared) || Zip().fread(in.get(), &extra, 1) != 0) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

// Unlike ExtractZip, any unreadable or unsafe entry makes the answer false at once. Each file is
// compared by type and size first, then byte for byte. Its normalised path is collected, so the
// final walk can find any file the archive does not account for.
bool FolderHoldsArchive(const fs::path& archive, const fs::path& folder, const ZipLimits& limits) {
    const Archive z = OpenArchive(archive);
    if (!z) {
        return false;
    }
    const zip_int64_t n = Zip().get_num_entries(z.get(), 0);
    ZipExtraction refused;
    if (n < 0 || !WithinLimits(z.get(), n, limits, refused)) {
        return false;
    }
    // The files of the archive, by the path they unpack to.
    std::set<std::string> files;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        Zip().stat_init(&st);
        if (Zip().stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            (st.valid & ZIP_STAT_SIZE) == 0) {
            return false;
        }
        const std::string name = EntryName(st);
        if (!SafeEntryName(name)) {
            return false;
        }
        if (name.back() == '/') {
            continue;
        }
        std::string path;
        for (const std::string& part : Components(name)) {
            // Rebuilds the path from the same components ExtractZip walks: "a/./b//c.txt" becomes
            // "a/b/c.txt", the form lexically_relative().generic_string() gives below.
            path += (path.empty() ? "" : "/") + part;
        }
        const fs::path file = folder / path;
        std::error_code ec;
        // symlink_status makes a link in the file's place count as not regular, matching
        // ExtractZip, which would have replaced it. ec is tested last, so a failed file_size
        // cannot pass as a size match.
        if (!fs::is_regular_file(fs::symlink_status(file, ec)) ||
            fs::file_size(file, ec) != st.size || ec) {
            return false;
        }
        const std::optional<std::string> entry =
            EntryBytes(z.get(), static_cast<zip_uint64_t>(i), st.size);
        std::optional<std::string> onDisk;
        try {
            // An EFileError from reading the file makes the answer false.
            onDisk = ReadWholeFile(file, limits.entryBytes);
        } catch (const EFileError&) {
            return false;
        }
        // The optionals are compared, so an unreadable file on disk (nullopt) never equals an
        // entry that was read.
        if (!entry || entry != onDisk) {
            return false;
        }
        files.insert(path);
    }
    // Nothing else but folders.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // Folders are skipped, but a link to a folder is not. It is judged like a file and, being
        // absent from `files`, makes the answer false.
        if (it->is_directory(typeError) && !it->is_symlink(typeError)) {
            continue;
        }
        if (files.count(it->path().lexically_relative(folder).generic_string()) == 0) {
            return false;
        }
    }
    // An error while walking the folder also gives false.
    return !ec;
}

// Example: "ex.zip: data/a.csv: damaged archive".
std::string FirstFailureText(const fs::path& archive, const ZipExtraction& result) {
    if (result.failed == 0) {
        return {};
    }
    return archive.string() + ": " + result.firstFailedEntry + ": " + result.firstFailure;
}

} // namespace tessaret
