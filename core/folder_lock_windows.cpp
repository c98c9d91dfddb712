// SPDX-License-Identifier: GPL-3.0-or-later
#include "folder_lock.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "file_io.h"

namespace vadozoz {
namespace {

std::error_code LastError() { return {static_cast<int>(::GetLastError()), std::system_category()}; }

}  // namespace

FolderLock FolderLock::Take(const std::filesystem::path& folder) {
    FolderLock lock;
    // The folder itself, opened without delete sharing, cannot be moved,
    // renamed or deleted while the program runs: its saves always go where
    // the lock is. Its files can still be made and removed.
    const HANDLE dir = ::CreateFileW(folder.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (dir == INVALID_HANDLE_VALUE) {
        lock.error_ = LastError();
        return lock;
    }
    lock.folder_ = reinterpret_cast<std::intptr_t>(dir);
    // No delete sharing either: the lock file cannot be deleted while held.
    const HANDLE h = ::CreateFileW((folder / LockFileName).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        lock.error_ = LastError();
        lock.Release();
        return lock;
    }
    lock.handle_ = reinterpret_cast<std::intptr_t>(h);
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        lock.error_ = fileio::NotOrdinaryFile();
        lock.Release();
        return lock;
    }
    OVERLAPPED at{};
    if (!::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD code = ::GetLastError();
        lock.status_ = code == ERROR_LOCK_VIOLATION ? LockStatus::HeldElsewhere : LockStatus::Unavailable;
        lock.error_ = {static_cast<int>(code), std::system_category()};
        lock.Release();
        return lock;
    }
    lock.status_ = LockStatus::Held;
    return lock;
}

int FolderLock::FolderDescriptor() const { return -1; }

FolderPlace FolderLock::PlaceOf(const std::filesystem::path&, std::filesystem::path&) const {
    return FolderPlace::AtItsPath;  // held open without delete sharing, it cannot move
}

void FolderLock::Release() {
    // Closing the last handle drops the lock.
    if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
    if (folder_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(folder_));
    handle_ = -1;
    folder_ = -1;
}

}  // namespace vadozoz
