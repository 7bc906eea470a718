// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/commandes.h"

#include "baladeur/baladeur.h"
#include "cli/profil.h"
#include "cli/systeme.h"
#include "commun/raison.h"
#include "settings/modele.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#ifndef IBEAD_VERSION
// Stands in when the build defines no version. It has to be a quoted literal, since texte_version
// joins it to the strings around it at compile time.
#define IBEAD_VERSION "?"
#endif

namespace ibead::cli {

namespace {

// The window's own texts.
constexpr std::string_view texte_introuvable = "l'i-bead n'a pas été trouvé";
// Opens both refusals of charger: a file that can't be read, and one holding a value that the
// window can't show.
constexpr std::string_view texte_inconnu = "je ne reconnais pas un I-BEAD muni du firmware 2,226";
constexpr std::string_view texte_taille = "je ne reconnait pas l'ibead";
constexpr std::string_view texte_ecrit = "vos modifications on été effectués sur l'ibead";
constexpr std::string_view texte_sauve = "fichier sauvegardé";

// A profile longer than this is no profile: all the fields fit in a few kilobytes.
constexpr std::size_t taille_max_profil = 1 << 20;

// What the command line asked for, before anything is looked up on a drive. `fichier` stays unset
// without --fichier, which is what sends Execution::trouver to scan the drives; an empty path is
// refused before it gets that far.
struct Arguments {
    std::optional<std::string> fichier;
    bool json = false;
    bool essai = false;
    bool aide = false;
    bool version = false;
    std::string commande;
    std::vector<std::string> operandes;
};

// Reads the arguments in one pass, then checks the command against a table of accepted forms. The
// first thing wrong ends the reading, and its text is the failure. Past this point a command other
// than help has the right number of operands, so exporter and importer may take operandes.front()
// without a test.
Resultat<Arguments, std::string> lire_arguments(std::span<const std::string> liste) {
    Arguments a;
    bool options = true;
    for (std::size_t k = 0; k < liste.size(); ++k) {
        const std::string& x = liste[k];
        // After "--" nothing is an option any more: `exporter -- --json` writes a profile to a
        // file named --json.
        if (options && x == "--") {
            options = false;
        } else if (options && x == "--fichier") {
            if (k + 1 == liste.size()) {
                return std::string("--fichier attend le chemin du fichier du baladeur");
            }
            // The next argument is taken whatever it looks like, so `--fichier --json` names a
            // file called --json. Given twice, the last path wins.
            a.fichier = liste[++k];
        } else if (options && x.starts_with("--fichier=")) {
            // 10 is the length of "--fichier=". With nothing after the sign the path is empty,
            // which the check after the loop refuses.
            a.fichier = x.substr(10);
        } else if (options && x == "--json") {
            a.json = true;
        } else if (options && x == "--essai") {
            a.essai = true;
        } else if (options && (x == "--help" || x == "-h" || x == "--aide")) {
            a.aide = true;
        } else if (options && x == "--version") {
            // A lone "-" is let through as a command or an operand, hence the test on the size. An
            // unknown option is refused here even when --help was also given.
            a.version = true;
        } else if (options && x.size() > 1 && x.front() == '-') {
            return "option inconnue : " + x;
        } else if (a.commande.empty()) {
            a.commande = x;
        } else {
            a.operandes.push_back(x);
        }
    }
    // Help and version need no command, so they leave before the checks on the path, the command
    // and its operands.
    if (a.aide || a.version) {
        return a;
    }
    if (a.fichier && a.fichier->empty()) {
        return std::string("--fichier attend le chemin du fichier du baladeur");
    }
    // How one command may be called: the bounds on its number of operands, both included, and
    // whether --json and --essai go with it.
    struct Forme {
        std::string_view nom;
        std::size_t min, max;
        bool json, essai;
    };
    // The largest std::size_t, so the test against `max` can't fail for changer.
    constexpr std::size_t plusieurs = static_cast<std::size_t>(-1);
    constexpr Forme formes[] = {
        {"montrer", 0, 0, true, false},      {"changer", 1, plusieurs, false, true},
        {"exporter", 1, 1, false, false},    {"importer", 1, 1, false, true},
        {"sauvegarder", 0, 0, false, false}, {"restaurer", 0, 0, false, false},
        {"champs", 0, 0, false, false},      {"aide", 0, 0, false, false},
    };
    if (a.commande.empty()) {
        return std::string("une commande est attendue");
    }
    for (const Forme& f : formes) {
        if (a.commande != f.nom) {
            continue;
        }
        // The message follows from the bounds alone: a maximum of 0 takes nothing, 1 to 1 takes
        // one file, and what is left is changer. A command with other bounds would need its own
        // wording here.
        if (a.operandes.size() < f.min || a.operandes.size() > f.max) {
            return a.commande + (f.max == 0                 ? " ne prend pas d'argument"
                                 : f.min == 1 && f.max == 1 ? " prend un seul FICHIER"
                                                            : " attend NOM=VALEUR…");
        }
        if (a.json && !f.json) {
            return std::string("--json ne va qu'avec montrer");
        }
        if (a.essai && !f.essai) {
            return std::string("--essai ne va qu'avec changer et importer");
        }
        // The word `aide` becomes the same flag as --help, so executer answers it and Execution
        // never sees it.
        if (a.commande == "aide") {
            a.aide = true;
        }
        return a;
    }
    return "commande inconnue : " + a.commande;
}

// A JSON string's text.
std::string json(std::string_view s) {
    std::string j = "\"";
    for (const char c : s) {
        // Through unsigned char, bytes from 0x80 up stay above 0x20 where char is signed. Without
        // it the bytes of an accented letter would be negative and escaped as control characters.
        const auto o = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            j += '\\';
            j += c;
        } else if (o < 0x20) {
            static constexpr char hex[] = "0123456789abcdef";
            j += "\\u00";
            j += hex[o >> 4];
            j += hex[o & 15];
        } else {
            j += c;
        }
    }
    return j + '"';
}

// A non-negative number with the blank of its sign place, as the window's size message.
std::string nombre_signe(std::uint64_t n) {
    // 599 gives " 599", which taille_ok puts straight after "attention" with no space of its own.
    std::string texte(1, ' ');
    texte += std::to_string(n);
    return texte;
}

// One command's run: the streams, and the player's file through the window's steps.
class Execution {
public:
    Execution(const Arguments& a, Plateforme& p, Flux& sortie, Flux& erreurs)
        : args_(a), plateforme_(p), sortie_(sortie), erreurs_(erreurs), baladeur_(p) {}

