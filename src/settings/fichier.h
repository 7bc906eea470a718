#pragma once
// Moving the image between memory and a file.

#include "settings/resultat.h"
#include "settings/tampon.h"

#include <cstddef>
#include <string>

namespace ibead {

// Reads the file into the image from cell 0 on. A short file fills only its own cells,
// a longer one gives its first 600 bytes. On a read error the cells read so far keep the
// new bytes. Gives the number of cells filled. Paths are UTF-8.
Resultat<std::size_t> lire_fichier(const std::string& chemin, Tampon& t);

// Writes the 600 cells at offsets 0 to 599 of the file opened in place (created when
// missing, never truncated), flushes them to the device and closes it.
Resultat<void> ecrire_fichier(const std::string& chemin, const Tampon& t);

} // namespace ibead
