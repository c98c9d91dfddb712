// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vadozoz::bench {

// A log as an operator's box holds it after a contest: record lines made by
// BuildAdifRecord (mixed call signs, bands, modes, dates and times), with a
// hand-typed note and a blank line now and then. CR LF line ends, ASCII.
// The same seed always gives the same log, on every machine.
std::string MakeBenchLog(std::size_t records, unsigned seed = 20150305);

// The same kind of log, cut at the first record line that reaches `bytes`.
std::string MakeBenchLogOfSize(std::size_t bytes, unsigned seed = 20150305);

// MakeBenchLog with one note beyond ASCII ("Città", "però") as its second
// line, or as its only line when it has no records.
std::string MakeAccentedBenchLog(std::size_t records, unsigned seed = 20150305);

// One line of `chars` letters and digits with no line end: call signs run
// together, as a paste can leave them. Word wrap finds no place to break it.
std::string MakeLongLine(std::size_t chars, unsigned seed = 20150305);

// The reference for the record count: the plain loop that compares five
// characters at every position.
std::size_t PlainCount(std::string_view text);

}  // namespace vadozoz::bench