    Statut lancer();
    // The standard output's failure, once any write to it failed.
    const std::optional<Echec>& panne_sortie() const { return panne_sortie_; }

private:
    // Held by reference: the arguments must outlive the run. executer keeps them in a local
    // declared before the Execution.
    const Arguments& args_;
    Plateforme& plateforme_;
    Flux& sortie_;
    Flux& erreurs_;
    Baladeur baladeur_;
    // Set by the first write that fails and never cleared. The command itself goes on, and
    // executer turns the failure into a status at the end.
    std::optional<Echec> panne_sortie_;

    void afficher(std::string_view texte) {
        if (panne_sortie_) {
            return; // what follows a lost line would mislead
        }
        if (auto r = sortie_.ecrire(texte); !r) {
            panne_sortie_ = r.echec();
        }
    }
    // A message on standard error; nothing more can be said when that fails.
    void dire(std::string_view texte) {
        std::string l = std::string(nom_programme) + " : ";
        l += texte;
        l += '\n';
        (void)erreurs_.ecrire(l);
    }
    static std::string raison(const Echec& e) { return raison_echec(e.code); }

    Statut trouver();
    bool taille_ok();
    // `lecture` is filled only once the file's bytes are in the image. After a failed read it
    // stays as the caller made it, with no values and no refusal, and montrer and sauvegarder tell
    // the two failures apart that way.
    Statut charger(bool sauvegarde, modele::Lecture& lecture);
    void premier_chargement(const modele::Lecture& lecture);
    Statut ecrire();
    Statut appliquer(const std::vector<Changement>& changements);
    void signaler_autres(const modele::Lecture& lecture);
    std::vector<modele::Valeur> en_ordre(const modele::Lecture& lecture) const;

