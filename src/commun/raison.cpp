// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commun/raison.h"

#include "commun/resultat.h"

namespace ibead {

std::string raison_echec(std::error_code code) {
    if (code == std::errc::no_such_file_or_directory) {
        return "fichier ou dossier introuvable";
    }
    if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted) {
        return "accès refusé";
    }
    if (code == std::errc::read_only_file_system) {
        return "le disque est protégé en écriture";
    }
    if (code == std::errc::no_space_on_device) {
        return "le disque est plein";
    }
    if (code == std::errc::io_error) {
        return "erreur du périphérique";
    }
    if (code == std::errc::is_a_directory) {
        return "c'est un dossier et non un fichier";
    }
    if (code == Erreur::pas_un_fichier_ordinaire) {
        return "ce n'est pas un fichier ordinaire";
    }
    return code.message();
}

} // namespace ibead
