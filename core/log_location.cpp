// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_location.h"

#include <cstdlib>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace vadozoz {
#ifndef _WIN32
namespace {

// Takes HOME when it is set and not empty, else the password database's home folder for the real
// user ID, else "." so there is always a path.
std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

}  // namespace
#endif

// u8string gives UTF-8 code units, copied byte for byte into a plain std::string for messages.
std::string ShownPath(const std::filesystem::path& path) {
    const auto utf8 = path.u8string();
    return {utf8.begin(), utf8.end()};
}

LogPlace::LogPlace(LogLocation location) : location_(std::move(location)) {}

LogPlace::LogPlace(LogLocation location, int heldFolder) : location_(std::move(location)), heldFolder_(heldFolder) {}

// Held (descriptor 0 or more): the file layer gets the descriptor with the bare name, so a moved
// folder is still reached. By path, "." stands for the folder itself, not folder/".".
fileio::Where LogPlace::InFolder(const std::filesystem::path& name) const {
    if (heldFolder_ >= 0) return {heldFolder_, location_.folder, name};
    return name == "." ? fileio::Where(location_.folder) : fileio::Where(location_.folder / name);
}

LogLocation LogLocation::At(const std::filesystem::path& folder) {
    return {folder, ShownPath(folder), ShownPath(folder / kTempLogName)};
}

LogLocation DefaultLogLocation() {
#ifdef _WIN32
    // Windows users know these paths from the messages, letter for letter.
    return {std::filesystem::path(L"C:\\adif"), "C:\\adif", "c:\\adif\\log.ziz"};
#else
    return LogLocation::At(HomeFolder() / "adif");
#endif
}

}  // namespace vadozoz