    Statut montrer();
    Statut changer();
    Statut exporter();
    Statut importer();
    Statut sauvegarder();
    Statut restaurer();
};

Statut Execution::trouver() {
    // A path given by the user is taken without looking at it: if nothing is there, the first sign
    // is the failure of taille_ok or charger. It also leaves Baladeur without a root, so its write
    // skips the check that the drive is still mounted.
    if (args_.fichier) {
        baladeur_.designer(*args_.fichier);
        return Statut::succes;
    }
    if (!baladeur_.trouver()) {
        dire(texte_introuvable);
        return Statut::introuvable;
    }
    return Statut::succes;
}

// The window's start-up check: a file of another size than 600 bytes is still loaded, but
// never written.
bool Execution::taille_ok() {
    // Measures the player's own file, not the path to load, so the answer is about the file that
    // would be written, also when a backup is to be loaded next.
    const auto t = baladeur_.mesurer();
    if (!t) {
        dire("attention : la taille du fichier " + t.echec().chemin + " ne peut pas être lue (" +
             raison(t.echec().echec) + ")");
        return false;
    }
    if (*t != taille_tampon) {
        dire("attention" + nombre_signe(*t));
        dire(std::string(texte_taille) + " : " + baladeur_.chemin_du_baladeur() + " fait " +
             std::to_string(*t) + " octets au lieu de " + std::to_string(taille_tampon));
        return false;
    }
    return true;
}

// The load as the window's: the file into the image, then every field shown in order
// until one cannot be.
Statut Execution::charger(bool sauvegarde, modele::Lecture& lecture) {
    // restaurer() also makes the backup the path to load; the player's path is unchanged, so a
    // later ecrire still writes to the player.
    const auto lu = sauvegarde ? baladeur_.restaurer() : baladeur_.charger_image();
    if (!lu) {
        dire(std::string(texte_inconnu) + " : " + lu.echec().chemin + " ne peut pas être lu (" +
             raison(lu.echec().echec) + ")");
        return Statut::fichier_refuse;
    }
    lecture = modele::lire(baladeur_.image());
    // Done before the refusal is looked at: the fields shown ahead of the bad one have their rules
    // applied even when the load ends refused, and sauvegarder then saves the image in that state.
    premier_chargement(lecture);
    if (lecture.refus) {
        const modele::Champ& c = *lecture.refus->champ;
        dire(std::string(texte_inconnu) + " : " + std::string(c.nom()) + " y vaut " +
             std::to_string(lecture.refus->brut) +
             ", que la fenêtre ne peut pas montrer ; valeurs acceptées : " +
             modele::valeurs_acceptees(c));
        return Statut::fichier_refuse;
    }
    return Statut::succes;
}

// What the rules of the controls rewrite when the window, just started, shows a file: each
// option group stores its index again (the preset chosen copying its frequency), and a
// slider that moves rewrites its field. At start the contrast and level sliders stand at
// 5 and the bands' at 0, the values the empty image gives them.
void Execution::premier_chargement(const modele::Lecture& lecture) {
    Tampon& t = baladeur_.image();
    // The values were read before this loop, so what one field's rule rewrites in the image
    // doesn't alter the values still to come.
    for (const modele::Valeur& v : lecture.valeurs) {
        switch (v.champ->sorte) {
        case modele::Sorte::option:
        case modele::Sorte::preset_choisi:
            modele::changer(t, *v.champ, v.valeur);
            break;
        case modele::Sorte::frequence:
            break;
        case modele::Sorte::contraste:
        case modele::Sorte::niveau:
            // Only a slider that moves writes: a contrast read as 7 is stored again, one read as 5
            // leaves the image's bytes as they were loaded.
            if (v.valeur != 5) {
                modele::changer(t, *v.champ, v.valeur);
            }
            break;
        case modele::Sorte::bande:
            if (v.valeur != 0) {
                modele::changer(t, *v.champ, v.valeur);
            }
            break;
        }
    }
}

// The bands of the curves not shown, which the window refuses only when they are chosen.
void Execution::signaler_autres(const modele::Lecture& lecture) {
    // Unlike `refus`, these don't stop the load: they are warnings, and no status depends on them.
    for (const modele::Refus& r : lecture.refusees) {
        dire("attention : " + std::string(r.champ->nom()) + " vaut " + std::to_string(r.brut) +
             ", que l'égaliseur ne peut pas montrer ; il est laissé tel quel");
    }
}

// Every value shown, in the table's order.
std::vector<modele::Valeur> Execution::en_ordre(const modele::Lecture& lecture) const {
    const auto table = modele::champs();
    // One place per field of the table, empty until a value is found. The optional keeps a field
    // worth 0 distinct from a field with no value.
    std::vector<std::optional<int>> par_place(table.size());
    for (const auto* l : {&lecture.valeurs, &lecture.autres}) {
        for (const modele::Valeur& v : *l) {
            // The field's distance from the start of the table is its index, which holds only
            // because `champ` points into the very table that modele::champs() gives.
            par_place[static_cast<std::size_t>(v.champ - table.data())] = v.valeur;
        }
    }
    std::vector<modele::Valeur> valeurs;
    for (std::size_t k = 0; k < table.size(); ++k) {
        // Tests whether there is a value, not what it is, so a band at 0 is kept. A field found in
        // neither list is left out of the result.
        if (par_place[k]) {
            valeurs.push_back({&table[k], *par_place[k]});
        }
    }
    return valeurs;
}

// As "Ecrire i-bead": read-only off, the 600 bytes in place, the attributes back on.
Statut Execution::ecrire() {
    if (const auto r = baladeur_.ecrire(); !r) {
        // Both ends of the write concern attributes. With Pas::protection the new bytes are
        // already on the player, and the status is still a failed write.
        const bool attributs =
            r.echec().pas == Pas::deprotection || r.echec().pas == Pas::protection;
        dire(std::string(attributs ? "Les attributs du fichier n'ont pas pu être changés : "
                                   : "Le fichier n'a pas été écrit : ") +
             r.echec().chemin + " (" + raison(r.echec().echec) + ")");
        return Statut::ecriture;
    }
    dire(std::string(texte_ecrit) + " : " + baladeur_.chemin_du_baladeur());
    return Statut::succes;
}

// The changes on the player's file, written as "Ecrire i-bead" writes, or only shown with
// --essai. A file that the window would not write is refused, and so is nothing changed.
Statut Execution::appliquer(const std::vector<Changement>& changements) {
    // The order is find, measure, load, change, write. Both the size and the content are examined
    // before refusing, so a file wrong in both ways gets both messages.
    if (const Statut s = trouver(); s != Statut::succes) {
        return s;
    }
    const bool taille = taille_ok();
    modele::Lecture lecture;
    if (const Statut s = charger(false, lecture); s != Statut::succes) {
        dire("rien n'est écrit : la fenêtre refuserait d'écrire ce fichier");
        return s;
    }
    if (!taille) {
        dire("rien n'est écrit : la fenêtre refuserait d'écrire ce fichier");
        return Statut::fichier_refuse;
    }
    Tampon& t = baladeur_.image();
    int faits = 0;
    for (const Changement& c : changements) {
        // Read from the image at each turn, so a field named twice sees its earlier change: from
        // 5, `contraste=7 contraste=8` shows 5 -> 7, then 7 -> 8, and counts two.
        const modele::Lu avant = modele::lire(t, *c.champ);
        // The comparison is made on the texts the user would see, so two stored values that are
        // shown alike count as the same.
        const std::string nouveau = modele::texte(*c.champ, c.valeur);
        // As a slider set to where it stands, a value already shown writes nothing.
        if (avant.valeur && modele::texte(*c.champ, *avant.valeur) == nouveau) {
            continue;
        }
        // An unreadable old value can still be met after a good load, in a band of a curve that
        // isn't shown. It has no text to compare, so it is always replaced, and its raw number is
        // printed.
        const std::string ancien = avant.valeur
                                       ? modele::texte(*c.champ, *avant.valeur)
                                       : "(illisible : " + std::to_string(avant.brut) + ")";
        modele::changer(t, *c.champ, c.valeur);
        afficher(std::string(c.champ->nom()) + " : " + ancien + " -> " + nouveau + "\n");
        ++faits;
    }
    // Only requested changes count. What premier_chargement rewrote in the image doesn't cause a
    // write by itself; it reaches the player along with a requested change, since the image is
    // written whole.
    if (faits == 0) {
        dire("rien à changer : le fichier reste tel quel");
        return Statut::succes;
    }
    // Comes after every check and after the lines showing each change, so a trial is refused for
    // the same file contents as a real run and differs only in not writing.
    if (args_.essai) {
        dire("essai : rien n'est écrit");
        return Statut::succes;
    }
    return ecrire();
}

Statut Execution::montrer() {
    if (const Statut s = trouver(); s != Statut::succes) {
        return s;
    }
    (void)taille_ok(); // the window loads it all the same
    modele::Lecture lecture;
    // A refused field doesn't end the command: the values read before it are still printed, and
    // the refusal is returned as the status at the end.
    const Statut s = charger(false, lecture);
    if (s != Statut::succes && lecture.valeurs.empty() && !lecture.refus) {
        return s; // nothing was read
    }
    const auto valeurs = en_ordre(lecture);
    if (args_.json) {
        std::string j = "{";
        for (std::size_t k = 0; k < valeurs.size(); ++k) {
            const modele::Champ& c = *valeurs[k].champ;
            const std::string v = modele::texte(c, valeurs[k].valeur);
            // Options and frequencies are quoted, the other kinds go out as bare JSON numbers:
            // `"contraste": 7`, but `"preset_fm_1": "95.2"`.
            const bool texte =
                c.sorte == modele::Sorte::option || c.sorte == modele::Sorte::frequence;
            j += k == 0 ? "\n  " : ",\n  ";
            j += json(c.nom()) + ": " + (texte ? json(v) : v);
        }
        // With no value at all the two pieces join into {} on one line.
        afficher(j + (valeurs.empty() ? "}\n" : "\n}\n"));
    } else {
        std::string texte;
        for (const auto& v : valeurs) {
            texte += ligne(*v.champ, v.valeur);
        }
        afficher(texte);
    }
    signaler_autres(lecture);
    return s;
}

Statut Execution::changer() {
    // Each operand is read before the player is looked for. One bad operand drops them all, but
    // the loop goes on so that every mistake is reported in one run.
    std::vector<Changement> changements;
    bool refus = false;
    for (const std::string& a : args_.operandes) {
        auto c = lire_affectation(a);
        if (!c) {
            dire(c.echec());
            refus = true;
        } else {
            changements.push_back(*c);
        }
    }
    if (refus) {
        return Statut::valeur_refusee;
    }
    return appliquer(changements);
}

Statut Execution::exporter() {
    if (const Statut s = trouver(); s != Statut::succes) {
        return s;
    }
    (void)taille_ok();
    modele::Lecture lecture;
    // A profile is written only from a file that loaded to the end; a refusal partway would leave
    // fields out of it without a trace.
    if (const Statut s = charger(false, lecture); s != Statut::succes) {
        dire("le profil n'est pas écrit");
        return s;
    }
    signaler_autres(lecture);
    const std::string& chemin = args_.operandes.front();
    if (const auto r = ecrire_texte(chemin, texte_profil(en_ordre(lecture))); !r) {
        dire("le profil n'a pas été écrit : " + chemin + " (" + raison(r.echec()) + ")");
        return Statut::ecriture;
    }
    dire("profil écrit : " + chemin);
    return Statut::succes;
}

Statut Execution::importer() {
    // The profile is read and checked whole before the player is searched for, so a bad profile is
    // reported even with no player connected.
    const std::string& chemin = args_.operandes.front();
    auto ouvert = plateforme_.ouvrir_lecture(chemin);
    if (!ouvert) {
        dire("le profil " + chemin + " ne peut pas être lu (" + raison(ouvert.echec()) + ")");
        return Statut::profil_illisible;
    }
    std::string texte;
    char bloc[4096];
    for (;;) {
        const auto n = ouvert.valeur()->lire(bloc, sizeof bloc);
        if (!n) {
            dire("le profil " + chemin + " ne peut pas être lu (" + raison(n.echec()) + ")");
            return Statut::profil_illisible;
        }
        // Zero bytes read is the end of the file, not a failure.
        if (*n == 0) {
            break;
        }
        texte.append(bloc, *n);
        // Checked after each block rather than at the end, so an endless source stops about one
        // block past the limit. A profile of exactly 1048576 bytes passes, one byte more is
        // refused.
        if (texte.size() > taille_max_profil) {
            dire("le profil " + chemin + " est trop long pour un profil (plus de " +
                 std::to_string(taille_max_profil) + " octets)");
            return Statut::profil_illisible;
        }
    }
    const Profil p = lire_profil(texte);
    for (const Faute& f : p.fautes) {
        dire(chemin + ", ligne " + std::to_string(f.ligne) + " : " + f.message);
    }
    // The changes read from the good lines are dropped as soon as one line is at fault: a profile
    // applies whole or not at all.
    if (!p.fautes.empty()) {
        dire("le profil est refusé : rien n'est écrit");
        return Statut::valeur_refusee;
    }
    return appliquer(p.changements);
}

Statut Execution::sauvegarder() {
    if (const Statut s = trouver(); s != Statut::succes) {
        return s;
    }
    (void)taille_ok();
    // As the window, whatever part of the file could be shown; but a file that could not
    // be read at all leaves an empty image, which must not replace a backup.
    modele::Lecture lecture;
    // True only when the read itself failed, since a refused value sets `refus`. A file read as 0
    // bytes passes here and is stopped by Baladeur::sauvegarder, which wants at least one byte
    // loaded.
    if (charger(false, lecture) != Statut::succes && lecture.valeurs.empty() && !lecture.refus) {
        dire("la sauvegarde n'est pas écrite");
        return Statut::fichier_refuse;
    }
    // Saves the image, not the file: the backup may differ from the player's file where
    // premier_chargement rewrote a field.
    if (const auto r = baladeur_.sauvegarder(); !r) {
        dire("La sauvegarde n'a pas été écrite : " + r.echec().chemin + " (" +
             raison(r.echec().echec) + ")");
        return Statut::ecriture;
    }
    dire(std::string(texte_sauve) + " : " + baladeur_.chemin_sauvegarde());
    return Statut::succes;
}

// "Lire sauvegarde", then "Ecrire i-bead". The player's file must be one the window would
// write; what it holds now does not matter, since the backup replaces it.
Statut Execution::restaurer() {
    if (const Statut s = trouver(); s != Statut::succes) {
        return s;
    }
    if (!taille_ok()) {
        dire("rien n'est écrit : la fenêtre refuserait d'écrire ce fichier");
        return Statut::fichier_refuse;
    }
    modele::Lecture lecture;
    // Loads the backup over the image. If it can't be read, or holds a value the window can't
    // show, the command ends here with the player's file untouched.
    if (const Statut s = charger(true, lecture); s != Statut::succes) {
        dire("rien n'est écrit sur le baladeur");
        return s;
    }
    return ecrire();
}

Statut Execution::lancer() {
    const std::string& c = args_.commande;
    if (c == "montrer") {
        return montrer();
    }
    if (c == "changer") {
        return changer();
    }
    if (c == "exporter") {
        return exporter();
    }
    if (c == "importer") {
        return importer();
    }
    if (c == "sauvegarder") {
        return sauvegarder();
    }
    if (c == "restaurer") {
        return restaurer();
    }
    // What remains is `champs`, as lire_arguments lets no other name through. A command added to
    // its table without a branch above would print the list of fields.
    afficher(texte_champs());
    return Statut::succes;
}

} // namespace

