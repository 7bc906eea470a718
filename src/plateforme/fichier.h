// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Moving bytes between memory and a file, removing a file, reading a file in blocks: the
// machine's own calls, behind Plateforme. Only a regular file is read: a pipe or a device
// could keep a read waiting for ever.

#include "commun/resultat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace ibead {

struct AppelsFichier; // plateforme/appels_fichier.h

// A link where a file is named: followed to what it leads to, for a file of the user's own
// such as the backup; or refused with Erreur::lien, for the player's file, which is the
// drive's own regular file at its root.
enum class Lien { suivi, refuse };

// Each function takes, last, the system calls it makes where a test needs to stand in for
// them; without them, the system's own.

// Reads the file into `octets` from its first byte on. A short file fills only its own
// bytes, a longer one gives as many as `octets` holds. On a read error the bytes read so
// far keep their new values. Gives the number of bytes filled.
Resultat<std::size_t> lire_fichier(const std::string& chemin, std::span<std::uint8_t> octets,
                                   Lien lien = Lien::suivi);
Resultat<std::size_t> lire_fichier(const std::string& chemin, std::span<std::uint8_t> octets,
                                   const AppelsFichier& appels, Lien lien = Lien::suivi);

// Writes `octets` at offsets 0 on of the file opened in place (created when missing, never
// truncated), flushes them to the device and closes it. `cree`, when given, tells whether
// this call's own open made the file, failed or not: only then was nothing there before.
// Only a regular file takes the bytes: a device, a pipe, a socket, or a link to one, is
// refused with Erreur::pas_un_fichier_ordinaire before the first byte, and so is a link
// that leads nowhere, whose target is never created. What is not a regular file is never
// opened: it is looked at first, and what was opened is looked at again.
Resultat<void> ecrire_fichier(const std::string& chemin, std::span<const std::uint8_t> octets,
                              bool* cree = nullptr, Lien lien = Lien::suivi);
Resultat<void> ecrire_fichier(const std::string& chemin, std::span<const std::uint8_t> octets,
                              bool* cree, const AppelsFichier& appels, Lien lien = Lien::suivi);

Resultat<void> supprimer_fichier(const std::string& chemin);

// A file open for reading, closed when destroyed.
class FichierLecture {
public:
    virtual ~FichierLecture() = default;
    // Up to n bytes at p; 0 at the end.
    virtual Resultat<std::size_t> lire(char* p, std::size_t n) = 0;
    // Back to the first byte.
    virtual Resultat<void> rembobiner() = 0;
    // The file's size; nothing when the system cannot tell it.
    virtual std::optional<std::uint64_t> taille() = 0;

protected:
    // Never copied through this interface: that would slice.
    FichierLecture() = default;
    FichierLecture(const FichierLecture&) = default;
    FichierLecture& operator=(const FichierLecture&) = default;
};

// A folder is refused with EISDIR on every system, anything else that is not a regular file
// with Erreur::pas_un_fichier_ordinaire, at once and without waiting on it. Links are followed.
Resultat<std::unique_ptr<FichierLecture>> ouvrir_lecture(const std::string& chemin);
Resultat<std::unique_ptr<FichierLecture>> ouvrir_lecture(const std::string& chemin,
                                                         const AppelsFichier& appels);

} // namespace ibead
