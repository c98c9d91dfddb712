// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_question.h"

#include <string>

#include "texts.h"

namespace vadozoz::ui {
namespace {

// Enough to find them in the box; the rest are counted.
constexpr std::size_t kShownProblems = 5;
// A value read on into the next line is shown cut here.
constexpr std::size_t kShownCharacters = 40;

// Texts of up to 40 bytes are returned whole. A longer one is cut at byte 40, backed off past
// UTF-8 continuation bytes (10xxxxxx) so that no character is split. If byte 40 is the second byte
// of "è", the cut moves to 39.
std::string Shown(std::string_view text) {
    if (text.size() <= kShownCharacters) return std::string(text);
    std::size_t cut = kShownCharacters;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    quoted += Shown(text);
    quoted += '"';
    return quoted;
}

// For a wrong length, the tag and value are shown as written, beside what a reader would take as
// the value.
std::string LineOf(const AdifProblem& p) {
    std::string line = "riga " + std::to_string(p.line) + ": ";
    switch (p.kind) {
        case AdifProblemKind::WrongLength:
            return line + Shown(p.tag + p.value) + " viene letto come " + Quoted(p.read);
        case AdifProblemKind::BrokenTag:
            return line + Quoted(p.tag) + " non è un tag ADIF";
        case AdifProblemKind::TextBeforeLog:
            return line + "testo prima del primo record, letto come intestazione senza <EOH>";
        case AdifProblemKind::NoEndOfRecord:
            return line + "record senza <EOR>";
    }
    // Reached only by a kind the switch does not name; it leaves just the line number.
    return line;
}

}  // namespace

Question ExportQuestion(const AdifCheck& check) {
    std::string text(kMisreadIntro);
    text += "\r\n";
    // Lists at most kShownProblems lines, in the order the check found them.
    for (std::size_t i = 0; i < check.problems.size() && i < kShownProblems; ++i) {
        text += "\r\n" + LineOf(check.problems[i]);
    }
    // With 7 problems, 5 are listed and "e altri 2 problemi" follows; with 6, "e un altro
    // problema".
    if (check.problems.size() > kShownProblems) {
        const std::size_t more = check.problems.size() - kShownProblems;
        text +=
            "\r\n" + std::string(more == 1 ? "e un altro problema" : "e altri " + std::to_string(more) + " problemi");
    }
    text += "\r\n\r\n";
    // When setting the lengths right would mend every problem, the box offers to correct and
    // export as well as to cancel.
    if (check.LengthsMendAll()) {
        text += kCorrectLengthsQuestion;
        return {{MessageKind::Warning, std::move(text)}, kCorrectAndExport, kCancelExport};
    }
    // Names only the first problem that is not a wrong length. If every problem is a wrong length
    // but they cannot all be mended, no line is named.
    for (const AdifProblem& p : check.problems) {
        if (p.kind == AdifProblemKind::WrongLength) continue;
        text += "Correggere a mano la riga " + std::to_string(p.line) + " nel log, poi generare di nuovo il log ADIF.";
        break;
    }
    // The slot that holds kCorrectAndExport above is left empty, so the way back is the only
    // choice.
    return {{MessageKind::Warning, std::move(text)}, {}, kCancelExport};
}

}  // namespace vadozoz::ui
