// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_box_model.h"

#include <algorithm>
#include <utility>

#include "box_text.h"

namespace vadozoz::ui {

LogBoxModel::LogBoxModel(LogBuffer& log, std::u16string_view paragraphEnd, std::function<void(const Show&)> show,
                         std::function<void()> changed)
    : log_(log), paragraphEnd_(paragraphEnd), show_(std::move(show)), changed_(std::move(changed)) {
    lines_.Reset(LinesOf(log_.GetText()));
    log_.SetListener([this](const LogChange& change) {
        if (!editing_) Mirror(change);
        changed_();
    });
}

LogBoxModel::~LogBoxModel() { log_.SetListener({}); }

std::u16string LogBoxModel::BoxText() const { return BoxTextOf(log_.GetText(), paragraphEnd_); }

std::size_t LogBoxModel::Length() const { return lines_.TotalUnits(paragraphEnd_.size()); }

void LogBoxModel::Mirror(const LogChange& change) {
    const std::string_view text = log_.GetText();
    Show show;
    if (const std::optional<ProgramEdit> edit = TakeProgramEdit(lines_, text, change, paragraphEnd_.size())) {
        show = {Show::How::InPlace, edit->from, edit->to, BoxTextOf(edit->text, paragraphEnd_)};
    } else if (const std::optional<std::string_view> added = TakeProgramChange(lines_, text, change)) {
        show = {Show::How::AtEnd, 0, 0, BoxTextOf(*added, paragraphEnd_)};
    } else {
        show = {Show::How::Whole, 0, 0, BoxTextOf(text, paragraphEnd_)};
    }
    show_(show);
}

BoxEdit LogBoxModel::Widened(BoxEdit edit) const {
    const std::string_view log = log_.GetText();
    const std::size_t endUnits = paragraphEnd_.size();
    // Units of the old text on either side of a box position within its line.
    const auto splits = [&](std::size_t position, std::size_t& back, std::size_t& forward) {
        const LogLines::Place place = lines_.Locate(position, endUnits);
        const LogLine& line = lines_.At(place.line);
        if (place.units > line.units) {  // between the CR and the LF
            back = place.units - line.units;
            forward = endUnits - back;
            return true;
        }
        if (line.units == line.bytes || place.units == 0 || place.units == line.units) return false;
        const std::string_view text = log.substr(lines_.StartOf(place.line), line.bytes);
        const std::size_t bytes = BytesBefore(text, line.units, place.units);
        if (UnitsOf(text.substr(0, bytes)) == place.units) return false;
        back = 1;  // the two halves of a surrogate pair
        forward = 1;
        return true;
    };
    std::size_t back = 0;
    std::size_t forward = 0;
    if (splits(edit.at, back, forward)) {
        edit.at -= back;
        edit.removed += back;
        edit.inserted += back;
    }
    if (splits(edit.at + edit.removed, back, forward)) {
        edit.removed += forward;
        edit.inserted += forward;
    }
    return edit;
}

std::size_t LogBoxModel::LogOffsetOf(std::size_t position) const {
    const LogLines::Place place = lines_.Locate(position, paragraphEnd_.size());
    const LogLine& line = lines_.At(place.line);
    const std::size_t start = lines_.StartOf(place.line);
    return start + BytesBefore(std::string_view(log_.GetText()).substr(start, line.bytes), line.units,
                               std::min(place.units, line.units));
}

// The edit's lines as they are now: the kept head of the first, what was
// typed, the kept tail of the last; taken into the line table and the
// buffer.
std::optional<LogBoxModel::Reshow> LogBoxModel::TakeEdit(BoxEdit edit, const BoxReader& read) {
    edit = Widened(edit);
    const std::size_t endUnits = paragraphEnd_.size();
    const std::string_view log = log_.GetText();
    const std::size_t firstLine = lines_.Locate(edit.at, endUnits).line;
    const std::size_t lastLine = lines_.Locate(edit.at + edit.removed, endUnits).line;
    const std::size_t headStart = lines_.StartOf(firstLine);
    const std::size_t tailEnd = lines_.StartOf(lastLine) + lines_.At(lastLine).bytes;
    const std::size_t start = LogOffsetOf(edit.at);
    const std::size_t oldEnd = std::max(start, LogOffsetOf(edit.at + edit.removed));
    const std::size_t boxStart = lines_.UnitStartOf(firstLine, endUnits);
    // Where the edited lines end in the box now: what followed the edit in
    // its last line is still there.
    const std::size_t oldBoxEnd = lines_.UnitStartOf(lastLine, endUnits) + lines_.At(lastLine).units;
    const std::size_t boxEnd = edit.at + edit.inserted + (oldBoxEnd - std::min(oldBoxEnd, edit.at + edit.removed));

    // The edited lines as the box holds them now, read once: what was typed
    // lies within them.
    const std::u16string shown = read(boxStart, boxEnd - boxStart);
    const std::u16string_view typed =
        std::u16string_view(shown).substr(std::min(edit.at - boxStart, shown.size()), edit.inserted);
    const std::string inserted = LogTextOf(typed, paragraphEnd_);
    std::string lines(log.substr(headStart, start - headStart));
    lines += inserted;
    lines += log.substr(oldEnd, tailEnd - oldEnd);
    std::optional<Reshow> reshow;
    std::u16string expected = BoxTextOf(lines, paragraphEnd_);
    if (shown != expected) reshow = Reshow{boxStart, boxEnd, std::move(expected)};
    lines_.Replace(firstLine, lastLine - firstLine + 1, LinesOf(lines));

    editing_ = true;
    log_.Replace(start, oldEnd - start, inserted);
    editing_ = false;
    return reshow;
}

}  // namespace vadozoz::ui
