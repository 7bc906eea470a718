// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Names that lead to a pipe or a device instead of a file, through the real window: the
// station list, the backup loaded by "Lire sauvegarde" and the player's own settings.dat.
// Opening a pipe without a writer, or reading /dev/zero, would wait for ever: each is
// refused at once, with its reason where the message names one, and the window goes on.
// A hang ends the test on an alarm instead of holding the suite.

#include "outils/fenetre.h"

#include <QFileInfo>

#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace essai;

class TestPasUnFichier : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void liste_des_stations_data();
    void liste_des_stations();
    void lire_sauvegarde_data();
    void lire_sauvegarde();
    void settings_du_baladeur();
    void ecritures_refusees_data();
    void ecritures_refusees();
};

namespace {

bool tube(const QString& chemin) {
    return ::mkfifo(QFile::encodeName(chemin).constData(), 0600) == 0;
}

// A device like the system's zero or null, "zero" or "null", made beside `chemin` with its
// name: root only, and never a link to the system's own. Empty when it cannot be made.
QString peripherique(const QString& genre, const QString& chemin) {
    const QString noeud = chemin + QStringLiteral(".") + genre;
    const unsigned mineur = genre == QLatin1String("zero") ? 5 : 3;
    if (::geteuid() != 0 ||
        ::mknod(QFile::encodeName(noeud).constData(), S_IFCHR | 0666, ::makedev(1, mineur)) != 0) {
        return {};
    }
    return noeud;
}

// Puts in place of `chemin` what the row names: "tube", a named pipe; "zero", a link to a
// device like /dev/zero; "lien", a link to a pipe beside it.
bool poser(const QString& genre, const QString& chemin) {
    QFile::remove(chemin);
    if (genre == QLatin1String("tube")) {
        return tube(chemin);
    }
    if (genre == QLatin1String("zero")) {
        const QString noeud = peripherique(genre, chemin);
        return !noeud.isEmpty() && QFile::link(noeud, chemin);
    }
    return tube(chemin + QStringLiteral(".tube")) &&
           QFile::link(chemin + QStringLiteral(".tube"), chemin);
}

void lignes() {
    QTest::addColumn<QString>("genre");
    QTest::newRow("named pipe") << QStringLiteral("tube");
    QTest::newRow("link to a zero device") << QStringLiteral("zero");
    QTest::newRow("link to a named pipe") << QStringLiteral("lien");
}

} // namespace

void TestPasUnFichier::init() {
    ::alarm(60);
    if (QTest::currentDataTag() != nullptr && ::geteuid() != 0 &&
        QByteArray(QTest::currentDataTag()).contains("zero device")) {
        QSKIP("not root: no device node of the test's own can be made");
    }
}

void TestPasUnFichier::cleanup() {
    ::alarm(0);
}

void TestPasUnFichier::liste_des_stations_data() {
    lignes();
}

// The window starts with an empty town list, as for an unreadable list, and says why.
void TestPasUnFichier::liste_des_stations() {
    QFETCH(QString, genre);
    Fenetre f;
    f.baladeur();
    const QString liste = f.programme() + QStringLiteral("station_fm2.csv");
    QVERIFY(poser(genre, liste));
    QVERIFY(f.ouvrir());
    QCOMPARE(f.textes(),
             QStringList{QStringLiteral("La liste des stations %1 ne peut pas être utilisée : ce "
                                        "n'est pas un fichier ordinaire. Le choix de la ville "
                                        "reste vide.")
                             .arg(liste)});
    QCOMPARE(f.statut(), charge);
    QCOMPARE(f.page<ibead::PageFm>()->Combo2()->count(), 0);
    QCOMPARE(f.page<ibead::PageFm>()->List1()->count(), 0);
    // The window still works, and the name is left as it was.
    f.cliquer(f.bouton("enreg_ibead"));
    QCOMPARE(f.statut(), ecrit);
    QVERIFY(QFileInfo(liste).isSymLink() == (genre != QLatin1String("tube")));
}

void TestPasUnFichier::lire_sauvegarde_data() {
    lignes();
}

// A backup that has become a pipe or a device since the start-up: the load's failure, at
// once, and writing closed as for any backup that cannot be loaded.
void TestPasUnFichier::lire_sauvegarde() {
    QFETCH(QString, genre);
    Fenetre f;
    f.baladeur();
    const QString sauvegarde = f.programme() + QStringLiteral("settings.dat");
    QVERIFY(ecrire(sauvegarde, octets(image(valeurs_b))));
    QVERIFY(f.ouvrir());
    QVERIFY(f.bouton("Command2")->isEnabled());
    const QByteArray image_avant = octets(f.tampon());

    QVERIFY(poser(genre, sauvegarde));
    f.cliquer(f.bouton("Command2"));
    QCOMPARE(f.textes(), QStringList{inconnu});
    QCOMPARE(octets(f.tampon()), image_avant);
    QVERIFY(!f.bouton("enreg_ibead")->isEnabled());
    // "lire i-bead" goes back to the same name, with the same answer.
    f.textes().clear();
    f.cliquer(f.bouton("Command1"));
    QCOMPARE(f.textes(), QStringList{inconnu});
}

