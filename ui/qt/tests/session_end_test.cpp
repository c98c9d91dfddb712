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
    // The status is what the session's end gives: 1 after a failed save.
    void signalSavesOnceAndEndsEveryLoop_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("status");
        QTest::newRow("SIGINT, saved") << SIGINT << 0;
        QTest::newRow("SIGTERM, saved") << SIGTERM << 0;
        QTest::newRow("SIGHUP, failed") << SIGHUP << 1;
    }
    void signalSavesOnceAndEndsEveryLoop() {
        QFETCH(int, signal);
        QFETCH(int, status);
        int saves = 0;
        SessionEnd end([&] {
            ++saves;
            return status;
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
                return 0;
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
