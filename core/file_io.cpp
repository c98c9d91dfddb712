// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of the file layer that are the same on every system.
#include "file_io.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string>

#include "content_hash.h"
#include "temporary_name.h"

namespace vadozoz::fileio {
namespace {

namespace fs = std::filesystem;

// Numbering starts at 1 because an error_code whose value is 0 tests as success, so neither of
// these errors could ever be told from none.
enum class OwnError { NotOrdinaryFile = 1, TooLarge };

class OwnErrorCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "vadozoz-file"; }
    std::string message(int code) const override {
        switch (static_cast<OwnError>(code)) {
            case OwnError::NotOrdinaryFile:
                return "non è un file ordinario";
            case OwnError::TooLarge:
                return "il file è troppo grande";
        }
        return "?";
    }
};

// A single function-local instance: error_code compares categories by address, so every error made
// here must point at this one object.
const OwnErrorCategory& OwnErrors() {
    static const OwnErrorCategory category;
    return category;
}

// u8string yields char8_t text; copying it into a std::string lets the name tests below compare
// plain bytes with starts_with and find.
std::string Utf8(const fs::path& path) {
    const auto text = path.u8string();
    return {text.begin(), text.end()};
}

// Empty text fails, and so does text of 20 or more characters, which keeps from_chars to at most
// 19 digits.
bool AllDigits(std::string_view s) {
    return !s.empty() && s.size() < 20 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// By path, `name` and `path` are the same, and `folder` stays -1, so the *at calls resolve it from
// the working folder.
Where::Where(fs::path byPath) : name(byPath), path(std::move(byPath)) {}

Where::Where(int folderHandle, const fs::path& folderPath, fs::path nameInIt)
    : folder(folderHandle), name(std::move(nameInIt)), path(folderPath / name) {}

// The copy keeps the held folder descriptor; only the last component of `name` and `path` changes.
Where Where::Sibling(const fs::path& filename) const {
    Where sibling = *this;
    sibling.name = name.parent_path() / filename;
    sibling.path = path.parent_path() / filename;
    return sibling;
}

// A bare name has no parent part, so "." stands for the folder that holds it, itself when it is
// held.
Where Where::Parent() const {
    Where parent = *this;
    parent.name = name.has_parent_path() ? name.parent_path() : fs::path(".");
    parent.path = path.has_parent_path() ? path.parent_path() : fs::path(".");
    return parent;
}

// For target "/a/log.txt", process 42 and attempt 3 this gives "/a/.log.txt.42.3".
fs::path TemporaryPath(const fs::path& target, unsigned long process, int attempt) {
    fs::path name = ".";
    name += target.filename();
    name += '.';
    name += std::to_string(process);
    name += '.';
    name += std::to_string(attempt);
    return target.parent_path() / name;
}

// The inverse of TemporaryPath: ".log.txt.42.3" against name "log.txt" gives 42. Both runs after
// the prefix must be digits, so a swap-tagged name such as ".log.txt.42.3.<16 hex>" fails here,
// because "3.<hex>" is not all digits.
std::optional<unsigned long> TemporaryOwner(const fs::path& candidate, const fs::path& name) {
    const std::string text = Utf8(candidate.filename());
    std::string prefix(1, '.');
    prefix.append(Utf8(name.filename())).append(1, '.');
    if (!text.starts_with(prefix)) return std::nullopt;
    const std::string_view rest = std::string_view(text).substr(prefix.size());
    const auto dot = rest.find('.');
    if (dot == std::string_view::npos || !AllDigits(rest.substr(0, dot)) || !AllDigits(rest.substr(dot + 1))) {
        return std::nullopt;
    }
    // A number past what a process id can be is no running process.
    unsigned long owner = 0;
    const std::string_view digits = rest.substr(0, dot);
    // An overflowing id becomes ULONG_MAX, which ProcessRuns reports as not running.
    if (std::from_chars(digits.data(), digits.data() + digits.size(), owner).ec != std::errc{}) owner = ULONG_MAX;
    return owner;
}

// Appends 16 lowercase hex digits, the most significant first: a hash of 0x1f ends the name in
// ".000000000000001f".
fs::path SwapPath(const fs::path& temporary, std::uint64_t ownHash) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string digits(16, '0');
    for (int i = 15; i >= 0; --i, ownHash >>= 4) digits[static_cast<std::size_t>(i)] = kHex[ownHash & 15];
    fs::path name = temporary;
    name += '.';
    name += digits;
    return name;
}

