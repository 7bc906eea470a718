// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commun/raison.h"

#include "commun/resultat.h"

#include <cerrno>

#ifdef _WIN32
#include "commun/erreurs_windows.h"
#endif

namespace ibead {

namespace {

// errno values, as generic_category holds them on every system and system_category on
// POSIX. Those that not every C library names are asked for by name.
const char* mot_errno(int err) {
    // The result is a string literal, valid for the whole run, or null for a code without wording,
    // which raison_echec then tells by number.
    switch (err) {
    case ENOENT:
        return "fichier ou dossier introuvable";
    case EACCES:
    case EPERM:
        return "accès refusé";
    case EROFS:
        return "le disque est protégé en écriture";
    case ENOSPC:
        return "le disque est plein";
    case EIO:
        return "erreur du périphérique";
    case EISDIR:
        return "c'est un dossier et non un fichier";
    case ENOTDIR:
        return "une partie du chemin n'est pas un dossier";
    case ESPIPE:
        return "ce n'est pas un fichier ordinaire";
    case EINVAL:
        return "opération impossible sur ce fichier";
    // Reached on POSIX when the reader of a pipe has gone: main ignores SIGPIPE, so write fails
    // with this code instead of ending the program.
    case EPIPE:
        return "le tube a été fermé de l'autre côté";
    case ENXIO:
    case ENODEV:
        return "le périphérique est introuvable";
    case EBUSY:
        return "le périphérique ou le fichier est occupé";
    case ETXTBSY:
        return "le fichier est en cours d'utilisation";
    case EFBIG:
    case EOVERFLOW:
        return "le fichier est trop grand";
    case EMFILE:
        return "trop de fichiers ouverts par le programme";
    case ENFILE:
        return "trop de fichiers ouverts sur le système";
    case ENOMEM:
        return "mémoire insuffisante";
    case ELOOP:
        return "trop de liens symboliques à suivre";
    case ENAMETOOLONG:
        return "le nom est trop long";
    case EAGAIN:
        return "le fichier est momentanément indisponible";
    // tout_ecrire retries an interrupted write, but Descripteur::fermer does not retry a close, so
    // this code can still come from there.
    case EINTR:
        return "l'opération a été interrompue";
    case ETIMEDOUT:
        return "le délai d'attente est dépassé";
    case ENOTCONN:
        return "le disque réseau n'est plus connecté";
    // On Windows, a path that cannot be turned into UTF-16 ends here: code_erreur makes
    // ERROR_NO_UNICODE_TRANSLATION an illegal_byte_sequence, whose value is EILSEQ.
    case EILSEQ:
        return "le nom contient des caractères non valides";
    case EEXIST:
        return "le fichier existe déjà";
    case EBADF:
        return "le fichier n'est pas ouvert comme il faut";
    case ENOLCK:
        return "aucun verrou n'est disponible";
    case ENOTSUP:
        return "opération non prise en charge par ce disque";
#if defined(EOPNOTSUPP) && EOPNOTSUPP != ENOTSUP
    // Compiled only where the two values differ. On Linux they are equal, and a second case with
    // the same value would not compile.
    case EOPNOTSUPP:
        return "opération non prise en charge par ce disque";
#endif
#if defined(EWOULDBLOCK) && EWOULDBLOCK != EAGAIN
    // Same precaution as for EOPNOTSUPP: Linux gives EWOULDBLOCK and EAGAIN one value, so the case
    // above already covers it there.
    case EWOULDBLOCK:
        return "le fichier est momentanément indisponible";
#endif
#ifdef EDQUOT
    // Where the C library lacks the name, the case disappears and such a code falls to the
    // default. The guarded cases below work the same way.
    case EDQUOT:
        return "le quota du disque est dépassé";
#endif
#ifdef EHOSTDOWN
    case EHOSTDOWN:
        return "la machine du disque réseau ne répond pas";
#endif
#ifdef EHOSTUNREACH
    case EHOSTUNREACH:
        return "la machine du disque réseau est injoignable";
#endif
#ifdef ENETDOWN
    case ENETDOWN:
        return "le réseau est coupé";
#endif
#ifdef ENETUNREACH
    case ENETUNREACH:
        return "le réseau est injoignable";
#endif
#ifdef ECONNRESET
    case ECONNRESET:
        return "la connexion au disque réseau a été coupée";
#endif
#ifdef ECONNREFUSED
    case ECONNREFUSED:
        return "la machine du disque réseau refuse la connexion";
#endif
#ifdef ECONNABORTED
    case ECONNABORTED:
        return "la connexion au disque réseau a été interrompue";
#endif
#ifdef ESTALE
    case ESTALE:
        return "le fichier n'est plus accessible sur le disque réseau";
#endif
#ifdef ENOMEDIUM
    case ENOMEDIUM:
        return "aucun support dans le lecteur";
#endif
#ifdef EUCLEAN
    case EUCLEAN:
        return "le système de fichiers du disque est endommagé";
#endif
#ifdef EREMOTEIO
    case EREMOTEIO:
        return "erreur du périphérique distant";
#endif
#ifdef ENOSYS
    case ENOSYS:
        return "opération non prise en charge par le système";
#endif
#ifdef ECANCELED
    case ECANCELED:
        return "l'opération a été annulée";
#endif
#ifdef EBADMSG
    case EBADMSG:
        return "le fichier est endommagé sur le disque";
#endif
#ifdef EMEDIUMTYPE
    case EMEDIUMTYPE:
        return "le support du lecteur n'est pas du bon type";
#endif
    default:
        return nullptr;
    }
}

#ifdef _WIN32
// Win32 codes, as system_category holds them on Windows. The commonest ones are already
// turned into generic_category by code_erreur; they are worded here too, since a code may
// also come straight from the system.
const char* mot_windows(DWORD err) {
    // As in mot_errno, null means that there is no wording. Several codes may share one sentence,
    // but each code can appear in only one case.
    switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        return "fichier ou dossier introuvable";
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_INVALID_ACCESS:
        return "accès refusé";
    case ERROR_SHARING_VIOLATION:
        return "le fichier est utilisé par un autre programme";
    case ERROR_LOCK_VIOLATION:
        return "une partie du fichier est verrouillée par un autre programme";
    // More precise than what code_erreur leaves: it turns this code into io_error, which mot_errno
    // words as a device error. This sentence shows only for a code still in system_category.
    case ERROR_NOT_READY:
        return "le lecteur n'est pas prêt";
    case ERROR_NO_MEDIA_IN_DRIVE:
        return "aucun support dans le lecteur";
    case ERROR_WRITE_PROTECT:
        return "le disque est protégé en écriture";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "le disque est plein";
#ifdef ERROR_DISK_QUOTA_EXCEEDED
    case ERROR_DISK_QUOTA_EXCEEDED:
        return "le quota du disque est dépassé";
#endif
    case ERROR_FILENAME_EXCED_RANGE:
        return "le nom est trop long";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
        return "le nom n'est pas valide";
    case ERROR_NO_UNICODE_TRANSLATION:
        return "le nom contient des caractères non valides";
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return "le chemin réseau est introuvable";
    case ERROR_NETNAME_DELETED:
        return "le disque réseau n'est plus disponible";
    case ERROR_UNEXP_NET_ERR:
    case ERROR_NETWORK_UNREACHABLE:
        return "le réseau est injoignable";
    case ERROR_DEV_NOT_EXIST:
    // Here too code_erreur gives io_error, so a failure built by echec or echec_dernier reads as a
    // device error instead of an unplugged device.
    case ERROR_DEVICE_NOT_CONNECTED:
        return "le périphérique n'est plus branché";
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
        return "erreur du périphérique";
    case ERROR_DISK_CORRUPT:
    case ERROR_FILE_CORRUPT:
        return "le système de fichiers du disque est endommagé";
    case ERROR_SEM_TIMEOUT:
        return "le délai d'attente est dépassé";
    case ERROR_BUSY:
        return "le périphérique ou le fichier est occupé";
    case ERROR_TOO_MANY_OPEN_FILES:
        return "trop de fichiers ouverts par le programme";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return "mémoire insuffisante";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "le fichier existe déjà";
    case ERROR_INVALID_FUNCTION:
    case ERROR_INVALID_PARAMETER:
        return "opération impossible sur ce fichier";
    case ERROR_NOT_SUPPORTED:
        return "opération non prise en charge par ce disque";
    // FluxStandard::ecrire reports this code when the process has no usable standard stream;
    // code_erreur has no case for it and leaves it in system_category.
    case ERROR_INVALID_HANDLE:
        return "le fichier n'est pas ouvert comme il faut";
    // The Windows counterparts of EPIPE. code_erreur does not translate them, so a write to a
    // closed pipe is worded here and not in mot_errno.
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        return "le tube a été fermé de l'autre côté";
    case ERROR_PIPE_BUSY:
        return "le périphérique ou le fichier est occupé";
    case ERROR_FILE_TOO_LARGE:
        return "le fichier est trop grand";
    case ERROR_OPERATION_ABORTED:
        return "l'opération a été interrompue";
    default:
        return nullptr;
    }
}
#endif

} // namespace

