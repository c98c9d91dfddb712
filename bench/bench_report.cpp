// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the benchmark programs' results as one table (Markdown, so that it
// goes into docs/benchmarks.md as it is) and writes them as JSON: a list of
// {operation, records, ours_s, reference_s}.
//
//   bench_report RESULTS.json BENCHMARK.json...
//
// Each BENCHMARK.json is Google Benchmark's --benchmark_out; a line's time
// is the median of its repetitions (its one run where only one ran).
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bench/support.h"

namespace {

using vadozoz::bench::FigureName;
using vadozoz::bench::Side;

// The table's order; an operation not named here follows these.
constexpr std::array<std::string_view, 15> kOrder{"count",
                                                  "build_record",
                                                  "save",
                                                  "quiet_save",
                                                  "load",
                                                  "export",
                                                  "export_check",
                                                  "startup",
                                                  "salva",
                                                  "keystroke_end",
                                                  "keystroke_middle",
                                                  "keystroke_accented_end",
                                                  "keystroke_accented_middle",
                                                  "load_long_line",
                                                  "keystroke_long_line"};

// One side's median time per run. `bytes` is worked out from the reported throughput.
struct Time {
    double seconds = 0;
    double bytes = 0;  // handled per run; 0: not a throughput figure
};

// One table row. `ours` or `reference` stays empty when that side gave no usable run.
struct Figure {
    std::string operation;
    std::size_t size = 0;
    std::optional<Time> ours;
    std::optional<Time> reference;
};

struct Results {
    // Keyed by operation and size, so figures from several input files merge into one row. A later
    // file's run for the same side replaces an earlier one.
    std::map<std::pair<std::string, std::size_t>, Figure> figures;
    std::vector<std::string> notes;   // why a reference was not run, in order
    std::vector<std::string> errors;  // our benchmarks that failed
};

// Any unit not listed here, such as "s", counts as seconds.
double SecondsPer(const std::string& unit) {
    if (unit == "ns") return 1e-9;
    if (unit == "us") return 1e-6;
    if (unit == "ms") return 1e-3;
    return 1;
}

// Makes two passes over the runs. The first collects the names that have a median. The second
// keeps only medians, plus single iteration runs for names that have none. Other aggregates, such
// as the mean or standard deviation, are skipped. A file that cannot be opened or parsed throws.
void Read(const char* file, Results& results) {
    QFile in(QString::fromLocal8Bit(file));
    if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error(std::string("cannot read ") + file);
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(in.readAll(), &error);
    if (json.isNull()) throw std::runtime_error(std::string(file) + ": " + error.errorString().toStdString());
    std::set<std::string> medians;  // names with a median: their single runs are not figures
    const QJsonArray runs = json.object().value(QLatin1String("benchmarks")).toArray();
    for (const auto& value : runs) {
        const QJsonObject run = value.toObject();
        if (run.value(QLatin1String("aggregate_name")).toString() == QLatin1String("median")) {
            medians.insert(run.value(QLatin1String("run_name")).toString().toStdString());
        }
    }
    for (const auto& value : runs) {
        const QJsonObject run = value.toObject();
        const std::string name = run.value(QLatin1String("run_name")).toString().toStdString();
        const std::optional<FigureName> figure = vadozoz::bench::ParseFigureName(name);
        // Runs whose name does not parse as operation/side/size are ignored.
        if (!figure) continue;
        if (run.value(QLatin1String("error_occurred")).toBool()) {
            const std::string message = run.value(QLatin1String("error_message")).toString().toStdString();
            // A failed run on our side is an error that makes the program fail. A failed reference
            // run only becomes a note. Repeated messages are kept once.
            auto& list = figure->side == Side::Ours ? results.errors : results.notes;
            if (std::find(list.begin(), list.end(), message) == list.end()) list.push_back(message);
            continue;
        }
        const bool isMedian = run.value(QLatin1String("aggregate_name")).toString() == QLatin1String("median");
        const bool isSingle =
            run.value(QLatin1String("run_type")).toString() == QLatin1String("iteration") && !medians.contains(name);
        if (!isMedian && !isSingle) continue;
        Time time;
        time.seconds = run.value(QLatin1String("real_time")).toDouble() *
                       SecondsPer(run.value(QLatin1String("time_unit")).toString().toStdString());
        // A run without bytes_per_second reads as 0, which marks a figure without throughput. For
        // example, 1e9 B/s over 0.01 s gives 1e7 bytes.
        time.bytes = run.value(QLatin1String("bytes_per_second")).toDouble() * time.seconds;
        // operator[] creates the row the first time either side of it is seen.
        Figure& f = results.figures[{figure->operation, figure->size}];
        f.operation = figure->operation;
        f.size = figure->size;
        (figure->side == Side::Ours ? f.ours : f.reference) = time;
    }
}

// An operation not in kOrder gets kOrder.size(), which is 15, so it sorts after every named one.
std::size_t Rank(const std::string& operation) {
    return static_cast<std::size_t>(std::find(kOrder.begin(), kOrder.end(), operation) - kOrder.begin());
}

// snprintf cuts any text that would pass the 64-byte buffer.
std::string Format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Picks the largest unit that keeps the number at 1 or above: 2.5e-4 s becomes "250.0 µs".
std::string TimeText(double seconds) {
    if (seconds < 1e-6) return Format("%.0f ns", seconds * 1e9);
    if (seconds < 1e-3) return Format("%.1f µs", seconds * 1e6);
    if (seconds < 1) return Format("%.2f ms", seconds * 1e3);
    return Format("%.2f s", seconds);
}

// A time, and for a figure over bytes its throughput too.
std::string Cell(const std::optional<Time>& time, const std::string& operation) {
    if (!time) return "—";
    std::string cell = TimeText(time->seconds);
    // Time only, when the figure has no bytes or no positive time.
    if (time->bytes <= 0 || time->seconds <= 0) return cell;
    const double perSecond = time->bytes / time->seconds;
    // Counting gets GB/s, everything else MB/s: 1e9 bytes in 0.5 s shows as " (2.00 GB/s)".
    return cell +
           (operation == "count" ? Format(" (%.2f GB/s)", perSecond / 1e9) : Format(" (%.0f MB/s)", perSecond / 1e6));
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). The three bytes of "—" count
// as one.
std::size_t Width(const std::string& s) {
    // Characters, not bytes: "µ" and "—" are two and three bytes in UTF-8.
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Row 0 is the header. Column widths are the largest Width over all rows, header included.
void PrintTable(const std::vector<Figure>& figures) {
    std::vector<std::array<std::string, 5>> rows{
        {"operation", "log size (records)", "ours", "reference", "ours / reference"}};
    for (const Figure& f : figures) {
        // A ratio only when both sides ran and the reference time is above zero. With "%.3g",
        // 0.0123 s over 0.0100 s shows as "1.23×".
        const bool ratio = f.ours && f.reference && f.reference->seconds > 0;
        rows.push_back({f.operation, std::to_string(f.size), Cell(f.ours, f.operation), Cell(f.reference, f.operation),
                        ratio ? Format("%.3g×", f.ours->seconds / f.reference->seconds) : "—"});
    }
    std::array<std::size_t, 5> widths{};
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], Width(row[c]));
    }
    const auto print = [&](const std::array<std::string, 5>& row) {
        std::string line = "|";
        for (std::size_t c = 0; c < row.size(); ++c) {
            // Never below zero, because widths[c] is the maximum over these same rows.
            const std::string pad(widths[c] - Width(row[c]), ' ');
            // Names to the left, figures to the right.
            line += ' ' + (c == 0 ? row[c] + pad : pad + row[c]) + " |";
        }
        std::cout << line << '\n';
    };
    std::cout << '\n';
    print(rows[0]);
    std::string rule = "|";
    for (std::size_t c = 0; c < widths.size(); ++c) {
        // Markdown: the figures' columns aligned to the right.
        rule += c == 0 ? ' ' + std::string(widths[c], '-') + " |" : ' ' + std::string(widths[c] - 1, '-') + ": |";
    }
    std::cout << rule << '\n';
    for (std::size_t r = 1; r < rows.size(); ++r) print(rows[r]);
}

