// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Replays every input kept for a fuzz target (its seeds and the inputs that once broke it)
// through that target's own entry point. A broken property aborts, naming itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille);

namespace {

namespace fs = std::filesystem;

TEST(IBEAD_SUITE, ChaqueEntreeGardeePasse) {
    std::vector<fs::path> fichiers;
    for (const auto& e : fs::directory_iterator(IBEAD_CORPUS)) {
        if (e.is_regular_file()) {
            fichiers.push_back(e.path());
        }
    }
    std::sort(fichiers.begin(), fichiers.end());
    ASSERT_FALSE(fichiers.empty()) << IBEAD_CORPUS;
    for (const auto& f : fichiers) {
        std::ifstream entree(f, std::ios::binary);
        const std::vector<char> octets((std::istreambuf_iterator<char>(entree)),
                                       std::istreambuf_iterator<char>());
        std::fprintf(stderr, "%s (%zu bytes)\n", f.filename().c_str(), octets.size());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(octets.data()),
                                         octets.size()),
                  0)
            << f;
    }
}

} // namespace
