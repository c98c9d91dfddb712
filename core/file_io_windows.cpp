// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_io.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "file_faults.h"
#include "temporary_name.h"

namespace vadozoz::fileio {
namespace {

namespace fs = std::filesystem;

std::error_code LastError() { return {static_cast<int>(::GetLastError()), std::system_category()}; }

class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (ok()) ::CloseHandle(h_);
    }
    HANDLE get() const { return h_; }
    bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
    std::error_code Close() {
        const HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return ::CloseHandle(h) ? std::error_code{} : LastError();
    }

private:
    HANDLE h_;
};

std::error_code WriteAll(HANDLE h, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(h, bytes.data(), chunk, &written, nullptr)) return LastError();
        bytes.remove_prefix(written);
    }
    return {};
}

std::error_code FlushAndClose(Handle& h) {
    std::error_code error = InjectedFault(Step::Fsync);
    if (!error && !::FlushFileBuffers(h.get())) error = LastError();
    if (error) {
        h.Close();
        return error;
    }
    return h.Close();
}

HANDLE CreateNew(const fs::path& path) {
    return ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Opens an ordinary file on a disk for reading; a device or a pipe is refused.
std::error_code OpenOrdinary(const fs::path& path, HANDLE& out) {
    if (!IsOrdinaryFile(path)) return NotOrdinaryFile();
    out = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
    if (out == INVALID_HANDLE_VALUE) return LastError();
    if (::GetFileType(out) != FILE_TYPE_DISK) {
        ::CloseHandle(out);
        out = INVALID_HANDLE_VALUE;
        return NotOrdinaryFile();
    }
    return {};
}

std::error_code Move(const fs::path& from, const fs::path& to, DWORD flags) {
    if (auto error = InjectedFault(Step::Rename)) return error;
    if (::MoveFileExW(from.c_str(), to.c_str(), flags | MOVEFILE_WRITE_THROUGH)) return {};
    const DWORD code = ::GetLastError();
    return code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS
               ? std::make_error_code(std::errc::file_exists)
               : std::error_code(static_cast<int>(code), std::system_category());
}

FileVersion VersionFrom(const BY_HANDLE_FILE_INFORMATION& info) {
    FileVersion v;
    v.device = info.dwVolumeSerialNumber;
    v.file = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    v.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    v.modified = static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                           info.ftLastWriteTime.dwLowDateTime);
    return v;
}

std::error_code VersionOfHandle(HANDLE h, FileVersion& version) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info)) return LastError();
    version = VersionFrom(info);
    return {};
}

// Writes a new file beside `to` in full and flushes it, then gives it its
// name with `flags`, so that no name ever shows a cut file.
template <class Fill>
std::error_code WriteThenName(const fs::path& to, const fs::path& temporaryFor, DWORD flags, Fill fill,
                              FileVersion* written = nullptr) {
    fs::path temporary;
    HANDLE raw = INVALID_HANDLE_VALUE;
    for (int attempt = 0; raw == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = TemporaryPath(to.parent_path() / temporaryFor.filename(), ::GetCurrentProcessId(), attempt);
        raw = CreateNew(temporary);
        if (raw == INVALID_HANDLE_VALUE && (::GetLastError() != ERROR_FILE_EXISTS || attempt > 1000)) {
            return LastError();
        }
    }
    Handle h(raw);
    std::error_code error = fill(h.get());
    if (!error && written) error = VersionOfHandle(h.get(), *written);
    if (!error)
        error = FlushAndClose(h);
    else
        h.Close();
    if (!error) error = Move(temporary, to, flags);
    if (error) ::DeleteFileW(temporary.c_str());
    return error;
}

HANDLE OpenForInfo(const fs::path& path, DWORD flags) {
    return ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, flags | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// ReplaceFileW refused by the file system (some network shares), not
// failed on these files.
bool CannotSwap(const std::error_code& error) {
    if (error == std::errc::invalid_argument || error == std::errc::not_supported ||
        error == std::errc::function_not_supported) {
        return true;
    }
    const auto code = static_cast<DWORD>(error.value());
    return error.category() == std::system_category() &&
           (code == ERROR_NOT_SUPPORTED || code == ERROR_INVALID_FUNCTION || code == ERROR_INVALID_PARAMETER);
}

// The whole of an open file, from where it is read.
std::error_code ReadAll(HANDLE h, std::string& out) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(h, &size)) return LastError();
    try {
        out.assign(static_cast<std::size_t>(size.QuadPart), '\0');
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
    std::size_t got = 0;
    while (got < out.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(out.size() - got, 1u << 30));
        DWORD n = 0;
        if (!::ReadFile(h, out.data() + got, chunk, &n, nullptr)) return LastError();
        if (n == 0) break;
        got += n;
    }
    out.resize(got);
    return {};
}