// Runs one command line and gives the exit status. A wrong command line is answered on the error
// stream alone, before the platform is used at all.
int executer(std::span<const std::string> arguments, Plateforme& plateforme, Flux& sortie,
             Flux& erreurs) {
    const auto a = lire_arguments(arguments);
    if (!a) {
        (void)erreurs.ecrire(std::string(nom_programme) + " : " + a.echec() + "\n" + nom_programme +
                             " --help donne les commandes\n");
        return static_cast<int>(Statut::usage);
    }
    Statut s = Statut::succes;
    std::optional<Echec> panne;
    // Help and version need no Execution, so no drive is scanned for them. With both asked, help
    // wins.
    if (a->aide || a->version) {
        if (auto r = sortie.ecrire(a->aide ? texte_aide() : texte_version()); !r) {
            panne = r.echec();
        }
    } else {
        Execution e(*a, plateforme, sortie, erreurs);
        s = e.lancer();
        // Copied out, because the Execution that holds it ends with this block.
        panne = e.panne_sortie();
    }
    if (panne) {
        (void)erreurs.ecrire(std::string(nom_programme) +
                             " : la sortie standard n'a pas pu être écrite (" +
                             raison_echec(panne->code) + ")\n");
        // A lost output changes only a success. A command that had already failed keeps its own
        // status, which says more about what happened to the files.
        if (s == Statut::succes) {
            s = Statut::sortie;
        }
    }
    return static_cast<int>(s);
}