std::optional<SwapName> SwapOwner(const fs::path& candidate, const fs::path& name) {
    const std::string text = Utf8(candidate.filename());
    const auto dot = text.rfind('.');
    // 17 counts the dot and exactly 16 digits, the width SwapPath always writes.
    if (dot == std::string::npos || text.size() - dot != 17) return std::nullopt;
    const auto owner = TemporaryOwner(fs::path(text.substr(0, dot)), name);
    std::uint64_t hash = 0;
    const char* digits = text.data() + dot + 1;
    const auto [end, ec] = std::from_chars(digits, text.data() + text.size(), hash, 16);
    // from_chars also takes uppercase hex, so uppercase is refused here: only the lowercase
    // spelling that SwapPath writes matches.
    if (!owner || ec != std::errc{} || end != text.data() + text.size() ||
        std::any_of(digits, end, [](char c) { return c >= 'A' && c <= 'F'; })) {
        return std::nullopt;
    }
    return SwapName{*owner, hash};
}

constexpr std::string_view kKeptEnding = ".altra-versione-";

// KeptName("log.txt", 3) gives "log.txt.altra-versione-3", a bare filename to be placed with
// Sibling.
fs::path KeptName(const fs::path& name, unsigned long n) {
    fs::path kept = name.filename();
    kept += std::string(kKeptEnding) + std::to_string(n);
    return kept;
}

std::optional<unsigned long> KeptNumber(const fs::path& candidate, const fs::path& name) {
    const std::string text = Utf8(candidate.filename());
    const std::string prefix = Utf8(name.filename()) + std::string(kKeptEnding);
    if (!text.starts_with(prefix)) return std::nullopt;
    const std::string_view digits = std::string_view(text).substr(prefix.size());
    unsigned long n = 0;
    // A leading zero is refused, so each number has one spelling: "-03" is no kept name, and
    // KeptName and KeptNumber match each other.
    if (!AllDigits(digits) || digits.front() == '0' ||
        std::from_chars(digits.data(), digits.data() + digits.size(), n).ec != std::errc{}) {
        return std::nullopt;
    }
    return n;
}

namespace {

// The first kept name beside `file` past the highest there: one look at the
// folder, however many versions it holds.
unsigned long FirstFreeKeptNumber(const Where& file) {
    unsigned long highest = 0;
    for (const fs::path& name : NamesIn(file.Parent())) {
        if (const auto n = KeptNumber(name, file.name)) highest = std::max(highest, *n);
    }
    return highest + 1;
}

// Tries `give` with kept names from the first free one on, while each is taken.
template <class Give>
std::error_code UnderFreeKeptName(const Where& file, Where& kept, Give give) {
    // Each file_exists means that something took the name in the meantime, so the next number is
    // tried. Stopping at ULONG_MAX keeps `n` from wrapping round to 0.
    for (unsigned long n = FirstFreeKeptNumber(file);; ++n) {
        kept = file.Sibling(KeptName(file.name, n));
        const std::error_code error = give(kept);
        if (error != std::errc::file_exists || n == ULONG_MAX) return error;
    }
}

}  // namespace

std::error_code KeepUnderFreeName(const Where& from, const Where& file, Where& kept) {
    return UnderFreeKeptName(file, kept, [&](const Where& to) { return RenameToNewName(from, to); });
}

std::error_code WriteUnderFreeName(const Where& file, std::string_view bytes, Where& kept) {
    return UnderFreeKeptName(file, kept, [&](const Where& to) { return WriteNewFile(to, bytes, file); });
}

void SettleRetired(const Where& retired, const Where& file, std::uint64_t ownHash, std::optional<Where>& kept) {
    std::string bytes;
    // Any read failure leaves `kept` unset and the retired file where it is.
    if (ReadFile(retired, bytes)) return;  // gone, or not to be read: the next start looks again
    // Empty bytes or bytes still hashing to `ownHash` mean that nothing was written after the
    // swap. Anything else is another program's and gets a kept name.
    if (bytes.empty() || ContentHash(bytes) == ownHash) {
        RemoveName(retired);
        return;
    }
    Where to = file;
    if (!KeepUnderFreeName(retired, file, to)) kept = to;
}

void RemoveStaleTemporaries(const Where& file, bool onlyOfEndedRuns) {
    const Where folder = file.Parent();
    for (const fs::path& name : NamesIn(folder)) {
        const auto owner = TemporaryOwner(name, file.name);
        // With `onlyOfEndedRuns`, a temporary whose process still answers ProcessRuns is left
        // alone.
        if (!owner || (onlyOfEndedRuns && ProcessRuns(*owner))) continue;
        const Where candidate = file.Sibling(name);
        // Only a single-named ordinary file is removed, so a link or a hard-linked file is never
        // deleted here.
        if (IsOrdinaryFileWithOneName(candidate)) RemoveName(candidate);
    }
}

std::error_code NotOrdinaryFile() { return {static_cast<int>(OwnError::NotOrdinaryFile), OwnErrors()}; }

std::error_code TooLarge() { return {static_cast<int>(OwnError::TooLarge), OwnErrors()}; }

#ifndef _WIN32  // Windows asks the system for UTF-8 text: file_io_windows.cpp
// The message comes from the error's own category, which covers OwnErrors too.
std::string Reason(const std::error_code& error) { return error.message(); }
#endif

}  // namespace vadozoz::fileio
