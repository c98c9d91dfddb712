// SPDX-License-Identifier: GPL-3.0-or-later
// The window's handler rules without a toolkit: a fake view records what a
// window would show, and answers the boxes as the test tells it.
#include "ui/form_handlers.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/adif_record.h"
#include "core/adif_export.h"
#include "temp_folder.h"
#include "ui/control_table.h"
#include "ui/texts.h"

namespace vadozoz::ui {
namespace {

namespace fs = std::filesystem;
using vadozoz::testing::ReadBytes;
using vadozoz::testing::TempFolder;
using vadozoz::testing::WriteBytes;

// 09:05 UTC on 5 March 2015 is a local 5 December 2014 evening elsewhere:
// the two clocks differ on purpose, so a mix-up shows.
constexpr ClockReading kUtc{2015, 3, 5, 9, 5};
constexpr ClockReading kLocal{2014, 12, 5, 22, 30};

// "qx1abc" typed into the call sign, everything else as preset from kUtc.
constexpr std::string_view kRecord =
    "<CALL:6>QX1ABC<QSO_DATE:8:D>20150305<TIME_ON:4>0905<BAND:3>10m<MODE:3>SSB<RST_SENT:2>59<EOR>\r\n";

class FakeView : public FormView {
public:
    // The fields hold their design text, as a window's do when it opens.
    FakeView() {
        for (const ControlSpec& control : kControls) {
            if (control.kind == ControlKind::TextBox || control.kind == ControlKind::ComboBox) {
                fields.emplace(control.id, control.text);
            }
        }
    }

    std::map<ControlId, std::string> fields;
    std::map<ControlId, std::vector<std::string>> lists;
    std::pair<std::size_t, std::size_t> selection;  // in the field last set
    std::vector<std::u16string> replaced;
    std::function<void()> changed;
    std::function<char32_t(char32_t)> capitalOf = [](char32_t c) { return c >= U'a' && c <= U'z' ? c - 32 : c; };
    std::string caption;
    int caretsToEnd = 0;
    std::vector<Message> messages;
    std::vector<Question> questions;
    std::deque<bool> answers;  // to Ask, in order; none left: stop
    bool modalOpen = false;
    std::optional<std::chrono::milliseconds> timer;
    int timerStarts = 0;
    bool closed = false;

    std::string FieldText(ControlId control) const override {
        const auto field = fields.find(control);
        return field == fields.end() ? std::string() : field->second;
    }
    void SetFieldText(ControlId control, std::string_view text) override {
        fields.insert_or_assign(control, std::string(text));
        selection = {text.size(), text.size()};  // as a text box's, after its text is set
    }
    // The call sign's box holds ASCII here: a unit is a byte.
    std::u16string FieldUnits(ControlId control) const override {
        const std::string text = FieldText(control);
        return {text.begin(), text.end()};
    }
    void ReplaceFieldUnits(ControlId control, std::u16string_view units) override {
        EXPECT_EQ(units.size(), FieldUnits(control).size());
        fields.insert_or_assign(control, std::string(units.begin(), units.end()));
        replaced.emplace_back(units);
        if (changed) changed();  // a window tells of the change, nested
    }
    char32_t CapitalOf(char32_t character) const override { return capitalOf(character); }
    void FillList(ControlId combo, std::span<const std::string_view> items) override {
        auto& list = lists[combo];
        list.insert(list.end(), items.begin(), items.end());
    }
    void ShowCaption(std::string_view text) override { caption = text; }
    void CaretToEndOfLog() override { ++caretsToEnd; }
    void ShowMessage(const Message& message) override { messages.push_back(message); }
    bool Ask(const Question& question) override {
        questions.push_back(question);
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool ModalOpen() const override { return modalOpen; }
    void StartQuietSaveTimer(std::chrono::milliseconds after) override {
        timer = after;
        ++timerStarts;
    }
    void StopQuietSaveTimer() override { timer.reset(); }
    void CloseWindow() override { closed = true; }
};

class FormHandlersTest : public ::testing::Test {
protected:
    TempFolder root;
    fs::path folder = root.path() / "adif";
    FakeView view;
    std::optional<FormHandlers> handlers;