// The old file, swapped out to `old`: deleted where it was the program's
// own, else kept under a name of its own. It is read and deleted through
// one handle that lets nobody write meanwhile, so no write falls between.
void SettleSwappedOut(const Where& old, const Where& file, const IsOwnVersion& isOwn, Replacement& out) {
    Handle h(::CreateFileW(old.path.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string bytes;
    if (h.ok() && !ReadAll(h.get(), bytes) && isOwn(bytes)) {
        FILE_DISPOSITION_INFO gone{TRUE};
        // Where it cannot go now, the next start deletes it by its tag.
        if (!InjectedFault(Step::Unlink))
            ::SetFileInformationByHandle(h.get(), FileDispositionInfo, &gone, sizeof gone);
        return;
    }
    h.Close();
    Where kept = file;
    if (const auto error = KeepUnderFreeName(old, file, kept)) {
        out.keepFailed = error;
        kept = old;
    }
    out.kept.push_back(kept);
}

// Without ReplaceFileW (some network shares): another version is copied
// aside first, then the new file moved over the old one.
std::error_code ReplaceWithCopyAside(const fs::path& temporary, const Where& file, const IsOwnVersion& isOwn,
                                     Replacement& out) {
    // A handle left open on the old file would make the move fail, so what
    // reaches it between this read and the move is not seen.
    Handle old(::CreateFileW(file.path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!old.ok()) return LastError();
    std::string bytes;
    if (auto error = ReadAll(old.get(), bytes)) return error;
    old.Close();
    std::optional<Where> copy;
    if (!isOwn(bytes)) {
        Where kept = file;
        if (auto error = WriteUnderFreeName(file, bytes, kept)) return out.keepFailed = error;
        copy = kept;
    }
    if (auto error = Move(temporary, file.path, MOVEFILE_REPLACE_EXISTING)) {
        if (copy) RemoveName(*copy);  // the old file still has those bytes
        return error;
    }
    out.inPlace = true;
    if (copy) out.kept.push_back(*copy);
    return {};
}

}  // namespace

std::error_code ReplaceKeepingOld(const Where& target, std::string_view bytes, std::uint64_t bytesHash,
                                  std::uint64_t ownHash, const IsOwnVersion& isOwn, Replacement& out) {
    out = {};
    const Where file = FollowLinks(target);
    const DWORD attributes = ::GetFileAttributesW(file.path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return std::make_error_code(std::errc::is_a_directory);
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return {ERROR_ACCESS_DENIED, std::system_category()};
    }
    const bool existing = IsOrdinaryFile(file);
    std::string current;
    if (existing && (bytesHash == ownHash || ownHash == 0) && !ReadFile(file, current, bytes.size(), &out.written) &&
        current == bytes) {
        out.inPlace = true;
        return {};
    }
    fs::path temporary;
    HANDLE raw = INVALID_HANDLE_VALUE;
    const auto process = ::GetCurrentProcessId();
    int attempt = 0;
    for (; raw == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = TemporaryPath(file.path, process, attempt);
        raw = CreateNew(temporary);
        if (raw == INVALID_HANDLE_VALUE && (::GetLastError() != ERROR_FILE_EXISTS || attempt > 1000)) {
            return LastError();
        }
    }
    Handle h(raw);
    std::error_code error = WriteAll(h.get(), bytes);
    if (!error) error = VersionOfHandle(h.get(), out.written);
    if (!error)
        error = FlushAndClose(h);
    else
        h.Close();
    if (!error && !existing) {
        error = Move(temporary, file.path, 0);
        if (!error) out.inPlace = true;
    }
    if (!error && !out.inPlace) {
        // The backup takes the old file's name in the same step as the new
        // file takes log.ziz, tagged as SwapPath says.
        const Where backup = file.Sibling(SwapPath(temporary.filename(), ownHash));
        error = InjectedFault(Step::Exchange);
        if (!error && !::ReplaceFileW(file.path.c_str(), temporary.c_str(), backup.path.c_str(),
                                      REPLACEFILE_WRITE_THROUGH | REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
            error = LastError();
            // Where the old file got its backup name but the new one could
            // not take log.ziz (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2), the old
            // one goes back.
            if (!NameTaken(file) && NameTaken(backup)) {
                ::MoveFileExW(backup.path.c_str(), file.path.c_str(), MOVEFILE_WRITE_THROUGH);
            }
        }
        if (!error) {
            // The new file keeps the old one's version of everything but its bytes.
            if (const auto version = VersionOf(file)) out.written = *version;
            out.inPlace = true;
            SettleSwappedOut(backup, file, isOwn, out);
        } else if (CannotSwap(error)) {
            error = ReplaceWithCopyAside(temporary, file, isOwn, out);
        }
    }
    if (!out.inPlace) ::DeleteFileW(temporary.c_str());
    return out.inPlace ? std::error_code{} : error;
}

bool IsOrdinaryFile(const Where& file) {
    std::error_code ignored;
    return fs::is_regular_file(file.path, ignored);
}

std::error_code LookUpError(const Where& file) {
    std::error_code error;
    static_cast<void>(fs::status(file.path, error));
    return error == std::errc::no_such_file_or_directory ? std::error_code{} : error;
}

bool NameTaken(const Where& file) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(file.path, ignored));
}

bool IsOrdinaryFileWithOneName(const Where& file) {
    Handle h(OpenForInfo(file.path, FILE_FLAG_OPEN_REPARSE_POINT));
    BY_HANDLE_FILE_INFORMATION info{};
    return h.ok() && ::GetFileInformationByHandle(h.get(), &info) &&
           !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
           info.nNumberOfLinks == 1;
}

Where FollowLinks(const Where& file) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(file.path, error))) return file;
    const fs::path real = fs::weakly_canonical(file.path, error);
    return error ? file : Where(real);
}

