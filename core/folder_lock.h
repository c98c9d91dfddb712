// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

namespace vadozoz {

// The lock file in a log folder; it stays there between runs.
inline constexpr std::string_view LockFileName = ".vadozoz.lock";

enum class LockStatus {
    Held,         // this process has the folder to itself
    HeldElsewhere,  // another process holds it
    Unavailable,  // it could not be taken (see error): a broken folder, or no locks
};

// One run's hold on a log folder: an advisory lock on the lock file, flock on
// POSIX and LockFileEx on Windows. The system drops it when the process ends
// in any way, so a crash leaves no stale lock; the object drops it when it goes.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(FolderLock&& other) noexcept
        : status_(other.status_), error_(other.error_), handle_(std::exchange(other.handle_, -1)) {}
    FolderLock& operator=(FolderLock&& other) noexcept {
        if (this != &other) {
            Release();
            status_ = other.status_;
            error_ = other.error_;
            handle_ = std::exchange(other.handle_, -1);
        }
        return *this;
    }

    // Takes the lock without waiting. Creates the lock file where it is
    // missing, and nothing else; never opens a lock file that is not an
    // ordinary file.
    static FolderLock Take(const std::filesystem::path& folder);

    LockStatus status() const { return status_; }
    const std::error_code& error() const { return error_; }  // Unavailable: why

private:
    void Release();

    LockStatus status_ = LockStatus::Unavailable;
    std::error_code error_;
    std::intptr_t handle_ = -1;  // a file descriptor, or a Windows HANDLE
};

}  // namespace vadozoz
