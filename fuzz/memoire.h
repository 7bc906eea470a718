// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A file held in memory that the program's own file readers open by path, so that each
// run goes through the real reading code without touching the disk.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace fuzz {

class FichierMemoire {
public:
    FichierMemoire() : fd_(::memfd_create("ibead-fuzz", MFD_CLOEXEC)) {
        if (fd_ < 0) {
            std::abort();
        }
    }
    ~FichierMemoire() { ::close(fd_); }
    FichierMemoire(const FichierMemoire&) = delete;
    FichierMemoire& operator=(const FichierMemoire&) = delete;

    // Makes the file hold exactly these bytes.
    void remplir(const std::uint8_t* donnees, std::size_t taille) {
        if (::ftruncate(fd_, 0) != 0) {
            std::abort();
        }
        std::size_t ecrits = 0;
        while (ecrits < taille) {
            const ssize_t n =
                ::pwrite(fd_, donnees + ecrits, taille - ecrits, static_cast<off_t>(ecrits));
            if (n <= 0) {
                std::abort();
            }
            ecrits += static_cast<std::size_t>(n);
        }
    }
    std::string chemin() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

} // namespace fuzz

// A broken property: says which one, then stops the run as a crash.
#define FUZZ_VERIFIER(condition)                                                                   \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition);  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
