// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The Windows platform: drive letters, per-drive current folders and the hidden, system
// and read-only attributes of the file system itself, through the W functions.

#include "plateforme/systeme.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ibead {

class PlateformeWindows : public PlateformeSysteme {
public:
    PlateformeWindows() = default;
    // Used through a pointer to the interface, where a copy would slice.
    PlateformeWindows(const PlateformeWindows&) = delete;
    PlateformeWindows& operator=(const PlateformeWindows&) = delete;

    std::vector<std::string> lecteurs() override;
    Resultat<std::string> dossier_courant(const std::string& lecteur) override;
    bool est_racine(const std::string& dossier) override;
    using Plateforme::lister;
    Resultat<std::vector<std::string>> lister(const std::string& dossier, const std::string& nom,
                                              Lien lien) override;
    Resultat<std::uint64_t> taille(const std::string& chemin) override;
    Resultat<void> fixer_attributs(const std::string& chemin, Attributs a) override;
    Resultat<Attributs> lire_attributs(const std::string& chemin) override;
    std::string dossier_programme() override;
    char separateur() const override { return '\\'; }
};

} // namespace ibead
