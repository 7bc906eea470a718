// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The reasons that messages give: French for every code the file calls give, the number
// for any other, never the system's text (English on Linux and under Wine).

#include "commun/raison.h"

#include "commun/resultat.h"

#ifdef _WIN32
#include "commun/erreurs_windows.h"
#endif

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace ibead {
namespace {

// One row of the tables below: a code and the exact French reason expected for it. The category is
// not in the row; the test that reads the table supplies it, and without it the number means
// nothing.
struct Cas {
    int code;
    const char* mot;
};

// errno values, the same on every system that names them.
const std::vector<Cas> errnos = {
    {ENOENT, "fichier ou dossier introuvable"},
    {EACCES, "accès refusé"},
    {EPERM, "accès refusé"},
    {EROFS, "le disque est protégé en écriture"},
    {ENOSPC, "le disque est plein"},
    {EIO, "erreur du périphérique"},
    {EISDIR, "c'est un dossier et non un fichier"},
    {ENOTDIR, "une partie du chemin n'est pas un dossier"},
    {ESPIPE, "ce n'est pas un fichier ordinaire"},
    {EINVAL, "opération impossible sur ce fichier"},
    {EPIPE, "le tube a été fermé de l'autre côté"},
    {ENXIO, "le périphérique est introuvable"},
    {ENODEV, "le périphérique est introuvable"},
    {EBUSY, "le périphérique ou le fichier est occupé"},
    {ETXTBSY, "le fichier est en cours d'utilisation"},
    {EFBIG, "le fichier est trop grand"},
    {EOVERFLOW, "le fichier est trop grand"},
    {EMFILE, "trop de fichiers ouverts par le programme"},
    {ENFILE, "trop de fichiers ouverts sur le système"},
    {ENOMEM, "mémoire insuffisante"},
    {ELOOP, "trop de liens symboliques à suivre"},
    {ENAMETOOLONG, "le nom est trop long"},
    {EAGAIN, "le fichier est momentanément indisponible"},
    {EINTR, "l'opération a été interrompue"},
    {ETIMEDOUT, "le délai d'attente est dépassé"},
    {ENOTCONN, "le disque réseau n'est plus connecté"},
    {EILSEQ, "le nom contient des caractères non valides"},
#ifdef EDQUOT
    {EDQUOT, "le quota du disque est dépassé"},
#endif
#ifdef EHOSTDOWN
    {EHOSTDOWN, "la machine du disque réseau ne répond pas"},
#endif
#ifdef ENOMEDIUM
    {ENOMEDIUM, "aucun support dans le lecteur"},
#endif
#ifdef ESTALE
    {ESTALE, "le fichier n'est plus accessible sur le disque réseau"},
#endif
// What a USB drive's driver may answer besides EIO.
#ifdef EBADMSG
    {EBADMSG, "le fichier est endommagé sur le disque"},
#endif
#ifdef EREMOTEIO
    {EREMOTEIO, "erreur du périphérique distant"},
#endif
#ifdef EUCLEAN
    {EUCLEAN, "le système de fichiers du disque est endommagé"},
#endif
#ifdef EMEDIUMTYPE
    {EMEDIUMTYPE, "le support du lecteur n'est pas du bon type"},
#endif
};

#ifdef _WIN32
// On Windows, std::system_category reads Win32 numbers, which are not those of errno: 5 is
// ERROR_ACCESS_DENIED here and EIO in the table above. Hence a separate table, tried under that
// category.
const std::vector<Cas> win32 = {
    {ERROR_SHARING_VIOLATION, "le fichier est utilisé par un autre programme"},
    {ERROR_LOCK_VIOLATION, "une partie du fichier est verrouillée par un autre programme"},
    {ERROR_NOT_READY, "le lecteur n'est pas prêt"},
    {ERROR_WRITE_PROTECT, "le disque est protégé en écriture"},
    {ERROR_DISK_FULL, "le disque est plein"},
    {ERROR_HANDLE_DISK_FULL, "le disque est plein"},
    {ERROR_FILENAME_EXCED_RANGE, "le nom est trop long"},
    {ERROR_INVALID_NAME, "le nom n'est pas valide"},
    {ERROR_BAD_NETPATH, "le chemin réseau est introuvable"},
    {ERROR_NETNAME_DELETED, "le disque réseau n'est plus disponible"},
    {ERROR_DEV_NOT_EXIST, "le périphérique n'est plus branché"},
    {ERROR_CRC, "erreur du périphérique"},
    {ERROR_SEM_TIMEOUT, "le délai d'attente est dépassé"},
    {ERROR_ACCESS_DENIED, "accès refusé"},
    {ERROR_FILE_NOT_FOUND, "fichier ou dossier introuvable"},
};
#endif

// Words of the systems' English texts that no French reason holds.
bool mot_anglais(const std::string& texte) {
    // Static, so the set is built once although the function is called for every code of the
    // sweep.
    static const std::set<std::string> anglais = {
        "no",       "not",       "such",    "file",     "device", "invalid", "error",
        "denied",   "operation", "is",      "too",      "many",   "the",     "of",
        "argument", "resource",  "broken",  "pipe",     "timed",  "out",     "space",
        "left",     "access",    "unknown", "illegal",  "seek",   "busy",    "read-only",
        "system",   "directory", "name",    "exceeded", "disk",   "full",    "network"};
    // Words are cut at blanks and compared whole. A search for parts of words would give false
    // alarms: "le nom est trop long" contains "no" but not as a word.
    std::istringstream mots(texte);
    for (std::string mot; mots >> mot;) {
        if (anglais.count(mot) != 0) {
            return true;
        }
    }
    return false;
}

TEST(Raison, ChaqueErreurDesAppelsDeFichierASonMotFrancais) {
    // The same reason must come out whichever category carries an errno value. On Windows the
    // second check is left out, since the system category there gives these numbers another
    // meaning.
    for (const Cas& c : errnos) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(raison_echec(std::error_code(c.code, std::generic_category())), c.mot);
#ifndef _WIN32
        // What a call gives straight as the system's code reads the same.
        EXPECT_EQ(raison_echec(std::error_code(c.code, std::system_category())), c.mot);
#endif
    }
    // The program's own errors, which no system number stands for; make_error_code gives them
    // their category.
    const std::pair<Erreur, const char*> propres[] = {
        {Erreur::pas_un_fichier_ordinaire, "ce n'est pas un fichier ordinaire"},
        {Erreur::lien, "c'est un lien vers un autre fichier, pas le fichier de l'i-bead lui-même"},
        {Erreur::plus_connecte, "l'i-bead n'est plus connecté"},
        {Erreur::rien_de_lu, "aucun fichier n'a encore pu être lu : il n'y a rien à sauvegarder"},
    };
    for (const auto& [erreur, mot] : propres) {
        EXPECT_EQ(raison_echec(make_error_code(erreur)), mot);
    }
#ifdef _WIN32
    for (const Cas& c : win32) {
        SCOPED_TRACE(c.code);
        // First the raw Win32 code, which must give its exact words. Below, the same code goes
        // through win32::code_erreur, where a less precise reason is accepted provided it is not
        // the fallback with a number.
        EXPECT_EQ(raison_echec(std::error_code(c.code, std::system_category())), c.mot);
        // Those that the file layer turns into a generic code keep a French word there.
        const std::string par_la_couche = raison_echec(win32::code_erreur(c.code));
        // rfind from position 0 can match at the very start only, so this tests for a prefix.
        EXPECT_FALSE(par_la_couche.rfind("erreur du système", 0) == 0) << par_la_couche;
    }
#endif
}

// The tables above check the known codes; this sweep takes whole ranges, known or not, and asks
// that the reason is never empty, never the system's message and never holds a listed English
// word.
TEST(Raison, ToutAutreCodeEstDitParSonNumeroJamaisParLesMotsDuSysteme) {
    std::vector<std::error_code> codes;
    // Starts at 0, which means no error, and must still give some text. Each number is tried under
    // both categories because the same value can take a different path through raison_echec.
    for (int v = 0; v < 200; ++v) {
        codes.emplace_back(v, std::generic_category());
        codes.emplace_back(v, std::system_category());
    }
#ifdef _WIN32
    // Win32 codes go well past 200. The first 200 are tried twice here, which does no harm.
    for (int v = 0; v < 1400; ++v) {
        codes.emplace_back(v, std::system_category());
    }
#endif
    // A number that has no reason of its own, then a value outside the named ones of Erreur: both
    // must still give a French text.
    codes.emplace_back(99999, std::system_category());
    codes.push_back(make_error_code(static_cast<Erreur>(99)));
    for (const auto& code : codes) {
        // A failure inside the loop would not say which code caused it; the trace adds its
        // category and number. The std::string in the middle is needed because two C strings
        // cannot be added.
        SCOPED_TRACE(code.category().name() + std::string(" ") + std::to_string(code.value()));
        const std::string mot = raison_echec(code);
        EXPECT_FALSE(mot.empty());
        EXPECT_NE(mot, code.message());
        // The inequality above catches the system's message taken whole; this catches English
        // words set inside a longer sentence, which would pass it.
        EXPECT_FALSE(mot_anglais(mot)) << mot;
    }
    // The exact form of the fallback, the same for both categories: a maintainer who rewords it
    // must also change the prefix tested for the Win32 codes.
    EXPECT_EQ(raison_echec(std::error_code(99999, std::system_category())),
              "erreur du système numéro 99999");
    EXPECT_EQ(raison_echec(std::error_code(99999, std::generic_category())),
              "erreur du système numéro 99999");
}

} // namespace
} // namespace ibead
