// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>

// How the file layer names a new file on its way to its real name, so that
// start-up can tell its leftovers from the user's own files.
namespace vadozoz::fileio {

// ".log.ziz.<process>.<attempt>" beside `target` for "log.ziz".
std::filesystem::path TemporaryPath(const std::filesystem::path& target, unsigned long process,
                                    int attempt);

// The process that made `candidate`, for exactly the names TemporaryPath
// gives for a file named `name`; nothing for any other name.
std::optional<unsigned long> TemporaryOwner(const std::filesystem::path& candidate,
                                            const std::filesystem::path& name);

inline bool IsTemporaryName(const std::filesystem::path& candidate, const std::filesystem::path& name) {
    return TemporaryOwner(candidate, name).has_value();
}

}  // namespace vadozoz::fileio
