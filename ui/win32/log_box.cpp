// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_box.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "box_text_view.h"
#include "core/text_encoding.h"
#include "ui/box_text.h"

namespace vadozoz::ui::win32 {
namespace {

// The control's paragraph end: CR LF, two positions.
constexpr std::u16string_view kParagraphEnd = u"\r\n";
constexpr std::size_t kEndUnits = kParagraphEnd.size();

const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// The log box of each control and the control's own window procedure,
// found without a call to the window server (as GetProp and
// SetWindowSubclass's lookups are under Wine): the box sees every message
// of its control. A control that outlives its box (a subclass of another's
// lies over ours) is passed on to its own procedure until it is destroyed.
struct Subclassed {
    HWND control;
    WNDPROC own;
    LogBox* box;
};

std::vector<Subclassed>& Controls() {
    static std::vector<Subclassed> controls;
    return controls;
}

// Messages by which the user types, pastes, cuts or deletes: each changes
// the selection, or what lies beside the caret, and leaves the caret after
// what it put there. ^Z is the control's undo.
bool IsTyping(UINT message, WPARAM wParam) {
    switch (message) {
        case WM_CHAR:
            return wParam != 0x1A;
        case WM_KEYDOWN:
            return wParam == VK_DELETE || wParam == VK_INSERT;
        case WM_PASTE:
        case WM_CUT:
        case WM_CLEAR:
        case WM_IME_CHAR:
            return true;
        default:
            return false;
    }
}

// Messages that change the text in other ways, which the control may send
// itself while it handles a keystroke (^Z sends WM_UNDO).
bool IsOtherChange(UINT message) {
    return message == WM_UNDO || message == EM_UNDO || message == WM_SETTEXT || message == EM_REPLACESEL;
}

}  // namespace

LogBox::LogBox(HWND parent, int id, LogBuffer& buffer, std::function<void()> onChange)
    : box_(CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                           // Word wrap and no scroll bars: no ES_AUTOHSCROLL, WS_HSCROLL or WS_VSCROLL.
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, 0, 0,
                           0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr)),
      buffer_(buffer),
      onChange_(std::move(onChange)) {
    SendMessageW(box_, EM_SETLIMITTEXT, 0, 0);  // no limit but the system's
    control_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(box_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LogBox::Procedure)));
    Controls().push_back({box_, control_, this});
    lines_.Reset(LinesOf(buffer_.GetText()));
    if (!buffer_.GetText().empty()) {
        mirroring_ = true;
        SetWindowTextW(box_, Wide(BoxTextOf(buffer_.GetText(), kParagraphEnd)));
        mirroring_ = false;
    }
    buffer_.SetListener([this](const LogChange& change) {
        if (!editing_) MirrorIntoBox(change);
        onChange_();
    });
}

LogBox::~LogBox() {
    buffer_.SetListener({});
    const bool ours = IsWindow(box_) &&
                      GetWindowLongPtrW(box_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&LogBox::Procedure);
    if (ours) SetWindowLongPtrW(box_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(control_));
    for (Subclassed& control : Controls()) {
        if (control.box == this) control.box = nullptr;
    }
    if (ours || !IsWindow(box_)) std::erase_if(Controls(), [this](const Subclassed& c) { return c.control == box_; });
}

bool LogBox::OnCommand(WPARAM wParam, LPARAM) {
    if (HIWORD(wParam) != EN_CHANGE) return false;
    if (!mirroring_) TakeUserEdit();
    return true;
}

bool LogBox::OnNotify(LPARAM) { return false; }

void LogBox::CaretToEnd() {
    const auto end = static_cast<WPARAM>(Length());
    SendMessageW(box_, EM_SETSEL, end, static_cast<LPARAM>(end));
    SendMessageW(box_, EM_SCROLLCARET, 0, 0);
}

LRESULT CALLBACK LogBox::Procedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    for (const Subclassed& control : Controls()) {
        if (control.control != box) continue;
        if (control.box) return control.box->Filter(message, wParam, lParam);
        const WNDPROC own = control.own;
        if (message == WM_NCDESTROY) std::erase_if(Controls(), [box](const Subclassed& c) { return c.control == box; });
        return CallWindowProcW(own, box, message, wParam, lParam);
    }
    return DefWindowProcW(box, message, wParam, lParam);
}

