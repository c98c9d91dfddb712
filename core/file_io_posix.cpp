// SPDX-License-Identifier: GPL-3.0-or-later
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "file_faults.h"
#include "file_io.h"
#include "temporary_name.h"

namespace vadozoz::fileio {
namespace {

namespace fs = std::filesystem;

std::error_code LastError() { return {errno, std::generic_category()}; }

// The descriptor and the name that the *at calls take for a place.
int Dir(const Where& w) { return w.held() ? w.folder : AT_FDCWD; }
const char* Name(const Where& w) { return w.name.empty() ? "." : w.name.c_str(); }

// Closes on scope exit; close errors are checked where they matter.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    void Reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    std::error_code Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? std::error_code{} : LastError();
    }

private:
    int fd_ = -1;
};

FileVersion VersionFrom(const struct stat& st) {
    FileVersion v;
    v.device = static_cast<std::uint64_t>(st.st_dev);
    v.file = static_cast<std::uint64_t>(st.st_ino);
    v.size = static_cast<std::uint64_t>(st.st_size);
    v.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return v;
}

// The steps the tests can make fail, each as the system would.
std::error_code Fsync(int fd) {
    if (auto error = InjectedFault(Step::Fsync)) return error;
    return ::fsync(fd) == 0 ? std::error_code{} : LastError();
}

std::error_code Rename(const Where& from, const Where& to) {
    if (auto error = InjectedFault(Step::Rename)) return error;
    return ::renameat(Dir(from), Name(from), Dir(to), Name(to)) == 0 ? std::error_code{} : LastError();
}

