// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plateforme/plateforme_windows.h"

#include "commun/erreurs_windows.h"

#include <algorithm>
#include <optional>

namespace ibead {

using win32::echec;
using win32::echec_dernier;
using win32::en_utf8;
using win32::SansBoiteSysteme;

namespace {

DWORD masque(Attributs a) {
    DWORD m = 0;
    if (a.cache) {
        m |= FILE_ATTRIBUTE_HIDDEN;
    }
    if (a.systeme) {
        m |= FILE_ATTRIBUTE_SYSTEM;
    }
    if (a.lecture_seule) {
        m |= FILE_ATTRIBUTE_READONLY;
    }
    return m;
}

// Why attributes `a` are not those of the player's own file: a link, a folder, a device.
std::optional<Echec> pas_le_fichier(DWORD a, Etape etape) {
    if ((a & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return echec_ibead(etape, Erreur::lien);
    }
    if ((a & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Echec{etape, std::make_error_code(std::errc::is_a_directory)};
    }
    if ((a & FILE_ATTRIBUTE_DEVICE) != 0) {
        return echec_ibead(etape, Erreur::pas_un_fichier_ordinaire);
    }
    return std::nullopt;
}

// The player's file itself, for its attributes: the name looked at first, then opened
// without following a link (FILE_FLAG_OPEN_REPARSE_POINT), for its attributes only, and
// what was opened looked at again; the calls then act on that handle.
Resultat<HANDLE> ouvrir_le_fichier(const std::wstring& chemin) {
    const DWORD vu = ::GetFileAttributesW(chemin.c_str());
    if (vu == INVALID_FILE_ATTRIBUTES) {
        return echec_dernier(Etape::attributs);
    }
    if (auto e = pas_le_fichier(vu, Etape::attributs)) {
        return *e;
    }
    const auto ouvrir = [&chemin](DWORD acces) {
        return ::CreateFileW(
            chemin.c_str(), acces, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    };
    HANDLE h = ouvrir(FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES);
    // Wine refuses the right to write the attributes of a read-only file, yet changes them
    // through a handle opened without it, as its own SetFileAttributesW does. Windows gives
    // that right whatever the attributes.
    if (h == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED) {
        h = ouvrir(FILE_READ_ATTRIBUTES | SYNCHRONIZE);
    }
    if (h == INVALID_HANDLE_VALUE) {
        return echec_dernier(Etape::attributs);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    std::optional<Echec> refus;
    if (!::GetFileInformationByHandle(h, &info)) {
        refus = echec_dernier(Etape::attributs);
    } else if (auto e = pas_le_fichier(info.dwFileAttributes, Etape::attributs)) {
        refus = e;
    } else if (::GetFileType(h) != FILE_TYPE_DISK) {
        refus = echec_ibead(Etape::attributs, Erreur::pas_un_fichier_ordinaire);
    }
    if (refus) {
        ::CloseHandle(h);
        return *refus;
    }
    return h;
}

Resultat<DWORD> attributs_de(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info)) {
        return echec_dernier(Etape::attributs);
    }
    return info.dwFileAttributes;
}

// Zero times leave them as they are; 0 attributes would too: none at all is spelt NORMAL.
BOOL poser_attributs(HANDLE h, DWORD m) {
    FILE_BASIC_INFO info{};
    info.FileAttributes = m == 0 ? FILE_ATTRIBUTE_NORMAL : m;
    return ::SetFileInformationByHandle(h, FileBasicInfo, &info, sizeof info);
}

bool lettre(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

wchar_t majuscule(wchar_t c) {
    return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

bool separateur_large(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// Calls that fill a buffer and give the size they need when it is too small.
template <class Appel> bool remplir(std::wstring& texte, Appel appel) {
    texte.assign(MAX_PATH, L'\0');
    for (int essai = 0; essai < 8; ++essai) {
        const DWORD n = appel(texte.data(), static_cast<DWORD>(texte.size()));
        if (n == 0) {
            return false;
        }
        if (n < texte.size()) {
            texte.resize(n);
            return true;
        }
        texte.assign(static_cast<std::size_t>(n) + 1, L'\0');
    }
    return false;
}

// Whether the name, links followed, opens a file on a disk.
bool mene_a_un_fichier(const std::wstring& chemin) {
    const HANDLE h = ::CreateFileW(chemin.c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool fichier = ::GetFileInformationByHandle(h, &info) &&
                         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                         ::GetFileType(h) == FILE_TYPE_DISK;
    ::CloseHandle(h);
    return fichier;
}

} // namespace

std::vector<std::string> PlateformeWindows::lecteurs() {
    const SansBoiteSysteme sans_boite;
    std::wstring liste;
    if (!remplir(liste, [](wchar_t* b, DWORD n) { return ::GetLogicalDriveStringsW(n, b); })) {
        return {};
    }
    // "C:\", "D:\", ... each ended by a NUL.
    std::vector<std::wstring> racines;
    for (std::size_t debut = 0; debut < liste.size();) {
        const std::size_t fin = std::min(liste.find(L'\0', debut), liste.size());
        if (fin > debut) {
            racines.push_back(liste.substr(debut, fin - debut));
        }
        debut = fin + 1;
    }
    std::sort(racines.begin(), racines.end(), [](const std::wstring& a, const std::wstring& b) {
        return majuscule(a[0]) < majuscule(b[0]);
    });
    std::vector<std::string> lecteurs;
    for (const auto& r : racines) {
        lecteurs.push_back(en_utf8(r));
    }
    return lecteurs;
}

Resultat<std::string> PlateformeWindows::dossier_courant(const std::string& lecteur) {
    const SansBoiteSysteme sans_boite;
    const auto large = win32::en_utf16(lecteur);
    if (!large || large->size() < 2 || large->size() > 3 || !lettre((*large)[0]) ||
        (*large)[1] != L':' || (large->size() == 3 && !separateur_large((*large)[2]))) {
        return Echec{Etape::dossier, std::make_error_code(std::errc::invalid_argument)};
    }
    const wchar_t racine[] = {(*large)[0], L':', L'\\', L'\0'};
    // A drive without medium fails here, before any folder of it is asked for.
    if (!::GetVolumeInformationW(racine, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0)) {
        return echec_dernier(Etape::dossier);
    }
    // "X:" alone is the drive's own current folder: the process's one for the current
    // drive, the one recorded for that drive otherwise, its root when none is.
    const wchar_t seul[] = {(*large)[0], L':', L'\0'};
    std::wstring dossier;
    if (!remplir(dossier, [&seul](wchar_t* b, DWORD n) {
            return ::GetFullPathNameW(seul, n, b, nullptr);
        })) {
        return echec_dernier(Etape::dossier);
    }
    // Written as a folder list writes it: only a root ends with the backslash.
    while (dossier.size() > 3 && separateur_large(dossier.back())) {
        dossier.pop_back();
    }
    const DWORD attributs = ::GetFileAttributesW(dossier.c_str());
    if (attributs == INVALID_FILE_ATTRIBUTES) {
        return echec_dernier(Etape::dossier);
    }
    if ((attributs & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return echec(Etape::dossier, ERROR_DIRECTORY);
    }
    return en_utf8(dossier);
}

bool PlateformeWindows::est_racine(const std::string& dossier) {
    if (dossier.size() != 3 || !lettre(static_cast<unsigned char>(dossier[0])) ||
        dossier[1] != ':' || dossier[2] != '\\') {
        return false;
    }
    // A letter whose drive is gone (a player pulled out) is no root any more.
    const wchar_t racine[] = {static_cast<wchar_t>(dossier[0]), L':', L'\\', L'\0'};
    const UINT genre = ::GetDriveTypeW(racine);
    return genre != DRIVE_NO_ROOT_DIR && genre != DRIVE_UNKNOWN;
}

Resultat<std::vector<std::string>> PlateformeWindows::lister(const std::string& dossier,
                                                             const std::string& nom, Lien lien) {
    const SansBoiteSysteme sans_boite;
    auto d = win32::chemin_large(dossier, Etape::listage);
    if (!d) {
        return d.echec();
    }
    auto n = win32::chemin_large(nom, Etape::listage);
    if (!n) {
        return n.echec();
    }
    std::vector<std::string> noms;
    // No file has such a name; a separator would list another folder.
    if (n->empty() || n->find_first_of(L"\\/") != std::wstring::npos) {
        return noms;
    }
    std::wstring motif = *d;
    if (!motif.empty() && !separateur_large(motif.back())) {
        motif.push_back(L'\\');
    }
    motif += *n;
    // The pattern also matches 8.3 short names and wildcards: the exact comparison below
    // keeps only the long names equal to `nom`.
    WIN32_FIND_DATAW trouve{};
    const HANDLE h = ::FindFirstFileExW(motif.c_str(), FindExInfoBasic, &trouve,
                                        FindExSearchNameMatch, nullptr, 0);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = ::GetLastError();
        if (err == ERROR_FILE_NOT_FOUND || err == ERROR_NO_MORE_FILES) {
            return noms;
        }
        return echec(Etape::listage, err);
    }
    std::wstring dossier_large = *d;
    if (!dossier_large.empty() && !separateur_large(dossier_large.back())) {
        dossier_large.push_back(L'\\');
    }
    DWORD err = 0;
    do {
        bool fichier =
            (trouve.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
        if (fichier && (trouve.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            // A link: never the drive's own file; beside the program, what it leads to, and
            // a link that leads nowhere is no file.
            fichier = lien == Lien::suivi &&
                      mene_a_un_fichier(dossier_large + std::wstring(trouve.cFileName));
        }
        if (fichier &&
            ::CompareStringOrdinal(trouve.cFileName, -1, n->c_str(), -1, TRUE) == CSTR_EQUAL) {
            noms.push_back(en_utf8(trouve.cFileName));
        }
        if (!::FindNextFileW(h, &trouve)) {
            err = ::GetLastError();
        }
    } while (err == 0);
    ::FindClose(h);
    if (err != ERROR_NO_MORE_FILES) {
        return echec(Etape::listage, err);
    }
    return noms;
}

Resultat<std::uint64_t> PlateformeWindows::taille(const std::string& chemin) {
    const SansBoiteSysteme sans_boite;
    auto large = win32::chemin_large(chemin, Etape::taille);
    if (!large) {
        return large.echec();
    }
    // One look, which is the measure, of the name itself: a link is not followed.
    WIN32_FILE_ATTRIBUTE_DATA donnees{};
    if (!::GetFileAttributesExW(large->c_str(), GetFileExInfoStandard, &donnees)) {
        return echec_dernier(Etape::taille);
    }
    if (auto e = pas_le_fichier(donnees.dwFileAttributes, Etape::taille)) {
        return *e;
    }
    return (std::uint64_t{donnees.nFileSizeHigh} << 32) | donnees.nFileSizeLow;
}

Resultat<void> PlateformeWindows::fixer_attributs(const std::string& chemin, Attributs a) {
    const SansBoiteSysteme sans_boite;
    auto large = win32::chemin_large(chemin, Etape::attributs);
    if (!large) {
        return large.echec();
    }
    const auto ouvert = ouvrir_le_fichier(*large);
    if (!ouvert) {
        return ouvert.echec();
    }
    const win32::Poignee f(*ouvert);
    const DWORD voulu = masque(a);
    // Wine keeps hidden and system only while the file is still writable, and read-only
    // given in the same call takes that away first: everything else goes in before it.
    // On Windows the extra step is harmless.
    if (a.lecture_seule && !poser_attributs(f.get(), voulu & ~DWORD{FILE_ATTRIBUTE_READONLY})) {
        return echec_dernier(Etape::attributs);
    }
    if (!poser_attributs(f.get(), voulu)) {
        return echec_dernier(Etape::attributs);
    }
    // A file system that keeps less read-only than it was given must not pass for a
    // success. Hidden and system are what such a drive cannot hold, as off FAT on Linux.
    const auto lu = attributs_de(f.get());
    if (!lu) {
        return lu.echec();
    }
    if ((*lu & FILE_ATTRIBUTE_READONLY) != (voulu & FILE_ATTRIBUTE_READONLY)) {
        return Echec{Etape::attributs, std::make_error_code(std::errc::operation_not_supported)};
    }
    return {};
}

Resultat<Attributs> PlateformeWindows::lire_attributs(const std::string& chemin) {
    const SansBoiteSysteme sans_boite;
    auto large = win32::chemin_large(chemin, Etape::attributs);
    if (!large) {
        return large.echec();
    }
    const auto ouvert = ouvrir_le_fichier(*large);
    if (!ouvert) {
        return ouvert.echec();
    }
    const win32::Poignee f(*ouvert);
    const auto lu = attributs_de(f.get());
    if (!lu) {
        return lu.echec();
    }
    Attributs a;
    a.cache = (*lu & FILE_ATTRIBUTE_HIDDEN) != 0;
    a.systeme = (*lu & FILE_ATTRIBUTE_SYSTEM) != 0;
    a.lecture_seule = (*lu & FILE_ATTRIBUTE_READONLY) != 0;
    return a;
}

std::string PlateformeWindows::dossier_programme() {
    std::wstring chemin;
    // GetModuleFileNameW truncates silently and gives the buffer's size when it is short.
    chemin.assign(MAX_PATH, L'\0');
    for (int essai = 0; essai < 8; ++essai) {
        const DWORD n =
            ::GetModuleFileNameW(nullptr, chemin.data(), static_cast<DWORD>(chemin.size()));
        if (n == 0) {
            chemin.clear();
            break;
        }
        if (n < chemin.size()) {
            chemin.resize(n);
            break;
        }
        chemin.assign(chemin.size() * 2, L'\0');
    }
    const auto barre = chemin.find_last_of(L"\\/");
    if (barre != std::wstring::npos) {
        return en_utf8(std::wstring_view(chemin).substr(0, barre + 1));
    }
    // No module path: the working folder is the best guess left.
    std::wstring courant;
    if (!remplir(courant, [](wchar_t* b, DWORD n) { return ::GetCurrentDirectoryW(n, b); })) {
        return ".\\";
    }
    if (!separateur_large(courant.back())) {
        courant.push_back(L'\\');
    }
    return en_utf8(courant);
}

std::unique_ptr<Plateforme> plateforme_systeme() {
    return std::make_unique<PlateformeWindows>();
}

} // namespace ibead