// The version is fixed when the program is built; only the program's name is added at run time.
std::string texte_version() {
    return std::string(nom_programme) +
           " (Réglages i-bead) " IBEAD_VERSION "\n"
           "Logiciel libre sous licence GPL-3.0-or-later, fourni sans aucune garantie.\n";
}

// One line per field, in the table's order, built from the model itself, so a field added there
// appears here without a change.
std::string texte_champs() {
    std::string t;
    for (const modele::Champ& c : modele::champs()) {
        t += std::string(c.nom()) + " : " + modele::valeurs_acceptees(c) + "\n";
    }
    return t;
}

// Written out by hand: the program's name, the 600 bytes, the commands and the status numbers
// don't follow nom_programme, taille_tampon, the table of lire_arguments or Statut. A change to
// one of those has to be made here too.
std::string texte_aide() {
    return std::string(
        "Utilisation : reglages-ibead-cli [--fichier CHEMIN] COMMANDE [ARGUMENTS]\n"
        "\n"
        "Lit et modifie les réglages du baladeur i-bead, comme la fenêtre de Réglages i-bead.\n"
        "Le baladeur est cherché sur les disques comme au démarrage de la fenêtre ;\n"
        "--fichier CHEMIN désigne son settings.dat à la place.\n"
        "\n"
        "Commandes :\n"
        "  montrer [--json]        chaque réglage, « nom = valeur » (ou en JSON)\n"
        "  changer [--essai] NOM=VALEUR...\n"
        "                          change ces réglages et écrit le fichier du baladeur,\n"
        "                          comme « Ecrire i-bead » ; --essai montre seulement ce qui\n"
        "                          changerait\n"
        "  exporter FICHIER        écrit chaque réglage dans un profil (texte UTF-8)\n"
        "  importer [--essai] FICHIER\n"
        "                          applique un profil : toutes ses lignes ou aucune\n"
        "  sauvegarder             comme « Sauvegarde » : une copie à côté du programme\n"
        "  restaurer               comme « Lire sauvegarde » puis « Ecrire i-bead »\n"
        "  champs                  les noms des réglages et les valeurs acceptées\n"
        "\n"
        "Un profil a une ligne « nom = valeur » par réglage ; les lignes vides et celles qui\n"
        "commencent par # sont ignorées. Les valeurs s'écrivent comme la fenêtre les montre :\n"
        "  contraste = 7\n"
        "  egaliseur_actif = Rock\n"
        "  preset_fm_1 = 95.2\n"
        "\n"
        "Options :\n"
        "  --fichier CHEMIN        le settings.dat du baladeur, sans le chercher\n"
        "  --help                  cette aide\n"
        "  --version               la version\n"
        "\n"
        "Ce qui est demandé s'écrit sur la sortie standard, les messages sur la sortie\n"
        "d'erreur. Statut de sortie :\n"
        "  0  fait\n"
        "  2  commande ou arguments incorrects\n"
        "  3  baladeur introuvable\n"
        "  4  fichier refusé : illisible, d'une autre taille que 600 octets, ou une valeur\n"
        "     que la fenêtre ne peut pas montrer\n"
        "  5  nom ou valeur refusés (rien n'est écrit)\n"
        "  6  écriture impossible (le baladeur, la sauvegarde ou le profil)\n"
        "  7  profil illisible\n"
        "  8  sortie standard impossible à écrire\n");
}

} // namespace ibead::cli