LRESULT LogBox::Control(UINT message, WPARAM wParam, LPARAM lParam) const {
    return CallWindowProcW(control_, box_, message, wParam, lParam);
}

std::size_t LogBox::Length() const { return static_cast<std::size_t>(Control(WM_GETTEXTLENGTH, 0, 0)); }

LRESULT LogBox::Filter(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE) {
        // Tab leaves the box, as in a dialog; Enter stays in it. Tab coming
        // in must not select the whole log, as the dialog manager does for
        // an edit control: the next key would replace every record.
        LRESULT code = Control(message, wParam, lParam) & ~DLGC_HASSETSEL;
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        if (key && key->message == WM_KEYDOWN && key->wParam == VK_TAB) code &= ~(DLGC_WANTTAB | DLGC_WANTALLKEYS);
        return code;
    }
    if (message == WM_CHAR && wParam <= 0xFFFF && IsHighSurrogate(static_cast<char32_t>(wParam))) {
        // A character beyond the BMP comes in two halves; the control takes
        // it whole, so that the log never holds half of it.
        pendingHigh_ = static_cast<char16_t>(wParam);
        return 0;
    }
    if (message == WM_CHAR && pendingHigh_ && wParam <= 0xFFFF && IsLowSurrogate(static_cast<char32_t>(wParam))) {
        const char16_t pair[] = {pendingHigh_, static_cast<char16_t>(wParam), 0};
        pendingHigh_ = 0;
        return Typed([&] { return Control(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pair)); });
    }
    if (message == WM_CHAR || message == WM_IME_CHAR) pendingHigh_ = 0;
    if ((message == WM_CHAR && wParam == VK_BACK) || (message == WM_KEYDOWN && wParam == VK_DELETE)) {
        KeepPairWhole(wParam == VK_DELETE);
    }
    const bool typing = IsTyping(message, wParam);
    if (!typing && !IsOtherChange(message)) return Control(message, wParam, lParam);
    const auto handle = [&] { return Control(message, wParam, lParam); };
    if (typing) return Typed(handle);
    const std::optional<Selection> outer = typing_;
    typing_.reset();
    const LRESULT result = handle();
    typing_ = outer;
    return result;
}

LRESULT LogBox::Typed(const std::function<LRESULT()>& handle) {
    const std::optional<Selection> outer = typing_;
    typing_ = CurrentSelection();
    const LRESULT result = handle();
    typing_ = outer;
    return result;
}

// Backspace and Delete take a character beyond the BMP whole, as they
// take a CR LF: the control alone would take half of it.
void LogBox::KeepPairWhole(bool forward) {
    const Selection selection = CurrentSelection();
    if (selection.start != selection.end || (GetKeyState(VK_CONTROL) & 0x8000)) return;
    const std::size_t caret = selection.start;
    bool pair = false;
    {
        const BoxTextView box(box_, control_);
        const std::u16string_view text = box.Text();
        pair = forward ? caret + 1 < text.size() && IsHighSurrogate(text[caret]) && IsLowSurrogate(text[caret + 1])
                       : caret >= 2 && IsHighSurrogate(text[caret - 2]) && IsLowSurrogate(text[caret - 1]);
    }
    if (!pair) return;
    const std::size_t from = forward ? caret : caret - 2;
    SendMessageW(box_, EM_SETSEL, from, static_cast<LPARAM>(from + 2));
}

