// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <csignal>

#include "ui/qt/session_end.h"

using namespace vadozoz;
using namespace vadozoz::ui;

namespace {

SaveOutcome Outcome(SaveStatus status) { return {status, {MessageKind::Warning, "Impossibile salvare: disco pieno"}, {}}; }

// Runs the program's event loop with a message box's loop open inside it,
// raises `raised` there, and gives the status the program would end with
// (-2 if the box's loop was not ended with the same status).
int RaiseInsideABox(std::initializer_list<int> raised) {
    int boxStatus = -1;
    QTimer::singleShot(0, [&] {
        QEventLoop box;
        QTimer::singleShot(0, [&] {
            for (const int signal : raised) std::raise(signal);
        });
        boxStatus = box.exec();
    });
    const int status = QApplication::exec();
    return boxStatus == status ? status : -2;
}

}  // namespace

class SessionEndTest : public QObject {
    Q_OBJECT

private slots:
    void signalSavesOnceAndEndsEveryLoop_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<SaveStatus>("saved");
        QTest::addColumn<int>("status");
        QTest::newRow("SIGINT, written") << SIGINT << SaveStatus::Written << 0;
        QTest::newRow("SIGTERM, nothing to save") << SIGTERM << SaveStatus::NothingToSave << 0;
        QTest::newRow("SIGHUP, failed") << SIGHUP << SaveStatus::Failed << 1;
    }
    void signalSavesOnceAndEndsEveryLoop() {
        QFETCH(int, signal);
        QFETCH(SaveStatus, saved);
        QFETCH(int, status);
        int saves = 0;
        SessionEnd end([&] {
            ++saves;
            return Outcome(saved);
        });
        // A second signal before the first is handled saves nothing more.
        QCOMPARE(RaiseInsideABox({signal, SIGTERM}), status);
        QCOMPARE(saves, 1);
    }

    void ignoredSignalStaysIgnoredAndHandlersGoBack() {
        const auto handlerOf = [](int signal) {
            struct sigaction now {};
            sigaction(signal, nullptr, &now);
            return now.sa_handler;
        };
        const auto previous = std::signal(SIGHUP, SIG_IGN);
        const auto interruptBefore = handlerOf(SIGINT);
        int saves = 0;
        {
            SessionEnd end([&] {
                ++saves;
                return Outcome(SaveStatus::Written);
            });
            QVERIFY(handlerOf(SIGINT) != interruptBefore);
            std::raise(SIGHUP);  // as under nohup
            QTest::qWait(50);
            QCOMPARE(saves, 0);
            QCOMPARE(RaiseInsideABox({SIGINT}), 0);
            QCOMPARE(saves, 1);
        }
        QVERIFY(handlerOf(SIGINT) == interruptBefore);
        QVERIFY(handlerOf(SIGHUP) == SIG_IGN);
        std::signal(SIGHUP, previous);
    }
};

QTEST_MAIN(SessionEndTest)
#include "session_end_test.moc"
