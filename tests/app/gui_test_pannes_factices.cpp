// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Each step of reading and writing a file made to fail on the fake platform: what the user
// is told, what the image and the files become, and which actions stay open.

#include "outils/fenetre.h"

#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <optional>
#include <string>

using namespace essai;

namespace {

const ibead::Attributs proteges{true, true, true};

// The fake's step `etape` fails with `code` for every file; the other steps go through.
void panne_a(ibead::PlateformeFactice& p, const QString& etape, int code) {
    p.panne = [etape = etape.toStdString(), code](
                  const std::string& operation, const std::string&) -> std::optional<ibead::Echec> {
        if (operation == etape) {
            return ibead::echec_errno(ibead::Etape::ouverture, code); // the step names itself
        }
        return std::nullopt;
    };
}

} // namespace

class TestPannesFactices : public QObject {
    Q_OBJECT
private slots:
    void ecriture_du_baladeur_data();
    void ecriture_du_baladeur();
    void sauvegarde_nouvelle_data();
    void sauvegarde_nouvelle();
    void sauvegarde_existante_data();
    void sauvegarde_existante();
    void chargement_data();
    void chargement();
    void demarrage_sans_lecture();
    void sauvegarde_sans_image_data();
    void sauvegarde_sans_image();
};

void TestPannesFactices::ecriture_du_baladeur_data() {
    QTest::addColumn<QString>("etape");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("raison");
    QTest::addColumn<bool>(
        "octets_ecrits"); // whether the bytes reached the file before the failure
    QTest::newRow("open") << "ouverture" << EACCES << "accès refusé" << false;
    QTest::newRow("write") << "ecriture" << ENOSPC << "le disque est plein" << false;
    QTest::newRow("flush") << "vidage" << EIO << "erreur du périphérique" << true;
    QTest::newRow("close") << "fermeture" << EROFS << "le disque est protégé en écriture" << true;
}

void TestPannesFactices::ecriture_du_baladeur() {
    QFETCH(QString, etape);
    QFETCH(int, code);
    QFETCH(QString, raison);
    QFETCH(bool, octets_ecrits);
    Fenetre b;
    QVERIFY(b.demarrer_et_montrer());
    const QString chemin = b.chemin_du_baladeur();
    b.cliquer(b.bouton("Command3"));
    b.cliquer(QStringLiteral("Option6_4"));
    const QByteArray image_avant = octets(b.tampon());
    QVERIFY(image_avant != octets(image(valeurs_a)));
    const QString statut_avant = b.statut();

    panne_a(b.plateforme, etape, code);
    // The protection is back before the user reads of the failure, not once they closed it.
    std::optional<ibead::Attributs> pendant;
    b.messages->pendant = [&](const QString&) {
        pendant = b.plateforme.attributs[b.form->chemin_du_baladeur()];
    };
    b.cliquer(b.bouton("enreg_ibead"));
    b.messages->pendant = nullptr;
    QCOMPARE(pendant, std::optional{proteges});
    QCOMPARE(
        b.textes(),
        QStringList{QStringLiteral("Le fichier n'a pas été écrit :\n%1\n%2").arg(chemin, raison)});
    QCOMPARE(b.statut(), statut_avant);
    QCOMPARE(octets(b.tampon()), image_avant);
    QCOMPARE(lire(chemin) == image_avant, octets_ecrits);
    QVERIFY(b.bouton("enreg_ibead")->isEnabled());
    QCOMPARE(b.plateforme.attributs[b.form->chemin_du_baladeur()], proteges);

    // The next try, the fault gone, goes through.
    b.plateforme.panne = nullptr;
    b.textes().clear();
    b.cliquer(b.bouton("enreg_ibead"));
    QCOMPARE(b.textes(), QStringList());
    QCOMPARE(b.statut(), ecrit);
    QCOMPARE(lire(chemin), image_avant);
}

void TestPannesFactices::sauvegarde_nouvelle_data() {
    QTest::addColumn<QString>("etape");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("raison");
    QTest::newRow("open") << "ouverture" << EROFS << "le disque est protégé en écriture";
    QTest::newRow("write") << "ecriture" << ENOSPC << "le disque est plein";
    QTest::newRow("flush") << "vidage" << ENOSPC << "le disque est plein";
    QTest::newRow("close") << "fermeture" << EIO << "erreur du périphérique";
}

