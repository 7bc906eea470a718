// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plateforme/systeme.h"

namespace ibead {

Resultat<std::size_t> PlateformeSysteme::lire_fichier(const std::string& chemin,
                                                      std::span<std::uint8_t> octets, Lien lien) {
    return ibead::lire_fichier(chemin, octets, lien);
}

Resultat<void> PlateformeSysteme::ecrire_fichier(const std::string& chemin,
                                                 std::span<const std::uint8_t> octets, bool* cree,
                                                 Lien lien) {
    return ibead::ecrire_fichier(chemin, octets, cree, lien);
}

Resultat<void> PlateformeSysteme::supprimer(const std::string& chemin) {
    return supprimer_fichier(chemin);
}

Resultat<std::unique_ptr<FichierLecture>>
PlateformeSysteme::ouvrir_lecture(const std::string& chemin) {
    return ibead::ouvrir_lecture(chemin);
}

} // namespace ibead
