// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's font and Qt's French texts as the start-up loads them: the system's own
// "DejaVu Sans" when it has one, the copy shipped beside the program otherwise; missing
// files leave the program running, in English or in another font.
// With IBEAD_POLICE_LIVREE set (scripts/test-windows, under Wine on its `windows` platform
// with the host's fonts hidden), the system must lack the font, so that the shipped one is
// what the window shows.

#include "outils/fenetre.h"
#include "outils/menu_contextuel.h"
#include "ui/langue_police.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMenu>

using namespace essai;
using ibead::Police;

class TestPolice : public QObject {
    Q_OBJECT

private slots:
    // First: nothing may be installed yet.
    void fichiers_absents();
    void police_de_la_fenetre();
};

// Neither file where they are looked for: nothing loaded, and the window opens all the
// same, with Qt's texts in English.
void TestPolice::fichiers_absents() {
    QTemporaryDir vide;
    const bool systeme = QFontDatabase::hasFamily(ibead::famille_fenetre);
    const ibead::LangueEtPolice r = ibead::charger_langue_et_police({vide.path(), vide.path()});
    QVERIFY(!r.traduction);
    QCOMPARE(r.police, systeme ? Police::systeme : Police::absente);
    QCOMPARE(r.id_police, -1);

    Fenetre f;
    QVERIFY(f.demarrer_et_montrer());
    QWidget* bar = f.controle(QStringLiteral("VScroll2"));
    QStringList vus;
    QVERIFY(
        menu_contextuel(f.form.get(), f.centre(bar), [&](QMenu* m) { vus = textes_du_menu(m); }));
    QCOMPARE(vus.value(1), QStringLiteral("Top"));
}

// As the program starts: a caption shows "DejaVu Sans" at 10 px, the system's own or, when
// the system lacks it, the one loaded from the shipped file.
void TestPolice::police_de_la_fenetre() {
    const bool systeme = QFontDatabase::hasFamily(ibead::famille_fenetre);
    if (qEnvironmentVariableIsSet("IBEAD_POLICE_LIVREE")) {
        const QString familles = QFontDatabase::families().join(QStringLiteral(", "));
        qInfo("fonts of the system: %s", qPrintable(familles));
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows"));
        QVERIFY2(!systeme, "the system has the font: the shipped one would prove nothing");
    }
    const ibead::LangueEtPolice r = ibead::charger_langue_et_police();
    QVERIFY(r.traduction);
    QCOMPARE(r.police, systeme ? Police::systeme : Police::livree);
    if (!systeme)
        QCOMPARE(QFontDatabase::applicationFontFamilies(r.id_police),
                 QStringList{ibead::famille_fenetre});

    Fenetre f;
    QVERIFY(f.demarrer_et_montrer());
    const QFontInfo legende(f.bouton("Command6")->font());
    QCOMPARE(legende.family(), ibead::famille_fenetre);
    QCOMPARE(legende.pixelSize(), 10);
}

QTEST_MAIN(TestPolice)
#include "gui_test_police.moc"