// A backup that the failed write created holds nothing sure: it is removed, and
// "Lire sauvegarde" stays closed.
void TestPannesFactices::sauvegarde_nouvelle() {
    QFETCH(QString, etape);
    QFETCH(int, code);
    QFETCH(QString, raison);
    Fenetre b;
    QVERIFY(b.demarrer_et_montrer());
    const QString sauvegarde = b.programme() + QStringLiteral("settings.dat");
    QVERIFY(!QFile::exists(sauvegarde));

    panne_a(b.plateforme, etape, code);
    b.cliquer(b.bouton("Command8"));
    QCOMPARE(
        b.textes(),
        QStringList{
            QStringLiteral("La sauvegarde n'a pas été écrite :\n%1\n%2").arg(sauvegarde, raison)});
    QCOMPARE(b.statut(), charge);
    QVERIFY(!QFile::exists(sauvegarde));
    QVERIFY(!b.bouton("Command2")->isEnabled());
    QVERIFY(b.bouton("enreg_ibead")->isEnabled());
}

void TestPannesFactices::sauvegarde_existante_data() {
    QTest::addColumn<QString>("avant"); // what has the backup's name before "Sauvegarde "
    QTest::addColumn<QString>("etape"); // the fake's step that fails, empty for none
    QTest::addColumn<QString>("raison");
    QTest::newRow("old backup, write fails") << "fichier"
                                             << "ecriture"
                                             << "le disque est plein";
    QTest::newRow("old backup, close fails") << "fichier"
                                             << "fermeture"
                                             << "erreur du périphérique";
    // Not followed to make its target: the name is no regular file.
    QTest::newRow("link into a missing folder")
        << "lien perdu" << QString() << "ce n'est pas un fichier ordinaire";
    QTest::newRow("link to an old backup, flush fails") << "lien"
                                                        << "vidage"
                                                        << "le disque est plein";
}

// Whatever had the backup's name before a failed "Sauvegarde " is left there, whatever it
// is: only a file that the write itself created is removed.
void TestPannesFactices::sauvegarde_existante() {
    QFETCH(QString, avant);
    QFETCH(QString, etape);
    QFETCH(QString, raison);
#ifdef _WIN32
    if (avant.startsWith(QLatin1String("lien"))) {
        QSKIP("symbolic links need a privilege on Windows");
    }
#endif
    Fenetre b;
    const QString sauvegarde = b.programme() + QStringLiteral("settings.dat");
    const QString ancienne = b.programme() + QStringLiteral("ancienne.dat");
    const QByteArray contenu_avant = octets(image(valeurs_b));
    if (avant == QLatin1String("fichier")) {
        QVERIFY(ecrire(sauvegarde, contenu_avant));
    } else if (avant == QLatin1String("lien")) {
        QVERIFY(ecrire(ancienne, contenu_avant));
        QVERIFY(QFile::link(ancienne, sauvegarde));
    } else {
        QVERIFY(QFile::link(b.programme() + QStringLiteral("absent/settings.dat"), sauvegarde));
    }
    QVERIFY(b.demarrer_et_montrer());
    const bool lisible = avant != QLatin1String("lien perdu");
    QCOMPARE(b.bouton("Command2")->isEnabled(), lisible);

    if (!etape.isEmpty()) {
        panne_a(b.plateforme, etape, etape == QLatin1String("fermeture") ? EIO : ENOSPC);
    }
    b.cliquer(b.bouton("Command8"));
    QCOMPARE(
        b.textes(),
        QStringList{
            QStringLiteral("La sauvegarde n'a pas été écrite :\n%1\n%2").arg(sauvegarde, raison)});
    const QFileInfo apres(sauvegarde);
    QVERIFY2(apres.exists() || apres.isSymLink(), "the failed backup removed what was there");
    QCOMPARE(apres.isSymLink(), avant != QLatin1String("fichier"));
    // The bytes are the old ones, or the new ones when the failure came after the write.
    const bool ecrits = etape == QLatin1String("fermeture") || etape == QLatin1String("vidage");
    if (lisible) {
        QCOMPARE(lire(sauvegarde), ecrits ? octets(b.tampon()) : contenu_avant);
    }
    QCOMPARE(b.bouton("Command2")->isEnabled(), lisible);
}

void TestPannesFactices::chargement_data() {
    QTest::addColumn<QString>("bouton");
    QTest::addColumn<QString>("etape");
    QTest::newRow("player, open") << "Command1"
                                  << "ouverture";
    QTest::newRow("player, read") << "Command1"
                                  << "lecture";
    QTest::newRow("backup, open") << "Command2"
                                  << "ouverture";
    QTest::newRow("backup, read") << "Command2"
                                  << "lecture";
}

