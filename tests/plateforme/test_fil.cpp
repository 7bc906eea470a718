// SPDX-FileCopyrightText: 2027 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The threads of short tasks: a task starts at once, never behind another, and a thread
// whose task is over serves the next one instead of a new thread.

#include "plateforme/fil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace {

using namespace std::chrono;

// Generous: only a machine far too loaded for any test would need it.
constexpr seconds patience{20};

// A flag one thread raises and another waits for.
class Signal {
public:
    void lever() {
        const std::lock_guard verrou(m_);
        leve_ = true;
        cv_.notify_all();
    }
    bool attendre(milliseconds combien = duration_cast<milliseconds>(patience)) {
        std::unique_lock verrou(m_);
        return cv_.wait_for(verrou, combien, [this] { return leve_; });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool leve_ = false;
};

// Which thread runs: a number that no later thread takes again, as a thread's id may be.
std::atomic<unsigned long> fils_vus{0};
unsigned long fil_courant() {
    thread_local const unsigned long numero = ++fils_vus;
    return numero;
}

// What a task leaves for the test; shared, for a task may outlive a failed test.
struct Trace {
    Signal faite;
    unsigned long fil = 0;
};

TEST(Fils, UneTacheBloqueeNeRetientPasLaSuivante) {
    auto liberer = std::make_shared<Signal>();
    auto premiere = std::make_shared<Trace>();
    auto seconde = std::make_shared<Trace>();
    ASSERT_TRUE(ibead::lancer_fil([liberer, premiere] {
        premiere->fil = fil_courant();
        premiere->faite.lever();
        liberer->attendre();
    }));
    ASSERT_TRUE(premiere->faite.attendre());
    ASSERT_TRUE(ibead::lancer_fil([seconde] {
        seconde->fil = fil_courant();
        seconde->faite.lever();
    }));
    // The first task still holds its thread: the second ran all the same, on another one.
    EXPECT_TRUE(seconde->faite.attendre());
    liberer->lever();
    EXPECT_NE(premiere->fil, seconde->fil);
    EXPECT_NE(seconde->fil, fil_courant());
}

TEST(Fils, UnFilLibreSertLaTacheSuivante) {
    // Tasks one after the other, each once the one before is over: the thread of an
    // earlier one comes back. A thread may not be waiting yet right after its task, so
    // each try leaves it a moment first.
    std::set<unsigned long> vus;
    bool repris = false;
    const auto fin = steady_clock::now() + patience;
    while (!repris && steady_clock::now() < fin) {
        auto t = std::make_shared<Trace>();
        ASSERT_TRUE(ibead::lancer_fil([t] {
            t->fil = fil_courant();
            t->faite.lever();
        }));
        ASSERT_TRUE(t->faite.attendre());
        EXPECT_NE(t->fil, fil_courant());
        repris = !vus.insert(t->fil).second;
        std::this_thread::sleep_for(milliseconds(5));
    }
    EXPECT_TRUE(repris) << vus.size() << " threads, none served twice";
}

TEST(Fils, CeQueTientUneTacheFinieEstRendu) {
    // A thread kept for the next task must not keep what the last one held (a platform, a
    // file) until it ends itself, seconds later.
    auto tenu = std::make_shared<int>(0);
    auto t = std::make_shared<Trace>();
    ASSERT_TRUE(ibead::lancer_fil([tenu, t] { t->faite.lever(); }));
    ASSERT_TRUE(t->faite.attendre());
    const auto fin = steady_clock::now() + seconds(5);
    while (tenu.use_count() > 1 && steady_clock::now() < fin)
        std::this_thread::sleep_for(milliseconds(1));
    EXPECT_EQ(tenu.use_count(), 1);
}

} // namespace
