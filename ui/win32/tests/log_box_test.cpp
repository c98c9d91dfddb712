// SPDX-License-Identifier: GPL-3.0-or-later
// The log box driven as a user drives it: real key events (SendInput) into
// the focused control, the clipboard for pastes, and after each edit the
// log compared with what was meant and with what the control shows.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "box_host.h"
#include "ui/box_text.h"

using namespace vadozoz;
using namespace vadozoz::ui;
using namespace vadozoz::ui::win32;

namespace {

constexpr std::u16string_view kEnd = u"\r\n";

struct Key {
    WORD key;
    bool ctrl = false;
    bool shift = false;
};
struct Type {
    std::u16string text;
};
struct Paste {
    std::u16string text;
};
using Action = std::variant<Key, Type, Paste>;

void Send(std::vector<INPUT> inputs) { SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)); }

INPUT KeyInput(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

void Do(const Key& key) {
    std::vector<INPUT> inputs;
    if (key.ctrl) inputs.push_back(KeyInput(VK_CONTROL, false));
    if (key.shift) inputs.push_back(KeyInput(VK_SHIFT, false));
    inputs.push_back(KeyInput(key.key, false));
    inputs.push_back(KeyInput(key.key, true));
    if (key.shift) inputs.push_back(KeyInput(VK_SHIFT, true));
    if (key.ctrl) inputs.push_back(KeyInput(VK_CONTROL, true));
    Send(inputs);
}

// Each UTF-16 unit as the keyboard gives a character it has no key for.
void Do(const Type& type) {
    std::vector<INPUT> inputs;
    for (const char16_t unit : type.text) {
        for (const bool up : {false, true}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = unit;
            input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(input);
        }
    }
    Send(inputs);
}

void Do(const Paste& paste) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const std::size_t bytes = (paste.text.size() + 1) * sizeof(char16_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), paste.text.c_str(), bytes);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    Do(Key{'V', true});
}

class LogBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = std::make_unique<BoxHost>(log_);
        // The display is the test's own: a window that cannot take the
        // keyboard there is a fault, not a reason to skip.
        ASSERT_EQ(GetForegroundWindow(), host_->Window()) << "the test window could not take the keyboard";
    }

    void Select(std::size_t start, std::size_t end) {
        SendMessageW(host_->Box(), EM_SETSEL, start, static_cast<LPARAM>(end));
    }

    // The log and the control are one text: the control shows the log.
    void ExpectInStep() { EXPECT_EQ(host_->BoxText(), BoxTextOf(log_.GetText(), kEnd)); }

    LogBuffer log_;
    std::unique_ptr<BoxHost> host_;
};

struct EditCase {
    const char* name;
    std::string log;
    std::size_t start, end;  // the selection, in the control's positions
    std::vector<Action> actions;
    std::string expected;
    int changes;
};

// Byte strings with NULs in them.
std::string Bytes(std::string_view text) { return std::string(text); }

const EditCase kEdits[] = {
    {"typing at the end", "ab\r\ncd", 6, 6, {Type{u"xy"}}, "ab\r\ncdxy", 2},
    {"typing amid accents", "Citt\xC3\xA0\r\n\xC3\xA8", 2, 2, {Type{u"\u00E9"}}, "Ci\xC3\xA9tt\xC3\xA0\r\n\xC3\xA8", 1},
    {"a character beyond the BMP", "a\r\nb", 1, 1, {Type{u"\U0001F600"}}, "a\xF0\x9F\x98\x80\r\nb", 1},
    {"Enter splits a line", "abcd", 2, 2, {Key{VK_RETURN}}, "ab\r\ncd", 1},
    {"Shift+Enter too", "abcd", 2, 2, {Key{VK_RETURN, false, true}}, "ab\r\ncd", 1},
    {"Backspace joins a line to the one before", "ab\r\ncd", 4, 4, {Key{VK_BACK}}, "abcd", 1},
    {"Delete of a selection across lines", "one\r\ntwo\r\nthree", 2, 10, {Key{VK_DELETE}}, "onthree", 1},
    {"Delete after a character beyond the BMP", "\xF0\x9F\x98\x80x", 0, 0, {Key{VK_DELETE}}, "x", 1},
    {"paste of lines over a selection", "abc", 1, 2, {Paste{u"X\r\nY"}}, "aX\r\nYc", 1},
    {"paste of a lone LF", "ab", 1, 1, {Paste{u"1\n2"}}, "a1\n2b", 1},
    {"cut of a selection across lines", "abc\r\ndef", 2, 6, {Key{'X', true}}, "abef", 1},
    {"undo of what was typed", "abc", 3, 3, {Type{u"x"}, Key{'Z', true}}, "abc", 2},
    {"what the box cannot show, untouched, stays",
     Bytes({"a\rb\nc\r\n\0d\xE8\r\n\xEF\xBB\xBF"
            "end",
            18}),
     16,
     16,
     {Type{u"!"}},
     Bytes({"a\rb\nc\r\n\0d\xE8\r\n\xEF\xBB\xBF"
            "end!",
            19}),
     1},
    {"Backspace after a character beyond the BMP", "a\xF0\x9F\x98\x80", 3, 3, {Key{VK_BACK}}, "a", 1},
    {"typing beside a stray byte keeps it", Bytes({"\0d\xE8z", 4}), 2, 2, {Type{u"x"}}, Bytes({"\0dx\xE8z", 5}), 1},
};

