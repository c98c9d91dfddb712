// SPDX-License-Identifier: GPL-3.0-or-later
#include "kept_versions.h"

#include <algorithm>

#include "content_hash.h"
#include "log_location.h"
#include "temp_log.h"
#include "temporary_name.h"

namespace vadozoz {
namespace {

namespace fs = std::filesystem;
using fileio::Where;

// hash is set only where read is true, and stays 0 otherwise.
struct Bytes {
    bool read = false;
    std::string bytes;
    std::uint64_t hash = 0;
};

// ReadFile's result is negated, so read is true where ReadFile reports nothing.
Bytes Read(const Where& file) {
    Bytes got;
    got.read = !fileio::ReadFile(file, got.bytes, kMaxLogBytes);
    if (got.read) got.hash = ContentHash(got.bytes);
    return got;
}

// A swapped-out old file whose save was cut short: nothing lost by deleting
// it where it holds nothing, the log's own bytes, or the version its run
// took for its own; or where log.ziz still holds that version, since then
// the swap never came and it holds the text that run was saving.
bool NothingToKeep(const Bytes& old, const Bytes& log, const fileio::SwapName& tag) {
    // An empty leftover, or one byte-for-byte equal to a readable log, holds nothing the log
    // lacks.
    if (old.bytes.empty() || (log.read && old.bytes == log.bytes)) return true;
    // Where the run recorded no hash of its own version, the leftover goes only where the log
    // cannot be read.
    if (tag.ownHash == 0) return !log.read;
    return old.hash == tag.ownHash || (log.read && log.hash == tag.ownHash);
}

}  // namespace

// The first pass sorts the folder's names. Swap leftovers are set aside, but with onlyOfEndedRuns
// only those whose process no longer runs. A kept version identical to the log is removed at once;
// any other kept version is listed. The leftovers are settled only after the listing.
std::vector<Where> SettleKeptVersions(const Where& file, bool onlyOfEndedRuns) {
    const Bytes log = Read(file);
    std::vector<Where> kept;
    std::vector<Where> swapped;
    for (const fs::path& name : fileio::NamesIn(file.Parent())) {
        const Where candidate = file.Sibling(name);
        if (const auto tag = fileio::SwapOwner(name, file.name)) {
            if (!(onlyOfEndedRuns && fileio::ProcessRuns(tag->process)) &&
                fileio::IsOrdinaryFileWithOneName(candidate)) {
                swapped.push_back(candidate);
            }
        } else if (fileio::KeptNumber(name, file.name) && fileio::IsOrdinaryFile(candidate)) {
            const auto version = fileio::VersionOf(candidate);
            // The size from VersionOf is compared first, so a full read is needed only where the
            // sizes are equal.
            if (log.read && version && version->size == log.bytes.size() && Read(candidate).bytes == log.bytes) {
                fileio::RemoveName(candidate);
            } else {
                kept.push_back(candidate);
            }
        }
    }
    for (const Where& old : swapped) {
        const Bytes bytes = Read(old);
        // A leftover that cannot be read stays where it is and is not listed.
        if (!bytes.read) continue;
        if (NothingToKeep(bytes, log, *fileio::SwapOwner(old.name, file.name))) {
            fileio::RemoveName(old);
        } else if (Where to = file; !fileio::KeepUnderFreeName(old, file, to)) {
            kept.push_back(to);
        }
    }
    // Sorting by path gives the notice an order that does not depend on the order of the directory
    // listing.
    std::sort(kept.begin(), kept.end(), [](const Where& a, const Where& b) { return a.path < b.path; });
    return kept;
}

// Duplicates are dropped, keeping each item's first place. For example, a, b, a, c, d with shown 2
// gives once = a, b, c, d and then "a, b e altri 2". The " e " separator appears only before the
// last of all items, so a cut list uses commas only.
std::string ListedOnce(std::vector<std::string> items, std::size_t shown) {
    std::vector<std::string> once;
    for (std::string& item : items) {
        if (std::find(once.begin(), once.end(), item) == once.end()) once.push_back(std::move(item));
    }
    std::string text;
    const std::size_t listed = std::min(once.size(), shown);
    for (std::size_t i = 0; i < listed; ++i) {
        if (i > 0) text += i + 1 == once.size() ? " e " : ", ";
        text += once[i];
    }
    if (once.size() > listed) text += " e altri " + std::to_string(once.size() - listed);
    return text;
}

// The singular or plural wording follows the number of kept entries, not the number of distinct
// names ListedOnce shows.
std::string KeptVersionsNotice(const Where& file, const std::vector<Where>& kept) {
    if (kept.empty()) return {};
    std::vector<std::string> names;
    for (const Where& w : kept) names.push_back(ShownPath(w.path));
    return (kept.size() == 1 ? "Accanto a " + ShownPath(file.path) + " c'è un'altra versione del log, " +
                                   "scritta da un altro programma o lasciata da un salvataggio interrotto: "
                             : "Accanto a " + ShownPath(file.path) + " ci sono altre versioni del log, " +
                                   "scritte da un altro programma o lasciate da un salvataggio interrotto: ") +
           ListedOnce(std::move(names)) + ". Vadozoz non le cambia: confrontarle con il log prima di importarle.";
}

}  // namespace vadozoz
