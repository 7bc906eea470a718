#pragma once
// The program's icon, from the PNGs the desktop launcher also uses.

#include <QIcon>

namespace ibead {

// A bead-shaped player on its cord, at the usual icon sizes.
QIcon icone_programme();

} // namespace ibead
