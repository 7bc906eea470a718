// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/langue_police.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ibead {

Emplacements emplacements_du_programme() {
    const QString programme = QCoreApplication::applicationDirPath();
#ifdef Q_OS_WIN
    // The Qt that the program ships has no translations folder of its own.
    const QString traductions = programme + QStringLiteral("/translations");
#else
    const QString traductions = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
    return {traductions, programme + QStringLiteral("/polices")};
}

LangueEtPolice charger_langue_et_police(const Emplacements& ou) {
    LangueEtPolice r;
    // The program speaks French whatever the system's language, and so must Qt.
    auto* traducteur = new QTranslator(QCoreApplication::instance());
    r.traduction = traducteur->load(QLocale(QLocale::French), QStringLiteral("qtbase"),
                                    QStringLiteral("_"), ou.traductions) &&
                   QCoreApplication::installTranslator(traducteur);
    if (!r.traduction)
        delete traducteur;

    // The system's own copy wins: it is the one its other programs show.
    if (QFontDatabase::hasFamily(famille_fenetre)) {
        r.police = Police::systeme;
        return r;
    }
    const int id =
        QFontDatabase::addApplicationFont(ou.polices + QStringLiteral("/DejaVuSans.ttf"));
    if (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(famille_fenetre)) {
        r.police = Police::livree;
        r.id_police = id;
    } else if (id >= 0) {
        QFontDatabase::removeApplicationFont(id); // another font under that name
    }
    return r;
}

} // namespace ibead