// Swaps two names in one step; not_supported where the system cannot.
std::error_code Exchange(const Where& a, const Where& b) {
    if (auto error = InjectedFault(Step::Exchange)) return error;
#ifdef RENAME_EXCHANGE
    if (::renameat2(Dir(a), Name(a), Dir(b), Name(b), RENAME_EXCHANGE) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return LastError();
#endif
    return std::make_error_code(std::errc::not_supported);
}

bool CannotSwap(const std::error_code& error) {
    return error == std::errc::not_supported || error == std::errc::invalid_argument ||
           error == std::errc::function_not_supported;
}

std::error_code WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

// Flushes and closes, with the version of what was written where asked.
std::error_code SyncAndClose(Fd& fd, FileVersion* written) {
    std::error_code error = Fsync(fd.get());
    struct stat st {};
    if (!error && written) {
        if (::fstat(fd.get(), &st) == 0)
            *written = VersionFrom(st);
        else
            error = LastError();
    }
    if (error) {
        fd.Close();
        return error;
    }
    return fd.Close();
}

// Opens an ordinary file for reading. Its kind is looked at before the open,
// so a FIFO or a device is never opened at all, and again after it, in case
// the name changed hands in between; O_NONBLOCK keeps that open from waiting.
std::error_code OpenOrdinary(const Where& file, Fd& fd, struct stat& st) {
    if (::fstatat(Dir(file), Name(file), &st, 0) != 0) return LastError();
    if (!S_ISREG(st.st_mode)) return NotOrdinaryFile();
    fd.Reset(::openat(Dir(file), Name(file), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.ok()) return LastError();
    if (::fstat(fd.get(), &st) != 0) return LastError();
    if (!S_ISREG(st.st_mode)) return NotOrdinaryFile();
    return {};
}

// True when `file` is an ordinary file holding exactly `bytes`; then it is
// flushed as well, so it is as durable as a fresh write would be.
bool HoldsAndFlushed(const Where& file, std::string_view bytes, FileVersion* version) {
    Fd fd;
    struct stat st {};
    if (OpenOrdinary(file, fd, st) || static_cast<std::size_t>(st.st_size) != bytes.size()) return false;
    std::vector<char> buffer(std::min<std::size_t>(bytes.size(), std::size_t{1} << 20));
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t n = ::read(fd.get(), buffer.data(), std::min(buffer.size(), bytes.size() - at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || std::memcmp(buffer.data(), bytes.data() + at, static_cast<std::size_t>(n)) != 0) {
            return false;
        }
        at += static_cast<std::size_t>(n);
    }
    if (version) *version = VersionFrom(st);
    return !Fsync(fd.get());
}

// A new empty file beside `target`, named for `name`, for bytes on their way
// to `target`; a crash leaves it under a name that start-up clears away.
std::error_code CreateTemporary(const Where& target, const fs::path& name, Where& temporary, Fd& fd,
                                std::optional<std::uint64_t> swapTag = std::nullopt) {
    for (int attempt = 0;; ++attempt) {
        const auto process = static_cast<unsigned long>(::getpid());
        const fs::path plain = TemporaryPath(name.filename(), process, attempt);
        temporary = target.Sibling(swapTag ? SwapPath(plain, *swapTag) : plain);
        fd.Reset(::openat(Dir(temporary), Name(temporary), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.ok()) return {};
        if (errno != EEXIST || attempt > 1000) return LastError();
    }
}

// Writes a temporary beside `to` in full (`fill`), sets its permission bits
// and owner (`finish`), flushes it, then gives it its name (`name`), so that
// `to` never names a cut file. The folder is left to the caller to flush.
template <class Fill, class Finish, class GiveName>
std::error_code WriteThenName(const Where& to, const fs::path& temporaryFor, Fill fill, Finish finish, GiveName name,
                              FileVersion* written = nullptr) {
    Where temporary = to;
    Fd fd;
    std::error_code error = CreateTemporary(to, temporaryFor, temporary, fd);
    if (error) return error;
    error = fill(fd.get());
    if (!error) error = finish(fd.get());
    if (!error) error = SyncAndClose(fd, written);
    if (!error) error = name(temporary, to);
    if (error) ::unlinkat(Dir(temporary), Name(temporary), 0);  // ours alone: no step of the seam
    return error;
}

std::error_code KeepMode(int fd, const struct stat& of) {
    return ::fchmod(fd, of.st_mode & 0777) == 0 ? std::error_code{} : LastError();
}

// The mode, and the owner and group where the process may give them away.
std::error_code KeepModeAndOwner(int fd, const struct stat& of) {
    if ((of.st_uid != ::geteuid() || of.st_gid != ::getegid()) && ::fchown(fd, of.st_uid, of.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), of.st_gid) != 0) {
        // Not ours to give away: the file stays the process's own.
    }
    return KeepMode(fd, of);
}

// The whole of an open file, from its start, and its state as read.
std::error_code ReadWhole(int fd, std::string& out, struct stat& st) {
    if (::fstat(fd, &st) != 0) return LastError();
    try {
        out.assign(static_cast<std::size_t>(st.st_size), '\0');
        std::size_t got = 0;
        for (;;) {
            if (got == out.size()) out.resize(out.size() + 65536);  // it grew meanwhile
            const ssize_t n = ::pread(fd, out.data() + got, out.size() - got, static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return LastError();
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        out.resize(got);
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
    return {};
}

// What reached the old file, held open as `fd`, since it was read as `seen`:
// kept under a name of its own where it is another version. Told by the
// bytes, read again: size and time miss a rewrite of the same length.
void KeepLateWrites(int fd, const Where& file, const std::string& seen, const IsOwnVersion& isOwn, Replacement& out) {
    struct stat now {};
    std::string late;
    if (::fstat(fd, &now) != 0 || ReadWhole(fd, late, now) || late == seen || isOwn(late)) return;
    Where kept = file;
    if (!WriteUnderFreeName(file, late, kept)) out.kept.push_back(kept);
}

// The old file, swapped out to `old`: deleted where it was the program's
// own, else kept under a name of its own.
void SettleSwappedOut(const Where& old, const Where& file, const IsOwnVersion& isOwn, Replacement& out) {
    Fd fd(::openat(Dir(old), Name(old), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    std::string bytes;
    struct stat state {};
    if (fd.ok() && !ReadWhole(fd.get(), bytes, state) && isOwn(bytes)) {
        out.retired = old;
        return;
    }
    Where kept = file;
    if (const auto error = KeepUnderFreeName(old, file, kept)) {
        out.keepFailed = error;
        kept = old;
    }
    out.kept.push_back(kept);
}

// Without a swap: another version is copied aside before the rename, and a
// handle held on the old file catches what reaches it until then.
std::error_code ReplaceWithCopyAside(const Where& temporary, const Where& file, const IsOwnVersion& isOwn,
                                     Replacement& out) {
    Fd old(::openat(Dir(file), Name(file), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    std::string bytes;
    struct stat state {};
    if (!old.ok()) return LastError();
    if (auto error = ReadWhole(old.get(), bytes, state)) return error;
    std::optional<Where> copy;
    if (!isOwn(bytes)) {
        Where kept = file;
        if (auto error = WriteUnderFreeName(file, bytes, kept)) return out.keepFailed = error;
        copy = kept;
    }
    if (auto error = Rename(temporary, file)) {
        if (copy) RemoveName(*copy);  // the old file still has those bytes
        return error;
    }
    out.inPlace = true;
    if (copy) out.kept.push_back(*copy);
    KeepLateWrites(old.get(), file, bytes, isOwn, out);
    return {};
}

// What a save to `target` replaces: the target, or the ordinary file a
// link there points to. A folder is refused. The log (`asLog`) is a link's
// to the end: one to a folder is refused too, and where one points to
// nothing the save goes there, through it, never replacing it.
struct Replaced {
    Where file;
    bool existing = false;  // an ordinary file is there now
    struct stat st {};
};
std::error_code FindReplaced(const Where& target, bool asLog, Replaced& out) {
    out = {target, false, {}};
    struct stat& st = out.st;
    if (::fstatat(Dir(target), Name(target), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
    if (S_ISREG(st.st_mode)) {
        out.existing = true;
    } else if (S_ISDIR(st.st_mode)) {
        return std::make_error_code(std::errc::is_a_directory);
    } else if (S_ISLNK(st.st_mode)) {
        if (::fstatat(Dir(target), Name(target), &st, 0) == 0) {
            if (S_ISDIR(st.st_mode) && asLog) return std::make_error_code(std::errc::is_a_directory);
            out.existing = S_ISREG(st.st_mode);
            if (out.existing) out.file = FollowLinks(target);
        } else if (errno == ENOENT && asLog) {
            out.file = FollowLinks(target);
        }
    }
    return {};
}

}  // namespace

std::error_code ReplaceKeepingOld(const Where& target, std::string_view bytes, std::uint64_t bytesHash,
                                  std::uint64_t ownHash, const IsOwnVersion& isOwn, Replacement& out) {
    out = {};
    Replaced replaced{target};
    if (auto error = FindReplaced(target, /*asLog=*/true, replaced)) return error;
    const Where& file = replaced.file;
    bool& existing = replaced.existing;
    const struct stat& st = replaced.st;
    if (existing && !(st.st_mode & S_IWUSR)) return std::make_error_code(std::errc::permission_denied);
    // Only a save of what the program last saved (or of a log it does not
    // know) can find it there already.
    if (existing && (bytesHash == ownHash || ownHash == 0) && HoldsAndFlushed(file, bytes, &out.written)) {
        out.inPlace = true;
        return FlushFolder(file.Parent());
    }

    Where temporary = file;
    Fd fd;
    // Tagged only where it may come to hold the old file.
    if (auto error = CreateTemporary(file, file.name, temporary, fd,
                                     existing ? std::optional<std::uint64_t>(ownHash) : std::nullopt)) {
        return error;
    }
    std::error_code error = WriteAll(fd.get(), bytes);
    if (!error && existing) error = KeepModeAndOwner(fd.get(), st);
    if (!error) error = SyncAndClose(fd, &out.written);
    if (!error && !existing) {
        // Nothing to keep, unless another program makes the file meanwhile:
        // then it is swapped like any other.
        error = NameTaken(file) && !IsOrdinaryFile(file) ? Rename(temporary, file) : RenameToNewName(temporary, file);
        existing = error == std::errc::file_exists;
        if (!error) out.inPlace = true;
        if (existing) {
            const Where tagged = temporary.Sibling(SwapPath(temporary.name.filename(), ownHash));
            error = Rename(temporary, tagged);
            if (!error) temporary = tagged;
        }
    }
    if (!error && existing) {
        error = Exchange(temporary, file);
        if (!error) {
            out.inPlace = true;
            SettleSwappedOut(temporary, file, isOwn, out);
        } else if (CannotSwap(error)) {
            error = ReplaceWithCopyAside(temporary, file, isOwn, out);
        }
    }
    if (!out.inPlace) {
        ::unlinkat(Dir(temporary), Name(temporary), 0);  // ours alone: no step of the seam
        return error;
    }
    return FlushFolder(file.Parent());
}

bool IsOrdinaryFile(const Where& file) {
    struct stat st {};
    return ::fstatat(Dir(file), Name(file), &st, 0) == 0 && S_ISREG(st.st_mode);
}

std::error_code LookUpError(const Where& file) {
    struct stat st {};
    if (::fstatat(Dir(file), Name(file), &st, 0) == 0 || errno == ENOENT || errno == ENOTDIR) return {};
    return LastError();
}

bool NameTaken(const Where& file) {
    struct stat st {};
    return ::fstatat(Dir(file), Name(file), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool IsOrdinaryFileWithOneName(const Where& file) {
    struct stat st {};
    return ::fstatat(Dir(file), Name(file), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
}

Where FollowLinks(const Where& file) {
    Where at = file;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::fstatat(Dir(at), Name(at), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::string text(PATH_MAX, '\0');
        const ssize_t n = ::readlinkat(Dir(at), Name(at), text.data(), text.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= text.size()) return at;
        text.resize(static_cast<std::size_t>(n));
        const fs::path target(text);
        if (target.is_absolute()) {
            at = Where(target);
        } else {
            at.name = at.name.parent_path() / target;
            at.path = (at.path.parent_path() / target).lexically_normal();
        }
    }
    return at;
}

std::optional<FileVersion> VersionOf(const Where& file) {
    struct stat st {};
    if (::fstatat(Dir(file), Name(file), &st, 0) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return VersionFrom(st);
}

std::error_code ReadFile(const Where& file, std::string& out, std::size_t limit, FileVersion* version) {
    Fd fd;
    struct stat st {};
    if (auto error = OpenOrdinary(file, fd, st)) return error;
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size > limit) return TooLarge();
    // One byte past the limit tells a file that grew beyond it meanwhile.
    const std::size_t most = limit == SIZE_MAX ? limit : limit + 1;
    try {
        out.clear();
        out.resize(static_cast<std::size_t>(size));
        std::size_t got = 0;
        for (;;) {
            if (got == out.size()) {  // the file grew
                if (got == most) return TooLarge();
                out.resize(std::min(most, out.size() + 65536));
            }
            const ssize_t n = ::read(fd.get(), out.data() + got, out.size() - got);
            if (n < 0) {
                if (errno == EINTR) continue;
                return LastError();
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        out.resize(got);
    } catch (const std::bad_alloc&) {
        std::string().swap(out);
        return std::make_error_code(std::errc::not_enough_memory);
    }
    if (version) {
        if (::fstat(fd.get(), &st) != 0) return LastError();
        *version = VersionFrom(st);
    }
    return {};
}

std::error_code WriteFileAtomically(const Where& target, std::string_view bytes, FileVersion* written) {
    Replaced replaced{target};
    if (auto error = FindReplaced(target, /*asLog=*/false, replaced)) return error;
    const Where& file = replaced.file;
    const bool existing = replaced.existing;
    const struct stat& st = replaced.st;
    // Root may write anything; the owner's own bit says the log is not to change.
    if (existing && !(st.st_mode & S_IWUSR)) return std::make_error_code(std::errc::permission_denied);

    // The window saves after every contact, so the log on disk is usually
    // already the one asked for: reading it back costs far less than a write.
    if (existing && HoldsAndFlushed(file, bytes, written)) return FlushFolder(file.Parent());
    const auto error = WriteThenName(
        file, file.name, [bytes](int fd) { return WriteAll(fd, bytes); },
        [&](int fd) { return existing ? KeepModeAndOwner(fd, st) : std::error_code{}; }, Rename, written);
    return error ? error : FlushFolder(file.Parent());
}

std::error_code RenameToNewName(const Where& from, const Where& to) {
    if (auto error = InjectedFault(Step::Rename)) return error;
#ifdef __linux__
    if (::renameat2(Dir(from), Name(from), Dir(to), Name(to), RENAME_NOREPLACE) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS) return LastError();
#endif
    // Without an exclusive rename: look first. The folder is held by this run
    // alone, so only another program could take the name in between.
    if (NameTaken(to)) return std::make_error_code(std::errc::file_exists);
    return ::renameat(Dir(from), Name(from), Dir(to), Name(to)) == 0 ? std::error_code{} : LastError();
}

std::error_code WriteNewFile(const Where& to, std::string_view bytes, const Where& permissionsOf) {
    struct stat st {};
    const bool keepMode = ::fstatat(Dir(permissionsOf), Name(permissionsOf), &st, 0) == 0 && S_ISREG(st.st_mode);
    if (NameTaken(to)) return std::make_error_code(std::errc::file_exists);
    return WriteThenName(
        to, permissionsOf.name, [bytes](int fd) { return WriteAll(fd, bytes); },
        [&](int fd) { return keepMode ? KeepMode(fd, st) : std::error_code{}; }, RenameToNewName);
}

std::error_code RemoveName(const Where& file) {
    if (auto error = InjectedFault(Step::Unlink)) return error;
    return ::unlinkat(Dir(file), Name(file), 0) == 0 ? std::error_code{} : LastError();
}

std::error_code FlushFolder(const Where& folder) {
    std::error_code error = InjectedFault(Step::OpenFolder);
    Fd dir(error ? -1 : ::openat(Dir(folder), Name(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.ok()) return {};
    error = Fsync(dir.get());
    return error == std::errc::invalid_argument ? std::error_code{} : error;  // no flush for folders here
}

std::vector<fs::path> NamesIn(const Where& folder) {
    std::vector<fs::path> names;
    const int fd = ::openat(Dir(folder), Name(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return names;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

bool MayWriteIn(const fs::path& folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool ProcessRuns(unsigned long id) {
    if (id == 0 || id > static_cast<unsigned long>(INT_MAX)) return false;
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

}  // namespace vadozoz::fileio
