// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The player's file as the window handles it: the image, where it came from, and each step
// the window runs on it. A step that fails says which one it was, on which path, and why;
// the window only shows it.

#include "commun/resultat.h"
#include "plateforme/plateforme.h"
#include "settings/tampon.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace ibead {

inline constexpr char nom_settings[] = "settings.dat";

// The step that failed.
enum class Pas {
    recherche,    // no drive holds the player
    mesure,       // the file's size could not be read
    lecture,      // the file could not be read into the image
    connexion,    // the player's drive is no longer mounted where it was found
    deprotection, // read-only could not be taken off before writing
    ecriture,     // the bytes could not be written to the player
    protection,   // the protection could not be put back after writing
    sauvegarde,   // the backup could not be written, or there was nothing to save
};

// The program's folder as the platform gives it, ending with its separator: where the
// backup and the station list lie.
std::string dossier_du_programme(Plateforme& plateforme);

struct Panne {
    Pas pas = Pas::recherche;
    std::string chemin; // the file the step worked on; empty when there was none
    Echec echec{};      // the system's own failure; none for the search
};

class Baladeur {
public:
    explicit Baladeur(Plateforme& plateforme);

    // Scans the drives for the player. On success the player's path is the file found and
    // it becomes the path to load; gives the root it lies on, ending with the separator.
    // The player's file is the drive's own regular file: a link there is refused by every
    // step that reads, measures, protects or writes it.
    // `apres_listage` as in `balayer`.
    Resultat<std::string, Panne>
    trouver(const std::function<void(const std::string& trouve)>& apres_listage = {});
    // The player's file named by the user instead of found by the scan (the command line's
    // --fichier); it becomes the path to load, and the file that `ecrire` writes.
    void designer(std::string chemin);

    // The player's file size, as it is now.
    Resultat<std::uint64_t, Panne> mesurer();

    // Reads the path to load into the image; gives the number of bytes read.
    Resultat<std::size_t, Panne> charger_image();

    // The image onto the player, which becomes the path to load. First the player's root
    // must still be a mounted drive's: a drive gone leaves its mount folder, which may hold
    // a file of its own; then nothing at all is done (Pas::connexion), and the path to load
    // stays. The file is never created. Read-only comes off for the write and goes back on
    // whatever happens, as long as the file is there.
    Resultat<void, Panne> ecrire();

    // The image into the backup beside the program. Refused, with nothing written, while no
    // load has read a byte into the image: zeros that no file filled would replace a good
    // backup. A copy that this failed write created is removed (it holds nothing); whatever
    // was there before stays.
    Resultat<void, Panne> sauvegarder();

    // The backup beside the program, under the name it already has when one file of that
    // name in another case is there.
    std::string chemin_sauvegarde();
    // Whether exactly one backup, in any case, lies beside the program.
    bool sauvegarde_presente();

    // The backup becomes the path to load, and is loaded.
    Resultat<std::size_t, Panne> restaurer();

    Tampon& image() { return tampon_; }
    const Tampon& image() const { return tampon_; }
    const std::string& chemin_du_baladeur() const { return chemin_ibead_; }
    const std::string& chemin_a_charger() const { return chemin_actif_; }
    // Ends with the separator.
    const std::string& dossier_programme() const { return dossier_programme_; }
    // For what reads beside the program through the platform (the station list).
    Plateforme& plateforme() { return plateforme_; }

private:
    Plateforme& plateforme_;
    Tampon tampon_{};
    // The system's own paths, as the scan found them.
    std::string chemin_ibead_;
    std::string chemin_actif_;
    std::string dossier_programme_;
    // The root the scan accepted; empty for a file not found by the scan.
    std::string racine_;
    // The path to load is the backup, whose links are the user's own and followed.
    bool charge_la_sauvegarde_ = false;
    // Some load has read at least one byte into the image.
    bool image_remplie_ = false;
};

} // namespace ibead
