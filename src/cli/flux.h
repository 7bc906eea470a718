// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Where the command line writes: its standard output and error, or a test's strings.

#include "commun/resultat.h"

#include <string>
#include <string_view>

namespace ibead::cli {

class Flux {
public:
    virtual ~Flux() = default;
    // UTF-8 text, written whole or failed.
    virtual Resultat<void> ecrire(std::string_view texte) = 0;

protected:
    Flux() = default;
    Flux(const Flux&) = default;
    Flux& operator=(const Flux&) = default;
};

// Keeps what is written, for tests and for text built before it goes out.
class FluxTexte final : public Flux {
public:
    std::string texte;
    Resultat<void> ecrire(std::string_view t) override {
        texte += t;
        return {};
    }
};

} // namespace ibead::cli
