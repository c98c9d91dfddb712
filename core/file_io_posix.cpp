// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "file_faults.h"
#include "temporary_name.h"

namespace vadozoz::fileio {
namespace {

namespace fs = std::filesystem;

std::error_code LastError() { return {errno, std::generic_category()}; }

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

// The steps the tests can make fail, each as the system would.
std::error_code Fsync(int fd) {
    if (auto error = InjectedFault(Step::Fsync)) return error;
    return ::fsync(fd) == 0 ? std::error_code{} : LastError();
}

std::error_code Rename(const fs::path& from, const fs::path& to) {
    if (auto error = InjectedFault(Step::Rename)) return error;
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code{} : LastError();
}

std::error_code Unlink(const fs::path& path) {
    if (auto error = InjectedFault(Step::Unlink)) return error;
    return ::unlink(path.c_str()) == 0 ? std::error_code{} : LastError();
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

std::error_code SyncAndClose(Fd& fd) {
    if (auto error = Fsync(fd.get())) {
        fd.Close();
        return error;
    }
    return fd.Close();
}

// Opens an ordinary file for reading. Its kind is looked at before the open,
// so a FIFO or a device is never opened at all, and again after it, in case
// the name changed hands in between; O_NONBLOCK keeps that open from waiting.
std::error_code OpenOrdinary(const fs::path& path, Fd& fd, struct stat& st) {
    if (::stat(path.c_str(), &st) != 0) return LastError();
    if (!S_ISREG(st.st_mode)) return NotOrdinaryFile();
    fd.Reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.ok()) return LastError();
    if (::fstat(fd.get(), &st) != 0) return LastError();
    if (!S_ISREG(st.st_mode)) return NotOrdinaryFile();
    return {};
}

std::error_code CopyBytes(int from, int to) {
#ifdef __linux__
    // In-kernel copy first; fall back to read/write where it is not offered.
    for (;;) {
        const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, std::size_t{1} << 30, 0);
        if (n == 0) return {};
        if (n > 0) continue;
        if (errno == EINTR) continue;
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) break;
        return LastError();
    }
#endif
    std::vector<char> buffer(std::size_t{1} << 20);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n == 0) return {};
        if (n < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        if (auto error = WriteAll(to, {buffer.data(), static_cast<std::size_t>(n)})) return error;
    }
}

// True when `path` is an ordinary file holding exactly `bytes`; then it is
// flushed as well, so it is as durable as a fresh write would be.
bool HoldsAndFlushed(const fs::path& path, std::string_view bytes) {
    Fd fd;
    struct stat st {};
    if (OpenOrdinary(path, fd, st) || static_cast<std::size_t>(st.st_size) != bytes.size()) return false;
    std::vector<char> buffer(std::min<std::size_t>(bytes.size(), std::size_t{1} << 20));
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t n = ::read(fd.get(), buffer.data(), std::min(buffer.size(), bytes.size() - at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || std::memcmp(buffer.data(), bytes.data() + at, static_cast<std::size_t>(n)) != 0) {
            return false;
        }
        at += static_cast<std::size_t>(n);
    }
    return !Fsync(fd.get());
}

// A new empty file beside `target` for bytes on their way to its name; a
// crash leaves it under a name that start-up clears away.
std::error_code CreateTemporary(const fs::path& target, fs::path& temporary, Fd& fd) {
    for (int attempt = 0;; ++attempt) {
        temporary = TemporaryPath(target, static_cast<unsigned long>(::getpid()), attempt);
        fd.Reset(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.ok()) return {};
        if (errno != EEXIST || attempt > 1000) return LastError();
    }
}

// Writes a temporary beside `to` in full (`fill`), sets its permission bits
// and owner (`finish`), flushes it, then gives it its name (`name`), so that
// `to` never names a cut file. The folder is left to the caller to flush.
template <class Fill, class Finish, class Name>
std::error_code WriteThenName(const fs::path& to, const fs::path& temporaryFor, Fill fill, Finish finish,
                              Name name) {
    fs::path temporary;
    Fd fd;
    std::error_code error = CreateTemporary(to.parent_path() / temporaryFor.filename(), temporary, fd);
    if (error) return error;
    error = fill(fd.get());
    if (!error) error = finish(fd.get());
    if (!error) error = SyncAndClose(fd);
    if (!error) error = name(temporary, to);
    if (error) ::unlink(temporary.c_str());  // ours alone: no step of the seam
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

}  // namespace

bool IsOrdinaryFileWithOneName(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
}

std::error_code ReadFile(const fs::path& path, std::string& out) {
    Fd fd;
    struct stat st {};
    if (auto error = OpenOrdinary(path, fd, st)) return error;
    out.clear();
    out.reserve(static_cast<std::size_t>(st.st_size) + 65536);
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
        if (got == out.size()) out.resize(out.size() + 65536);  // the file grew
        const ssize_t n = ::read(fd.get(), out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return {};
}

std::error_code WriteFileAtomically(const fs::path& target, std::string_view bytes) {
    fs::path file = target;  // what is replaced: the target, or the file a link points to
    struct stat st {};
    bool existing = false;
    if (::lstat(target.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode)) {
            existing = true;
        } else if (S_ISDIR(st.st_mode)) {
            return std::make_error_code(std::errc::is_a_directory);
        } else if (S_ISLNK(st.st_mode) && ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            std::error_code error;
            file = fs::canonical(target, error);
            if (error) return error;
            existing = true;
        }
    }
    // Root may write anything; the owner's own bit says the log is not to change.
    if (existing && !(st.st_mode & S_IWUSR)) return std::make_error_code(std::errc::permission_denied);

    // The window saves after every contact, so the log on disk is usually
    // already the one asked for: reading it back costs far less than a write.
    if (existing && HoldsAndFlushed(file, bytes)) return FlushFolder(file.parent_path());
    const auto error = WriteThenName(
        file, file, [bytes](int fd) { return WriteAll(fd, bytes); },
        [&](int fd) { return existing ? KeepModeAndOwner(fd, st) : std::error_code{}; }, Rename);
    return error ? error : FlushFolder(file.parent_path());
}

std::error_code RenameToNewName(const fs::path& from, const fs::path& to) {
    if (auto error = InjectedFault(Step::Rename)) return error;
#ifdef __linux__
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS) return LastError();
#endif
    // Without an exclusive rename: look first. The folder is held by this run
    // alone, so only another program could take the name in between.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return std::make_error_code(std::errc::file_exists);
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code{} : LastError();
}

std::error_code CopyToNewFile(const fs::path& from, const fs::path& to) {
    Fd source;
    struct stat st {};
    if (auto error = OpenOrdinary(from, source, st)) return error;
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0) return std::make_error_code(std::errc::file_exists);
    return WriteThenName(
        to, from, [&source](int fd) { return CopyBytes(source.get(), fd); },
        [&st](int fd) { return KeepMode(fd, st); }, RenameToNewName);
}

std::error_code RemoveName(const fs::path& path) { return Unlink(path); }

std::error_code FlushFolder(const fs::path& folder) {
    std::error_code error = InjectedFault(Step::OpenFolder);
    Fd dir(error ? -1 : ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.ok()) return {};
    error = Fsync(dir.get());
    return error == std::errc::invalid_argument ? std::error_code{} : error;  // no flush for folders here
}

}  // namespace vadozoz::fileio
