// SPDX-License-Identifier: GPL-3.0-or-later
// small_disk SIZE FOLDER -- PROGRAM [ARGS...]
//
// Runs PROGRAM in a mount namespace of its own with a tmpfs of SIZE ("64k")
// mounted on FOLDER, and FOLDER in VADOZOZ_SMALL_DISK. The namespace is made
// here, before any thread exists, and PROGRAM starts inside it: no test ever
// changes its namespace while it runs, so no sanitizer sees that happen.
// The disk goes with the namespace when PROGRAM ends.
//
// Exits 77 with the reason on stderr when this machine allows no private
// tmpfs, so that the test can skip and say why.

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "small_disk_run.h"

namespace {

int Refuse(const char* what) {
    std::fprintf(stderr, "small_disk: %s: %s\n", what, std::strerror(errno));
    return vadozoz::testing::kNoSmallDiskExit;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
        std::fprintf(stderr, "usage: small_disk SIZE FOLDER -- PROGRAM [ARGS...]\n");
        return 2;
    }
    const char* size = argv[1];
    const char* folder = argv[2];

    if (::unshare(CLONE_NEWNS) != 0) return Refuse("no private mount namespace");
    // Mounts made here must not show through to the rest of the machine.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return Refuse("cannot make mounts private");
    const std::string options = std::string("size=") + size;
    if (::mount("tmpfs", folder, "tmpfs", 0, options.c_str()) != 0) return Refuse("cannot mount a tmpfs");
    if (::setenv(vadozoz::testing::kSmallDiskVariable, folder, 1) != 0) return Refuse("setenv");

    // A test killed for taking too long takes its child with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::execv(argv[4], argv + 4);
    std::fprintf(stderr, "small_disk: cannot run %s: %s\n", argv[4], std::strerror(errno));
    return 127;
}
