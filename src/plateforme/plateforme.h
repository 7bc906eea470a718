// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The outside world as the program sees it: drives, folders, file names, sizes,
// attributes, and the files themselves. Paths are the system's own: bytes on Linux, UTF-8
// of the UTF-16 names on Windows.

#include "commun/resultat.h"
#include "plateforme/fichier.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ibead {

struct Attributs {
    bool cache = false;
    bool systeme = false;
    bool lecture_seule = false;
    friend bool operator==(Attributs, Attributs) = default;
};

// One drive's answer to the scan: the folder it shows, and that folder's files of one name.
struct Sondage {
    Resultat<std::string> dossier;
    Resultat<std::vector<std::string>> fichiers; // an Echec when the folder failed
};

class Plateforme {
public:
    virtual ~Plateforme() = default;

    // Drive roots in the platform's order: "C:\" ... on Windows, mount points on Linux.
    virtual std::vector<std::string> lecteurs() = 0;

    // The folder a drive shows when selected (its current folder), written as a folder
    // list writes it: a root ends with the separator, any other folder has none.
    // Fails when the drive cannot be opened (no medium, not ready).
    virtual Resultat<std::string> dossier_courant(const std::string& lecteur) = 0;

    // Whether a folder, ending with the separator, is a drive root.
    virtual bool est_racine(const std::string& dossier) = 0;

    // Names, as they stand on disk, of the regular files in `dossier` whose name equals
    // `nom` compared case-insensitively; hidden and system files included. A link is listed
    // when followed to a regular file, never when links are refused.
    virtual Resultat<std::vector<std::string>> lister(const std::string& dossier,
                                                      const std::string& nom, Lien lien) = 0;
    Resultat<std::vector<std::string>> lister(const std::string& dossier, const std::string& nom) {
        return lister(dossier, nom, Lien::suivi);
    }

    // The size, the attributes: of the player's file, the drive's own regular file. Each
    // looks at what it acts on without following a link, and refuses anything else (a link
    // with Erreur::lien, a folder with EISDIR, the rest with pas_un_fichier_ordinaire).
    virtual Resultat<std::uint64_t> taille(const std::string& chemin) = 0;
    // Sets exactly these attributes (what the filesystem can hold of them: read-only at
    // least, hidden and system where the filesystem keeps them).
    virtual Resultat<void> fixer_attributs(const std::string& chemin, Attributs a) = 0;
    virtual Resultat<Attributs> lire_attributs(const std::string& chemin) = 0;

    // A file into bytes, bytes into a file in place, as lire_fichier and ecrire_fichier
    // do; `cree` may be null. Without `lien`, a link is followed.
    virtual Resultat<std::size_t> lire_fichier(const std::string& chemin,
                                               std::span<std::uint8_t> octets, Lien lien) = 0;
    Resultat<std::size_t> lire_fichier(const std::string& chemin, std::span<std::uint8_t> octets) {
        return lire_fichier(chemin, octets, Lien::suivi);
    }
    virtual Resultat<void> ecrire_fichier(const std::string& chemin,
                                          std::span<const std::uint8_t> octets, bool* cree,
                                          Lien lien) = 0;
    Resultat<void> ecrire_fichier(const std::string& chemin, std::span<const std::uint8_t> octets,
                                  bool* cree) {
        return ecrire_fichier(chemin, octets, cree, Lien::suivi);
    }
    virtual Resultat<void> supprimer(const std::string& chemin) = 0;
    // A file read in blocks, such as the station list.
    virtual Resultat<std::unique_ptr<FichierLecture>> ouvrir_lecture(const std::string& chemin) = 0;

    // The folder of the executable, ending with the separator.
    virtual std::string dossier_programme() = 0;

    // Asks each drive for its folder (`dossier_courant`) and lists that folder for `nom`,
    // links refused: a link at a drive's root is not the drive's own file;
    // `reponse` gets drive k's answer as (k, answer), on the calling thread, in the drives'
    // order. Here one drive after the other; a platform may ask them all at once.
    virtual void sonder(const std::vector<std::string>& lecteurs, const std::string& nom,
                        const std::function<void(std::size_t, Sondage)>& reponse);

    // '\\' on Windows, '/' on Linux: what stands for the backslash of drive roots.
    virtual char separateur() const = 0;

protected:
    // Never copied through this interface: that would slice.
    Plateforme() = default;
    Plateforme(const Plateforme&) = default;
    Plateforme& operator=(const Plateforme&) = default;
};

// The real platform of the machine the program runs on.
std::unique_ptr<Plateforme> plateforme_systeme();

} // namespace ibead