    fs::path TempLog() const { return folder / "log.ziz"; }

    // Loads as the window does at start, its log box mirrored by the listener.
    bool Open() {
        handlers.emplace(view, LogLocation::At(folder), FormClock{[] { return kUtc; }, [] { return kLocal; }});
        handlers->Log().SetListener([this](const LogChange&) { handlers->LogChanged(); });
        return handlers->Load();
    }
    // With log.ziz holding `tempLog`; none for an empty one.
    void Open(std::string_view tempLog) {
        fs::create_directories(folder);
        if (!tempLog.empty()) WriteBytes(TempLog(), std::string(tempLog));
        ASSERT_TRUE(Open());
        view.caretsToEnd = 0;
    }
    // The user types into the log box.
    void Type(std::string_view text) { handlers->Log().Append(text); }
    void TypeCallSign() { view.SetFieldText(ControlId::Text1, "QX1ABC"); }
    // Every save from now on fails: a folder stands where log.ziz goes.
    void BreakSaves() {
        fs::remove(TempLog());
        fs::create_directory(TempLog());
    }
};

TEST_F(FormHandlersTest, StartUpPresetsTheEntryFromTheUtcClock) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(view.fields, (std::map<ControlId, std::string>{{ControlId::Text1, ""},
                                                             {ControlId::Combo1, "05"},
                                                             {ControlId::Combo2, "Marzo"},
                                                             {ControlId::Combo3, "2015"},
                                                             {ControlId::Text2, "09:05"},
                                                             {ControlId::Combo4, "10m"},
                                                             {ControlId::Combo5, "SSB"},
                                                             {ControlId::Text3, "59"}}));
    EXPECT_EQ(view.caption, "0 record presenti");
    EXPECT_EQ(view.lists[ControlId::Combo1].size(), 31u);
    EXPECT_EQ(view.lists[ControlId::Combo2].front(), "Gennaio");
    EXPECT_EQ(view.lists[ControlId::Combo4].size(), 14u);
    EXPECT_EQ(view.lists[ControlId::Combo5], (std::vector<std::string>{"SSB", "RTTY", "FM", "AM", "CW"}));
    EXPECT_TRUE(view.messages.empty());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(view.timer);
}

TEST_F(FormHandlersTest, StartUpShowsTheLoadedLogAtItsEnd) {
    fs::create_directories(folder);
    WriteBytes(TempLog(), std::string(kRecord) + "nota\r\n");
    ASSERT_TRUE(Open());
    EXPECT_EQ(handlers->Log().GetText(), std::string(kRecord) + "nota\r\n");
    EXPECT_EQ(view.caption, "1 record presenti");
    EXPECT_GE(view.caretsToEnd, 1);
    // The load is the program's change: nothing to write back.
    EXPECT_FALSE(view.timer);
}

TEST_F(FormHandlersTest, StartUpEndsOnATempLogItCannotRead) {
    const std::string notText = "<EOR>" + std::string(64, '\0');
    fs::create_directories(folder);
    WriteBytes(TempLog(), notText);
    EXPECT_FALSE(Open());
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].kind, MessageKind::Warning);
    EXPECT_TRUE(view.messages[0].text.ends_with(kLogLeftAsItIs));
    EXPECT_EQ(ReadBytes(TempLog()), notText);
}

TEST_F(FormHandlersTest, SalvaAppendsTheRecordAndSavesItAtOnce) {
    Open("nota\r\n");
    TypeCallSign();
    handlers->Command1_Click();
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(handlers->Log().GetText(), "nota\r\n" + std::string(kRecord));
    EXPECT_EQ(ReadBytes(TempLog()), "nota\r\n" + std::string(kRecord) + "\r\n");
    EXPECT_EQ(view.caption, "1 record presenti");
    EXPECT_EQ(view.caretsToEnd, 1);
    EXPECT_FALSE(view.timer);
    // The entry stays for the next contact.
    EXPECT_EQ(view.FieldText(ControlId::Text1), "QX1ABC");
}

