// SPDX-License-Identifier: GPL-3.0-or-later
#include "strict_record_reader.h"

namespace vadozoz::fuzz {
namespace {

// Consumes the line from the front. Literal leaves it untouched on a mismatch, while SizedValue
// may already have taken digits before it fails; the reader abandons the line on any failure.
class Cursor {
public:
    explicit Cursor(std::string_view s) : rest_(s) {}

    bool Literal(std::string_view text) {
        if (rest_.substr(0, text.size()) != text) return false;
        rest_.remove_prefix(text.size());
        return true;
    }

    // "<NAME:" was read: the decimal length, ">" and that many bytes.
    std::optional<std::string> SizedValue() {
        std::size_t digits = 0;
        std::size_t length = 0;
        while (digits < rest_.size() && rest_[digits] >= '0' && rest_[digits] <= '9') {
            // This triggers on a seventh digit, so lengths stop at 999999.
            if (digits == 6) return std::nullopt;  // no value of ours is that long
            length = length * 10 + static_cast<std::size_t>(rest_[digits] - '0');
            ++digits;
        }
        // No digits, or a leading zero as in "05", is refused. A single "0" passes and gives an
        // empty value.
        if (digits == 0 || (digits > 1 && rest_[0] == '0')) return std::nullopt;
        rest_.remove_prefix(digits);
        if (!Literal(">")) return std::nullopt;
        return Bytes(length);
    }

    std::optional<std::string> Bytes(std::size_t n) {
        if (rest_.size() < n) return std::nullopt;
        std::string value(rest_.substr(0, n));
        rest_.remove_prefix(n);
        return value;
    }

    bool AtEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

// A byte of 0x80 or above fails one of the two tests whether char is signed or not.
bool PrintableAscii(std::string_view s) {
    for (const char c : s) {
        if (c < 32 || c > 126) return false;
    }
    return true;
}

}  // namespace

// The line must end in CR LF and hold only printable ASCII before that. Fields must come in
// exactly this order with nothing between them, then "<EOR>" CR LF, then nothing more.
std::optional<StrictRecord> ReadStrictRecordLine(std::string_view line) {
    if (line.size() < 2 || line.substr(line.size() - 2) != "\r\n") return std::nullopt;
    if (!PrintableAscii(line.substr(0, line.size() - 2))) return std::nullopt;

    Cursor in(line);
    StrictRecord r;
    const auto sized = [&](std::string_view tag, std::string& into) {
        if (!in.Literal(tag)) return false;
        auto value = in.SizedValue();
        if (!value) return false;
        into = std::move(*value);
        return true;
    };
    const auto fixed = [&](std::string_view tag, std::size_t n, std::string& into) {
        if (!in.Literal(tag)) return false;
        auto value = in.Bytes(n);
        if (!value) return false;
        into = std::move(*value);
        return true;
    };
    if (!sized("<CALL:", r.call) || !fixed("<QSO_DATE:8:D>", 8, r.date) || !fixed("<TIME_ON:4>", 4, r.time) ||
        !sized("<BAND:", r.band) || !sized("<MODE:", r.mode) || !sized("<RST_SENT:", r.rst) ||
        !in.Literal("<EOR>\r\n") || !in.AtEnd()) {
        return std::nullopt;
    }
    // A value holding "<" or ">" is refused even when its stated length let the line parse.
    for (const std::string* value : {&r.call, &r.date, &r.time, &r.band, &r.mode, &r.rst}) {
        if (value->find_first_of("<>") != std::string::npos) return std::nullopt;
    }
    return r;
}

}  // namespace vadozoz::fuzz
