// SPDX-License-Identifier: GPL-3.0-or-later
// The log core's costs, each beside the plain way of doing the same work.
// A Google Benchmark program: make bench runs it with repetitions and
// writes its JSON for bench_report (names: see bench/support.h).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_log.h"
#include "bench/support.h"
#include "core/adif_check.h"
#include "core/adif_export.h"
#include "core/adif_record.h"
#include "core/clock.h"
#include "core/log_folder.h"
#include "core/log_location.h"
#include "core/record_count.h"
#include "core/temp_log.h"

extern char** environ;

namespace {

using namespace vadozoz;
using namespace vadozoz::bench;
namespace fs = std::filesystem;

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Logs are costly to make (100 MB of records), so each is made once.
const std::string& LogOfSize(std::size_t bytes) {
    static std::map<std::size_t, std::string> logs;
    auto [it, made] = logs.try_emplace(bytes);
    if (made) it->second = MakeBenchLogOfSize(bytes);
    return it->second;
}

const std::string& LogOfRecords(std::size_t records) {
    static std::map<std::size_t, std::string> logs;
    auto [it, made] = logs.try_emplace(records);
    if (made) it->second = MakeBenchLog(records);
    return it->second;
}

template <std::size_t (*Count)(std::string_view)>
void BM_Count(benchmark::State& state, std::size_t bytes) {
    const std::string& log = LogOfSize(bytes);
    for (auto _ : state) benchmark::DoNotOptimize(Count(log));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(log.size()));
}

const QsoEntry kEntry{"QX1ABC", "5", "Marzo", "2015", "9:05", "20m", "SSB", "59"};

void BM_BuildAdifRecord(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(BuildAdifRecord(kEntry));
}

// The same line put together with no check at all.
void BM_PlainRecord(benchmark::State& state) {
    const QsoEntry& e = kEntry;
    for (auto _ : state) {
        char line[256];
        const int n = std::snprintf(line, sizeof line,
                                    "<CALL:%zu>%s<QSO_DATE:8:D>%s03%02d<TIME_ON:4>%02d%s<BAND:%zu>%s"
                                    "<MODE:%zu>%s<RST_SENT:%zu>%s<EOR>\r\n",
                                    e.callSign.size(), e.callSign.c_str(), e.year.c_str(), std::atoi(e.day.c_str()),
                                    std::atoi(e.time.c_str()), e.time.c_str() + e.time.find(':') + 1, e.band.size(),
                                    e.band.c_str(), e.mode.size(), e.mode.c_str(), e.rstSent.size(), e.rstSent.c_str());
        benchmark::DoNotOptimize(std::string(line, static_cast<std::size_t>(n)));
    }
}

// The one scratch folder all file benchmarks work in.
const LogLocation& Scratch() {
    static ScratchFolder folder;
    static const LogLocation location = LogLocation::At(folder.path());
    return location;
}

// The window's saves go through the folder it holds for the run, which
// also checks for a folder moved away and for another program's version of
// log.ziz: a folder of their own, so that no other benchmark's file there
// counts as one.
LogFolder& HeldScratch() {
    static FolderOutcome held = [] {
        LogLocation location = LogLocation::At(Scratch().folder / "held");
        return OpenLogFolder(location);
    }();
    if (held.status != FolderStatus::Ours) throw std::runtime_error("the scratch folder cannot be held");
    return held.folder;
}

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

void PlainWriteAndSync(const fs::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    Check(fd >= 0, "open");
    Check(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "write");
    Check(::fsync(fd) == 0, "fsync");
    Check(::close(fd) == 0, "close");
}

std::string PlainRead(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    Check(fd >= 0, "open");
    struct stat st {};
    Check(::fstat(fd, &st) == 0, "fstat");
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    Check(::read(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "read");
    ::close(fd);
    return bytes;
}

// Runs a program and waits for it, as a shell would.
void Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("cannot run " + args[0]);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
}

void BM_Save(benchmark::State& state, std::size_t records) {
    const std::string& log = LogOfRecords(records);
    // Every save writes: a log the disk already holds is only read back, so
    // the text alternates between two of the same length.
    std::string other = log;
    other.back() = other.back() == '\n' ? ' ' : '\n';
    bool flip = false;
    for (auto _ : state) {
        const std::string& text = (flip = !flip) ? other : log;
        if (HeldScratch().Save(text).status != SaveStatus::Written) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(log.size() + 2));
}

