// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A platform made up for tests: its drives and folders are chosen by the test, the
// files themselves are real files in real folders.

#include "plateforme/plateforme.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ibead {

class PlateformeFactice final : public Plateforme {
public:
    struct Lecteur {
        std::string racine;                 // a real folder ending with '/'
        std::optional<std::string> courant; // current folder when not the root (real)
        bool pret = true;                   // false: cannot be opened
    };

    std::vector<Lecteur> disques;
    std::string programme; // program folder, real, ending with '/'

    // Called first by every operation with its name ("lecteurs", "dossier_courant",
    // "lister", "taille", "fixer_attributs", "lire_attributs") and its argument; a
    // returned Echec makes that call fail. May block, to play a drive that hangs.
    // Files are asked step by step, with the step's own name: "ouverture", "lecture",
    // "ecriture", "vidage", "fermeture", "suppression"; a failed step keeps the code of
    // the Echec and names itself. A failed read has read nothing; a failed write has opened
    // the file (creating it when missing) and written nothing; a failed flush or close comes
    // after the bytes were written.
    std::function<std::optional<Echec>(const std::string& operation, const std::string& chemin)>
        panne;

    // By path: the files opened for reading, and the bytes read from them.
    std::map<std::string, int> ouvertures;
    std::map<std::string, std::uint64_t> octets_lus;

    // Attributes as last set, by path (files never set read as all false).
    std::map<std::string, Attributs> attributs;
    // Every fixer_attributs asked, in order, failed or not.
    std::vector<std::pair<std::string, Attributs>> attributs_demandes;

    std::vector<std::string> lecteurs() override;
    Resultat<std::string> dossier_courant(const std::string& lecteur) override;
    bool est_racine(const std::string& dossier) override;
    using Plateforme::ecrire_fichier;
    using Plateforme::lire_fichier;
    using Plateforme::lister;
    Resultat<std::vector<std::string>> lister(const std::string& dossier, const std::string& nom,
                                              Lien lien) override;
    Resultat<std::uint64_t> taille(const std::string& chemin) override;
    Resultat<void> fixer_attributs(const std::string& chemin, Attributs a) override;
    Resultat<Attributs> lire_attributs(const std::string& chemin) override;
    Resultat<std::size_t> lire_fichier(const std::string& chemin, std::span<std::uint8_t> octets,
                                       Lien lien) override;
    Resultat<void> ecrire_fichier(const std::string& chemin, std::span<const std::uint8_t> octets,
                                  bool* cree, Lien lien) override;
    Resultat<void> supprimer(const std::string& chemin) override;
    Resultat<std::unique_ptr<FichierLecture>> ouvrir_lecture(const std::string& chemin) override;
    std::string dossier_programme() override { return programme; }
    char separateur() const override { return '/'; }
};

} // namespace ibead