std::optional<FileVersion> VersionOf(const Where& file) {
    if (!IsOrdinaryFile(file)) return std::nullopt;
    Handle h(OpenForInfo(file.path, 0));
    FileVersion version;
    if (!h.ok() || VersionOfHandle(h.get(), version)) return std::nullopt;
    return version;
}

std::error_code ReadFile(const Where& file, std::string& out, std::size_t limit, FileVersion* version) {
    HANDLE raw = INVALID_HANDLE_VALUE;
    if (auto error = OpenOrdinary(file.path, raw)) return error;
    Handle h(raw);
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(h.get(), &size)) return LastError();
    if (static_cast<std::uint64_t>(size.QuadPart) > limit) return TooLarge();
    // Others may only read while it is open, so its size stays as it was.
    try {
        out.assign(static_cast<std::size_t>(size.QuadPart), '\0');
    } catch (const std::bad_alloc&) {
        std::string().swap(out);
        return std::make_error_code(std::errc::not_enough_memory);
    }
    std::size_t got = 0;
    while (got < out.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(out.size() - got, 1u << 30));
        DWORD n = 0;
        if (!::ReadFile(h.get(), out.data() + got, chunk, &n, nullptr)) return LastError();
        if (n == 0) break;
        got += n;
    }
    out.resize(got);
    if (version) return VersionOfHandle(h.get(), *version);
    return {};
}

std::error_code WriteFileAtomically(const Where& target, std::string_view bytes, FileVersion* written) {
    // A read-only log is not to change, even where its bytes would stay the same.
    const DWORD attributes = ::GetFileAttributesW(target.path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return {ERROR_ACCESS_DENIED, std::system_category()};
    }
    // The window saves after every contact, so the log on disk is usually
    // already the one asked for; our own writes were flushed when made.
    std::string current;
    FileVersion version;
    if (IsOrdinaryFile(target) && !ReadFile(target, current, bytes.size(), &version) && current == bytes) {
        if (written) *written = version;
        return {};
    }
    return WriteThenName(
        target.path, target.path, MOVEFILE_REPLACE_EXISTING, [bytes](HANDLE h) { return WriteAll(h, bytes); }, written);
}

std::error_code RenameToNewName(const Where& from, const Where& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails where `to` exists.
    return Move(from.path, to.path, 0);
}

std::error_code WriteNewFile(const Where& to, std::string_view bytes, const Where& permissionsOf) {
    if (NameTaken(to)) return std::make_error_code(std::errc::file_exists);
    return WriteThenName(to.path, permissionsOf.path, 0, [bytes](HANDLE h) { return WriteAll(h, bytes); });
}

std::error_code RemoveName(const Where& file) {
    if (auto error = InjectedFault(Step::Unlink)) return error;
    return ::DeleteFileW(file.path.c_str()) ? std::error_code{} : LastError();
}

// Renames are made with MOVEFILE_WRITE_THROUGH: nothing is left to flush.
std::error_code FlushFolder(const Where&) { return {}; }

std::vector<fs::path> NamesIn(const Where& folder) {
    std::vector<fs::path> names;
    std::error_code error;
    for (fs::directory_iterator it(folder.path, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename());
    }
    return names;
}

bool MayWriteIn(const fs::path& folder) {
    // Windows keeps the right to write in the folder's access list, which
    // only an attempt reads truly: a folder is taken to allow it.
    std::error_code ignored;
    return fs::is_directory(folder, ignored);
}

bool ProcessRuns(unsigned long id) {
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (!process) return ::GetLastError() == ERROR_ACCESS_DENIED;
    const bool runs = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return runs;
}

std::string Reason(const std::error_code& error) {
    // The C++ library asks Windows for the text in the ANSI code page; the
    // program's messages are UTF-8, and an Italian or French text has accents.
    if (error.category() != std::system_category()) return error.message();
    wchar_t* text = nullptr;
    const DWORD n =
        ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, static_cast<DWORD>(error.value()), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (n == 0) return error.message();
    std::wstring_view wide(text, n);
    // "Access is denied.\r\n" reads "...: Access is denied" after our colon.
    while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ')) {
        wide.remove_suffix(1);
    }
    if (wide.ends_with(L'.')) wide.remove_suffix(1);
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(size, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr, nullptr);
    ::LocalFree(text);
    return utf8.empty() ? error.message() : utf8;
}

}  // namespace vadozoz::fileio
