// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A POSIX file descriptor closed on every way out, for the POSIX files of this layer and
// of the layers above it.

#include <cerrno>
#include <unistd.h>

namespace ibead::posix {

// The close result is looked at only where it matters, through fermer().
class Descripteur {
public:
    explicit Descripteur(int fd) : fd_(fd) {}
    ~Descripteur() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;

    int get() const { return fd_; }
    bool valide() const { return fd_ >= 0; }
    // Closes now, with `fermeture` in close's place, and gives errno of a failed close,
    // 0 otherwise.
    int fermer(int (*fermeture)(int) = ::close) {
        const int fd = fd_;
        fd_ = -1;
        // Linux releases the descriptor even when close fails: no retry on EINTR.
        return fermeture(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

} // namespace ibead::posix
