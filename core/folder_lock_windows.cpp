// SPDX-License-Identifier: GPL-3.0-or-later
#include "folder_lock.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "file_io.h"

namespace vadozoz {

FolderLock FolderLock::Take(const std::filesystem::path& folder) {
    FolderLock lock;
    const auto path = folder / LockFileName;
    // Every kind of sharing, so that the lock file never stands in the way of
    // anything; the byte-range lock below is what keeps a second copy out.
    const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        lock.error_ = {static_cast<int>(::GetLastError()), std::system_category()};
        return lock;
    }
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        lock.error_ = fileio::NotOrdinaryFile();
        ::CloseHandle(h);
        return lock;
    }
    OVERLAPPED at{};
    if (!::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD code = ::GetLastError();
        lock.status_ = code == ERROR_LOCK_VIOLATION ? LockStatus::HeldElsewhere : LockStatus::Unavailable;
        lock.error_ = {static_cast<int>(code), std::system_category()};
        ::CloseHandle(h);
        return lock;
    }
    lock.status_ = LockStatus::Held;
    lock.handle_ = reinterpret_cast<std::intptr_t>(h);
    return lock;
}

void FolderLock::Release() {
    // Closing the last handle drops the lock.
    if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = -1;
}

}  // namespace vadozoz
