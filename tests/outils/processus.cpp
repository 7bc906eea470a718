// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "outils/processus.h"

#include "outils/fichiers.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#ifdef _WIN32
#include "commun/erreurs_windows.h"
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// Runs a program to its end and gives back its exit code and what it wrote. Its output and errors
// go to two temporary files, read once it has ended, so it cannot block on a pipe that nobody
// empties. Standard input is the null device. Outside Windows, the mode can replace the output
// file with a pipe without a reader or with a full device. The code keeps Issue's initial value
// when the program does not start.
extern char** environ;
#endif

namespace essai {

namespace {

namespace fs = std::filesystem;

// Only makes up a path, creating nothing. The random number keeps runs going on at the same time
// apart.
fs::path fichier_temporaire(const char* nom) {
    std::random_device hasard;
    return fs::temp_directory_path() / ("ibead-processus-" + std::to_string(hasard()) + "-" + nom);
}

#ifdef _WIN32
// The command line that CommandLineToArgvW, and so the C runtime, reads back as given.
std::wstring citer(const std::wstring& a) {
    // An empty argument needs its quotes, or it would vanish from the line. Backslashes alone need
    // none: C:\a goes through unchanged.
    if (!a.empty() && a.find_first_of(L" \t\"") == std::wstring::npos) {
        return a;
    }
    std::wstring c = L"\"";
    // Backslashes are held back and counted, because how they are written depends on the character
    // that follows.
    std::size_t barres = 0;
    for (const wchar_t x : a) {
        if (x == L'\\') {
            ++barres;
            continue;
        }
        // Before a quote, each backslash is doubled and one more escapes the quote: one backslash
        // and a quote become three and a quote. Before anything else they stay as they are.
        c.append(x == L'"' ? barres * 2 + 1 : barres, L'\\');
        barres = 0;
        c += x;
    }
    // Doubled so that the last one does not escape the closing quote: an argument ending with one
    // backslash ends with two inside the quotes.
    c.append(barres * 2, L'\\');
    return c + L"\"";
}
#endif

} // namespace

Issue lancer_programme(const std::string& programme, const std::vector<std::string>& arguments,
                       SortieStandard mode) {
    Issue issue;
    const fs::path sortie = fichier_temporaire("sortie");
    const fs::path erreurs = fichier_temporaire("erreurs");
#ifdef _WIN32
    (void)mode;
    std::wstring ligne = citer(*ibead::win32::en_utf16(programme));
    for (const std::string& a : arguments) {
        ligne += L" " + citer(*ibead::win32::en_utf16(a));
    }
    // The child can use these handles only if they are inheritable and CreateProcessW is told to
    // pass them on.
    SECURITY_ATTRIBUTES heritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    auto creer = [&](const fs::path& p) {
        return ::CreateFileW(p.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &heritable,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const HANDLE hs = creer(sortie);
    const HANDLE he = creer(erreurs);
    const HANDLE hi = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &heritable, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = hi;
    si.hStdOutput = hs;
    si.hStdError = he;
    PROCESS_INFORMATION pi{};
    // With no application name, the program is taken from the start of the line. CreateProcessW
    // may write into that line, so it gets the string's own buffer.
    if (::CreateProcessW(nullptr, ligne.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                         nullptr, &si, &pi)) {
        ::WaitForSingleObject(pi.hProcess, INFINITE);
        DWORD code = 0;
        if (::GetExitCodeProcess(pi.hProcess, &code)) {
            issue.code = static_cast<int>(code);
        }
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
    }
    // Closed before the files are removed: Windows refuses to delete a file held open without
    // delete sharing.
    for (const HANDLE h : {hs, he, hi}) {
        if (h != INVALID_HANDLE_VALUE) {
            ::CloseHandle(h);
        }
    }
#else
    // Owns the texts argv points to, so it must be complete before the first pointer is taken:
    // growing it could move them.
    std::vector<std::string> textes{programme};
    textes.insert(textes.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& t : textes) {
        argv.push_back(t.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    int tube[2] = {-1, -1};
    if (mode == SortieStandard::tube_ferme && ::pipe(tube) == 0) {
        ::close(tube[0]); // nobody will ever read
        // With no reader left, a write by the program raises SIGPIPE.
        posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
    } else if (mode == SortieStandard::disque_plein) {
        // This device opens normally, then every write fails for lack of space.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    }
    posix_spawn_file_actions_addopen(&actions, 2, erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // Whatever the test runner does with SIGPIPE, the program starts with its default.
    posix_spawnattr_t attributs;
    posix_spawnattr_init(&attributs);
    sigset_t defaut;
    sigemptyset(&defaut);
    sigaddset(&defaut, SIGPIPE);
    // An ignored signal stays ignored across exec, so it has to be reset explicitly; the set
    // counts only with the flag below.
    posix_spawnattr_setsigdefault(&attributs, &defaut);
    posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    // Returns an error number rather than -1, and takes the path as given, without searching PATH.
    if (posix_spawn(&pid, programme.c_str(), &actions, &attributs, argv.data(), environ) == 0) {
        int statut = 0;
        // A signal caught by the test runner may interrupt the wait, which then starts again.
        while (::waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
        }
        // A program ended by a signal has no exit status, and the code is left alone.
        if (WIFEXITED(statut)) {
            issue.code = WEXITSTATUS(statut);
        }
    }
    posix_spawnattr_destroy(&attributs);
    posix_spawn_file_actions_destroy(&actions);
    if (tube[1] >= 0) {
        ::close(tube[1]);
    }
#endif
    // Empty when the output went to the pipe or the full device, as the file was then never
    // created.
    issue.sortie = contenu(sortie);
    issue.erreurs = contenu(erreurs);
    // Takes the error instead of an exception if a file cannot be removed.
    std::error_code ignore;
    fs::remove(sortie, ignore);
    fs::remove(erreurs, ignore);
    return issue;
}

} // namespace essai
