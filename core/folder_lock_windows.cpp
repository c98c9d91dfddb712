// SPDX-License-Identifier: GPL-3.0-or-later
#include "folder_lock.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "file_io.h"

namespace vadozoz {
namespace {

std::error_code LastError() { return {static_cast<int>(::GetLastError()), std::system_category()}; }

// The lock file, opened as every copy opens it. Delete access, shared with
// nobody, lets the copy that holds it remove it when it ends; meanwhile no
// other copy can even open it (a sharing violation). A copy that is ending
// at this moment leaves the file pending deletion for an instant: that is
// waited out, briefly.
HANDLE OpenLockFile(const std::filesystem::path& path) {
    for (int attempt = 0;; ++attempt) {
        const HANDLE h =
            ::CreateFileW(path.c_str(), GENERIC_READ | DELETE | FILE_WRITE_ATTRIBUTES,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
        const DWORD code = ::GetLastError();
        if (h != INVALID_HANDLE_VALUE || attempt == 20 ||
            (code != ERROR_SHARING_VIOLATION && code != ERROR_ACCESS_DENIED)) {
            ::SetLastError(code);
            return h;
        }
        ::Sleep(25);
    }
}

// The program never writes to its lock file: one with something in it is a
// file of someone else's that bears the name, locked all the same, but
// neither hidden nor removed.
bool Empty(HANDLE h) {
    LARGE_INTEGER size{};
    return ::GetFileSizeEx(h, &size) && size.QuadPart == 0;
}

// Hidden, even where an earlier version or a copy that was killed left it
// shown: the operator's folder shows only logs.
void Hide(HANDLE h) {
    FILE_BASIC_INFO info{};
    if (!::GetFileInformationByHandleEx(h, FileBasicInfo, &info, sizeof info)) return;
    if (info.FileAttributes & FILE_ATTRIBUTE_HIDDEN) return;
    info.FileAttributes |= FILE_ATTRIBUTE_HIDDEN;
    ::SetFileInformationByHandle(h, FileBasicInfo, &info, sizeof info);
}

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
    const HANDLE h = OpenLockFile(folder / kLockFileName);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_SHARING_VIOLATION) lock.status_ = LockStatus::HeldElsewhere;
        lock.error_ = {static_cast<int>(code), std::system_category()};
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
    if (Empty(h)) Hide(h);
    return lock;
}

int FolderLock::FolderDescriptor() const { return -1; }

FolderPlace FolderLock::PlaceOf(const std::filesystem::path&, std::filesystem::path&) const {
    return FolderPlace::AtItsPath;  // held open without delete sharing, it cannot move
}

void FolderLock::Release() {
    // The copy that holds the lock removes the file while it still holds it,
    // so it can never remove a file that another copy holds. Closing the
    // last handle drops the lock, and the file with it.
    if (handle_ != -1 && status_ == LockStatus::Held && Empty(reinterpret_cast<HANDLE>(handle_))) {
        FILE_DISPOSITION_INFO remove{TRUE};
        ::SetFileInformationByHandle(reinterpret_cast<HANDLE>(handle_), FileDispositionInfo, &remove, sizeof remove);
    }
    if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
    if (folder_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(folder_));
    handle_ = -1;
    folder_ = -1;
}

}  // namespace vadozoz