// The player's settings.dat as a pipe: a drive root whose settings.dat is a pipe holds no
// player, and a file that becomes a pipe after the scan is measured and refused without
// waiting on it.
void TestPasUnFichier::settings_du_baladeur() {
    {
        Fenetre f;
        const QString racine = f.lecteur(QStringLiteral("d0"));
        QVERIFY(tube(racine + QStringLiteral("settings.dat")));
        QVERIFY(!f.demarrer());
        QCOMPARE(f.textes(), QStringList{QStringLiteral("l'i-bead n'a pas été trouvé")});
    }
    Fenetre f;
    const QString chemin = f.baladeur() + QStringLiteral("settings.dat");
    // Swapped once the scan has found the file, before it is measured.
    bool fait = false;
    f.plateforme.panne = [&](const std::string& operation,
                             const std::string&) -> std::optional<ibead::Echec> {
        if (operation == "taille" && !fait) {
            fait = true;
            if (!poser(QStringLiteral("tube"), chemin)) {
                return ibead::echec_errno(ibead::Etape::taille, EEXIST);
            }
        }
        return std::nullopt;
    };
    QVERIFY(f.demarrer());
    QVERIFY(fait);
    QCOMPARE(f.textes(),
             (QStringList{QStringLiteral("attention : la taille du fichier %1 ne peut pas être lue "
                                         "(ce n'est pas un fichier ordinaire)")
                              .arg(chemin),
                          QStringLiteral("je ne reconnait pas l'ibead"), inconnu}));
    QVERIFY(!f.bouton("enreg_ibead")->isEnabled());
}

void TestPasUnFichier::ecritures_refusees_data() {
    QTest::addColumn<QString>("bouton");
    QTest::addColumn<QString>("genre"); // "tube": a link to a pipe with a reader
    for (const char* bouton : {"Command8", "enreg_ibead"}) {
        QTest::addRow("%s, pipe with a reader", bouton) << bouton << QStringLiteral("tube");
        QTest::addRow("%s, link to a null device", bouton) << bouton << QStringLiteral("null");
        QTest::addRow("%s, link to a zero device", bouton) << bouton << QStringLiteral("zero");
    }
}

// "Sauvegarde " and "Ecrire i-bead" into a name that leads to a pipe or a device: refused
// at once in French, not one byte written, the link left in place. The backup's link is
// followed, and what it leads to refused; on the player a link is refused as such.
void TestPasUnFichier::ecritures_refusees() {
    QFETCH(QString, bouton);
    QFETCH(QString, genre);
    Fenetre f;
    f.baladeur();
    QVERIFY(f.ouvrir());
    const QString nom = bouton == QLatin1String("Command8")
                            ? f.programme() + QStringLiteral("settings.dat")
                            : f.chemin_du_baladeur();
    const QString tube_lu = f.programme() + QStringLiteral("tube");
    QVERIFY(tube(tube_lu));
    const int lecteur = ::open(QFile::encodeName(tube_lu).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(lecteur >= 0);
    const QString cible = genre == QLatin1String("tube") ? tube_lu : peripherique(genre, tube_lu);
    if (cible.isEmpty()) {
        QSKIP("not root: no device node of the test's own can be made");
    }
    QFile::remove(nom);
    QVERIFY(QFile::link(cible, nom));
    f.textes().clear();

    f.cliquer(f.bouton(bouton.toLatin1().constData()));
    QCOMPARE(f.textes().size(), 1);
    const QString message = f.textes().front();
    QVERIFY2(message.contains(nom), qPrintable(message));
    const QString raison = bouton == QLatin1String("Command8")
                               ? QStringLiteral("ce n'est pas un fichier ordinaire")
                               : QStringLiteral("c'est un lien vers un autre fichier, pas le "
                                                "fichier de l'i-bead lui-même");
    QVERIFY2(message.endsWith(raison), qPrintable(message));
    char octet = 0;
    QCOMPARE(::read(lecteur, &octet, 1), ssize_t{0});
    ::close(lecteur);
    QCOMPARE(QFileInfo(nom).symLinkTarget(), cible);
    QCOMPARE(f.statut(), charge);
}

QTEST_MAIN(TestPasUnFichier)
#include "gui_test_pas_un_fichier.moc"