TEST_F(LogBoxTest, EditsAreTheLogsEdits) {
    for (const EditCase& edit : kEdits) {
        SCOPED_TRACE(edit.name);
        log_.SetText(edit.log);
        ExpectInStep();
        SetFocus(host_->Box());
        Select(edit.start, edit.end);
        host_->Settle();
        const int before = host_->Changes();
        for (const Action& action : edit.actions) {
            std::visit([](const auto& a) { Do(a); }, action);
            host_->Settle();
        }
        EXPECT_EQ(log_.GetText(), edit.expected);
        ExpectInStep();
        EXPECT_EQ(host_->Changes() - before, edit.changes);
        // Each change leaves the caret at the end.
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(host_->Box(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, static_cast<DWORD>(host_->BoxText().size()));
        EXPECT_EQ(end, start);
    }
}

TEST_F(LogBoxTest, TabLeavesTheBox) {
    log_.SetText("a\r\nb");
    SetFocus(host_->Box());
    host_->Settle();
    Do(Key{VK_TAB});
    host_->Settle();
    EXPECT_EQ(GetFocus(), host_->After());
    EXPECT_EQ(log_.GetText(), "a\r\nb");
}

// Counts the messages that set the control's text.
LRESULT CALLBACK CountSets(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR counts) {
    auto* sets = reinterpret_cast<int*>(counts);
    if (message == WM_SETTEXT) ++sets[0];
    if (message == EM_REPLACESEL) ++sets[1];
    return DefSubclassProc(box, message, wParam, lParam);
}

TEST_F(LogBoxTest, ProgramChangesReachTheBoxOnceEach) {
    log_.SetText("<EOR>\r\nCitt\xC3\xA0\r\n");
    int sets[2] = {};
    SetWindowSubclass(host_->Box(), CountSets, 7, reinterpret_cast<DWORD_PTR>(sets));
    const int before = host_->Changes();

    // A record appended is inserted at the end: the box is not set anew.
    log_.Append("<CALL:4>I1AB<EOR>\r\n");
    EXPECT_EQ(sets[0], 0);
    EXPECT_EQ(sets[1], 1);
    EXPECT_EQ(host_->Changes() - before, 1);
    ExpectInStep();

    log_.SetText(log_.GetText());  // the same text: no change
    EXPECT_EQ(host_->Changes() - before, 1);

    log_.SetText("x\r\ny");
    EXPECT_EQ(host_->Changes() - before, 2);
    ExpectInStep();
    log_.Clear();
    EXPECT_EQ(host_->Changes() - before, 3);
    EXPECT_EQ(host_->BoxText(), u"");
    RemoveWindowSubclass(host_->Box(), CountSets, 7);

    // And the user's next edit still lands in its place.
    log_.SetText("ab\r\ncd");
    SetFocus(host_->Box());
    Select(1, 1);
    Do(Type{u"x"});
    host_->Settle();
    EXPECT_EQ(log_.GetText(), "axb\r\ncd");
}

}  // namespace
