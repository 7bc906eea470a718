// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/icone.h"

#include <array>

namespace ibead {

QIcon icone_programme() {
    // With its size given, each PNG is decoded only when that size is first asked for:
    // decoding all of them up front costs a few milliseconds of the start-up.
    QIcon icone;
    for (int cote : std::array{16, 22, 24, 32, 48, 64, 128, 256}) {
        icone.addFile(QStringLiteral(":/icones/reglages-ibead-%1.png").arg(cote),
                      QSize(cote, cote));
    }
    return icone;
}

} // namespace ibead
