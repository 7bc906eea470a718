// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program started with its standard error going to a pipe that nobody reads:
// Qt's warnings go there from the first moment, and the program must live on to its first
// message box or its window, waiting for the user.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The system call the process waits in, as /proc shows it; -1 while it runs or when /proc
// does not tell.
long appel_en_attente(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/syscall");
    long numero = -1;
    if (!(f >> numero)) {
        return -1;
    }
    return numero;
}

TEST(ErreurFermee, LeProgrammeSurvitAUneSortieDErreurSansLecteur) {
    int tube[2];
    ASSERT_EQ(::pipe2(tube, O_CLOEXEC), 0);
    ::close(tube[0]); // nobody will ever read it

    // Qt's plugin messages are written at every start; without XDG_RUNTIME_DIR Qt warns too.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string v = *e;
        if (v.rfind("XDG_RUNTIME_DIR=", 0) != 0 && v.rfind("QT_QPA_PLATFORM=", 0) != 0) {
            env.push_back(v);
        }
    }
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
    env.emplace_back("QT_DEBUG_PLUGINS=1");
    std::vector<char*> envp;
    for (auto& v : env) {
        envp.push_back(v.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, tube[1], STDERR_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // SIGPIPE as a shell leaves it: at its default, which ends a process.
    posix_spawnattr_t attributs;
    ::posix_spawnattr_init(&attributs);
    sigset_t defaut;
    sigemptyset(&defaut);
    sigaddset(&defaut, SIGPIPE);
    ::posix_spawnattr_setsigdefault(&attributs, &defaut);
    ::posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETSIGDEF);
    char programme[] = IBEAD_PROGRAMME;
    char* argv[] = {programme, nullptr};
    pid_t pid = -1;
    const int lance = ::posix_spawn(&pid, programme, &actions, &attributs, argv, envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributs);
    ::close(tube[1]);
    ASSERT_EQ(lance, 0) << std::strerror(lance);

    // Waiting in poll for half a second on end: its event loop runs, past every start-up
    // write. Or, where /proc does not tell, alive after a while.
    int statut = 0;
    pid_t fini = 0;
    bool attend = false;
    int en_poll = 0;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const auto sans_proc = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < limite) {
        fini = ::waitpid(pid, &statut, WNOHANG);
        if (fini != 0) {
            break;
        }
        const long appel = appel_en_attente(pid);
        en_poll = (appel == SYS_poll || appel == SYS_ppoll) ? en_poll + 1 : 0;
        if (en_poll >= 10 || (appel < 0 && std::chrono::steady_clock::now() > sans_proc)) {
            attend = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (fini == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &statut, 0);
    }
    ASSERT_EQ(fini, 0) << (WIFSIGNALED(statut) ? "ended by signal " : "ended with status ")
                       << (WIFSIGNALED(statut) ? WTERMSIG(statut) : WEXITSTATUS(statut));
    EXPECT_TRUE(attend) << "never waited for the user within 60 s";
}

} // namespace
