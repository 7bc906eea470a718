// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Moving the image between memory and a file, removing a file, reading a file in blocks:
// the machine's own calls, behind Plateforme.

#include "commun/resultat.h"
#include "settings/tampon.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ibead {

// Reads the file into the image from cell 0 on. A short file fills only its own cells,
// a longer one gives its first 600 bytes. On a read error the cells read so far keep the
// new bytes. Gives the number of cells filled.
Resultat<std::size_t> lire_fichier(const std::string& chemin, Tampon& t);

// Writes the 600 cells at offsets 0 to 599 of the file opened in place (created when
// missing, never truncated), flushes them to the device and closes it.
Resultat<void> ecrire_fichier(const std::string& chemin, const Tampon& t);

Resultat<void> supprimer_fichier(const std::string& chemin);

// A file open for reading, closed when destroyed.
class FichierLecture {
public:
    virtual ~FichierLecture() = default;
    // Up to n bytes at p; 0 at the end.
    virtual Resultat<std::size_t> lire(char* p, std::size_t n) = 0;
    // Back to the first byte.
    virtual Resultat<void> rembobiner() = 0;
    // The size of a plain file; nothing for anything else (a folder, a pipe, a device).
    virtual std::optional<std::uint64_t> taille() = 0;

protected:
    // Never copied through this interface: that would slice.
    FichierLecture() = default;
    FichierLecture(const FichierLecture&) = default;
    FichierLecture& operator=(const FichierLecture&) = default;
};

// A folder is refused with EISDIR on every system.
Resultat<std::unique_ptr<FichierLecture>> ouvrir_lecture(const std::string& chemin);

} // namespace ibead
