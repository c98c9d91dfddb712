// SPDX-License-Identifier: GPL-3.0-or-later
// The window against a full disk and odd files, as the user sees it: every
// failure is a message box with the reason, and no stored byte changes.

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "core/file_faults.h"
#include "core/folder_lock.h"
#include "core/log_location.h"
#include "fault_records.h"
#include "fixed_clock.h"
#include "modal_watcher.h"
#include "small_disk_run.h"
#include "temp_folder.h"
#include "ui/qt/form1.h"

using namespace vadozoz;
using namespace vadozoz::ui;
using vadozoz::testing::ReadBytes;
using vadozoz::testing::WriteBytes;
using vadozoz::ui::testing::kLocal;
using vadozoz::ui::testing::kUtc;
using vadozoz::ui::testing::ModalWatcher;
namespace fs = std::filesystem;

namespace {

const std::string kTyped(vadozoz::ui::testing::kTypedRecord);

// Every path under `root` with its bytes ("/" for a folder): what "nothing
// stored changed" compares. The lock file a run keeps in the folder holds
// nothing.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> all;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().filename() == kLockFileName) continue;
        all[entry.path().string()] = entry.is_directory() ? "/" : ReadBytes(entry.path());
    }
    return all;
}

std::string Log(long first, long count) {
    std::string text;
    for (long id = first; id < first + count; ++id) text += faults::RecordLine(id);
    return text;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// What leaving asks after a failed save.
QString LeaveAnyway(const QString& failure) {
    return failure + "\n\nChiudere comunque? I contatti non salvati andranno persi.";
}

}  // namespace

class WindowFaults : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home_;
    LogLocation location_;
    std::unique_ptr<Form1> form_;

    fs::path home() const { return fs::path(home_->path().toStdString()); }
    fs::path tempLog() const { return location_.TempLog(); }

    Form1& open() {
        form_ = std::make_unique<Form1>(location_, FormClock{[] { return kUtc; }, [] { return kLocal; }});
        if (!form_->Load()) qFatal("Load failed");
        form_->show();
        return *form_;
    }
    template <class T>
    T* get(const char* name) const {
        return form_->findChild<T*>(QString::fromLatin1(name));
    }
    void click(const char* button) { QTest::mouseClick(get<QPushButton>(button), Qt::LeftButton); }
    QString caption() const { return get<QGroupBox>("Frame1")->title(); }

    // The log folder on a small disk of `size`: true in the child process that
    // runs this test function again inside a mount namespace holding the disk.
    // Here, false once that child has run: its output and result are ours.
    bool onSmallDisk(const char* size) {
        if (const fs::path disk = vadozoz::testing::SmallDiskHere(); !disk.empty()) {
            location_ = LogLocation::At(disk);
            return true;
        }
        std::string test = QTest::currentTestFunction();
        if (const char* tag = QTest::currentDataTag()) test += std::string(":") + tag;
        const auto run = vadozoz::testing::RunOnSmallDisk(size, {test});
        std::fwrite(run.output.data(), 1, run.output.size(), stdout);
        std::fflush(stdout);
        using Outcome = vadozoz::testing::SmallDiskRun::Outcome;
        if (run.outcome == Outcome::NoSmallDisk) QTest::qSkip(run.reason.c_str(), __FILE__, __LINE__);
        if (run.outcome == Outcome::Failed) {
            QTest::qFail(("on a small disk: " + run.reason).c_str(), __FILE__, __LINE__);
        }
        return false;
    }

    // Takes all the space that is left, and returns the file that holds it.
    fs::path FillDisk() const {
        const fs::path filler = location_.folder / "filler";
        std::FILE* f = std::fopen(filler.c_str(), "wb");
        if (!f) qFatal("cannot create %s", filler.c_str());
        const std::string block(4096, 'f');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
        }
        std::fclose(f);
        return filler;
    }

    void expectOnly(const ModalWatcher& watcher, QMessageBox::Icon icon, const QString& text) {
        QCOMPARE(watcher.seen.size(), std::size_t{1});
        QCOMPARE(watcher.seen[0].icon, icon);
        QCOMPARE(watcher.seen[0].title, QStringLiteral("Vadozoz"));
        QCOMPARE(watcher.seen[0].text, text);
    }