LogBox::Selection LogBox::CurrentSelection() const {
    DWORD start = 0;
    DWORD end = 0;
    Control(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

void LogBox::MirrorIntoBox(const LogChange& change) {
    mirroring_ = true;
    const std::string_view text = buffer_.GetText();
    if (const std::optional<ProgramEdit> edit = TakeProgramEdit(lines_, text, change, kEndUnits)) {
        // One edit the control's undo takes back.
        SendMessageW(box_, EM_SETSEL, edit->from, static_cast<LPARAM>(edit->to));
        SendMessageW(box_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Wide(BoxTextOf(edit->text, kParagraphEnd))));
    } else if (const std::optional<std::string_view> added = TakeProgramChange(lines_, text, change)) {
        // Records at the end: no reset of the whole box.
        const auto end = static_cast<WPARAM>(Length());
        SendMessageW(box_, EM_SETSEL, end, static_cast<LPARAM>(end));
        SendMessageW(box_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(Wide(BoxTextOf(*added, kParagraphEnd))));
    } else {
        SetWindowTextW(box_, Wide(BoxTextOf(text, kParagraphEnd)));
    }
    mirroring_ = false;
}

void LogBox::TakeUserEdit() {
    const std::size_t oldLength = lines_.TotalUnits(kEndUnits);
    const std::size_t newLength = Length();
    std::optional<BoxEdit> edit;
    if (typing_) {
        const Selection after = CurrentSelection();
        if (after.start == after.end) edit = TypedEdit(typing_->start, typing_->end, oldLength, newLength, after.end);
    }
    if (!edit) {
        // An edit we could not foresee: the whole texts compared, once.
        const BoxTextView box(box_, control_);
        edit = DifferenceOf(BoxTextOf(buffer_.GetText(), kParagraphEnd), box.Text());
    }
    Take(*edit);
    // A second change within the same keystroke starts from here.
    if (typing_) typing_ = CurrentSelection();
}

BoxEdit LogBox::Widened(BoxEdit edit) const {
    const std::string_view log = buffer_.GetText();
    // Units of the old text on either side of a box position within its line.
    const auto splits = [&](std::size_t position, std::size_t& back, std::size_t& forward) {
        const LogLines::Place place = lines_.Locate(position, kEndUnits);
        const LogLine& line = lines_.At(place.line);
        if (place.units > line.units) {  // between the CR and the LF
            back = place.units - line.units;
            forward = kEndUnits - back;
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

std::size_t LogBox::LogOffsetOf(std::size_t position) const {
    const LogLines::Place place = lines_.Locate(position, kEndUnits);
    const LogLine& line = lines_.At(place.line);
    const std::size_t start = lines_.StartOf(place.line);
    return start + BytesBefore(std::string_view(buffer_.GetText()).substr(start, line.bytes), line.units,
                               std::min(place.units, line.units));
}

// The edit's lines as they are now: the kept head of the first, what was
// typed, the kept tail of the last; taken into the line table and the
// buffer. Where the control shows them otherwise than it would show the
// log (a pasted lone LF or NUL, a CR LF made of two halves), it is set to
// show them so.
void LogBox::Take(BoxEdit edit) {
    edit = Widened(edit);
    const std::string_view log = buffer_.GetText();
    const std::size_t firstLine = lines_.Locate(edit.at, kEndUnits).line;
    const std::size_t lastLine = lines_.Locate(edit.at + edit.removed, kEndUnits).line;
    const std::size_t headStart = lines_.StartOf(firstLine);
    const std::size_t tailEnd = lines_.StartOf(lastLine) + lines_.At(lastLine).bytes;
    const std::size_t start = LogOffsetOf(edit.at);
    const std::size_t oldEnd = std::max(start, LogOffsetOf(edit.at + edit.removed));
    const std::size_t boxStart = lines_.UnitStartOf(firstLine, kEndUnits);

    std::string inserted;
    std::u16string shown;
    {
        const BoxTextView box(box_, control_);
        const std::u16string_view now = box.Text();
        inserted = LogTextOf(now.substr(std::min(edit.at, now.size()), edit.inserted), kParagraphEnd);
        std::string lines(log.substr(headStart, start - headStart));
        lines += inserted;
        lines += log.substr(oldEnd, tailEnd - oldEnd);
        const std::u16string expected = BoxTextOf(lines, kParagraphEnd);
        if (now.substr(std::min(boxStart, now.size()), expected.size()) != expected) shown = expected;
        lines_.Replace(firstLine, lastLine - firstLine + 1, LinesOf(lines));
    }
    if (!shown.empty()) {
        // Shown anew as the log holds it: the caret stays
        // where the user's edit put it.
        const Selection caret = CurrentSelection();
        ReplaceInBox(boxStart, boxStart + shown.size(), shown);
        SendMessageW(box_, EM_SETSEL, caret.start, static_cast<LPARAM>(caret.end));
    }

    editing_ = true;
    buffer_.Replace(start, oldEnd - start, inserted);
    editing_ = false;
}

void LogBox::ReplaceInBox(std::size_t from, std::size_t to, const std::u16string& text) {
    mirroring_ = true;
    SendMessageW(box_, EM_SETSEL, from, static_cast<LPARAM>(to));
    SendMessageW(box_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(Wide(text)));
    mirroring_ = false;
}

}  // namespace vadozoz::ui::win32
