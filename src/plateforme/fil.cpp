// SPDX-FileCopyrightText: 2027 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plateforme/fil.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#ifdef __linux__
#include <sched.h>
#endif

namespace ibead {

namespace {

#ifdef __linux__

// The processor the calling thread runs on; -1 where that is not known.
int processeur_courant() {
    return sched_getcpu();
}

// Keeps the calling thread off `processeur`, when others are allowed to it. Does nothing
// where the system places new threads by itself (Windows) or cannot say.
void quitter_processeur(int processeur) {
    if (processeur < 0 || processeur >= CPU_SETSIZE)
        return;
    cpu_set_t permis;
    CPU_ZERO(&permis);
    // More processors than a cpu_set_t holds: the call fails, and the thread stays put.
    if (sched_getaffinity(0, sizeof permis, &permis) != 0 || !CPU_ISSET(processeur, &permis) ||
        CPU_COUNT(&permis) < 2)
        return;
    CPU_CLR(processeur, &permis);
    sched_setaffinity(0, sizeof permis, &permis);
}

#else

int processeur_courant() {
    return -1;
}

void quitter_processeur(int) {}

#endif

// Long enough to span a start-up and the first clicks, short enough that a program that
// sits idle holds no thread for nothing.
constexpr std::chrono::seconds attente_fil{20};

struct Reserve {
    std::mutex m;
    std::condition_variable travail;
    std::deque<std::function<void()>> taches; // each promised to a waiting thread
    int libres = 0;                           // waiting threads not yet promised a task
};

// Never destroyed: a waiting thread may still be on it when the program ends.
Reserve& reserve() {
    static Reserve* const r = new Reserve;
    return *r;
}

void servir(Reserve& r, std::function<void()> tache) {
    for (;;) {
        tache();
        tache = nullptr; // what the task holds goes now, not when the next one comes
        std::unique_lock verrou(r.m);
        ++r.libres;
        if (!r.travail.wait_for(verrou, attente_fil, [&] { return !r.taches.empty(); })) {
            --r.libres;
            return;
        }
        tache = std::move(r.taches.front());
        r.taches.pop_front();
    }
}

} // namespace

bool lancer_fil(const std::function<void()>& tache) {
    Reserve& r = reserve();
    {
        const std::lock_guard verrou(r.m);
        if (r.libres > 0) {
            --r.libres;
            r.taches.push_back(tache);
            r.travail.notify_one();
            return true;
        }
    }
    try {
        // A copy of its own (`tache` alone would be captured const, and copied again).
        std::thread([&r, t = std::function<void()>(tache),
                     createur = processeur_courant()]() mutable {
            quitter_processeur(createur);
            servir(r, std::move(t));
        }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

} // namespace ibead
