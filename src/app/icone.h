#pragma once
// The program's icon, drawn at run time.

#include <QIcon>

namespace ibead {

// A bead-shaped player on its cord, at the usual icon sizes.
QIcon icone_programme();

} // namespace ibead
