// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// What the benchmark programs share: their scratch folder, and the names
// that tell the report which line of its table a benchmark gives.
namespace vadozoz::bench {

// A new empty folder in the system's temporary folder, removed with its
// content at the end. On the same disk as a user's log would be, so that
// fsync costs what it costs there (not a tmpfs in memory).
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// One line of the table is one operation on a log of one size (records, or
// characters for a long line), measured on our code and on a plain
// reference doing the same job. Its benchmarks are named
// "<operation>/<ours|reference>/<size>", such as "save/ours/10000"; Google
// Benchmark adds its own parts after these.
enum class Side { Ours, Reference };

struct FigureName {
    std::string operation;
    Side side = Side::Ours;
    std::size_t size = 0;
};

std::string NameOf(const FigureName& figure);
// None for a name that is not a figure's.
std::optional<FigureName> ParseFigureName(std::string_view name);

}  // namespace vadozoz::bench
