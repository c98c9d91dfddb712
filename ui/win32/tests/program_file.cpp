// SPDX-License-Identifier: GPL-3.0-or-later
// program_file EXE: the resources of the Windows program as Windows reads
// them: the version record's entries, the icon's eight images, the manifest
// (common controls 6, per-monitor DPI, Windows 7 to 11) and the photograph.
// Prints each finding; exit 1 when one is wrong.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "resource_ids.h"

namespace {

// The release that CHANGELOG.md names last, from the build.
constexpr const wchar_t* kRelease = VADOZOZ_RELEASE;
// Shared by every Check; a nonzero count makes wmain return 1.
int failures = 0;

void Check(bool ok, const char* what) {
    std::printf("%s %s\n", ok ? "ok:   " : "WRONG:", what);
    failures += !ok;
}

// Reads only the string table under the one language block in the path; a record without that
// block gives an empty string, which no expected value equals.
std::wstring VersionString(const std::vector<BYTE>& record, const wchar_t* key) {
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + key;
    wchar_t* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(record.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) || !value) return {};
    // The length VerQueryValueW reports may include the terminating null; wcsnlen stops at it.
    return {value, wcsnlen(value, length)};
}

// The resource's bytes are copied into the string, so it outlives FreeLibrary. The string is empty
// when the resource is absent or cannot be locked, which makes the callers' size and content
// checks fail.
std::string Resource(HMODULE module, LPCWSTR type, LPCWSTR name) {
    HRSRC found = FindResourceW(module, name, type);
    if (!found) return {};
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
    return bytes ? std::string(bytes, SizeofResource(module, found)) : std::string();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Exit 2 means wrong usage, apart from 1 for a wrong finding.
    if (argc != 2) {
        std::fprintf(stderr, "usage: program_file EXE\n");
        return 2;
    }
    const wchar_t* exe = argv[1];
    DWORD ignored = 0;
    // The size is 0 when the file has no version record; the vector is then empty and hasRecord
    // false.
    std::vector<BYTE> record(GetFileVersionInfoSizeW(exe, &ignored));
    const bool hasRecord =
        !record.empty() && GetFileVersionInfoW(exe, 0, static_cast<DWORD>(record.size()), record.data());
    Check(hasRecord, "a version record");
    if (hasRecord) {
        for (const auto& [key, value] : {std::pair{L"ProductName", L"Vadozoz_10"},
                                         {L"InternalName", L"Vadozoz_10"},
                                         {L"OriginalFilename", L"Vadozoz_10.exe"},
                                         {L"FileVersion", kRelease},
                                         {L"ProductVersion", kRelease}}) {
            const std::string what = "version record: " + std::string(key, key + wcslen(key)) + " is " +
                                     std::string(value, value + wcslen(value));
            Check(VersionString(record, key) == value, what.c_str());
        }
        // The release's MAJOR.MINOR as the four numbers MAJOR.MINOR.0.0.
        unsigned major = 0, minor = 0;
        // For a release such as "1.4.2", major is 1 and minor 4. MAKELONG puts major in the high
        // word, giving 0x00010004, the form in which the fixed record keeps 1.4. Its low word must
        // be 0, for .0.0.
        const bool parsed = std::swscanf(kRelease, L"%u.%u", &major, &minor) == 2;
        const DWORD high = MAKELONG(minor, major);
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        const bool ok = parsed && VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) &&
                        fixed && fixed->dwFileVersionMS == high && fixed->dwFileVersionLS == 0 &&
                        fixed->dwProductVersionMS == high && fixed->dwFileType == VFT_APP;
        const std::string what =
            "version record: " + std::to_string(major) + "." + std::to_string(minor) + ".0.0, an application";
        Check(ok, what.c_str());
    }

    // Mapped only as a data file and resource image, so the program's code is not run, yet
    // FindResourceW can read it.
    HMODULE module = LoadLibraryExW(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    Check(module != nullptr, "the program's resources can be read");
    if (!module) return 1;
    // The icon group: a directory whose count of images follows two words.
    const std::string icons = Resource(module, RT_GROUP_ICON, MAKEINTRESOURCEW(IDI_VADOZOZ));
    // A group icon directory starts with two 16-bit words; the little-endian image count is at
    // bytes 4 and 5, so 8 is byte 4 equal to 8 and byte 5 equal to 0.
    Check(icons.size() >= 6 && static_cast<unsigned char>(icons[4]) == 8 && icons[5] == 0, "the icon, with 8 images");
    // CREATEPROCESS_MANIFEST_RESOURCE_ID is the manifest that Windows applies when it starts an
    // executable.
    const std::string manifest = Resource(module, RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID);
    // A plain text search: each fragment may stand anywhere in the manifest.
    const auto has = [&](const char* text) { return manifest.find(text) != std::string::npos; };
    Check(has("Microsoft.Windows.Common-Controls") && has("version=\"6.0.0.0\""), "manifest: common controls 6");
    Check(has("PerMonitorV2") && has("true/pm"), "manifest: per-monitor DPI awareness (V2)");
    // Each of the four supportedOS ids must be present; a missing one fails the whole line.
    Check(has("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}") && has("{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}") &&
              has("{1f676c76-80e1-4239-95bb-83d0f6d0da78}") && has("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"),
          "manifest: Windows 7, 8, 8.1 and 10/11 supported");
    const std::string photograph = Resource(module, RT_RCDATA, MAKEINTRESOURCEW(IDR_PICTURE1));
    // Every JPEG file starts with the start-of-image marker, bytes FF D8.
    Check(photograph.size() > 2 && photograph.compare(0, 2, "\xFF\xD8") == 0, "the photograph, a JPEG");
    // Freed only after the last Resource call, since the strings already hold their own copies.
    FreeLibrary(module);
    return failures ? 1 : 0;
}
