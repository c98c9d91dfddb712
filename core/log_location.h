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
    // Once the folder is held for the run (LogFolder), its descriptor: every
    // file of the folder is then reached through it, so that a folder moved
    // or replaced meanwhile is never mistaken for another at its old path.
    // -1: by path. Valid while the LogFolder that set it lives.
    int heldFolder = -1;

    static constexpr const char* kTempLogName = "log.ziz";

    std::filesystem::path TempLog() const { return folder / kTempLogName; }

    // A file of the folder, as the file layer reaches it.
    fileio::Where InFolder(const std::filesystem::path& name) const;
    fileio::Where Folder() const { return InFolder("."); }
    fileio::Where TempLogInFolder() const { return InFolder(kTempLogName); }

    // A location whose messages name the folder's real path.
    static LogLocation At(const std::filesystem::path& folder);
};

// "C:\adif" on Windows, the folder "adif" in the home folder elsewhere.
LogLocation DefaultLogLocation();

// A path as UTF-8 text, for messages.
std::string ShownPath(const std::filesystem::path& path);

}  // namespace vadozoz