// What a quiet save does a second after the user stops typing in the log
// box: one ordinary save of the log with the key just typed, which differs
// from the log on disk by that key.
void BM_QuietSave(benchmark::State& state, std::size_t records) {
    const std::string typed[2] = {LogOfRecords(records) + "73", LogOfRecords(records) + "74"};
    bool flip = false;
    for (auto _ : state) {
        if (HeldScratch().Save(typed[flip = !flip], Telling::Later).status != SaveStatus::Written) {
            state.SkipWithError("save failed");
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(typed[0].size() + 2));
}

// The same bytes (the text, what was typed after it, and the CR LF), written
// and synced in one go.
void BM_PlainSave(benchmark::State& state, std::size_t records, const char* typed) {
    const std::string bytes = LogOfRecords(records) + typed + "\r\n";
    const fs::path file = Scratch().folder / "plain.ziz";
    for (auto _ : state) PlainWriteAndSync(file, bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void BM_Load(benchmark::State& state, std::size_t records) {
    const std::string& log = LogOfRecords(records);
    SaveTempLog(Scratch(), log);
    for (auto _ : state) {
        const LoadOutcome loaded = LoadTempLog(Scratch());
        if (loaded.text.size() != log.size()) state.SkipWithError("load gave another text");
        benchmark::DoNotOptimize(loaded);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(log.size() + 2));
}

void BM_PlainLoad(benchmark::State& state, std::size_t records) {
    const std::string& log = LogOfRecords(records);
    SaveTempLog(Scratch(), log);
    for (auto _ : state) benchmark::DoNotOptimize(PlainRead(Scratch().TempLog()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(log.size() + 2));
}

const ClockReading kDay{2014, 12, 5, 22, 30};

void BM_Export(benchmark::State& state, std::size_t records) {
    const std::string& log = LogOfRecords(records);
    const MonthAbbreviations months = LocaleMonthAbbreviations();
    for (auto _ : state) {
        // As in the program: the last "Salva" has saved the log already.
        state.PauseTiming();
        SaveTempLog(Scratch(), log);
        state.ResumeTiming();
        const ExportOutcome outcome = ExportAdif(Scratch(), log, kDay, months);
        state.PauseTiming();
        if (outcome.status != ExportStatus::Exported) state.SkipWithError("export failed");
        fs::remove(outcome.file);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(log.size() + 2));
}

// cp of the same file, and sync of the copy: the same bytes written and on disk.
void BM_CpAndSync(benchmark::State& state, std::size_t records) {
    const std::string& log = LogOfRecords(records);
    SaveTempLog(Scratch(), log);
    const fs::path copy = Scratch().folder / "copy.adi";
    for (auto _ : state) {
        Run({"cp", Scratch().TempLog().string(), copy.string()});
        Run({"sync", copy.string()});
        state.PauseTiming();
        fs::remove(copy);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(log.size() + 2));
}

// "Genera Log"'s reading of the log before it writes anything.
void BM_CheckAdif(benchmark::State& state, std::size_t records) {
    const std::string& log = LogOfRecords(records);
    for (auto _ : state) benchmark::DoNotOptimize(CheckAdif(log).problems.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(log.size()));
}

// The plain way: every tag found with memchr, the value after each length
// compared with the text up to the next "<".
std::size_t PlainWrongLengths(std::string_view log) {
    std::size_t wrong = 0;
    const char* p = log.data();
    const char* const end = p + log.size();
    while ((p = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p))))) {
        const char* close = static_cast<const char*>(std::memchr(p, '>', static_cast<std::size_t>(end - p)));
        if (!close) break;
        const char* colon = static_cast<const char*>(std::memchr(p, ':', static_cast<std::size_t>(close - p)));
        const char* next = close + 1;
        while (next < end && *next != '<' && *next != '\r') ++next;
        if (colon && static_cast<std::size_t>(std::strtoul(colon + 1, nullptr, 10)) !=
                         static_cast<std::size_t>(next - close - 1)) {
            ++wrong;
        }
        p = next;
    }
    return wrong;
}

void BM_PlainCheck(benchmark::State& state, std::size_t records) {
    const std::string& log = LogOfRecords(records);
    for (auto _ : state) benchmark::DoNotOptimize(PlainWrongLengths(log));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(log.size()));
}

template <class Fn, class... Args>
benchmark::internal::Benchmark* Register(const std::string& operation, Side side, std::size_t size, Fn fn,
                                         Args... args) {
    return benchmark::RegisterBenchmark(NameOf({operation, side, size}).c_str(), fn, args...)
        ->UseRealTime()
        ->MinTime(0.2);
}

void RegisterAll() {
    for (const std::size_t bytes : {kMiB, 100 * kMiB}) {
        const std::size_t records = CountRecords(LogOfSize(bytes));
        Register("count", Side::Ours, records, BM_Count<CountRecords>, bytes)->Unit(benchmark::kMillisecond);
        Register("count", Side::Reference, records, BM_Count<PlainCount>, bytes)->Unit(benchmark::kMillisecond);
    }
    Register("build_record", Side::Ours, 1, BM_BuildAdifRecord);
    Register("build_record", Side::Reference, 1, BM_PlainRecord);

    for (const std::size_t records : {std::size_t{10000}, std::size_t{100000}}) {
        Register("save", Side::Ours, records, BM_Save, records)->Unit(benchmark::kMillisecond);
        Register("save", Side::Reference, records, BM_PlainSave, records, "")->Unit(benchmark::kMillisecond);
        Register("load", Side::Ours, records, BM_Load, records)->Unit(benchmark::kMillisecond);
        Register("load", Side::Reference, records, BM_PlainLoad, records)->Unit(benchmark::kMillisecond);
    }
    for (const std::size_t records : {std::size_t{0}, std::size_t{1000}, std::size_t{10000}, std::size_t{100000}}) {
        Register("quiet_save", Side::Ours, records, BM_QuietSave, records)->Unit(benchmark::kMillisecond);
        Register("quiet_save", Side::Reference, records, BM_PlainSave, records, "73")->Unit(benchmark::kMillisecond);
    }
    Register("export", Side::Ours, 100000, BM_Export, 100000)->Unit(benchmark::kMillisecond);
    Register("export", Side::Reference, 100000, BM_CpAndSync, 100000)->Unit(benchmark::kMillisecond);
    Register("export_check", Side::Ours, 100000, BM_CheckAdif, 100000)->Unit(benchmark::kMillisecond);
    Register("export_check", Side::Reference, 100000, BM_PlainCheck, 100000)->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        RegisterAll();
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "core_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
