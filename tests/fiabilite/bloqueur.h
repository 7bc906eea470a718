// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A gate that a fake drive's calls wait at, to play a drive that does not answer.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace fiab {

class Bloqueur {
public:
    // Waits until the gate is opened (forever if it never is).
    void attendre() {
        std::unique_lock verrou(m_);
        ++en_attente_;
        ouvert_cv_.wait(verrou, [this] { return ouvert_; });
        --en_attente_;
    }
    void ouvrir() {
        const std::lock_guard verrou(m_);
        ouvert_ = true;
        ouvert_cv_.notify_all();
    }
    int en_attente() {
        const std::lock_guard verrou(m_);
        return en_attente_;
    }

private:
    std::mutex m_;
    std::condition_variable ouvert_cv_;
    bool ouvert_ = false;
    int en_attente_ = 0;
};

} // namespace fiab
