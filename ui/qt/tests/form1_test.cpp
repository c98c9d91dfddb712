// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QComboBox>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <type_traits>

#include "core/file_faults.h"
#include "core/folder_lock.h"
#include "core/record_count.h"
#include "fixed_clock.h"
#include "modal_watcher.h"
#include "temp_folder.h"
#include "ui/box_text.h"
#include "ui/log_lines.h"
#include "ui/qt/form1.h"
#include "ui/qt/qt_text.h"
#include "ui/tests/capital_cases.h"
#include "ui/texts.h"

using namespace vadozoz;
using namespace vadozoz::ui;
using vadozoz::testing::ReadBytes;
using vadozoz::testing::WriteBytes;
using vadozoz::ui::testing::kLocal;
using vadozoz::ui::testing::kUtc;
using vadozoz::ui::testing::ModalWatcher;
namespace fs = std::filesystem;

namespace {

// Drives a real Form1 window through QTest, each test in a fresh temporary home. open() builds the
// window with the fixed kUtc and kLocal clocks, and ModalWatcher records each message box the
// window raises, answering it with a key where one is given. Tests press keys and buttons, then
// check the widgets, Log().GetText(), the temp log on disk and the export files.
// checkBoxMatchesLog holds the invariant most tests lean on: box, record count and caption all
// agree with the log text. kRecord is the exact record Salva appends for call sign qx1abc at the
// kUtc presets.
const std::string kRecord(vadozoz::ui::testing::kTypedRecord);

}  // namespace

class Form1Test : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home_;
    // Set afresh by init for each test; folder() and tempLog() derive from it.
    LogLocation location_;
    std::unique_ptr<Form1> form_;

    fs::path folder() const { return location_.folder; }
    fs::path tempLog() const { return location_.TempLog(); }

    // A window as the program opens it: loaded, shown, active.
    Form1& open() {
        // The UTC clock feeds the presets (05, Marzo, 2015, 09:05) and the local clock the export
        // name log_05Dec2014, so a test can tell which clock was used.
        form_ = std::make_unique<Form1>(location_, FormClock{[] { return kUtc; }, [] { return kLocal; }});
        // A failed Load aborts the whole run with qFatal, not just the current test.
        if (!form_->Load()) qFatal("Load failed");
        form_->show();
        form_->activateWindow();
        // A window that never turns active only warns, and the test goes on.
        if (!QTest::qWaitForWindowActive(form_.get())) qWarning("window not active");
        return *form_;
    }
    template <class T>
    T* get(const char* name) const {
        // Looks a widget up by objectName anywhere under the window; an unknown name gives
        // nullptr.
        return form_->findChild<T*>(QString::fromLatin1(name));
    }
    QString caption() const { return get<QGroupBox>("Frame1")->title(); }
    QString focusName() const {
        QWidget* w = QApplication::focusWidget();
        while (w && w->objectName().isEmpty()) w = w->parentWidget();
        return w ? w->objectName() : QString();
    }
    // keyClicks takes Latin-1 only; this types any character.
    static void type(QWidget* w, const QString& c) {
        // Key_unknown with the text as payload delivers the character itself, whatever key would
        // type it on a real keyboard.
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, c, Qt::NoModifier);
    }
    void click(const char* button) { QTest::mouseClick(get<QPushButton>(button), Qt::LeftButton); }
    // The box shows exactly the log, as BoxTextOf shows it.
    void checkBoxMatchesLog() {
        // toRawText, unlike toPlainText, leaves characters such as the no-break space untouched;
        // only its block breaks, U+2029, become LF for the comparison.
        QString shown = get<QPlainTextEdit>("Text4")->document()->toRawText();
        shown.replace(QChar::ParagraphSeparator, QChar::LineFeed);
        QCOMPARE(shown, Q16(BoxTextOf(form_->Log().GetText())));
        // Count and caption are recomputed from the text here, so a cached count or caption that
        // fell behind an edit shows.
        QCOMPARE(form_->Log().RecordCount(), CountRecords(form_->Log().GetText()));
        QCOMPARE(caption(), QString::fromStdString(RecordCountCaption(form_->Log().GetText())));
    }

    // tcadif, an ADIF reader that is not ours, reads the export as
    // tests/e2e/read_adif.js does; skipped, with the reason, where node or
    // npm is missing.
    static void readBackWithTcadif(const fs::path& file, const QStringList& records) {
        // A missing tool gives a warning and a return, so the test passes without the read-back.
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        const QString npm = QStandardPaths::findExecutable(QStringLiteral("npm"));
        if (node.isEmpty() || npm.isEmpty()) {
            qWarning("node or npm is not installed: the export is not read back by tcadif");
            return;
        }
        // VADOZOZ_TCADIF_PREFIX and VADOZOZ_READ_ADIF are macros the build defines; tcadif is
        // installed under the prefix once and reused while its package.json exists.
        const QString prefix = QStringLiteral(VADOZOZ_TCADIF_PREFIX);
        const QString tcadif = prefix + "/node_modules/tcadif";
        if (!QFileInfo::exists(tcadif + "/package.json")) {
            QProcess install;
            install.start(npm,
                          {"install", "--prefix", prefix, "--no-audit", "--no-fund", "--loglevel=error", "tcadif"});
            // The install may take up to three minutes; a timeout or a non-zero exit fails the
            // test with npm's stderr.
            QVERIFY2(install.waitForFinished(180000) && install.exitCode() == 0,
                     qPrintable("npm could not install tcadif: " + install.readAllStandardError()));
        }
        QProcess reader;
        // Merged channels, so a failure message carries the script's stdout and stderr together.
        reader.setProcessChannelMode(QProcess::MergedChannels);
        reader.start(
            node,
            QStringList{QStringLiteral(VADOZOZ_READ_ADIF), tcadif, QString::fromStdString(file.string())} + records);
        QVERIFY(reader.waitForFinished(60000));
        QVERIFY2(reader.exitCode() == 0, qPrintable(reader.readAll()));
    }

