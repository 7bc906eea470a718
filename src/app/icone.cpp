#include "app/icone.h"

namespace ibead {

QIcon icone_programme() {
    QIcon icone;
    for (int cote : {16, 22, 24, 32, 48, 64, 128, 256}) {
        icone.addFile(QStringLiteral(":/icones/reglages-ibead-%1.png").arg(cote), QSize(cote, cote));
    }
    return icone;
}

} // namespace ibead
