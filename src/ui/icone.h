// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's icon, from the PNGs the desktop launcher also uses.

#include <QIcon>

namespace ibead {

// A bead-shaped player on its cord, at the usual icon sizes.
QIcon icone_programme();

} // namespace ibead