// Escapes only the quote and the backslash; every other byte is copied as it is.
std::string Json(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

// Writes the seconds with nine significant digits and null for a side that did not run. A comma
// follows every entry but the last. The result is the stream's state after the writes, so a file
// that failed to open gives false.
bool WriteJson(const char* file, const std::vector<Figure>& figures) {
    std::ofstream json(file);
    json.precision(9);
    json << "[\n";
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const Figure& f = figures[i];
        json << "  {\"operation\": " << Json(f.operation) << ", \"records\": " << f.size << ", \"ours_s\": ";
        if (f.ours) {
            json << f.ours->seconds;
        } else {
            json << "null";
        }
        json << ", \"reference_s\": ";
        if (f.reference) {
            json << f.reference->seconds;
        } else {
            json << "null";
        }
        json << '}' << (i + 1 < figures.size() ? "," : "") << '\n';
    }
    json << "]\n";
    return static_cast<bool>(json);
}

}  // namespace

// argv[1] is the JSON to write; argv[2] onwards are the benchmark files. Exit code 2 means the
// usage was wrong, 1 a read failure or a failed run on our side.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: bench_report RESULTS.json BENCHMARK.json...\n";
        return 2;
    }
    Results results;
    try {
        for (int i = 2; i < argc; ++i) Read(argv[i], results);
    } catch (const std::exception& e) {
        std::cerr << "bench_report: " << e.what() << '\n';
        return 1;
    }
    std::vector<Figure> figures;
    // The map gives operation-then-size order. The stable sort puts named operations in table
    // order, and operations that are not named all share one rank, so they keep the map's
    // alphabetical order.
    for (auto& [key, figure] : results.figures) figures.push_back(std::move(figure));
    std::stable_sort(figures.begin(), figures.end(), [](const Figure& a, const Figure& b) {
        return std::pair(Rank(a.operation), a.size) < std::pair(Rank(b.operation), b.size);
    });

    PrintTable(figures);
    std::cout << "\nMedians of repeated runs. \"—\": the reference was not run at that size "
                 "(see the notes).\n";
    for (const std::string& note : results.notes) std::cout << "Note: " << note << '\n';
    for (const std::string& error : results.errors) std::cerr << "bench_report: failed: " << error << '\n';
    // The table and notes are printed even then, but the JSON is not written.
    if (!results.errors.empty()) return 1;

    if (!WriteJson(argv[1], figures)) {
        std::cerr << "bench_report: cannot write " << argv[1] << '\n';
        return 1;
    }
    std::cout << "Written to " << argv[1] << '\n';
    return 0;
}
