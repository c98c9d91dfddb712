// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_box.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "box_text_view.h"
#include "core/text_encoding.h"

namespace vadozoz::ui::win32 {
namespace {

// The control's paragraph end: CR LF, two positions.
constexpr std::u16string_view kParagraphEnd = u"\r\n";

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
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, 0, 0, 0,
                           0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr)),
      model_(
          buffer, kParagraphEnd, [this](const LogBoxModel::Show& show) { Show(show); }, std::move(onChange)) {
    SendMessageW(box_, EM_SETLIMITTEXT, 0, 0);  // no limit but the system's
    control_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(box_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LogBox::Procedure)));
    Controls().push_back({box_, control_, this});
    if (!buffer.GetText().empty()) Show({LogBoxModel::Show::How::Whole, 0, 0, model_.BoxText()});
}

LogBox::~LogBox() {
    const bool ours =
        IsWindow(box_) && GetWindowLongPtrW(box_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&LogBox::Procedure);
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

void LogBox::Show(const LogBoxModel::Show& show) {
    switch (show.how) {
        case LogBoxModel::Show::How::InPlace:
            ReplaceInBox(show.from, show.to, show.text, true);
            break;
        case LogBoxModel::Show::How::AtEnd:
            ReplaceInBox(Length(), Length(), show.text, false);
            break;
        case LogBoxModel::Show::How::Whole:
            mirroring_ = true;
            SetWindowTextW(box_, Wide(show.text));
            mirroring_ = false;
            break;
    }
}

void LogBox::TakeUserEdit() {
    const std::size_t oldLength = model_.Length();
    const std::size_t newLength = Length();
    std::optional<BoxEdit> edit;
    if (typing_) {
        const Selection after = CurrentSelection();
        if (after.start == after.end) edit = TypedEdit(typing_->start, typing_->end, oldLength, newLength, after.end);
    }
    if (!edit) {
        // An edit we could not foresee: the whole texts compared, once.
        const BoxTextView box(box_, control_);
        edit = DifferenceOf(model_.BoxText(), box.Text());
    }
    const std::optional<LogBoxModel::Reshow> reshow =
        model_.TakeEdit(*edit, [this](std::size_t from, std::size_t count) {
            const BoxTextView box(box_, control_);
            const std::u16string_view now = box.Text();
            return std::u16string(now.substr(std::min(from, now.size()), count));
        });
    if (reshow) {
        // The caret stays where the user's edit put it.
        const Selection caret = CurrentSelection();
        ReplaceInBox(reshow->from, reshow->to, reshow->text, false);
        SendMessageW(box_, EM_SETSEL, caret.start, static_cast<LPARAM>(caret.end));
    }
    // A second change within the same keystroke starts from here.
    if (typing_) typing_ = CurrentSelection();
}

// `undoable`: one edit the control's undo takes back.
void LogBox::ReplaceInBox(std::size_t from, std::size_t to, const std::u16string& text, bool undoable) {
    mirroring_ = true;
    SendMessageW(box_, EM_SETSEL, from, static_cast<LPARAM>(to));
    SendMessageW(box_, EM_REPLACESEL, undoable, reinterpret_cast<LPARAM>(Wide(text)));
    mirroring_ = false;
}

}  // namespace vadozoz::ui::win32