// A file that cannot be read is no I-BEAD file: said, and writing closed for the run.
void TestPannesFactices::chargement() {
    QFETCH(QString, bouton);
    QFETCH(QString, etape);
    Fenetre b;
    QVERIFY(b.demarrer_et_montrer());
    b.cliquer(b.bouton("Command8"));
    QCOMPARE(b.statut(), sauve);
    const QByteArray image_avant = octets(b.tampon());

    panne_a(b.plateforme, etape, EIO);
    b.cliquer(bouton);
    QCOMPARE(b.textes(), QStringList{inconnu});
    QCOMPARE(octets(b.tampon()), image_avant);
    QVERIFY(!b.bouton("enreg_ibead")->isEnabled());
    // The files themselves are not touched by a load.
    QCOMPARE(lire(b.chemin_du_baladeur()), octets(image(valeurs_a)));
}

void TestPannesFactices::demarrage_sans_lecture() {
    Fenetre b;
    b.baladeur();
    // The settings file only: the station list is read as usual.
    b.plateforme.panne = [](const std::string& operation,
                            const std::string& chemin) -> std::optional<ibead::Echec> {
        if (operation == "lecture" && chemin.ends_with("settings.dat")) {
            return ibead::echec_errno(ibead::Etape::lecture, EIO);
        }
        return std::nullopt;
    };
    QVERIFY(b.demarrer());
    QCOMPARE(b.textes(), QStringList{inconnu});
    QVERIFY(!b.bouton("enreg_ibead")->isEnabled());
}

void TestPannesFactices::sauvegarde_sans_image_data() {
    QTest::addColumn<QString>("etape"); // where the first load of the player's file fails
    QTest::addColumn<bool>("refusee");
    QTest::newRow("nothing read: open refused") << "ouverture" << true;
    QTest::newRow("nothing read: read error") << "lecture" << true;
    QTest::newRow("read, then an impossible value") << "valeur" << false;
}

// "Sauvegarde " after a first load that read no byte: the image is no file's, and the good
// backup stays as it was. Once a file filled the image, it saves again.
void TestPannesFactices::sauvegarde_sans_image() {
    QFETCH(QString, etape);
    QFETCH(bool, refusee);
    Fenetre b;
    Tampon t = image(valeurs_a);
    if (etape == QLatin1String("valeur")) {
        t[champs::contraste] = 200; // read whole, then refused by the load
    }
    b.baladeur(t);
    const QString sauvegarde = b.programme() + QStringLiteral("settings.dat");
    const QByteArray bonne = octets(image(valeurs_b));
    QVERIFY(ecrire(sauvegarde, bonne));
    b.plateforme.panne =
        [etape = etape.toStdString()](const std::string& operation,
                                      const std::string& chemin) -> std::optional<ibead::Echec> {
        if (operation == etape && chemin.find("/programme/") == std::string::npos) {
            return ibead::echec_errno(ibead::Etape::ouverture, EACCES);
        }
        return std::nullopt;
    };
    QVERIFY(b.demarrer() && b.montrer());
    QCOMPARE(b.textes(), QStringList{inconnu});
    b.plateforme.panne = nullptr;
    b.textes().clear();
    const QString statut_avant = b.statut();

    b.cliquer(b.bouton("Command8"));
    if (!refusee) {
        QCOMPARE(b.textes(), QStringList());
        QCOMPARE(b.statut(), sauve);
        QCOMPARE(lire(sauvegarde), octets(b.tampon()));
        return;
    }
    QCOMPARE(b.textes(),
             QStringList{QStringLiteral("La sauvegarde n'a pas été écrite :\n%1\naucun fichier n'a "
                                        "encore pu être lu : il n'y a rien à sauvegarder")
                             .arg(sauvegarde)});
    QCOMPARE(lire(sauvegarde), bonne);
    QCOMPARE(b.statut(), statut_avant);
    QVERIFY(b.bouton("Command2")->isEnabled());

    // The backup loaded fills the image: it may be saved again.
    b.textes().clear();
    b.cliquer(b.bouton("Command2"));
    QCOMPARE(b.statut(), charge);
    b.cliquer(b.bouton("Command8"));
    QCOMPARE(b.textes(), QStringList());
    QCOMPARE(b.statut(), sauve);
    QCOMPARE(lire(sauvegarde), bonne);
}

QTEST_MAIN(TestPannesFactices)
#include "gui_test_pannes_factices.moc"