// Picks the table by the code's category, then looks up its value; the order matters because the
// same number means different things. 5 is EIO, a device error, in generic_category, but
// ERROR_ACCESS_DENIED in system_category on Windows. 2 is a missing file in both, but Erreur::lien
// in categorie_ibead.
std::string raison_echec(std::error_code code) {
    // Stays null for a category not tested below as well as for a value without wording, so both
    // end in the numbered sentence.
    const char* mot = nullptr;
    // Categories compare by the address of their object, which is why categorie_ibead hands out
    // one static instance.
    if (code.category() == categorie_ibead()) {
        // Without a default, a compiler that warns on unhandled enumerators can point out a new
        // Erreur left without a sentence. A value outside the enum matches no case and leaves mot
        // null.
        switch (static_cast<Erreur>(code.value())) {
        case Erreur::pas_un_fichier_ordinaire:
            mot = "ce n'est pas un fichier ordinaire";
            break;
        case Erreur::lien:
            mot = "c'est un lien vers un autre fichier, pas le fichier de l'i-bead lui-même";
            break;
        case Erreur::plus_connecte:
            mot = "l'i-bead n'est plus connecté";
            break;
        case Erreur::rien_de_lu:
            mot = "aucun fichier n'a encore pu être lu : il n'y a rien à sauvegarder";
            break;
        }
    } else if (code.category() == std::generic_category()) {
        mot = mot_errno(code.value());
    } else if (code.category() == std::system_category()) {
#ifdef _WIN32
        // Undoes the cast to int made in code_erreur, so a code too large for a positive int gets
        // its unsigned value back before the comparison.
        mot = mot_windows(static_cast<DWORD>(code.value()));
#else
        // On POSIX, system_category holds errno values too, so both categories share one table.
        mot = mot_errno(code.value());
#endif
    }
    // Tested before the conversion, since a std::string must not be built from a null pointer.
    if (mot != nullptr) {
        return mot;
    }
    // The number is the only clue left to the user. Win32 code 1450, for instance, has no case
    // above and gives "erreur du système numéro 1450". A code of value 0 also ends here, with the
    // number 0, so callers should ask only about real failures.
    return "erreur du système numéro " + std::to_string(code.value());
}

} // namespace ibead