private slots:
    void init() {
        // The log folder is only named here: the adif folder does not exist yet, so either Load or
        // the test itself creates it.
        home_ = std::make_unique<QTemporaryDir>();
        location_ = LogLocation::At(fs::path(home_->path().toStdString()) / "adif");
    }
    void cleanup() {
        // The window goes first, while its folder still exists, and only then the temporary home.
        form_.reset();
        home_.reset();
    }

    void startUpState() {
        // Made before open(), so any box the start-up raised would land in seen.
        ModalWatcher watcher;
        Form1& form = open();
        QVERIFY(fs::is_directory(folder()));
        QCOMPARE(form.windowTitle(), QStringLiteral("Vadozoz v1.0 by Vuradar"));
        QCOMPARE(get<QLineEdit>("Text1")->text(), QString());
        // 05, Marzo and 2015 come from kUtc (day 5, month 3), not from kLocal's December 2014.
        QCOMPARE(get<QComboBox>("Combo1")->currentText(), QStringLiteral("05"));
        QCOMPARE(get<QComboBox>("Combo2")->currentText(), QStringLiteral("Marzo"));
        QCOMPARE(get<QComboBox>("Combo3")->currentText(), QStringLiteral("2015"));
        QCOMPARE(get<QLineEdit>("Text2")->text(), QStringLiteral("09:05"));
        QCOMPARE(get<QLineEdit>("Text3")->text(), QStringLiteral("59"));
        QCOMPARE(get<QComboBox>("Combo4")->currentText(), QStringLiteral("10m"));
        QCOMPARE(get<QComboBox>("Combo5")->currentText(), QStringLiteral("SSB"));
        QCOMPARE(get<QPlainTextEdit>("Text4")->toPlainText(), QString());
        QCOMPARE(caption(), QStringLiteral("0 record presenti"));
        QCOMPARE(focusName(), QStringLiteral("Text1"));
        QVERIFY(watcher.seen.empty());

        // Every item of each list in its order, so a reordered list fails as much as a missing
        // item.
        const std::pair<const char*, QStringList> lists[] = {
            {"Combo2",
             {"Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno", "Luglio", "Agosto", "Settembre", "Ottobre",
              "Novembre", "Dicembre"}},
            {"Combo3", {"2014", "2015", "2016", "2017", "2018", "2019", "2020"}},
            {"Combo4",
             {"23cm", "70cm", "2m", "4m", "6m", "10m", "12m", "15m", "17m", "20m", "30m", "40m", "80m", "160m"}},
            {"Combo5", {"SSB", "RTTY", "FM", "AM", "CW"}},
        };
        for (const auto& [name, items] : lists) {
            QComboBox* combo = get<QComboBox>(name);
            QStringList actual;
            for (int i = 0; i < combo->count(); ++i) actual << combo->itemText(i);
            QCOMPARE(actual, items);
        }
        // The list holds 1 to 31 unpadded, while the preset edit text shown above is the padded
        // 05, which is not one of the items.
        QComboBox* days = get<QComboBox>("Combo1");
        QCOMPARE(days->count(), 31);
        QCOMPARE(days->itemText(0), QStringLiteral("1"));
        QCOMPARE(days->itemText(30), QStringLiteral("31"));
    }

    void imagesAreCompiledIn() {
        // Both resources are read straight from the Qt resource system before any window exists,
        // so one left out of the build fails here.
        QImageReader icon(QStringLiteral(":/images/vadozoz.ico"));
        QCOMPARE(icon.imageCount(), 8);
        QImage picture(QStringLiteral(":/images/picture1.jpg"));
        QCOMPARE(picture.size(), QSize(244, 287));
        open();
        QVERIFY(!form_->windowIcon().isNull());
        QVERIFY(!get<QLabel>("Picture1")->pixmap().isNull());
    }

    void tabCycleBothWays() {
        open();
        // The expected Tab order; with 13 names the last forward step, i = 13, wraps to index 0,
        // Text1.
        const QStringList cycle{"Text1",  "Combo1",   "Combo2",   "Combo3", "Text2",    "Text3",   "Combo4",
                                "Combo5", "Command1", "Command2", "Text4",  "Command4", "Picture1"};
        for (int i = 1; i <= cycle.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(focusName(), cycle[i % cycle.size()]);
        }
        // After the forward loop focus is back on Text1, so the first Backtab lands on Picture1,
        // index 12, and the last on Text1.
        for (int i = cycle.size() - 1; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(focusName(), cycle[i]);
        }
        // Tabbing through the log box must not put a tab character into it.
        QVERIFY(get<QPlainTextEdit>("Text4")->toPlainText().isEmpty());
    }

    void labelsAndFrameTakeNoFocus() {
        open();
        QTest::mouseClick(get<QLabel>("Label1"), Qt::LeftButton);
        // Clicks on a label and on the frame itself must leave focus on Text1, where open() put
        // it.
        QTest::mouseClick(get<QGroupBox>("Frame1"), Qt::LeftButton, {}, QPoint(20, 5));
        QCOMPARE(focusName(), QStringLiteral("Text1"));
    }

    void callSignTurnsToCapitals() {
        open();
        QLineEdit* call = get<QLineEdit>("Text1");
        // Each lower-case key shows upper-cased, and the caret stays at 6, the end of the text.
        QTest::keyClicks(call, "qx1abc");
        QCOMPARE(call->text(), QStringLiteral("QX1ABC"));
        QCOMPARE(call->cursorPosition(), 6);

        // In the middle, the caret stays after what was typed: the next key
        // lands beside it.
        call->setCursorPosition(2);
        QTest::keyClicks(call, "zy");
        QCOMPARE(call->text(), QStringLiteral("QXZY1ABC"));
        QCOMPARE(call->cursorPosition(), 4);

        // setSelection(2, 3) selects the three characters after QX in QXZY1ABC; typing a over them
        // gives QXAABC with the caret at 3.
        call->setSelection(2, 3);
        QTest::keyClicks(call, "a");
        QCOMPARE(call->text(), QStringLiteral("QXAABC"));  // "ZY1" replaced
        QCOMPARE(call->cursorPosition(), 3);

        // Ctrl+A, then typing: the whole call sign replaced.
        QTest::keyClick(call, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(call, "qx2z");
        QCOMPARE(call->text(), QStringLiteral("QX2Z"));
        QCOMPARE(call->cursorPosition(), 4);

        call->selectAll();
        // The clipboard holds lower case; the paste comes out upper-cased with the caret at 9, the
        // end, and no selection left.
        QApplication::clipboard()->setText(QStringLiteral("ik2/qx9zz"));
        QTest::keyClick(call, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(call->text(), QStringLiteral("IK2/QX9ZZ"));
        QCOMPARE(call->cursorPosition(), 9);
        QVERIFY(!call->hasSelectedText());
    }

    void callSignCapitalsKeepTheLength_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // One row per entry of kCapitalCases, its typed and shown text turned to QString by Q16.
        for (const auto& c : vadozoz::ui::testing::kCapitalCases) QTest::newRow(c.name) << Q16(c.typed) << Q16(c.shown);
    }
    void callSignCapitalsKeepTheLength() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        open();
        QLineEdit* call = get<QLineEdit>("Text1");
        // One key per character, a surrogate pair included.
        for (qsizetype i = 0; i < typed.size(); ++i) {
            // A high surrogate and the unit after it go as one key event, so a character beyond
            // the BMP reaches the line edit whole.
            const qsizetype n = typed[i].isHighSurrogate() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, call, Qt::Key_unknown, typed.mid(i, n), Qt::NoModifier);
            i += n - 1;
        }
        QCOMPARE(call->text(), shown);
        // The caret position counts UTF-16 units, the same unit as shown.size().
        QCOMPARE(call->cursorPosition(), static_cast<int>(shown.size()));
    }

    // What Qt's X11 platform delivers: Alt+S with the text "s"; AltGr as the
    // group switch. Windows delivers AltGr as Ctrl+Alt.
    void altTypesNothingAltGrTypes_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("undone");  // after Alt+Backspace, Undo
        // The upper-casing sets the call sign's text, which leaves only what
        // was typed after it to undo.
        QTest::newRow("call sign") << "Text1"
                                   << "dl1xyz"
                                   << "DL1XYZ"
                                   << "DL1XYZ";
        // Nothing typed: the Alt keys and both AltGr forms are tried on the preset 09:05, and undo
        // takes back only the @€.
        QTest::newRow("time") << "Text2"
                              << ""
                              << "09:05"
                              << "09:05";
        QTest::newRow("mode") << "Combo5"
                              << ""
                              << "SSB"
                              << "SSB";
        // In the log box the single undo removes everything typed, 73 and @€ alike, leaving it
        // empty.
        QTest::newRow("log box") << "Text4"
                                 << "73 "
                                 << "73 "
                                 << "";
    }
    void altTypesNothingAltGrTypes() {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, undone);
        open();
        // toLatin1 suffices, as every object name in these rows is ASCII.
        QWidget* target = get<QWidget>(control.toLatin1().constData());
        target->setFocus();
        // For an editable combo the focus widget is its inner line edit, so the keys go where a
        // user's keys would.
        QWidget* keys = QApplication::focusWidget();
        // End puts the caret after any preset text, so what is typed is appended.
        QTest::keyClick(keys, Qt::Key_End);
        QTest::keyClicks(keys, typed);
        // Reads the value as each kind of control shows it; anything neither combo nor plain text
        // edit is taken to be a QLineEdit.
        const auto text = [target] {
            if (auto* combo = qobject_cast<QComboBox*>(target)) return combo->currentText();
            if (auto* box = qobject_cast<QPlainTextEdit*>(target)) return box->toPlainText();
            return static_cast<QLineEdit*>(target)->text();
        };
        QCOMPARE(text(), shown);
        const auto press = [keys](Qt::Key key, const QString& character, Qt::KeyboardModifiers held) {
            QTest::sendKeyEvent(QTest::Click, keys, key, character, held);
        };
        // Alt with a letter, a shifted letter, a digit or space carries text but must type
        // nothing, so the value stays as shown.
        press(Qt::Key_S, "s", Qt::AltModifier);
        press(Qt::Key_S, "S", Qt::AltModifier | Qt::ShiftModifier);
        press(Qt::Key_2, "2", Qt::AltModifier);
        press(Qt::Key_Space, " ", Qt::AltModifier);
        QCOMPARE(text(), shown);
        // X11's group switch and Windows' Ctrl+Alt, the two ways AltGr arrives, must each type
        // their character.
        press(Qt::Key_At, "@", Qt::GroupSwitchModifier);
        press(Qt::Key_unknown, "€", Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(text(), shown + "@€");
        // A key with Alt that types nothing keeps its work.
        press(Qt::Key_Backspace, "\b", Qt::AltModifier);
        QCOMPARE(text(), undone);
    }

    void salvaAppendsSavesAndKeepsTheEntry() {
        ModalWatcher watcher;
        open();
        QTest::keyClicks(get<QLineEdit>("Text1"), "qx1abc");
        click("Command1");
        QVERIFY(watcher.seen.empty());
        QCOMPARE(form_->Log().GetText(), std::string(kRecord));
        QCOMPARE(caption(), QStringLiteral("1 record presenti"));
        // The file holds the log text plus one more CRLF, which the load strips again, as
        // startUpLoadsTheTempLog shows.
        QCOMPARE(ReadBytes(tempLog()), std::string(kRecord) + "\r\n");
        checkBoxMatchesLog();
        // Salva leaves every field as it was, ready for the next contact.
        QCOMPARE(get<QLineEdit>("Text1")->text(), QStringLiteral("QX1ABC"));
        QCOMPARE(get<QComboBox>("Combo1")->currentText(), QStringLiteral("05"));
        QCOMPARE(get<QLineEdit>("Text2")->text(), QStringLiteral("09:05"));

        // Typed values, and a list item picked by keyboard.
        get<QComboBox>("Combo4")->setEditText(QString());
        // The band's edit text is emptied first so the typed 20m replaces the preset instead of
        // joining it.
        QTest::keyClicks(get<QComboBox>("Combo4")->lineEdit(), "20m");
        get<QComboBox>("Combo5")->setEditText(QString());
        QTest::keyClicks(get<QComboBox>("Combo5")->lineEdit(), "s");  // no completion to "SSB"
        click("Command1");
        QCOMPARE(form_->Log().GetText(),
                 std::string(kRecord) +
                     "<CALL:6>QX1ABC<QSO_DATE:8:D>20150305<TIME_ON:4>0905<BAND:3>20m<MODE:1>s<RST_SENT:2>59<EOR>\r\n");
        QCOMPARE(get<QComboBox>("Combo5")->count(), 5);
        QCOMPARE(caption(), QStringLiteral("2 record presenti"));
        const QTextCursor caret = get<QPlainTextEdit>("Text4")->textCursor();
        // After Salva the box shows the end of the log: caret at the end, nothing selected.
        QVERIFY(caret.atEnd() && !caret.hasSelection());
    }

    void salvaRefused_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("message");
        // One text for both band rows: a tag put into the band and a non-ASCII character are
        // refused alike.
        const QString fieldsRefusal = "Inserire banda, modo e RST con soli caratteri ASCII, senza < e >";
        QTest::newRow("no call sign") << ""
                                      << "09:05"
                                      << "05"
                                      << "10m"
                                      << "Inserire un nominativo valido";
        // A single letter is refused for the call sign even though the time 0905 lacks its colon,
        // so the call sign is checked before the time.
        QTest::newRow("call sign first") << "Q"
                                         << "0905"
                                         << "05"
                                         << "10m"
                                         << "Inserire un nominativo valido";
        // Upper-casing keeps "ß", which no call sign holds.
        QTest::newRow("sharp s") << "dlß1"
                                 << "09:05"
                                 << "05"
                                 << "10m"
                                 << "Inserire un nominativo valido";
        QTest::newRow("time") << "QX1ABC"
                              << "9.05"
                              << "05"
                              << "10m"
                              << "Inserire l'UTC nel formato hh:mm";
        QTest::newRow("date") << "QX1ABC"
                              << "09:05"
                              << "32"
                              << "10m"
                              << "Inserire una data valida";
        // The band would close the record and open a fake one; it is refused, not escaped.
        QTest::newRow("tag in the band") << "QX1ABC"
                                         << "09:05"
                                         << "05"
                                         << "20m<EOR><CALL:4>FAKE" << fieldsRefusal;
        QTest::newRow("beyond ASCII") << "QX1ABC"
                                      << "09:05"
                                      << "05"
                                      << "20m°" << fieldsRefusal;
    }
    void salvaRefused() {
        QFETCH(QString, call);
        QFETCH(QString, time);
        QFETCH(QString, day);
        QFETCH(QString, band);
        QFETCH(QString, message);
        open();
        // Text in the box first, so the check below proves a refusal leaves the log exactly as it
        // was.
        QTest::keyClicks(get<QPlainTextEdit>("Text4"), "typed");
        const std::string before = form_->Log().GetText();
        // Each character goes through type, so ß and ° arrive as the widget's own key text, which
        // keyClicks cannot carry.
        for (const QChar c : call) type(get<QLineEdit>("Text1"), c);
        get<QLineEdit>("Text2")->setText(time);
        get<QComboBox>("Combo1")->setEditText(day);
        QLineEdit* bandBox = get<QComboBox>("Combo4")->lineEdit();
        // The band's edit text is selected so the typed band replaces the preset 10m, as the
        // QCOMPARE below checks.
        bandBox->selectAll();
        for (const QChar c : band) type(bandBox, c);
        QCOMPARE(get<QComboBox>("Combo4")->currentText(), band);
        // Made after the typing, so only the box from Salva is counted.
        ModalWatcher watcher;
        click("Command1");
        QCOMPARE(watcher.seen.size(), std::size_t{1});
        QCOMPARE(watcher.seen[0].text, message);
        // Refusals carry the title Vadozoz_10, no icon and one button, unlike the other boxes,
        // titled Vadozoz.
        QCOMPARE(watcher.seen[0].title, QStringLiteral("Vadozoz_10"));
        QCOMPARE(watcher.seen[0].icon, QMessageBox::NoIcon);
        QCOMPARE(watcher.seen[0].buttons, 1);
        QCOMPARE(form_->Log().GetText(), before);
        // A refused Salva writes nothing: the temp log is never created.
        QVERIFY(!fs::exists(tempLog()));
        // The time field keeps what was typed, for the user to correct.
        QCOMPARE(get<QLineEdit>("Text2")->text(), time);
    }

    void startUpLoadsTheTempLog() {
        fs::create_directory(folder());
        // The first two records join with no blank line and the third follows an extra CRLF; only
        // the final CRLF is dropped by the load, as the expected text shows.
        WriteBytes(tempLog(), std::string(kRecord) + kRecord + "\r\n" + kRecord + "\r\n");
        open();
        QCOMPARE(caption(), QStringLiteral("3 record presenti"));
        QCOMPARE(form_->Log().GetText(), std::string(kRecord) + kRecord + "\r\n" + kRecord);
        checkBoxMatchesLog();
        QVERIFY(get<QPlainTextEdit>("Text4")->textCursor().atEnd());
    }

    void unreadableTempLogEndsTheProgramAndKeepsTheFile() {
        fs::create_directory(folder());
        // Reading /proc/self/mem at offset 0 fails, even for root.
        fs::create_symlink("/proc/self/mem", tempLog());
        ModalWatcher watcher;
        // Built without a clock and without open(), so the failing Load is checked directly
        // instead of ending the run through qFatal.
        Form1 form(location_);
        QVERIFY(!form.Load());
        QCOMPARE(watcher.seen.size(), std::size_t{1});
        QCOMPARE(watcher.seen[0].icon, QMessageBox::Warning);
        QCOMPARE(watcher.seen[0].title, QStringLiteral("Vadozoz"));
        QVERIFY(watcher.seen[0].text.startsWith("Impossibile leggere il log temporaneo "));
        // The failed read leaves the symlink where it was.
        QVERIFY(fs::is_symlink(tempLog()));
    }

    void folderThatCannotBeMadeIsReportedAndStartGoesOn() {
        // A plain file where the folder goes makes creating it fail; open() still succeeds, so the
        // window comes up after one warning.
        WriteBytes(folder(), "a file");
        ModalWatcher watcher;
        open();
        QCOMPARE(watcher.seen.size(), std::size_t{1});
        QCOMPARE(watcher.seen[0].icon, QMessageBox::Warning);
        QVERIFY(watcher.seen[0].text.startsWith("Impossibile creare la cartella "));
        // The presets still come from the clock after the warning.
        QCOMPARE(get<QComboBox>("Combo2")->currentText(), QStringLiteral("Marzo"));
    }

    // A file system without locks: the box says why and asks; "Esci" (the
    // default, Escape) ends before anything is made, "Continua senza
    // blocco" (Alt+C) opens the window, whose saves go on.
    void folderThatCannotBeLockedAsksAndEndsByDefault() {
        fs::create_directory(folder());
        // Built from the folder path, std::strerror(ENOLCK) and kNoLockRisk, the parts the box is
        // expected to join.
        const std::string asked = "Impossibile riservare la cartella " + folder().string() +
                                  " a questa finestra di Vadozoz: il file system della cartella non permette di "
                                  "bloccarla (succede con alcune cartelle di rete e con alcuni file system in FUSE) (" +
                                  std::strerror(ENOLCK) + ")\n\n" + std::string(vadozoz::ui::kNoLockRisk);
        // The first pass answers Escape and Load gives false; the second answers Alt+C and Load
        // gives true, leaving form_ as the window used below.
        for (const bool goOn : {false, true}) {
            ModalWatcher watcher(goOn ? QKeyCombination(Qt::AltModifier, Qt::Key_C) : QKeyCombination(Qt::Key_Escape));
            // Arms a no_lock_available fault for the lock step of this Load, cleared right after
            // it so it cannot reach the rest of the test.
            vadozoz::fileio::FailStep(vadozoz::fileio::Step::Lock, 1,
                                      std::make_error_code(std::errc::no_lock_available));
            form_ = std::make_unique<Form1>(location_, FormClock{[] { return kUtc; }, [] { return kLocal; }});
            const bool loaded = form_->Load();
            vadozoz::fileio::ClearStepFaults();
            QCOMPARE(loaded, goOn);
            QCOMPARE(watcher.seen.size(), std::size_t{1});
            const auto& box = watcher.seen[0];
            QCOMPARE(box.icon, QMessageBox::Warning);
            QCOMPARE(box.text, QString::fromStdString(asked));
            QStringList buttons = box.buttonTexts;
            // Sorted, so only the labels count and not the order the box holds them in.
            buttons.sort();
            QCOMPARE(buttons, (QStringList{"&Continua senza blocco", "&Esci"}));
            QCOMPARE(box.defaultButton, QStringLiteral("&Esci"));
            QCOMPARE(box.escapeButton, QStringLiteral("&Esci"));
            // Neither answer writes the temp log.
            QVERIFY(!fs::exists(tempLog()));
        }
        form_->show();
        QTest::keyClicks(get<QLineEdit>("Text1"), "qx1abc");
        ModalWatcher watcher;
        click("Command1");
        // Without the lock, Salva still writes the temp log.
        QVERIFY(ReadBytes(tempLog()).starts_with("<CALL:6>QX1ABC"));
    }

    void esciWithAnEmptyLogClosesSilently() {
        fs::create_directory(folder());
        // The file on disk holds text; the box is then emptied by hand before leaving.
        WriteBytes(tempLog(), "kept\r\n");
        open();
        get<QPlainTextEdit>("Text4")->selectAll();
        QTest::keyClick(get<QPlainTextEdit>("Text4"), Qt::Key_Delete);
        ModalWatcher watcher;
        click("Command2");
        QVERIFY(watcher.seen.empty());
        QVERIFY(!form_->isVisible());
        // Leaving with an empty box writes nothing, so the file keeps its old content.
        QCOMPARE(ReadBytes(tempLog()), std::string("kept\r\n"));
    }

    void esciSavesAndConfirms() {
        open();
        QTest::keyClicks(get<QLineEdit>("Text1"), "qx1abc");
        click("Command1");
        // A hand note after the record; Esci writes the box text plus one CRLF and confirms with
        // an information box that names the file.
        QTest::keyClicks(get<QPlainTextEdit>("Text4"), "note");
        ModalWatcher watcher;
        click("Command2");
        QCOMPARE(watcher.seen.size(), std::size_t{1});
        QCOMPARE(watcher.seen[0].icon, QMessageBox::Information);
        QCOMPARE(watcher.seen[0].title, QStringLiteral("Vadozoz"));
        QCOMPARE(watcher.seen[0].text,
                 QString::fromStdString("Il log temporaneo è stato aggiornato in " + tempLog().string()));
        QVERIFY(!form_->isVisible());
        QCOMPARE(ReadBytes(tempLog()), std::string(kRecord) + "note\r\n");
    }

    // "Annulla" (Escape, or Enter on the default) keeps everything; "Chiudi
    // comunque" (Alt+C) leaves. One box per attempt, whichever way it came.
    void leavingAfterAFailedSaveAsks() {
        // A file where the log folder goes makes every save fail with ENOTDIR; the start-up
        // warning is absorbed by the watcher in the block.
        WriteBytes(folder(), "a file where the log folder goes");
        {
            ModalWatcher startUp;
            open();
        }
        QTest::keyClicks(get<QPlainTextEdit>("Text4"), "a contact");
        QTest::keyClicks(get<QLineEdit>("Text1"), "qx1");
        // The question joins the failure with its path and ENOTDIR's strerror, a blank line, then
        // the question itself.
        const QString asked = QString::fromStdString("Impossibile salvare il log temporaneo " + tempLog().string() +
                                                     ": " + std::strerror(ENOTDIR)) +
                              "\n\nChiudere comunque? I contatti non salvati andranno persi.";
        const auto expectAsked = [&](const ModalWatcher& watcher) {
            QCOMPARE(watcher.seen.size(), std::size_t{1});
            const auto& box = watcher.seen[0];
            QCOMPARE(box.icon, QMessageBox::Warning);
            QCOMPARE(box.title, QStringLiteral("Vadozoz"));
            QCOMPARE(box.text, asked);
            QStringList buttons = box.buttonTexts;
            buttons.sort();
            QCOMPARE(buttons, (QStringList{"&Annulla", "&Chiudi comunque"}));
            QCOMPARE(box.defaultButton, QStringLiteral("&Annulla"));
            QCOMPARE(box.escapeButton, QStringLiteral("&Annulla"));
        };
        // Two ways of trying to leave, each answered with a key that stays: Escape on Esci, and
        // Return, the default Annulla, on close().
        const std::pair<QKeyCombination, std::function<void()>> staying[] = {
            {Qt::Key_Escape, [&] { click("Command2"); }},
            {Qt::Key_Return, [&] { form_->close(); }},  // the title bar's close button, Alt+F4
        };
        for (const auto& [key, leave] : staying) {
            ModalWatcher watcher(key);
            leave();
            expectAsked(watcher);
            QVERIFY(form_->isVisible());
            // Staying keeps the box text, the half-typed call sign and the caption.
            QCOMPARE(form_->Log().GetText(), std::string("a contact"));
            QCOMPARE(get<QLineEdit>("Text1")->text(), QStringLiteral("QX1"));
            QCOMPARE(caption(), QStringLiteral("0 record presenti"));
        }
        // The third attempt answers Alt+C, Chiudi comunque: the window goes and the file in the
        // folder's place is untouched.
        ModalWatcher watcher(QKeyCombination(Qt::AltModifier, Qt::Key_C));
        click("Command2");
        expectAsked(watcher);
        QVERIFY(!form_->isVisible());
        QCOMPARE(ReadBytes(folder()), std::string("a file where the log folder goes"));
    }

    void salvaReportsAFailedSilentSave() {
        open();
        // A directory at the temp log's path makes the save after Salva fail, while the record
        // stays in the log in memory.
        fs::create_directory(tempLog());
        QTest::keyClicks(get<QLineEdit>("Text1"), "qx1abc");
        ModalWatcher watcher;
        click("Command1");
        QCOMPARE(watcher.seen.size(), std::size_t{1});
        QVERIFY(watcher.seen[0].text.startsWith("Impossibile salvare il log temporaneo "));
        QCOMPARE(form_->Log().GetText(), std::string(kRecord));
    }

    void closingTheWindowSavesLikeEsci() {
        open();
        QTest::keyClicks(get<QPlainTextEdit>("Text4"), "typed by hand");
        ModalWatcher watcher;
        form_->close();
        QCOMPARE(watcher.seen.size(), std::size_t{1});
        QCOMPARE(watcher.seen[0].icon, QMessageBox::Information);
        QVERIFY(!form_->isVisible());
        // Closing writes the box text plus one CRLF, as Esci does.
        QCOMPARE(ReadBytes(tempLog()), std::string("typed by hand\r\n"));
    }

    void generaLogWithNothingToExport() {
        open();
        ModalWatcher watcher;
        click("Command4");
        QCOMPARE(watcher.seen.size(), std::size_t{1});
        // An empty log exports nothing and only informs.
        QCOMPARE(watcher.seen[0].text, QStringLiteral("Nessun log temporaneo da elaborate"));
        QCOMPARE(watcher.seen[0].icon, QMessageBox::Information);
        // Nothing at all: the running window locks the folder itself (on
        // Windows, a lock file).
        QCOMPARE(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 0);
    }

    void generaLogExportsAndEmptiesTheLog() {
        open();
        QTest::keyClicks(get<QLineEdit>("Text1"), "qx1abc");
        // Two clicks append the same record twice.
        click("Command1");
        click("Command1");
        ModalWatcher watcher;
        click("Command4");
        QCOMPARE(watcher.seen.size(), std::size_t{1});
        QCOMPARE(watcher.seen[0].icon, QMessageBox::Information);
        QCOMPARE(watcher.seen[0].text, QString::fromStdString("Il log ADIF è stato generato in " + folder().string() +
                                                              "\nil log temporaneo verrà azzerato"));
        const fs::path exported = folder() / "log_05Dec2014.adi";  // the local date
        // The export is the two records plus one more CRLF, as the temp log would be.
        QCOMPARE(ReadBytes(exported), std::string(kRecord) + kRecord + "\r\n");
        // After the export the temp log is deleted and the log, the box and the caption are
        // emptied.
        QVERIFY(!fs::exists(tempLog()));
        QCOMPARE(form_->Log().GetText(), std::string());
        QCOMPARE(get<QPlainTextEdit>("Text4")->toPlainText(), QString());
        QCOMPARE(caption(), QStringLiteral("0 record presenti"));

        // A second export on the same local day gets the suffix _2 instead of overwriting the
        // first file.
        QTest::keyClicks(get<QPlainTextEdit>("Text4"), "<EOR>");
        click("Command4");
        QCOMPARE(ReadBytes(folder() / "log_05Dec2014_2.adi"), std::string("<EOR>\r\n"));
    }

    void generaLogStopsOnAFailedSave() {
        open();
        QTest::keyClicks(get<QPlainTextEdit>("Text4"), "<EOR>");
        // A directory at the temp log's path makes the save that comes first fail, so Genera Log
        // warns and exports nothing.
        fs::create_directory(tempLog());
        ModalWatcher watcher;
        click("Command4");
        QCOMPARE(watcher.seen.size(), std::size_t{1});
        QCOMPARE(watcher.seen[0].icon, QMessageBox::Warning);
        QCOMPARE(form_->Log().GetText(), std::string("<EOR>"));
        QVERIFY(!fs::exists(folder() / "log_05Dec2014.adi"));
    }

    // "Genera Log" reads the log as an ADIF reader does before it writes
    // anything. A good log goes out with no question; lengths a reader would
    // misread are set right on request and the export read back by an ADIF
    // reader that is not ours; what no length mends only names its line;
    // "Annulla" (Escape) leaves the log, log.ziz and the folder as they were.
    void generaLogChecksTheLog_data() {
        QTest::addColumn<std::string>("log");
        QTest::addColumn<QStringList>("named");  // in the box; none: no box
        QTest::addColumn<bool>("offersCorrection");
        QTest::addColumn<std::string>("exported");  // after "Correggi e genera"
        QTest::addColumn<QStringList>("read");      // by tcadif from the export
        // Everything in kRecord after the CALL field, so a row can put in a call sign with a wrong
        // length.
        const std::string rest = "<QSO_DATE:8:D>20150305<TIME_ON:4>0905<BAND:3>10m<MODE:3>SSB<RST_SENT:2>59<EOR>\r\n";
        const std::string record(kRecord);
        const QString typed = "QX1ABC 20150305 0905 10m SSB 59";
        // Text between records is allowed: no box, and tcadif reads two records.
        QTest::newRow("a good log") << record + "nota\r\n" + record << QStringList{} << false
                                    << record + "nota\r\n" + record << QStringList{typed, typed};
        // <CALL:5> over six characters reads as DL1XY with Z left over; corrected, the length
        // becomes 6, the characters up to the next tag.
        QTest::newRow("a length too short")
            << record + "<CALL:5>DL1XYZ" + rest << QStringList{"riga 2: <CALL:5>DL1XYZ viene letto come \"DL1XY\""}
            << true << record + "<CALL:6>DL1XYZ" + rest << QStringList{typed, "DL1XYZ 20150305 0905 10m SSB 59"};
        // <CALL:7> over five characters takes two of the next tag, <Q; corrected to 5.
        QTest::newRow("a length too long")
            << "<CALL:7>QX1AB" + rest + record << QStringList{"riga 1: <CALL:7>QX1AB viene letto come \"QX1AB<Q\""}
            << true << "<CALL:5>QX1AB" + rest + record << QStringList{"QX1AB 20150305 0905 10m SSB 59", typed};
        // Text before the first record has no length to mend: no correction is offered, only the
        // line to fix by hand.
        QTest::newRow("text before the first record")
            << "nota" + record
            << QStringList{"riga 1: testo prima del primo record", "Correggere a mano la riga 1 nel log"} << false
            << std::string() << QStringList{};
        QTest::newRow("a broken tag") << record + "<CALL:6>QX1ABC<RST_SENT3>59<EOR>\r\n" + "<CALL:4>QX1AB" + rest
                                      << QStringList{"riga 2: \"<RST_SENT3>\" non è un tag ADIF",
                                                     "riga 3: <CALL:4>QX1AB viene letto come",
                                                     "Correggere a mano la riga 2 nel log"}
                                      << false << std::string() << QStringList{};
    }
    void generaLogChecksTheLog() {
        QFETCH(std::string, log);
        QFETCH(QStringList, named);
        QFETCH(bool, offersCorrection);
        QFETCH(std::string, exported);
        QFETCH(QStringList, read);
        fs::create_directory(folder());
        // The file holds the log plus the CRLF the load strips, so the loaded text equals log.
        WriteBytes(tempLog(), log + "\r\n");
        open();
        QCOMPARE(form_->Log().GetText(), log);
        const fs::path exportFile = folder() / "log_05Dec2014.adi";
        if (!named.isEmpty()) {
            // Every file name and content in the folder, sorted, to prove Annulla changes nothing
            // on disk.
            const auto folderNow = [&] {
                std::vector<std::pair<std::string, std::string>> files;
                for (const auto& f : fs::directory_iterator(folder()))
                    files.emplace_back(f.path().filename(), ReadBytes(f));
                std::sort(files.begin(), files.end());
                return files;
            };
            const auto before = folderNow();
            ModalWatcher watcher(QKeyCombination(Qt::Key_Escape));
            click("Command4");
            QCOMPARE(watcher.seen.size(), std::size_t{1});
            const auto& box = watcher.seen[0];
            QCOMPARE(box.icon, QMessageBox::Warning);
            QCOMPARE(box.title, QStringLiteral("Vadozoz"));
            QVERIFY(box.text.startsWith("Il log non è stato generato: "));
            for (const QString& line : named) QVERIFY2(box.text.contains(line), qPrintable(box.text));
            // Two buttons only where a correction is offered, Annulla alone otherwise; Annulla is
            // the default either way.
            QCOMPARE(box.buttons, offersCorrection ? 2 : 1);
            QCOMPARE(box.defaultButton, QStringLiteral("&Annulla"));
            QCOMPARE(box.escapeButton, QStringLiteral("&Annulla"));
            QCOMPARE(form_->Log().GetText(), log);
            checkBoxMatchesLog();
            QCOMPARE(folderNow(), before);
            // Rows without a correction end here; the others go on to export.
            if (!offersCorrection) return;
        }
        // Alt+C answers the correction question where there is one; a good log goes straight to
        // the information box.
        ModalWatcher watcher(QKeyCombination(Qt::AltModifier, Qt::Key_C), named.isEmpty() ? 0 : 1);
        click("Command4");
        // One box for a good log; two for a corrected one, the question then the information.
        QCOMPARE(watcher.seen.size(), named.isEmpty() ? std::size_t{1} : std::size_t{2});
        QCOMPARE(watcher.seen.back().icon, QMessageBox::Information);
        QCOMPARE(ReadBytes(exportFile), exported + "\r\n");
        QVERIFY(!fs::exists(tempLog()));
        QCOMPARE(form_->Log().GetText(), std::string());
        readBackWithTcadif(exportFile, read);
    }

    // Lengths set right are one edit of the log box, which its undo takes
    // back: here the export then fails, and Ctrl+Z brings the log back.
    void correctedLengthsAreOneUndoableEdit() {
        // Two lengths to mend in one log: CALL:5 over DL1XYZ and BAND:2 over 10m, fixed to 6 and
        // 3.
        const std::string log = std::string(kRecord) + "<CALL:5>DL1XYZ<EOR>\r\nnota\r\n<BAND:2>10m<EOR>\r\n";
        fs::create_directory(folder());
        WriteBytes(tempLog(), log + "\r\n");
        open();
        fs::remove(tempLog());
        fs::create_directory(tempLog());  // the save before the export fails
        ModalWatcher watcher(QKeyCombination(Qt::AltModifier, Qt::Key_C), 1);
        click("Command4");
        // The question, then the warning of the failed save; the correction stays in the log
        // although the export failed.
        QCOMPARE(watcher.seen.size(), std::size_t{2});
        QCOMPARE(watcher.seen[1].icon, QMessageBox::Warning);
        const std::string corrected = std::string(kRecord) + "<CALL:6>DL1XYZ<EOR>\r\nnota\r\n<BAND:3>10m<EOR>\r\n";
        QCOMPARE(QString::fromStdString(form_->Log().GetText()), QString::fromStdString(corrected));
        checkBoxMatchesLog();
        QPlainTextEdit* box = get<QPlainTextEdit>("Text4");
        box->setFocus();
        QVERIFY(box->document()->isUndoAvailable());
        // One Ctrl+Z takes back both length fixes at once, and Redo brings both back.
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(QString::fromStdString(form_->Log().GetText()), QString::fromStdString(log));
        checkBoxMatchesLog();
        QTest::keySequence(box, QKeySequence::Redo);
        QCOMPARE(QString::fromStdString(form_->Log().GetText()), QString::fromStdString(corrected));
    }

    // Hand edits reach log.ziz once typing pauses for a second, and not
    // during a burst of typing.
    void quietSaveOnceTypingPauses() {
        open();
        QPlainTextEdit* box = get<QPlainTextEdit>("Text4");
        QElapsedTimer sinceKey;
        for (const char c : std::string("73 de QX1ABC")) {
            const qint64 gap = sinceKey.isValid() ? sinceKey.elapsed() : 0;
            QTest::keyClick(box, c);
            sinceKey.start();
            // A slow machine may pause longer than the quiet save waits.
            if (gap < 900) QVERIFY2(!fs::exists(tempLog()), "saved while typing");
            QTest::qWait(150);
        }
        QVERIFY(QTest::qWaitFor([&] { return fs::exists(tempLog()); }, 5000));
        // The save came at least 950 ms after the last key.
        QVERIFY(sinceKey.elapsed() >= 950);
        QCOMPARE(ReadBytes(tempLog()), std::string("73 de QX1ABC\r\n"));
        // characterCount includes the final paragraph separator, so characterCount - 1 is the end
        // of the text.
        QCOMPARE(box->textCursor().position(), box->document()->characterCount() - 1);
    }

    // Only the user's edits start it: the load of a log whose line ends the
    // load puts in order would otherwise be written back.
    void quietSaveNotStartedByTheProgram() {
        fs::create_directories(folder());
        // LF-only line ends, which the load turns into CRLF in memory; the file must keep them as
        // written.
        WriteBytes(tempLog(), "a\nb\n");
        open();
        // 1.5 s is past the one-second pause, so a save would have happened by now.
        QTest::qWait(1500);
        QCOMPARE(ReadBytes(tempLog()), std::string("a\nb\n"));
        // An empty box saves nothing, as "Esci" does.
        get<QPlainTextEdit>("Text4")->selectAll();
        QTest::keyClick(get<QPlainTextEdit>("Text4"), Qt::Key_Delete);
        QTest::qWait(1500);
        QCOMPARE(ReadBytes(tempLog()), std::string("a\nb\n"));
    }

    // Genera Log with a quiet save pending: the export takes the records
    // once, and nothing writes them back as the next log, even with its box
    // left open past the pause.
    void exportWithAQuietSavePending() {
        open();
        QTest::keyClicks(get<QPlainTextEdit>("Text4"), "<EOR>");
        ModalWatcher watcher;
        // The export's box is held open 1.5 s, longer than the pause, and the temp log is checked
        // while it is up.
        watcher.HoldOpen(std::chrono::milliseconds(1500),
                         [&] { QVERIFY2(!fs::exists(tempLog()), "log.ziz written under the box"); });
        click("Command4");
        QCOMPARE(watcher.seen.size(), std::size_t{1});
        QTest::qWait(1500);
        // After the box the pending save still writes nothing, so the exported records do not
        // return as the next log.
        QVERIFY(!fs::exists(tempLog()));
        QCOMPARE(ReadBytes(folder() / "log_05Dec2014.adi"), std::string("<EOR>\r\n"));
        QCOMPARE(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 1);  // the export alone
    }

    // A quiet save due while a handler's box is open waits for the box.
    void quietSaveWaitsForAMessageBox() {
        open();
        QTest::keyClicks(get<QPlainTextEdit>("Text4"), "note");
        ModalWatcher watcher;
        // The refusal box is held past the pause; the save may only come once the box has closed.
        watcher.HoldOpen(std::chrono::milliseconds(1500),
                         [&] { QVERIFY2(!fs::exists(tempLog()), "saved under a message box"); });
        click("Command1");  // no call sign: refused
        QCOMPARE(watcher.seen.size(), std::size_t{1});
        // Five seconds leave room for the pause after the box closes.
        QVERIFY(QTest::qWaitFor([&] { return fs::exists(tempLog()); }, 5000));
        QCOMPARE(ReadBytes(tempLog()), std::string("note\r\n"));
    }

    // A failed quiet save shows nothing while the user types; leaving then
    // reports it and asks.
    void failedQuietSaveShowsNoBox() {
        WriteBytes(folder(), "a file where the log folder goes");
        {
            ModalWatcher startUp;
            open();
        }
        {
            // Typing plus 1.5 s of waiting gives the failed quiet save time to run; this watcher
            // would record any box it raised.
            ModalWatcher quiet;
            QTest::keyClicks(get<QPlainTextEdit>("Text4"), "a contact");
            QTest::qWait(1500);
            QCOMPARE(quiet.seen.size(), std::size_t{0});
        }
        // Escape answers Annulla, so the window stays.
        ModalWatcher leaving(Qt::Key_Escape);
        click("Command2");
        QCOMPARE(leaving.seen.size(), std::size_t{1});
        QVERIFY(leaving.seen[0].text.endsWith("Chiudere comunque? I contatti non salvati andranno persi."));
        QVERIFY(form_->isVisible());
    }

    void logBoxEditsFollowTheCount() {
        open();
        QPlainTextEdit* box = get<QPlainTextEdit>("Text4");
        box->setFocus();
        // <EOR without its > is no record yet; the closing > makes one.
        QTest::keyClicks(box, "<EOR");
        QCOMPARE(caption(), QStringLiteral("0 record presenti"));
        QTest::keyClicks(box, ">");
        QCOMPARE(caption(), QStringLiteral("1 record presenti"));
        // Return in the box becomes CRLF in the log, and lower-case eor counts as a record too.
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, "<eor>");
        QCOMPARE(form_->Log().GetText(), std::string("<EOR>\r\n<eor>"));
        QCOMPARE(caption(), QStringLiteral("2 record presenti"));
        // Shift+Return, a line break inside a paragraph in Qt, is also stored as CRLF.
        QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(form_->Log().GetText(), std::string("<EOR>\r\n<eor>\r\n"));
        // An edit in the middle: the count follows, the caret stays there.
        box->moveCursor(QTextCursor::Start);
        // Right then Delete removes the E of the first <EOR>, leaving <OR>, which no longer
        // counts.
        QTest::keyClick(box, Qt::Key_Right);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(form_->Log().GetText(), std::string("<OR>\r\n<eor>\r\n"));
        QCOMPARE(caption(), QStringLiteral("1 record presenti"));
        QCOMPARE(box->textCursor().position(), 1);
        box->moveCursor(QTextCursor::End);
        // One Backspace at the end removes the whole CRLF.
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(form_->Log().GetText(), std::string("<OR>\r\n<eor>"));
        // Tab leaves the box and inserts nothing.
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("Command4"));
        QCOMPARE(form_->Log().GetText(), std::string("<OR>\r\n<eor>"));
        checkBoxMatchesLog();
    }

    // A correction typed in a record lands where it is typed, key after key,
    // in the box and in log.ziz after the quiet save; the program's own
    // changes (the load, Salva) show the end of the log.
    void correctionsLandWhereTheyAreTyped() {
        const std::string second =
            "<CALL:5>DL1XY<QSO_DATE:8:D>20150305<TIME_ON:4>0905<BAND:3>10m<MODE:3>SSB<RST_SENT:2>59<EOR>\r\n";
        fs::create_directory(folder());
        WriteBytes(tempLog(), std::string(kRecord) + second);
        open();
        QPlainTextEdit* box = get<QPlainTextEdit>("Text4");
        QVERIFY(box->textCursor().atEnd());
        box->setFocus();
        const auto caretAt = [&](int position) {
            QTextCursor caret = box->textCursor();
            caret.setPosition(position);
            box->setTextCursor(caret);
        };
        const int call = static_cast<int>(kRecord.size()) - 2 + 1 + 8;  // after "<CALL:5>" of line 2
        const auto expectSaved = [&](const std::string& log) {
            QCOMPARE(QString::fromStdString(form_->Log().GetText()), QString::fromStdString(log));
            checkBoxMatchesLog();
            QVERIFY(QTest::qWaitFor([&] { return ReadBytes(tempLog()) == log + "\r\n"; }, 5000));
        };
        std::string log = std::string(kRecord) + second;

        caretAt(call + 5);
        QTest::keyClicks(box, "zq");
        QCOMPARE(box->textCursor().position(), call + 7);
        // In the log the break is two bytes, so the same spot is kRecord.size() + 8 + 5, and DL1XY
        // becomes DL1XYzq.
        log.insert(kRecord.size() + 8 + 5, "zq");
        expectSaved(log);

        QTest::keyClick(box, Qt::Key_Backspace);  // the "q"
        QCOMPARE(box->textCursor().position(), call + 6);
        caretAt(call + 6);
        // Backspace took the q; Delete then removes the < of <QSO_DATE and the typed < puts it
        // back, so the log only loses the q.
        QTest::keyClick(box, Qt::Key_Delete);  // the "<" of the next tag
        QTest::keyClicks(box, "<");
        QCOMPARE(box->textCursor().position(), call + 7);
        log.erase(kRecord.size() + 8 + 6, 1);
        expectSaved(log);

        caretAt(call);
        QApplication::clipboard()->setText(QStringLiteral("IK"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->textCursor().position(), call + 2);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);  // undo keeps the caret there too
        QCOMPARE(box->textCursor().position(), call);
        QTest::keySequence(box, QKeySequence::Redo);
        QCOMPARE(box->textCursor().position(), call + 2);
        log.insert(kRecord.size() + 8, "IK");
        expectSaved(log);
        // After the paste the field reads IKDL1XYz while its length stays 5.
        QCOMPARE(form_->Log().GetText().substr(kRecord.size(), 16), std::string("<CALL:5>IKDL1XYz"));

        // Salva: the record on a line of its own, the caret at the end.
        caretAt(3);
        QTest::keyClicks(get<QLineEdit>("Text1"), "qx1abc");
        click("Command1");
        QCOMPARE(form_->Log().GetText(), log + std::string(kRecord));
        QVERIFY(box->textCursor().atEnd());
    }

    // A note typed without Enter stays a note: Salva starts a line of its own.
    // A paste of what the box shows by a stand-in (a line separator, a NUL)
    // goes into the log as pasted and shows as the log is shown; one undo
    // takes the paste back whole, the caret after it throughout.
    void pasteOfCharactersTheBoxShowsOtherwise() {
        fs::create_directory(folder());
        WriteBytes(tempLog(), std::string(kRecord));
        open();
        QPlainTextEdit* box = get<QPlainTextEdit>("Text4");
        box->setFocus();
        QTextCursor caret = box->textCursor();
        caret.setPosition(3);
        box->setTextCursor(caret);
        // a, U+2028, NUL and b are four UTF-16 units, so the caret goes from 3 to 7.
        const QString pasted = QStringLiteral("a") + QChar::LineSeparator + QChar(0) + QStringLiteral("b");
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        std::string log(kRecord);
        // In the log they are UTF-8: U+2028 takes three bytes, the NUL one.
        log.insert(3, std::string("a\xE2\x80\xA8") + '\0' + "b");
        QCOMPARE(form_->Log().GetText(), log);
        checkBoxMatchesLog();
        QCOMPARE(box->textCursor().position(), 7);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form_->Log().GetText(), std::string(kRecord));
        checkBoxMatchesLog();
        QCOMPARE(box->textCursor().position(), 3);
    }

    void salvaAfterANoteStartsALine_data() {
        QTest::addColumn<std::string>("before");
        // With an empty log and after a record alike, the typed note gets a CRLF before Salva's
        // record.
        QTest::newRow("empty log") << std::string();
        QTest::newRow("after a record") << std::string(kRecord);
    }
    void salvaAfterANoteStartsALine() {
        QFETCH(std::string, before);
        if (!before.empty()) {
            fs::create_directory(folder());
            WriteBytes(tempLog(), before + "\r\n");
        }
        open();
        QPlainTextEdit* box = get<QPlainTextEdit>("Text4");
        box->setFocus();
        box->moveCursor(QTextCursor::End);
        QTest::keyClicks(box, "nota");
        QTest::keyClicks(get<QLineEdit>("Text1"), "qx1abc");
        click("Command1");
        const std::string log = before + "nota\r\n" + std::string(kRecord);
        QCOMPARE(form_->Log().GetText(), log);
        QCOMPARE(ReadBytes(tempLog()), log + "\r\n");
        checkBoxMatchesLog();
        QCOMPARE(caption(), before.empty() ? QStringLiteral("1 record presenti") : QStringLiteral("2 record presenti"));
    }

    // Characters the box cannot show as themselves, first in the log and
    // inside a line, through edits before, after and around them and a save.
    void specialCharactersSurviveEditsAndASave_data() {
        QTest::addColumn<std::string>("c");
        // Each row's bytes are the UTF-8 form of the character its name gives.
        QTest::newRow("U+2028") << std::string("\xE2\x80\xA8");
        QTest::newRow("U+2029") << std::string("\xE2\x80\xA9");
        QTest::newRow("U+FDD0") << std::string("\xEF\xB7\x90");
        QTest::newRow("U+FDD1") << std::string("\xEF\xB7\x91");
        QTest::newRow("U+FEFF") << std::string("\xEF\xBB\xBF");
        QTest::newRow("NUL") << std::string(1, '\0');
        QTest::newRow("U+FFFC") << std::string("\xEF\xBF\xBC");
        QTest::newRow("no-break space") << std::string("\xC2\xA0");
        QTest::newRow("accent") << std::string("\xC3\xA0");
        QTest::newRow("beyond the BMP") << std::string("\xF0\x9F\x93\xBB");
    }
    void specialCharactersSurviveEditsAndASave() {
        QFETCH(std::string, c);
        fs::create_directory(folder());
        // c comes first in the file and again inside the note line; the file's last CRLF is
        // stripped by the load.
        WriteBytes(tempLog(), c + kRecord + "nota " + c + " fine\r\n" + kRecord + "\r\n");
        open();
        checkBoxMatchesLog();
        QPlainTextEdit* box = get<QPlainTextEdit>("Text4");
        box->setFocus();
        // Each edit is typed where a click would put the caret.
        const auto typeAt = [&](int position, auto key) {
            QTextCursor caret = box->textCursor();
            caret.setPosition(position);
            box->setTextCursor(caret);
            if constexpr (std::is_same_v<decltype(key), Qt::Key>) {
                QTest::keyClick(box, key);
            } else {
                type(box, key);
            }
            checkBoxMatchesLog();
        };
        // Block 1 is the note line, because kRecord ends with the break that starts it.
        const QTextBlock note = box->document()->findBlockByNumber(1);
        // A at the very end of the text, characterCount counting the final block break.
        typeAt(box->document()->characterCount() - 1, QStringLiteral("A"));
        // Each note position is read afresh, so after this edit position 4 holds c, behind nta and
        // a space.
        typeAt(note.position() + 2, Qt::Key_Backspace);  // "nota" -> "nta"
        // X at the end of the note, before its break, which note.length() includes: hence the - 1.
        typeAt(note.position() + note.length() - 1, QStringLiteral("X"));
        typeAt(note.position() + 4, Qt::Key_Delete);       // the character itself
        typeAt(note.position() + 4, QStringLiteral("Y"));  // in its place
        // B at position 0, before c, so c stays second in the log.
        typeAt(0, QStringLiteral("B"));                    // before the first one
        // A record added behind them, saved at once, then leaving.
        QTest::keyClicks(get<QLineEdit>("Text1"), "qx1abc");
        click("Command1");
        checkBoxMatchesLog();
        // The last kRecord is Salva's own, on a line of its own after the A.
        const std::string log = "B" + c + kRecord + "nta Y fineX\r\n" + kRecord + "A\r\n" + kRecord;
        QCOMPARE(form_->Log().GetText(), log);
        QCOMPARE(caption(), QStringLiteral("3 record presenti"));
        QCOMPARE(ReadBytes(tempLog()), log + "\r\n");
        ModalWatcher watcher;
        click("Command2");
        // Esci writes the same text once more.
        QCOMPARE(ReadBytes(tempLog()), log + "\r\n");
    }

    // Qt's word wrap takes quadratic time on a word longer than a line; the
    // box wraps anywhere only while the log holds such a word.
    void aLongWordMakesTheBoxWrapAnywhere() {
        fs::create_directory(folder());
        // One byte over kLongWordBytes, the length at which the box changes its wrap mode.
        const std::string word(kLongWordBytes + 1, 'x');
        WriteBytes(tempLog(), std::string(kRecord) + word + "\r\n" + kRecord);
        open();
        QPlainTextEdit* box = get<QPlainTextEdit>("Text4");
        QCOMPARE(box->wordWrapMode(), QTextOption::WrapAnywhere);
        // Cut down to a short word by one key, then grown again by a paste.
        QTextCursor line(box->document()->findBlockByNumber(1));
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        // Selects the word but its last two x, so one Delete shortens it to xx.
        line.setPosition(line.position() - 2, QTextCursor::KeepAnchor);
        box->setTextCursor(line);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        QCOMPARE(form_->Log().GetText(), std::string(kRecord) + "xx\r\n" + kRecord);
        QApplication::clipboard()->setText(QString::fromStdString(word));
        // Pasting the long word back behind xx brings WrapAnywhere back.
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->wordWrapMode(), QTextOption::WrapAnywhere);
        // The paste lands at the caret, where the Delete left it.
        QCOMPARE(form_->Log().GetText(), std::string(kRecord) + "xx" + word + "\r\n" + kRecord);
        checkBoxMatchesLog();
    }

    void logBoxAndLogStayOneTextUnderRandomEditing_data() {
        QTest::addColumn<std::string>("log");
        QTest::addColumn<QStringList>("typed");
        QTest::newRow("ASCII") << std::string(kRecord) + kRecord << QStringList{"<", "E", "O", "R", ">", "a", "b", " "};
        // Accents, a character beyond the BMP, a typed paragraph separator,
        // and in the log every character the box shows by a stand-in.
        QTest::newRow("any character") << "\xEF\xBB\xBF" + std::string(kRecord) +
                                              "citt\xC3\xA0 \xE2\x80\xA8|\xE2\x80\xA9|\xEF\xB7\x90|" +
                                              std::string(1, '\0') +
                                              "|\xEF\xB7\x91|\xEF\xBB\xBF|\xEF\xBF\xBC|\xC2\xA0|\xF0\x9F\x93\xBB\r\n" +
                                              kRecord
                                       << QStringList{"<", "E",      "O",      "R",      ">",          "b",
                                                      " ", "\u00e8", "\u20ac", "\u00a0", "\U0001F4FB", "\u2029"};
    }
    void logBoxAndLogStayOneTextUnderRandomEditing() {
        QFETCH(std::string, log);
        QFETCH(QStringList, typed);
        fs::create_directory(folder());
        WriteBytes(tempLog(), log);
        open();
        checkBoxMatchesLog();
        QPlainTextEdit* box = get<QPlainTextEdit>("Text4");
        box->setFocus();
        // The fixed seed makes the 400 steps the same on every run, so a failing step can be
        // replayed.
        QRandomGenerator random(11);
        const Qt::Key moves[] = {Qt::Key_Home, Qt::Key_Up, Qt::Key_Left, Qt::Key_PageUp};
        for (int step = 0; step < 400; ++step) {
            // bounded(6) gives 0 to 5, and 4 and 5 both type, so a third of the steps type a
            // character.
            switch (random.bounded(6)) {
                case 0:
                    QTest::keyClick(box, Qt::Key_Return);
                    break;
                case 1:
                    QTest::keyClick(box, Qt::Key_Backspace);
                    break;
                case 2:
                    QTest::keyClick(box, moves[random.bounded(4)]);
                    QTest::keyClick(box, Qt::Key_Delete);
                    break;
                case 3:
                    // Shift+Left then Shift+Up select a stretch, which the typed character
                    // replaces.
                    QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
                    QTest::keyClick(box, Qt::Key_Up, Qt::ShiftModifier);
                    type(box, typed[random.bounded(typed.size())]);
                    break;
                default:
                    type(box, typed[random.bounded(typed.size())]);
                    break;
            }
            checkBoxMatchesLog();
            // Stops at the first mismatch and names its step, since later steps would only add
            // failures.
            if (QTest::currentTestFailed()) {
                qWarning("after step %d", step);
                return;
            }
        }
    }
};

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
