// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

#include "file_io.h"

namespace vadozoz {

// The log folder and how the messages name it and the temporary log in it.
struct LogLocation {
    std::filesystem::path folder;
    std::string shownFolder;
    std::string shownTempLog;

    static constexpr const char* kTempLogName = "log.ziz";

    std::filesystem::path TempLog() const { return folder / kTempLogName; }

    // A location whose messages name the folder's real path.
    static LogLocation At(const std::filesystem::path& folder);
};

// Where one load, save or export reaches the log folder's files: by path,
// or through the folder a LogFolder holds, which it hands out from its lock
// for that call (LogFolder::Place), so that a folder moved or replaced
// meanwhile is never mistaken for another at its old path. A held place is
// valid only while its LogFolder lives: never keep one beyond the call.
class LogPlace {
public:
    LogPlace(LogLocation location);  // NOLINT: a location is a place, by path
    LogPlace(LogLocation location, int heldFolder);

    const LogLocation& location() const { return location_; }

    // A file of the folder, as the file layer reaches it.
    fileio::Where InFolder(const std::filesystem::path& name) const;
    fileio::Where Folder() const { return InFolder("."); }
    fileio::Where TempLogInFolder() const { return InFolder(LogLocation::kTempLogName); }

private:
    LogLocation location_;
    int heldFolder_ = -1;  // the held folder's descriptor; -1: by path
};

// "C:\adif" on Windows, the folder "adif" in the home folder elsewhere.
LogLocation DefaultLogLocation();

// A path as UTF-8 text, for messages.
std::string ShownPath(const std::filesystem::path& path);

}  // namespace vadozoz
