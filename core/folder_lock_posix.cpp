// SPDX-License-Identifier: GPL-3.0-or-later
#include "folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "file_io.h"

namespace vadozoz {

FolderLock FolderLock::Take(const std::filesystem::path& folder) {
    FolderLock lock;
    const auto path = folder / LockFileName;
    // Something other than a file at its name is never opened: a device
    // could act on an open, and is no lock.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        lock.error_ = fileio::NotOrdinaryFile();
        return lock;
    }
    // Read access is enough for flock, so a read-only lock file still works.
    // O_NONBLOCK: a FIFO put in its place meanwhile cannot hold the start-up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        lock.error_ = {errno, std::generic_category()};
        return lock;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        lock.error_ = fileio::NotOrdinaryFile();
        ::close(fd);
        return lock;
    }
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

void FolderLock::Release() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));  // closing drops the lock
    handle_ = -1;
}

}  // namespace vadozoz