private slots:
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        location_ = LogLocation::At(home() / "adif");
    }
    void cleanup() {
        form_.reset();
        home_.reset();
    }

    void fullDiskRefusesKeepsTheLogAndRetryWorks() {
        if (!onSmallDisk("2m")) return;
        // A big log: a save needs room for a second copy of it.
        const std::string stored = Log(1, 6000) + "\r\n";
        WriteBytes(tempLog(), stored);
        open();
        QCOMPARE(caption(), QStringLiteral("6000 record presenti"));
        const fs::path filler = FillDisk();
        const auto before = Snapshot(location_.folder);
        const QString saveFailed =
            Q("Impossibile salvare il log temporaneo " + tempLog().string() + ": " + std::strerror(ENOSPC));

        QTest::keyClicks(get<QLineEdit>("Text1"), "qx1abc");
        {
            ModalWatcher watcher;
            click("Command1");  // "Salva": the record is kept in the box, the save is refused
            expectOnly(watcher, QMessageBox::Warning, saveFailed);
        }
        QCOMPARE(caption(), QStringLiteral("6001 record presenti"));
        {
            ModalWatcher watcher;
            click("Command4");  // "Genera Log" saves first, and stops there
            expectOnly(watcher, QMessageBox::Warning, saveFailed);
        }
        {
            ModalWatcher watcher(Qt::Key_Escape);
            click("Command2");  // "Esci" asks before it leaves with the record unsaved
            expectOnly(watcher, QMessageBox::Warning, LeaveAnyway(saveFailed));
        }
        QVERIFY(form_->isVisible());
        QVERIFY(Snapshot(location_.folder) == before);

        fs::remove(filler);
        {
            ModalWatcher watcher;
            click("Command2");
            expectOnly(watcher, QMessageBox::Information,
                       Q("Il log temporaneo è stato aggiornato in " + tempLog().string()));
        }
        QVERIFY(!form_->isVisible());
        QCOMPARE(ReadBytes(tempLog()), Log(1, 6000) + kTyped + "\r\n");
    }

    void fullDiskStillExportsASavedLog() {
        if (!onSmallDisk("1m")) return;
        const std::string stored = Log(1, 4000) + "\r\n";
        WriteBytes(tempLog(), stored);
        open();
        FillDisk();
        // log.ziz already holds the log in the box: the export needs no new
        // room, so a full disk does not keep the user from exporting.
        {
            ModalWatcher watcher;
            click("Command4");
            expectOnly(watcher, QMessageBox::Information,
                       Q("Il log ADIF è stato generato in " + location_.folder.string() +
                         "\nil log temporaneo verrà azzerato"));
        }
        QCOMPARE(ReadBytes(location_.folder / "log_05Dec2014.adi"), stored);
        QVERIFY(!fs::exists(tempLog()));
        QCOMPARE(caption(), QStringLiteral("0 record presenti"));
    }

    void oddFilesGiveAClearMessageAndLoseNothing_data() {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<int>("error");
        QTest::newRow("log.ziz is a folder") << "log.ziz" << EISDIR;
        QTest::newRow("adif is a file") << "adif" << ENOTDIR;
    }
    void oddFilesGiveAClearMessageAndLoseNothing() {
        QFETCH(QString, obstacle);
        QFETCH(int, error);
        if (obstacle == "log.ziz") {
            fs::create_directories(tempLog());
            WriteBytes(tempLog() / "kept", "a file the user keeps there\r\n");
        } else {
            WriteBytes(location_.folder, "not a folder\r\n");
        }
        const auto before = Snapshot(home());
        const QString saveFailed =
            Q("Impossibile salvare il log temporaneo " + tempLog().string() + ": " + std::strerror(error));
        {
            ModalWatcher watcher;
            open();
            if (obstacle == "adif") {
                expectOnly(
                    watcher, QMessageBox::Warning,
                    Q("Impossibile creare la cartella " + location_.folder.string() + ": " + std::strerror(ENOTDIR)));
            } else {
                QVERIFY(watcher.seen.empty());
            }
        }
        QTest::keyClicks(get<QLineEdit>("Text1"), "qx1abc");
        for (const char* button : {"Command1", "Command4"}) {
            ModalWatcher watcher;
            click(button);
            expectOnly(watcher, QMessageBox::Warning, saveFailed);
        }
        {
            ModalWatcher watcher(Qt::Key_Escape);
            click("Command2");
            form_->close();  // the title bar
            QCOMPARE(watcher.seen.size(), std::size_t{2});
            for (const auto& seen : watcher.seen) QCOMPARE(seen.text, LeaveAnyway(saveFailed));
        }
        QVERIFY(form_->isVisible());
        QCOMPARE(caption(), QStringLiteral("1 record presenti"));
        QVERIFY(Snapshot(home()) == before);
    }

    void aSecondCopyShowsOneWarningAndEnds() {
        fs::create_directory(location_.folder);
        WriteBytes(tempLog(), faults::RecordLine(1) + "\r\n");
        // The first copy: another process holding the folder's lock, as a
        // running Vadozoz does (flock on the folder itself), through the
        // system's own flock tool.
        QProcess first;
        // --no-fork: the process that holds the lock is the one killed below.
        first.start(QStringLiteral("flock"),
                    {QStringLiteral("--no-fork"), QStringLiteral("--nonblock"), Q(location_.folder.string()),
                     QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("echo held; exec sleep 60")});
        if (!first.waitForStarted()) QSKIP("the flock tool (util-linux) cannot be started");
        QVERIFY(first.waitForReadyRead(10000));
        const auto before = Snapshot(home());
        {
            ModalWatcher watcher;
            form_ = std::make_unique<Form1>(location_, FormClock{[] { return kUtc; }, [] { return kLocal; }});
            QVERIFY(!form_->Load());
            expectOnly(watcher, QMessageBox::Warning,
                       Q("Il log " + location_.folder.string() + " è già aperto in un'altra finestra di Vadozoz"));
        }
        QVERIFY(Snapshot(home()) == before);

        first.kill();
        first.waitForFinished();
        open();  // the first copy has ended: this one starts as usual
        QCOMPARE(caption(), QStringLiteral("1 record presenti"));
    }

    void anExportThatFailsAfterMovingTheLogStillEmptiesTheBox() {
        fs::create_directory(location_.folder);
        const std::string stored = Log(1, 3) + "\r\n";
        WriteBytes(tempLog(), stored);
        open();
        // The export reads back the saved log and flushes it and the folder;
        // the third flush is the folder's after log.ziz took its new name.
        fileio::FailStep(fileio::Step::Fsync, 3, std::make_error_code(std::errc::io_error));
        {
            ModalWatcher watcher;
            click("Command4");
            expectOnly(watcher, QMessageBox::Warning,
                       Q("Il log ADIF è stato generato in " + location_.folder.string() +
                         "\nil log temporaneo verrà azzerato\nma la cartella non è stata scritta sul disco: " +
                         std::strerror(EIO)));
        }
        fileio::ClearStepFaults();
        QCOMPARE(ReadBytes(location_.folder / "log_05Dec2014.adi"), stored);
        QVERIFY(!fs::exists(tempLog()));
        QCOMPARE(caption(), QStringLiteral("0 record presenti"));
        // A second click finds nothing left to export: no second copy of the records.
        {
            ModalWatcher watcher;
            click("Command4");
            expectOnly(watcher, QMessageBox::Information, QStringLiteral("Nessun log temporaneo da elaborate"));
        }
    }

    // A script appends a record to log.ziz while the window is open: the
    // next "Salva" keeps that version beside it and says so in its box; a
    // quiet save does the same without a box, and "Esci" says it.
    void anotherProgramsVersionIsKeptAndTold() {
        fs::create_directory(location_.folder);
        const std::string theirs = faults::RecordLine(900);
        WriteBytes(tempLog(), Log(1, 2) + "\r\n");
        open();
        const auto kept = [&](int n) { return location_.folder / ("log.ziz.altra-versione-" + std::to_string(n)); };
        const auto notice = [&](int n) {
            return Q("Un altro programma aveva scritto " + tempLog().string() + ": quella versione è conservata in " +
                     kept(n).string());
        };

        std::ofstream(tempLog(), std::ios::binary | std::ios::app) << theirs;
        QTest::keyClicks(get<QLineEdit>("Text1"), "qx1abc");
        {
            ModalWatcher watcher;
            click("Command1");
            expectOnly(watcher, QMessageBox::Warning, notice(1));
        }
        QCOMPARE(ReadBytes(kept(1)), Log(1, 2) + "\r\n" + theirs);
        QCOMPARE(ReadBytes(tempLog()), Log(1, 2) + kTyped + "\r\n");
        {
            ModalWatcher watcher;
            click("Command1");  // its own version now: no box
            QVERIFY(watcher.seen.empty());
        }

        std::ofstream(tempLog(), std::ios::binary | std::ios::app) << theirs;
        {
            ModalWatcher watcher;
            QTest::keyClicks(get<QPlainTextEdit>("Text4"), "nota");
            QTest::qWait(1500);  // the quiet save: no box
            QVERIFY(watcher.seen.empty());
        }
        QCOMPARE(ReadBytes(kept(2)), Log(1, 2) + kTyped + kTyped + "\r\n" + theirs);
        {
            ModalWatcher watcher;
            click("Command2");
            expectOnly(watcher, QMessageBox::Warning,
                       Q("Il log temporaneo è stato aggiornato in " + tempLog().string() + "\n\n") + notice(2));
        }
        QVERIFY(!form_->isVisible());
    }

    // What is no log ends the start with its reason, before the window
    // opens, and stays as it was: nothing is ever saved over it.
    void aFileThatIsNoLogEndsTheStart_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("a PNG") << "png";
        QTest::newRow("a sparse file of 100 GB") << "huge";
    }
    void aFileThatIsNoLogEndsTheStart() {
        QFETCH(QString, what);
        fs::create_directory(location_.folder);
        std::string why;
        if (what == "png") {
            WriteBytes(tempLog(), std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
            why = "non è un log di testo: è un'immagine PNG";
        } else {
            WriteBytes(tempLog(), "");
            std::error_code error;
            fs::resize_file(tempLog(), std::uintmax_t{100} << 30, error);
            if (error) QSKIP("no sparse file of 100 GB here");
            why = "il file è di 102400 MB, più dei 256 MB che Vadozoz può aprire";
        }
        const auto before = what == "png" ? Snapshot(home()) : decltype(Snapshot(home())){};
        ModalWatcher watcher;
        form_ = std::make_unique<Form1>(location_, FormClock{[] { return kUtc; }, [] { return kLocal; }});
        QVERIFY(!form_->Load());
        expectOnly(watcher, QMessageBox::Warning,
                   Q("Impossibile leggere il log temporaneo " + tempLog().string() + ": " + why +
                     "\nVadozoz si chiude e lascia il file com'è: per ripartire con un log nuovo, spostarlo o "
                     "rinominarlo."));
        QVERIFY(!form_->isVisible());
        if (what == "png") {
            QVERIFY(Snapshot(home()) == before);
        } else {
            QCOMPARE(fs::file_size(tempLog()), std::uintmax_t{100} << 30);
        }
    }

    // Notepad's "Unicode": read as UTF-16, saved back in UTF-8.
    void aUtf16LogIsReadAndSavedAsUtf8() {
        fs::create_directory(location_.folder);
        const std::u16string text = u"<CALL:4>IK2A<EOR>\r\nnota: Città\r\n\r\n";
        std::string bytes = "\xff\xfe";
        for (const char16_t unit : text) bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        WriteBytes(tempLog(), bytes);
        open();
        QCOMPARE(caption(), QStringLiteral("1 record presenti"));
        QCOMPARE(get<QPlainTextEdit>("Text4")->toPlainText(), QStringLiteral("<CALL:4>IK2A<EOR>\nnota: Città\n"));
        {
            ModalWatcher watcher;
            click("Command2");
            expectOnly(watcher, QMessageBox::Information,
                       Q("Il log temporaneo è stato aggiornato in " + tempLog().string()));
        }
        QCOMPARE(ReadBytes(tempLog()), std::string("<CALL:4>IK2A<EOR>\r\nnota: Citt\xC3\xA0\r\n\r\n"));
    }

    void windows1252LogIsReadAsTextAndKept() {
        fs::create_directory(location_.folder);
        const std::string record = faults::RecordLine(7);
        WriteBytes(tempLog(), record + "nota: Citt\xE0, 5\x80, \x93ok\x94\r\n\r\n");
        open();
        QCOMPARE(caption(), QStringLiteral("1 record presenti"));
        QVERIFY(get<QPlainTextEdit>("Text4")->toPlainText().contains(QStringLiteral("\nnota: Città, 5€, “ok”\n")));
        {
            ModalWatcher watcher;
            click("Command2");
            QCOMPARE(watcher.seen.size(), std::size_t{1});
            QCOMPARE(watcher.seen[0].icon, QMessageBox::Information);
        }
        // Saved back as UTF-8: every character kept, none became "?".
        QCOMPARE(ReadBytes(tempLog()),
                 record + "nota: Citt\xC3\xA0, 5\xE2\x82\xAC, \xE2\x80\x9Cok\xE2\x80\x9D\r\n\r\n");
    }
};

QTEST_MAIN(WindowFaults)
#include "window_faults_test.moc"