// Each check refuses with its own text in a box of its own kind, and the
// log and log.ziz stay as they were.
TEST_F(FormHandlersTest, SalvaRefusesAnEntryItCannotRecord) {
    const struct {
        ControlId control;
        const char* value;
        std::string_view refusal;
    } cases[] = {
        {ControlId::Text1, "", kCallSignRefusal},
        {ControlId::Text2, "9.05", kTimeRefusal},
        {ControlId::Combo1, "31", kDateRefusal},  // 31 March is fine, but Combo2 says February below
        {ControlId::Combo4, "10m<", kAsciiRefusal},
    };
    Open("nota\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        view.messages.clear();
        TypeCallSign();
        view.SetFieldText(ControlId::Text2, "09:05");
        view.SetFieldText(ControlId::Combo2, c.refusal == kDateRefusal ? "Febbraio" : "Marzo");
        view.SetFieldText(ControlId::Combo4, "10m");
        view.SetFieldText(c.control, c.value);
        handlers->Command1_Click();
        ASSERT_EQ(view.messages.size(), 1u);
        EXPECT_EQ(view.messages[0].kind, MessageKind::Validation);
        EXPECT_EQ(view.messages[0].text, c.refusal);
        EXPECT_EQ(handlers->Log().GetText(), "nota\r\n");
        EXPECT_EQ(ReadBytes(TempLog()), "nota\r\n");
    }
}

TEST_F(FormHandlersTest, SalvaKeepsTheRecordWhenItsSaveFails) {
    Open("");
    BreakSaves();
    TypeCallSign();
    handlers->Command1_Click();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].kind, MessageKind::Warning);
    EXPECT_TRUE(view.messages[0].text.starts_with("Impossibile salvare il log temporaneo ")) << view.messages[0].text;
    EXPECT_EQ(handlers->Log().GetText(), kRecord);
}

// The program's changes show the newest record; the user's edits leave the
// caret where they typed and start the quiet save over.
// Whatever changed the call sign, it shows in capitals, replaced in place:
// the caret and the selection stay where the user left them. A text in
// capitals already is not set again, as that is a change of its own.
TEST_F(FormHandlersTest, CallSignInCapitalsInPlace) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"qx1abc", "QX1ABC"},
        {"ik2/Qx9zz", "IK2/QX9ZZ"},
        {"QX1ABC", nullptr},
        {"", nullptr},
    };
    ASSERT_TRUE(Open());
    view.changed = [this] { handlers->Text1_Change(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        view.replaced.clear();
        view.fields[ControlId::Text1] = c.typed;
        view.selection = {1, 3};
        handlers->Text1_Change();
        EXPECT_EQ(view.FieldText(ControlId::Text1), c.shown ? c.shown : c.typed);
        EXPECT_EQ(view.replaced.size(), c.shown ? 1u : 0u);
        EXPECT_EQ(view.selection, (std::pair<std::size_t, std::size_t>{1, 3}));
    }
}

// The change its own replacement sets off, nested, sets nothing: not even a
// platform whose capital of a capital differs makes it go round.
TEST_F(FormHandlersTest, CallSignCapitalsStopTheirOwnNestedChange) {
    ASSERT_TRUE(Open());
    view.changed = [this] { handlers->Text1_Change(); };
    view.capitalOf = [](char32_t c) { return c >= U'A' && c < U'Z' ? c + 1 : c; };
    view.fields[ControlId::Text1] = "QX1";
    handlers->Text1_Change();
    EXPECT_EQ(view.FieldText(ControlId::Text1), "RY1");
    EXPECT_EQ(view.replaced.size(), 1u);
}

TEST_F(FormHandlersTest, CaretToTheEndAfterTheProgramsChangeOnly) {
    Open("");
    Type("73");
    EXPECT_EQ(view.caretsToEnd, 0);
    EXPECT_EQ(view.timer, FormHandlers::kQuietSavePause);
    Type("<EOR>");
    EXPECT_EQ(view.timerStarts, 2);
    EXPECT_EQ(view.caption, "1 record presenti");
    EXPECT_EQ(view.caretsToEnd, 0);

    TypeCallSign();
    handlers->Command1_Click();
    EXPECT_EQ(view.caretsToEnd, 1);
    EXPECT_EQ(view.caption, "2 record presenti");
    EXPECT_FALSE(view.timer);  // the save took the edit too
    EXPECT_EQ(view.timerStarts, 2);
}

