// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

namespace vadozoz {

// Windows: the lock file in a log folder, hidden, there while a copy runs.
// Elsewhere the folder itself is locked, and a file of this name, left by
// earlier versions, plays no part.
inline constexpr std::string_view kLockFileName = ".vadozoz.lock";

enum class LockStatus {
    Held,           // this process has the folder to itself
    HeldElsewhere,  // another process holds it
    Unavailable,    // it could not be taken (see error)
};

// Where a held folder is now.
enum class FolderPlace {
    AtItsPath,  // the path still names it
    Moved,      // the path names another folder, or nothing
    Deleted,
};

// One run's hold on a log folder, which the system drops when the process
// ends in any way, so a crash leaves no stale lock; the object drops it when
// it goes.
// - POSIX: flock on a descriptor of the folder itself. There is no file to
//   delete, replace or plant, and the descriptor reaches the folder wherever
//   it is moved.
// - Windows: LockFileEx on the lock file, held open without delete sharing,
//   as is the folder itself: neither can be deleted, nor the folder moved,
//   while the program runs. The copy that holds it removes the file when it
//   ends (unless something is written in it: then it is not the program's);
//   one that is killed leaves it, for the next run to take.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(FolderLock&& other) noexcept
        : status_(other.status_),
          error_(other.error_),
          handle_(std::exchange(other.handle_, -1)),
          folder_(std::exchange(other.folder_, -1)) {}
    FolderLock& operator=(FolderLock&& other) noexcept {
        if (this != &other) {
            Release();
            status_ = other.status_;
            error_ = other.error_;
            handle_ = std::exchange(other.handle_, -1);
            folder_ = std::exchange(other.folder_, -1);
        }
        return *this;
    }

    // Takes the lock without waiting, on an existing folder; creates nothing
    // but the lock file on Windows, and never opens a lock file that is not
    // an ordinary file.
    static FolderLock Take(const std::filesystem::path& folder);

    LockStatus status() const { return status_; }
    const std::error_code& error() const { return error_; }  // Unavailable: why

    // POSIX: the descriptor of the held folder, for the file layer's *at
    // calls (LogFolder::Place); -1 elsewhere.
    int FolderDescriptor() const;

    // Whether `path`, where the folder was taken, still names the held
    // folder; when it was moved, `now` gets its path where the system tells
    // it (Linux), else stays empty.
    FolderPlace PlaceOf(const std::filesystem::path& path, std::filesystem::path& now) const;

private:
    void Release();

    LockStatus status_ = LockStatus::Unavailable;
    std::error_code error_;
    std::intptr_t handle_ = -1;  // POSIX: the folder's descriptor; Windows: the lock file's HANDLE
    std::intptr_t folder_ = -1;  // Windows: the folder's HANDLE
};

}  // namespace vadozoz
