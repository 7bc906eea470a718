// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the command line itself asks of the system: its two standard streams, and a text
// file written whole (an exported profile).

#include "cli/flux.h"
#include "commun/resultat.h"

#include <string>
#include <string_view>

namespace ibead::cli {

// Standard output (1) or error (2). On Windows a console gets the UTF-16 of the text, so
// that accents show whatever its code page; a file or a pipe gets the UTF-8 bytes.
class FluxStandard final : public Flux {
public:
    explicit FluxStandard(int numero) : numero_(numero) {}
    Resultat<void> ecrire(std::string_view texte) override;

private:
    int numero_;
};

// Replaces the file's content with `texte` (created when missing, truncated otherwise).
Resultat<void> ecrire_texte(const std::string& chemin, std::string_view texte);

} // namespace ibead::cli