TEST_F(FormHandlersTest, QuietSaveWritesTheUsersEdit) {
    Open("");
    Type("73 de QX1ABC");
    EXPECT_FALSE(fs::exists(TempLog()));
    handlers->QuietSaveDue();
    EXPECT_EQ(ReadBytes(TempLog()), "73 de QX1ABC\r\n");
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(FormHandlersTest, QuietSaveWaitsForAnOpenBox) {
    Open("");
    Type("note");
    view.timer.reset();
    view.modalOpen = true;
    handlers->QuietSaveDue();
    EXPECT_FALSE(fs::exists(TempLog()));
    EXPECT_EQ(view.timer, FormHandlers::kQuietSavePause);
    view.modalOpen = false;
    handlers->QuietSaveDue();
    EXPECT_EQ(ReadBytes(TempLog()), "note\r\n");
}

TEST_F(FormHandlersTest, FailedQuietSaveShowsNoBox) {
    Open("");
    BreakSaves();
    Type("a contact");
    ::testing::internal::CaptureStderr();
    handlers->QuietSaveDue();
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(view.messages.empty());
    EXPECT_TRUE(told.starts_with("Impossibile salvare il log temporaneo ")) << told;
}

// "Esci" and the close button leave alike: saved and told, or asked after
// a failed save, where only "Chiudi comunque" leaves.
TEST_F(FormHandlersTest, LeavingSavesAndTells) {
    const struct {
        const char* name;
        bool byEsci;
        std::string_view log;
        bool saveFails;
        bool leaveAnyway;
        bool leaves;
        std::size_t told;
    } cases[] = {
        {"Esci with records", true, kRecord, false, false, true, 1},
        {"Esci with nothing to save", true, "", false, false, true, 0},
        {"Esci, failed save, Annulla", true, kRecord, true, false, false, 0},
        {"Esci, failed save, Chiudi comunque", true, kRecord, true, true, true, 0},
        {"close with records", false, kRecord, false, false, true, 1},
        {"close, failed save, Annulla", false, kRecord, true, false, false, 0},
        {"close, failed save, Chiudi comunque", false, kRecord, true, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        handlers.reset();
        fs::remove_all(folder);
        view = FakeView{};
        ASSERT_TRUE(Open());
        Type(c.log);
        if (c.saveFails) BreakSaves();
        view.answers = {c.leaveAnyway};
        bool left = false;
        if (c.byEsci) {
            handlers->Command2_Click();
            left = view.closed;
        } else {
            left = handlers->CloseRequested();
            EXPECT_FALSE(view.closed);  // the window is closing already
        }
        EXPECT_EQ(left, c.leaves);
        ASSERT_EQ(view.questions.size(), c.saveFails ? 1u : 0u);
        if (c.saveFails) {
            // Why, then whether to leave: staying is the default.
            const Question& asked = view.questions[0];
            EXPECT_EQ(asked.message.kind, MessageKind::Warning);
            EXPECT_TRUE(asked.message.text.starts_with("Impossibile salvare il log temporaneo ")) << asked.message.text;
            EXPECT_TRUE(asked.message.text.ends_with("\r\n\r\n" + std::string(kLeaveAnywayQuestion)));
            EXPECT_EQ(asked.goOn, kLeaveAnyway);
            EXPECT_EQ(asked.stop, kStay);
        }
        ASSERT_EQ(view.messages.size(), c.told);
        if (c.told) {
            EXPECT_EQ(view.messages[0].kind, MessageKind::Information);
            EXPECT_TRUE(view.messages[0].text.starts_with("Il log temporaneo è stato aggiornato in "));
            EXPECT_EQ(ReadBytes(TempLog()), std::string(c.log) + "\r\n");
        }
        EXPECT_EQ(handlers->Log().GetText(), c.log);
    }
}

// Once "Esci" has saved and closes the window, the close that follows does
// not save or ask a second time.
TEST_F(FormHandlersTest, EsciSavesOnceOnItsWayOut) {
    Open("");
    Type("note");
    handlers->Command2_Click();
    ASSERT_TRUE(view.closed);
    BreakSaves();
    EXPECT_TRUE(handlers->CloseRequested());
    EXPECT_EQ(view.messages.size(), 1u);
    EXPECT_TRUE(view.questions.empty());
}

TEST_F(FormHandlersTest, GeneraLogExportsUnderTheLocalDateAndEmptiesTheLog) {
    Open("");
    TypeCallSign();
    handlers->Command1_Click();
    handlers->Command1_Click();
    view.caretsToEnd = 0;
    handlers->Command4_Click();
    EXPECT_TRUE(view.questions.empty());
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].kind, MessageKind::Information);
    EXPECT_TRUE(view.messages[0].text.starts_with("Il log ADIF è stato generato in ")) << view.messages[0].text;
    EXPECT_EQ(ReadBytes(folder / "log_05Dec2014.adi"), std::string(kRecord) + std::string(kRecord) + "\r\n");
    EXPECT_FALSE(fs::exists(TempLog()));
    EXPECT_EQ(handlers->Log().GetText(), "");
    EXPECT_EQ(view.caption, "0 record presenti");
    EXPECT_FALSE(view.timer);  // no quiet save brings the records back
}

