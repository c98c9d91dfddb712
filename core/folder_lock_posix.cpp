// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "file_faults.h"
#include "folder_lock.h"

namespace vadozoz {

// Take opens the folder itself and asks flock for an exclusive lock that does not wait. The
// returned lock keeps that descriptor open as handle_. On any failure the descriptor is closed,
// and status_ and error_ say why. A failed open sets only error_, so status_ keeps its default.
FolderLock FolderLock::Take(const std::filesystem::path& folder) {
    FolderLock lock;
    // O_RDONLY is all flock needs; O_DIRECTORY opens nothing but a folder.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        lock.error_ = {errno, std::generic_category()};
        return lock;
    }
    if (const auto refused = fileio::InjectedFault(fileio::Step::Lock)) {  // a file system without locks
        lock.status_ = LockStatus::Unavailable;
        lock.error_ = refused;
        ::close(fd);
        return lock;
    }
    // EINTR only retries. EWOULDBLOCK means another open descriptor already holds the lock. Any
    // other errno means this file system refuses the lock.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        lock.status_ = errno == EWOULDBLOCK ? LockStatus::HeldElsewhere : LockStatus::Unavailable;
        lock.error_ = {errno, std::generic_category()};
        ::close(fd);
        return lock;
    }
    lock.status_ = LockStatus::Held;
    lock.handle_ = fd;
    return lock;
}

int FolderLock::FolderDescriptor() const { return static_cast<int>(handle_); }

// PlaceOf compares the held descriptor's device and inode with whatever the path names now. A link
// count of zero means the folder was removed. A match means it is still at its path. Anything else
// counts as Moved.
FolderPlace FolderLock::PlaceOf(const std::filesystem::path& path, std::filesystem::path& now) const {
    struct stat held {};
    // With no held descriptor there is nothing to compare, so the folder is taken to be at its
    // path.
    if (handle_ < 0 || ::fstat(static_cast<int>(handle_), &held) != 0) return FolderPlace::AtItsPath;
    if (held.st_nlink == 0) return FolderPlace::Deleted;
    struct stat named {};
    if (::stat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
        return FolderPlace::AtItsPath;
    }
#ifdef __linux__
    // `now` stays unchanged where the link cannot be read, where its target fills the 4096-byte
    // buffer (it may be cut short), or where the target is not absolute.
    const std::string link = "/proc/self/fd/" + std::to_string(handle_);
    std::string target(4096, '\0');
    if (const ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
        n > 0 && static_cast<std::size_t>(n) < target.size()) {
        target.resize(static_cast<std::size_t>(n));
        if (target.front() == '/') now = target;
    }
#endif
    return FolderPlace::Moved;
}

void FolderLock::Release() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));  // closing drops the lock
    handle_ = -1;
}

}  // namespace vadozoz
