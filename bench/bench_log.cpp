// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_log.h"

#include <array>
#include <random>
#include <string_view>

#include "core/adif_record.h"
#include "core/month_names.h"

namespace vadozoz::bench {
namespace {

// mt19937's output is fixed by the standard (the distributions are not), so
// the log only uses its raw numbers.
class LogMaker {
public:
    explicit LogMaker(unsigned seed) : random_(seed) {}

    // One line of the log, record or not.
    void AppendLine(std::string& log, std::size_t& records) {
        // Draws a number from 0 to 999 and makes one line per draw: 0 to 3 gives a blank line, 4
        // to 7 gives a note, and 8 to 999 gives a record. Only a record adds to `records`, so
        // about 99.2% of lines count.
        const auto roll = Pick(1000);
        if (roll < 4) {
            log += "\r\n";
        } else if (roll < 8) {
            log += Note();
        } else {
            log += Record();
            ++records;
        }
    }

    // Builds a prefix, one digit, then one to three letters, for example "IK" + "3" + "ABC". One
    // call in fifty gets "/P" added.
    std::string CallSign() {
        static constexpr std::array<std::string_view, 14> prefixes{"I", "IK", "IZ", "IW", "IU", "DL", "F",
                                                                   "G", "EA", "OE", "W",  "K",  "JA", "VK"};
        std::string call(Pick(prefixes));
        call += static_cast<char>('0' + Pick(10));
        const std::size_t letters = 1 + Pick(3);
        for (std::size_t i = 0; i < letters; ++i) call += static_cast<char>('A' + Pick(26));
        if (Pick(50) == 0) call += "/P";
        return call;
    }

private:
    // Takes the engine's raw output modulo n, so the same seed gives the same sequence wherever
    // mt19937 is used. n must be above zero.
    std::size_t Pick(std::size_t n) { return static_cast<std::size_t>(random_() % n); }
    template <class T, std::size_t N>
    const T& Pick(const std::array<T, N>& from) {
        // Chooses an element by a uniform index below N.
        return from[Pick(N)];
    }

    // The braced initialiser below runs its elements left to right, so the draws always come in
    // the same order: mode, minute, call sign, day, month, year, hour, band. Changing that order
    // changes every log made from a given seed.
    std::string Record() {
        static constexpr std::array<std::string_view, 10> bands{"160m", "80m", "40m", "30m", "20m",
                                                                "17m",  "15m", "10m", "2m",  "70cm"};
        static constexpr std::array<std::string_view, 5> modes{"SSB", "CW", "RTTY", "FM", "FT8"};
        const std::string_view mode = Pick(modes);
        // CW and RTTY get a three-digit report; the other modes get two digits.
        const std::string_view rst = mode == "CW" || mode == "RTTY" ? "599" : "59";
        const std::size_t minute = Pick(60);
        // Days run from 1 to 28, so the date is valid in every month. The time has an unpadded
        // hour and a padded minute: hour 9 with minute 5 gives "9:05".
        const QsoEntry entry{CallSign(),
                             std::to_string(1 + Pick(28)),
                             std::string(kMonthNames[Pick(12)].name),
                             std::to_string(2014 + Pick(7)),
                             std::to_string(Pick(24)) + (minute < 10 ? ":0" : ":") + std::to_string(minute),
                             std::string(Pick(bands)),
                             std::string(mode),
                             std::string(rst)};
        return BuildAdifRecord(entry).line;
    }

    // What operators type between records: never a tag, and plain ASCII.
    std::string Note() {
        // None of these notes holds a '<', so the record counters find nothing in them.
        static constexpr std::array<std::string_view, 6> notes{"nota: QSB forte, rapporto da confermare",
                                                               "cambio antenna, verticale",
                                                               "pile-up, ascolto in split +2",
                                                               "QSL via bureau",
                                                               "pausa caffe'",
                                                               "contest: seconda giornata"};
        return std::string(Pick(notes)) + "\r\n";
    }

    // The only state: each LogMaker replays the same line sequence from its seed.
    std::mt19937 random_;
};

}  // namespace

// Loops until AppendLine has raised `made` to `records`. Notes and blank lines come in between and
// are not counted. The reserve guesses 96 bytes per record line.
std::string MakeBenchLog(std::size_t records, unsigned seed) {
    LogMaker maker(seed);
    std::string log;
    log.reserve(records * 96);
    for (std::size_t made = 0; made < records;) maker.AppendLine(log, made);
    return log;
}

// Stops after the first line that takes the size to `bytes` or beyond, so the result can pass
// `bytes` by up to one line; the extra 128 reserved bytes cover that. A `bytes` of 0 gives an
// empty log.
std::string MakeBenchLogOfSize(std::size_t bytes, unsigned seed) {
    LogMaker maker(seed);
    std::string log;
    log.reserve(bytes + 128);
    for (std::size_t made = 0; log.size() < bytes;) maker.AppendLine(log, made);
    return log;
}

std::string MakeAccentedBenchLog(std::size_t records, unsigned seed) {
    std::string log = MakeBenchLog(records, seed);
    const std::string note = "nota: Citt\xC3\xA0 di Castello, per\xC3\xB2 QSB forte\r\n";
    // With zero records the log is empty and has no CR LF. The note then goes in at position 0 and
    // becomes the only line.
    const std::size_t second = log.find("\r\n");
    log.insert(second == std::string::npos ? 0 : second + 2, note);
    return log;
}

std::string MakeLongLine(std::size_t chars, unsigned seed) {
    LogMaker maker(seed);
    std::string line;
    line.reserve(chars + 16);
    // The '/' of "/P" is dropped, so only letters and digits remain. The loop can pass `chars` by
    // up to one call sign, and resize cuts the line back to exactly `chars`.
    while (line.size() < chars) {
        for (const char c : maker.CallSign()) {
            if (c != '/') line += c;
        }
    }
    line.resize(chars);
    return line;
}

std::size_t PlainCount(std::string_view text) {
    std::size_t count = 0;
    // The bound i + 5 <= size keeps every index inside the text. A text under five characters
    // gives 0.
    for (std::size_t i = 0; i + 5 <= text.size(); ++i) {
        // OR-ing 0x20 maps 'E' and 'e' both to 'e', and likewise for 'O' and 'R', so "<eor>" and
        // "<EoR>" both count. The '<' and '>' are compared as they are.
        const auto lower = [&](std::size_t k) { return static_cast<char>(text[i + k] | 0x20); };
        if (text[i] == '<' && lower(1) == 'e' && lower(2) == 'o' && lower(3) == 'r' && text[i + 4] == '>') ++count;
    }
    return count;
}

}  // namespace vadozoz::bench
