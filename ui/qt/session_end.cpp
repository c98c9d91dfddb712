// SPDX-License-Identifier: GPL-3.0-or-later
#include "session_end.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>

#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#endif

namespace vadozoz::ui {

#ifdef Q_OS_UNIX
namespace {

// Turns SIGTERM, SIGHUP and SIGINT (POSIX), and Qt's commitDataRequest where sessions are built
// in, into a call of End, which hands the status from the end callback to QCoreApplication::exit.
// On POSIX a non-blocking pipe carries each signal from the handler to a QSocketNotifier in the
// event loop. g_wakeFd is the only state the handler shares with the rest. SignalPipe's destructor
// puts the saved handlers back before the pipe closes.
constexpr std::array kEndingSignals{SIGTERM, SIGHUP, SIGINT};

// Write end of the pipe from the constructor on, -1 before that and after the destructor; volatile
// sig_atomic_t so the handler can read it.
volatile std::sig_atomic_t g_wakeFd = -1;

// The self-pipe: the handler only wakes the event loop, which does the work.
extern "C" void WakeOnSignal(int signal) {
    // write may change errno, and the interrupted code may be reading it, so the handler puts it
    // back.
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_wakeFd, &byte, 1);  // full pipe: already woken
    errno = savedErrno;
}

// Both ends get close-on-exec and O_NONBLOCK; the fcntl results go unchecked, so false comes only
// from pipe itself.
bool OpenPipe(int (&fds)[2]) {
    if (::pipe(fds) != 0) return false;
    for (const int fd : fds) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    return true;
}

}  // namespace

struct SessionEnd::SignalPipe {
    int fds[2] = {-1, -1};
    std::array<struct sigaction, kEndingSignals.size()> previous{};
    // True only for the signals whose handler this object replaced; the destructor restores just
    // those.
    std::array<bool, kEndingSignals.size()> caught{};
    QSocketNotifier* notifier = nullptr;

    // The notifier goes first so fds[0] is no longer watched; the handlers are restored before
    // g_wakeFd clears and the pipe closes, so a later signal never reaches WakeOnSignal.
    ~SignalPipe() {
        delete notifier;
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
            if (caught[i]) ::sigaction(kEndingSignals[i], &previous[i], nullptr);
        }
        g_wakeFd = -1;
        for (const int fd : fds) {
            if (fd >= 0) ::close(fd);
        }
    }
};
#else
// Nothing to hold off POSIX, but the unique_ptr member still needs a complete type where the
// destructor is defined.
struct SessionEnd::SignalPipe {};
#endif

SessionEnd::SessionEnd(std::function<int()> end, QObject* parent)
    : QObject(parent), end_(std::move(end)), signals_(std::make_unique<SignalPipe>()) {
#if QT_CONFIG(sessionmanager)
    // DirectConnection runs End inside the emit, while the session manager's request is still
    // being handled.
    connect(
        qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { End(); }, Qt::DirectConnection);
#endif
#ifdef Q_OS_UNIX
    SignalPipe& pipe = *signals_;
    if (!OpenPipe(pipe.fds)) {
        std::perror("vadozoz: no pipe for the signals, they end the program unsaved");
        return;
    }
    // Set before any handler is installed, so the first signal already finds the pipe.
    g_wakeFd = pipe.fds[1];
    pipe.notifier = new QSocketNotifier(pipe.fds[0], QSocketNotifier::Read);
    connect(pipe.notifier, &QSocketNotifier::activated, this, [this] {
        char drained[64];
        // Reads until the non-blocking read returns 0 or -1, so several signals that arrive
        // together lead to a single End.
        while (::read(signals_->fds[0], drained, sizeof drained) > 0) {
        }
        End();
    });
    struct sigaction wake {};
    wake.sa_handler = WakeOnSignal;
    sigemptyset(&wake.sa_mask);
    // SA_RESTART lets system calls the signal interrupts resume instead of failing with EINTR.
    wake.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        // A signal whose current action cannot be read is left as it is, with caught false.
        if (::sigaction(kEndingSignals[i], nullptr, &pipe.previous[i]) != 0) continue;
        if (pipe.previous[i].sa_handler == SIG_IGN) continue;
        pipe.caught[i] = ::sigaction(kEndingSignals[i], &wake, nullptr) == 0;
    }
#endif
}

SessionEnd::~SessionEnd() = default;

// Ends every running event loop, a message box's included.
void SessionEnd::End() { QCoreApplication::exit(end_()); }

}  // namespace vadozoz::ui
