// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the Linux and the Windows platforms share: the files themselves, through the
// machine's own calls of fichier.h.

#include "plateforme/plateforme.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace ibead {

class PlateformeSysteme : public Plateforme {
public:
    using Plateforme::ecrire_fichier;
    using Plateforme::lire_fichier;
    Resultat<std::size_t> lire_fichier(const std::string& chemin, std::span<std::uint8_t> octets,
                                       Lien lien) override;
    Resultat<void> ecrire_fichier(const std::string& chemin, std::span<const std::uint8_t> octets,
                                  bool* cree, Lien lien) override;
    Resultat<void> supprimer(const std::string& chemin) override;
    Resultat<std::unique_ptr<FichierLecture>> ouvrir_lecture(const std::string& chemin) override;

protected:
    PlateformeSysteme() = default;
    PlateformeSysteme(const PlateformeSysteme&) = default;
    PlateformeSysteme& operator=(const PlateformeSysteme&) = default;
};

} // namespace ibead
