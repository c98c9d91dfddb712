// SPDX-License-Identifier: GPL-3.0-or-later
#include "small_disk_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "temp_folder.h"

// Handed to posix_spawn so that the child starts with this process's environment.
extern char** environ;

namespace vadozoz::testing {

// Holds a folder only in a process that small_disk started, since small_disk sets the variable
// before it runs the program.
std::filesystem::path SmallDiskHere() {
    const char* folder = std::getenv(kSmallDiskVariable);
    return folder ? std::filesystem::path(folder) : std::filesystem::path{};
}

namespace {

// small_disk writes its reason for exit 77 as its last line. Trailing CR and LF are dropped first
// so that a final newline does not leave an empty last line.
std::string LastLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text.substr(text.rfind('\n') + 1);  // npos + 1 is 0: the whole text
}

}  // namespace

SmallDiskRun RunOnSmallDisk(const char* size, const std::vector<std::string>& args) {
    // The mount point: empty as seen from here, and removed once the child,
    // and with it the namespace and its disk, has gone.
    const TempFolder disk;
    // small_disk gets the size, the mount point and "--", then this very executable, found through
    // /proc/self/exe, and then the caller's arguments for it.
    std::vector<std::string> words = {VADOZOZ_SMALL_DISK_PROGRAM, size, disk.path().string(), "--",
                                      std::filesystem::read_symlink("/proc/self/exe").string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers stay valid only while `words` is not changed, which is why they are taken after
    // the last insert.
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int ends[2];
    // O_CLOEXEC keeps both ends out of the child. The dup2 copies made onto stdout and stderr do
    // not carry the flag, so only they stay open there.
    if (::pipe2(ends, O_CLOEXEC) != 0) return {SmallDiskRun::Outcome::Failed, {}, std::strerror(errno)};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    std::fflush(nullptr);  // what this test printed so far comes before the child's output
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (spawned != 0) {
        ::close(ends[0]);
        return {SmallDiskRun::Outcome::Failed, {}, std::string("cannot start small_disk: ") + std::strerror(spawned)};
    }

    // The outcome stays Failed unless the exit status below proves a pass or a missing small disk.
    SmallDiskRun run{SmallDiskRun::Outcome::Failed, {}, {}};
    char buffer[4096];
    for (;;) {
        // Output is read to end of file before waiting, so a child that fills the pipe cannot
        // block forever. EINTR retries the read, and any other error ends it.
        const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
        if (n > 0)
            run.output.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(ends[0]);
    int status = 0;
    pid_t waited = 0;
    // An interrupted wait is repeated. Any other failure is reported as the reason.
    do waited = ::waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);

    if (waited < 0) {
        run.reason = std::string("cannot wait for the test's child process: ") + std::strerror(errno);
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        run.outcome = SmallDiskRun::Outcome::Passed;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == kNoSmallDiskExit) {
        run.outcome = SmallDiskRun::Outcome::NoSmallDisk;
        run.reason = LastLine(run.output);
    } else if (WIFEXITED(status)) {
        run.reason = "the test's child process exited with " + std::to_string(WEXITSTATUS(status));
    } else {
        run.reason = "the test's child process was killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
                     strsignal(WTERMSIG(status)) + ")";
    }
    return run;
}

}  // namespace vadozoz::testing
