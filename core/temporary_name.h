// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

// How the file layer names a new file on its way to its real name, so that
// start-up can tell its leftovers from the user's own files.
namespace vadozoz::fileio {

// ".log.ziz.<process>.<attempt>" beside `target` for "log.ziz".
std::filesystem::path TemporaryPath(const std::filesystem::path& target, unsigned long process, int attempt);

// The process that made `candidate`, for exactly the names TemporaryPath
// gives for a file named `name`; nothing for any other name.
std::optional<unsigned long> TemporaryOwner(const std::filesystem::path& candidate, const std::filesystem::path& name);

inline bool IsTemporaryName(const std::filesystem::path& candidate, const std::filesystem::path& name) {
    return TemporaryOwner(candidate, name).has_value();
}

// "<temporary>.<16 hex digits>" for a TemporaryPath: the new file of a save
// that swaps names with log.ziz, and after the swap the old one. The digits
// are the hash of the version the save took for the program's own (0:
// none), so that a start after a crash can tell that version, which may go,
// from another program's, which must stay. An untagged temporary never
// held anything but a save's new bytes.
std::filesystem::path SwapPath(const std::filesystem::path& temporary, std::uint64_t ownHash);

struct SwapName {
    unsigned long process = 0;
    std::uint64_t ownHash = 0;
};

// What SwapPath put in `candidate` for a file named `name`; nothing for any
// other name.
std::optional<SwapName> SwapOwner(const std::filesystem::path& candidate, const std::filesystem::path& name);

// "log.ziz.altra-versione-<n>" for "log.ziz": another program's version of
// the file, kept beside it, never overwritten or deleted by a save.
std::filesystem::path KeptName(const std::filesystem::path& name, unsigned long n);

// The <n> of a KeptName of `name`; nothing for any other name.
std::optional<unsigned long> KeptNumber(const std::filesystem::path& candidate, const std::filesystem::path& name);

}  // namespace vadozoz::fileio
