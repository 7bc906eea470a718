// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Failures travel as values carrying the system's reason; nothing here throws.

#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>

namespace ibead {

// The step of an operation on the outside world that failed.
enum class Etape {
    ouverture,
    lecture,
    ecriture,
    vidage,
    fermeture,
    attributs,
    taille,
    listage,
    dossier,
    suppression
};

struct Echec {
    Etape etape = Etape::ouverture;
    // generic_category for the common cases (missing file, access refused, read-only
    // filesystem, disk full, I/O error), system_category for the rest.
    std::error_code code;
};

// E is what a failure carries: the system's Echec, or a caller's own account of it.
template <class T, class E = Echec> class [[nodiscard]] Resultat {
public:
    Resultat(T valeur) : valeur_(std::move(valeur)) {}
    Resultat(E echec) : echec_(std::move(echec)) {}

    bool ok() const { return valeur_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& valeur() const& { return *valeur_; }
    T& valeur() & { return *valeur_; }
    T&& valeur() && { return std::move(*valeur_); }
    const T* operator->() const { return &*valeur_; }
    const T& operator*() const { return *valeur_; }
    const E& echec() const { return echec_; }

private:
    std::optional<T> valeur_;
    E echec_{};
};

template <class E> class [[nodiscard]] Resultat<void, E> {
public:
    Resultat() = default;
    Resultat(E echec) : reussi_(false), echec_(std::move(echec)) {}

    bool ok() const { return reussi_; }
    explicit operator bool() const { return ok(); }
    const E& echec() const { return echec_; }

private:
    bool reussi_ = true;
    E echec_{};
};

inline Echec echec_errno(Etape etape, int err) {
    return Echec{etape, std::error_code(err, std::generic_category())};
}

// Failures that no system has a code for.
enum class Erreur {
    pas_un_fichier_ordinaire = 1, // a pipe, a device, a socket: reading it may never end
    lien = 2,                     // a link where the player's own file must be: it leads elsewhere
    plus_connecte = 3,            // the player's root is no longer a mounted drive's
    rien_de_lu = 4,               // no file has put a byte into the image yet
};

class CategorieIbead : public std::error_category {
public:
    const char* name() const noexcept override { return "ibead"; }
    std::string message(int valeur) const override {
        switch (static_cast<Erreur>(valeur)) {
        case Erreur::pas_un_fichier_ordinaire:
            return "not a regular file";
        case Erreur::lien:
            return "a symbolic link, not the file itself";
        case Erreur::plus_connecte:
            return "the drive is no longer mounted";
        case Erreur::rien_de_lu:
            return "nothing was read into the image";
        }
        return "unknown error";
    }
};

inline const std::error_category& categorie_ibead() {
    static const CategorieIbead categorie;
    return categorie;
}

inline std::error_code make_error_code(Erreur e) {
    return {static_cast<int>(e), categorie_ibead()};
}

inline Echec echec_ibead(Etape etape, Erreur e) {
    return Echec{etape, make_error_code(e)};
}

} // namespace ibead

template <> struct std::is_error_code_enum<ibead::Erreur> : std::true_type {};