TEST_F(FormHandlersTest, GeneraLogWithNothingToExport) {
    Open("");
    handlers->Command4_Click();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].kind, MessageKind::Information);
    EXPECT_EQ(view.messages[0].text, kNoTempLogMessage);
}

// A log a reader would misread is asked about first: "Annulla" leaves
// everything as it was, "Correggi e genera" sets the lengths right and exports.
TEST_F(FormHandlersTest, GeneraLogAsksBeforeExportingAMisreadLog) {
    const std::string misread = "<CALL:5>DL1XYZ<EOR>\r\n";
    for (const bool correct : {false, true}) {
        SCOPED_TRACE(correct ? "Correggi e genera" : "Annulla");
        handlers.reset();
        fs::remove_all(folder);
        view = FakeView{};
        Open(misread);
        view.answers = {correct};
        handlers->Command4_Click();
        ASSERT_EQ(view.questions.size(), 1u);
        EXPECT_EQ(view.questions[0].goOn, kCorrectAndExport);
        EXPECT_NE(view.questions[0].message.text.find("<CALL:5>DL1XYZ viene letto come \"DL1XY\""), std::string::npos);
        if (correct) {
            EXPECT_EQ(ReadBytes(folder / "log_05Dec2014.adi"), "<CALL:6>DL1XYZ<EOR>\r\n\r\n");
            EXPECT_EQ(handlers->Log().GetText(), "");
            EXPECT_EQ(view.messages.size(), 1u);
        } else {
            EXPECT_FALSE(fs::exists(folder / "log_05Dec2014.adi"));
            EXPECT_EQ(handlers->Log().GetText(), misread);
            EXPECT_EQ(ReadBytes(TempLog()), misread);
            EXPECT_TRUE(view.messages.empty());
        }
    }
}

// The system's end saves without a box, once however often the system
// tells of it, and gives the status the program ends with.
TEST_F(FormHandlersTest, SessionEndingSavesOnceWithoutABox) {
    Open("");
    Type("typed by hand");
    EXPECT_EQ(handlers->SessionEnding(), 0);
    EXPECT_EQ(ReadBytes(TempLog()), "typed by hand\r\n");
    Type(" more");
    EXPECT_EQ(handlers->SessionEnding(), 0);
    EXPECT_EQ(ReadBytes(TempLog()), "typed by hand\r\n");
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(FormHandlersTest, SessionEndingAfterAFailedSaveEndsWithStatusOne) {
    Open("");
    Type("typed by hand");
    BreakSaves();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(handlers->SessionEnding(), 1);
    EXPECT_EQ(handlers->SessionEnding(), 1);
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(told.starts_with("Impossibile salvare il log temporaneo ")) << told;
    EXPECT_EQ(told.find("Impossibile", 1), std::string::npos) << "told twice: " << told;
    EXPECT_TRUE(view.messages.empty());
    EXPECT_TRUE(view.questions.empty());
}

}  // namespace
}  // namespace vadozoz::ui
