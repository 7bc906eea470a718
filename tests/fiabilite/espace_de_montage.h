// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A mount namespace of the test process's own, for the cases that mount real filesystems:
// nothing mounted there reaches the machine, nor the other way round.

#include <QString>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace fiab {

// Why no filesystem can be mounted here; empty when this process has a mount namespace of
// its own. Set in main, before any thread exists (a namespace is per thread).
inline QString& sans_montage() {
    static QString raison;
    return raison;
}

inline QString espace_de_montage_prive() {
    if (::geteuid() != 0) {
        return QStringLiteral("not root");
    }
    if (::unshare(CLONE_NEWNS) != 0) {
        return QStringLiteral("unshare(CLONE_NEWNS): %1")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return QStringLiteral("private /: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    return {};
}

} // namespace fiab
