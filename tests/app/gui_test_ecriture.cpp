// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Writing the image to the player, saving it beside the program and loading it back.

#include "outils/fenetre.h"

#include <QRadioButton>

#include <cerrno>

using namespace essai;

// Clicks the main window's buttons and compares what results: the bytes on the player and in the
// backup, the status line, the messages shown and the path the next load will use. Each test
// builds its own Fenetre, so no window state passes from one test or row to another. Failures come
// either from real changes on disk, such as a removed file or a read-only mode, or from the
// plateforme.panne hook, which receives an operation name and a path and may return an error. The
// hook has to be set after start-up and before the click under test, so that it sees only that
// click's operations.
class TestEcriture : public QObject {
    Q_OBJECT

private slots:
    void ecrire_remet_le_fichier_octet_pour_octet();
    void ecrire_une_modification();
    void remise_a_normal_apres_bande_non_affichable();
    void sauvegarde_puis_lecture_data();
    void sauvegarde_puis_lecture();
    void lire_sauvegarde_disparue();
    void ecriture_en_echec_data();
    void ecriture_en_echec();
    void sauvegarde_en_echec_data();
    void sauvegarde_en_echec();
    void attributs_de_la_sauvegarde_data();
    void attributs_de_la_sauvegarde();
};

namespace {

// All three flags set. This is what the player's file must carry after a write, even a failed one,
// and what one row plants on the backup to see that saving leaves it alone.
const ibead::Attributs proteges{true, true, true};

// The mode bits (the "User" ones say what this process may do, not what the file is).
const QFile::Permissions lecture_seule = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
const QFile::Permissions ecriture = lecture_seule | QFile::WriteOwner;
const QFile::Permissions mode_bits = lecture_seule | QFile::WriteOwner | QFile::WriteGroup |
                                     QFile::WriteOther | QFile::ExeOwner | QFile::ExeGroup |
                                     QFile::ExeOther;

// Whether this process writes into a read-only file anyway (root with its rights).
bool ecrit_malgre_lecture_seule(const QString& dossier) {
    // The folder must end with a separator, since the name is simply appended. Trying a real file
    // in that folder answers for its file system and for this process's actual rights, which a
    // test of the user's identity would not. If the probe cannot be created, the process counts as
    // an ordinary user.
    const QString sonde = dossier + QStringLiteral("sonde");
    QFile f(sonde);
    if (!f.open(QIODevice::WriteOnly)) {
        return false;
    }
    f.close();
    f.setPermissions(lecture_seule);
    // Permissions are checked on opening, so nothing needs to be written. An ordinary user fails
    // here; a process that overrides the mode bits succeeds.
    const bool ecrit = f.open(QIODevice::WriteOnly | QIODevice::Append);
    f.close();
    // Write permission comes back before the removal because some platforms, Windows among them,
    // refuse to delete a read-only file.
    f.setPermissions(ecriture);
    f.remove();
    return ecrit;
}

} // namespace

void TestEcriture::ecrire_remet_le_fichier_octet_pour_octet() {
    Fenetre b;
    QVERIFY(b.demarrer_et_montrer());
    // A longer file keeps its tail: the write is in place.
    const QByteArray avant = octets(image(valeurs_a)) + QByteArrayLiteral("queue");
    // The five extra bytes are added after the start-up load, so they exist only on disk and not
    // in the program's image. A write that truncated or recreated the file would lose them.
    QVERIFY(ecrire(b.chemin_du_baladeur(), avant));
    b.cliquer(b.bouton("enreg_ibead"));
    QVERIFY(b.textes().isEmpty());
    QCOMPARE(lire(b.chemin_du_baladeur()), avant);
    QCOMPARE(b.plateforme.attributs[b.chemin_du_baladeur().toStdString()], proteges);
    QCOMPARE(b.statut(), ecrit);
    // Switching pages keeps the status line.
    b.cliquer(b.bouton("Command6"));
    b.cliquer(b.bouton("Command5"));
    QCOMPARE(b.statut(), ecrit);
}

void TestEcriture::ecrire_une_modification() {
    Fenetre b;
    QVERIFY(b.demarrer_et_montrer());
    b.cliquer(b.bouton("Command3"));
    b.cliquer(QStringLiteral("Option7_5"));
    QCOMPARE(b.statut(), non_enregistre);
    // The edit is so far only in memory: the player's file must not change before enreg_ibead is
    // clicked.
    QCOMPARE(lire(b.chemin_du_baladeur()), octets(image(valeurs_a)));
    b.cliquer(b.bouton("enreg_ibead"));
    Tampon attendu = image(valeurs_a);
    // The option's suffix is the value stored, so Option7_5 puts 5 in this byte. Comparing whole
    // images also proves that no other byte moved.
    attendu[champs::retroeclairage] = 5;
    QCOMPARE(lire(b.chemin_du_baladeur()), octets(attendu));
    QCOMPARE(octets(b.tampon()), octets(attendu));
    QCOMPARE(b.statut(), ecrit);
}

// A curve chosen with a band that cannot be shown, then "Mise à normal" with that band's
// slider already at 0: what is written must load again.
void TestEcriture::remise_a_normal_apres_bande_non_affichable() {
    Fenetre b;
    Tampon t = image(valeurs_a);
    t[champs::bande(6, 1)] = 100;
    const QString racine = b.baladeur(t);
    QVERIFY(b.demarrer());
    b.montrer();
    b.cliquer(QStringLiteral("show_egal"));
    b.cliquer(QStringLiteral("raz_egali")); // curve 0 to zeros: every slider at 0
    choisir_dans_liste(b.form.get(), b.controle<QComboBox>(QStringLiteral("Combo1")), 6);
    QCOMPARE(b.textes().size(), 1); // band 250 of "techno" cannot be shown
    // The band's slider is at 0 although the image holds 100. A Qt slider emits valueChanged only
    // when its value changes, so setting it to 0 again signals nothing; this click must clear the
    // stored byte all the same, or the 100 would go out to the player.
    b.cliquer(QStringLiteral("raz_egali"));
    b.cliquer(QStringLiteral("enreg_ibead"));
    QCOMPARE(b.statut(), ecrit);
    const QByteArray ecrit_sur_le_baladeur = lire(racine + QStringLiteral("settings.dat"));
    QCOMPARE(int(ecrit_sur_le_baladeur[int(champs::bande(6, 1))]), 0);

    b.cliquer(QStringLiteral("Command1"));
    // Messages accumulate in textes(), so a count still at 1 means that the reload added none to
    // the one from choosing the curve.
    QCOMPARE(b.textes().size(), 1);
    QCOMPARE(b.statut(), charge);
    QVERIFY(b.controle(QStringLiteral("enreg_ibead"))->isEnabled());
}

void TestEcriture::sauvegarde_puis_lecture_data() {
    QTest::addColumn<QByteArray>("existante"); // backup already there, empty for none
    QTest::addColumn<QString>("nom");
    QTest::newRow("none yet") << QByteArray() << "settings.dat";
    // The image takes 600 bytes, so this backup has 650. Saving must replace the first 600 and
    // keep the 50 'x', which the test takes back with existante.mid(600).
    QTest::newRow("longer file") << octets(image(valeurs_b)) + QByteArray(50, 'x')
                                 << "settings.dat";
    // On a case-sensitive file system a save to "settings.dat" would create a second file. The
    // listing made after the save would show both, since QDir name filters ignore case by default.
    QTest::newRow("upper-case name") << octets(image(valeurs_b)) << "SETTINGS.DAT";
}

void TestEcriture::sauvegarde_puis_lecture() {
    QFETCH(QByteArray, existante);
    QFETCH(QString, nom);
    Fenetre b;
    const QString sauvegarde = b.programme() + nom;
    if (!existante.isEmpty()) {
        // The backup has to exist before start-up, because the state of Command2 is checked right
        // after it.
        QVERIFY(ecrire(sauvegarde, existante));
    }
    QVERIFY(b.demarrer_et_montrer());
    QCOMPARE(b.bouton("Command2")->isEnabled(), !existante.isEmpty());

    // An edit not yet on the player goes into the backup.
    b.cliquer(b.bouton("Command9"));
    b.cliquer(QStringLiteral("Option9_5"));
    Tampon edite = image(valeurs_a);
    edite[champs::ecouteurs] = 5;
    b.cliquer(b.bouton("Command8"));
    QVERIFY(b.textes().isEmpty());
    QCOMPARE(b.statut(), sauve);
    QVERIFY(b.bouton("Command2")->isEnabled());
    QCOMPARE(b.chemin_a_charger(), b.chemin_du_baladeur());
    QByteArray attendu = octets(edite);
    if (existante.size() > 600) {
        attendu += existante.mid(600);
    }
    QCOMPARE(lire(sauvegarde), attendu);
    // One backup, under the name it had: no second spelling beside it.
    QCOMPARE(QDir(b.programme())
                 .entryList(QStringList{QStringLiteral("settings.dat")},
                            QDir::Files | QDir::Hidden | QDir::System),
             QStringList{nom});
    QCOMPARE(lire(b.chemin_du_baladeur()), octets(image(valeurs_a)));

    // "lire i-bead" still reads the player.
    b.cliquer(b.bouton("Command1"));
    // Reading the player again drops the unsaved edit from memory; it now survives only in the
    // backup.
    QCOMPARE(octets(b.tampon()), octets(image(valeurs_a)));

    // Loading the backup; "lire i-bead" then reads the backup again.
    b.cliquer(b.bouton("Command2"));
    QCOMPARE(b.chemin_a_charger(), sauvegarde);
    QCOMPARE(octets(b.tampon()), octets(edite));
    QCOMPARE(b.statut(), charge);
    // The player now holds a third image, different from the edited one, so the next click on
    // Command1 shows which of the two files it really read.
    QVERIFY(ecrire(b.chemin_du_baladeur(), octets(image(valeurs_b))));
    b.cliquer(b.bouton("Command1"));
    QCOMPARE(octets(b.tampon()), octets(edite));

    // Writing puts the backup's image on the player and points the next load at it.
    b.cliquer(b.bouton("enreg_ibead"));
    QCOMPARE(lire(b.chemin_du_baladeur()), octets(edite));
    QCOMPARE(b.chemin_a_charger(), b.chemin_du_baladeur());
    QVERIFY(b.textes().isEmpty());
}

void TestEcriture::lire_sauvegarde_disparue() {
    Fenetre b;
    QVERIFY(ecrire(b.programme() + QStringLiteral("settings.dat"), octets(image(valeurs_b))));
    QVERIFY(b.demarrer_et_montrer());
    // Removed only after start-up, so that Command2 was enabled from a backup that existed and the
    // click meets a missing file.
    QVERIFY(QFile::remove(b.programme() + QStringLiteral("settings.dat")));
    b.cliquer(b.bouton("Command2"));
    QCOMPARE(b.textes(), QStringList{inconnu});
    QVERIFY(!b.bouton("enreg_ibead")->isEnabled());
    QCOMPARE(b.chemin_a_charger(), b.programme() + QStringLiteral("settings.dat"));
    // "lire i-bead" tries the backup again.
    b.cliquer(b.bouton("Command1"));
    QCOMPARE(b.textes(), (QStringList{inconnu, inconnu}));
    // Two failed loads have left the image read from the player at start-up untouched, even though
    // the load path stays on the backup.
    QCOMPARE(octets(b.tampon()), octets(image(valeurs_a)));
}

void TestEcriture::ecriture_en_echec_data() {
    // "attributs1:EROFS" makes the first fixer_attributs call of the write, the unlocking, fail
    // with EROFS; "attributs2" fails the second, the locking. "absent" removes the file, and
    // "plein" fails the writing itself with ENOSPC.
    QTest::addColumn<QString>("panne"); // what goes wrong
    QTest::addColumn<QString>("raison");
    QTest::addColumn<bool>("ecrit"); // whether the bytes reached the file anyway
    QTest::newRow("file gone") << "absent"
                               << "fichier ou dossier introuvable" << false;
    QTest::newRow("read-only drive on unlocking") << "attributs1:EROFS"
                                                  << "le disque est protégé en écriture" << false;
    // The locking comes after the bytes are written, so here the error is reported although the
    // file already holds the new image.
    QTest::newRow("access refused on locking") << "attributs2:EACCES"
                                               << "accès refusé" << true;
    // chmod on a file of someone else's.
    QTest::newRow("not the owner on unlocking") << "attributs1:EPERM"
                                                << "accès refusé" << false;
    QTest::newRow("device error on unlocking") << "attributs1:EIO"
                                               << "erreur du périphérique" << false;
    // In French like the others, not in the system's English.
    QTest::newRow("timed out on unlocking") << "attributs1:ETIMEDOUT"
                                            << "le délai d'attente est dépassé" << false;
    QTest::newRow("disk full") << "plein"
                               << "le disque est plein" << false;
}

void TestEcriture::ecriture_en_echec() {
    QFETCH(QString, panne);
    QFETCH(QString, raison);
    QFETCH(bool, ecrit);
    Fenetre b;
    QVERIFY(b.demarrer_et_montrer());
    const std::string chemin = b.chemin_du_baladeur().toStdString();
    b.cliquer(b.bouton("Command3"));
    b.cliquer(QStringLiteral("Option6_4"));
    // The edit just made sets this image apart from the file on the player. Comparing the two
    // after the click therefore tells whether the bytes were written.
    const QByteArray image_avant = octets(b.tampon());
    b.etiquette("Label10")->setText(QStringLiteral("avant"));

    int appels = 0;
    const int errnos[] = {EROFS, EACCES, EPERM, EIO, ETIMEDOUT};
    const char* noms[] = {"EROFS", "EACCES", "EPERM", "EIO", "ETIMEDOUT"};
    int code = 0;
    for (int i = 0; i < 5; ++i) {
        if (panne.endsWith(QLatin1String(noms[i]))) {
            code = errnos[i];
        }
    }
    const int appel_en_panne = panne.startsWith(QLatin1String("attributs1")) ? 1 : 2;
    if (panne.startsWith(QLatin1String("attributs"))) {
        b.plateforme.panne = [&](const std::string& op,
                                 const std::string&) -> std::optional<ibead::Echec> {
            // The counter moves only on fixer_attributs, since && stops at any other operation,
            // and it starts after the window's start-up calls. Exactly one call fails: with
            // appel_en_panne at 2, the first passes, the second fails and a third would pass, so a
            // new attempt at locking can succeed.
            if (op == "fixer_attributs" && ++appels == appel_en_panne) {
                return ibead::echec_errno(ibead::Etape::attributs, code);
            }
            return std::nullopt;
        };
    } else if (panne == QLatin1String("absent")) {
        QVERIFY(QFile::remove(b.chemin_du_baladeur()));
    } else if (panne == QLatin1String("plein")) {
        b.plateforme.panne = [](const std::string& op,
                                const std::string&) -> std::optional<ibead::Echec> {
            if (op == "ecriture") {
                return ibead::echec_errno(ibead::Etape::ecriture, ENOSPC);
            }
            return std::nullopt;
        };
    }

    b.cliquer(b.bouton("enreg_ibead"));
    QCOMPARE(b.textes().size(), 1);
    const QString message = b.textes().front();
    QVERIFY2(message.contains(b.chemin_du_baladeur()), qPrintable(message));
    QVERIFY2(message.endsWith(raison), qPrintable(message));
    // No success posted, the image as it was.
    QCOMPARE(b.statut(), QStringLiteral("avant"));
    QCOMPARE(octets(b.tampon()), image_avant);
    QCOMPARE(b.chemin_a_charger(), b.chemin_du_baladeur());
    if (panne == QLatin1String("absent")) {
        QVERIFY(!QFile::exists(b.chemin_du_baladeur())); // never created
        return;
    }
    if (panne != QLatin1String("plein")) {
        // True when the file now equals the edited image. When unlocking fails the old bytes must
        // remain, so ecrit is false; when only the locking fails the new ones are there, so it is
        // true.
        QCOMPARE(lire(b.chemin_du_baladeur()) == image_avant, ecrit);
    }
    // Still there: locked again.
    QCOMPARE(b.plateforme.attributs[chemin], proteges);
}

void TestEcriture::sauvegarde_en_echec_data() {
    QTest::addColumn<QString>("panne");
    QTest::addColumn<QString>("raison");
    QTest::addColumn<bool>("lire_sauvegarde");
    QTest::newRow("program folder gone") << "dossier"
                                         << "fichier ou dossier introuvable" << false;
    // The copy that the failed write made is no backup.
    QTest::newRow("disk full") << "plein"
                               << "le disque est plein" << false;
}

void TestEcriture::sauvegarde_en_echec() {
    QFETCH(QString, panne);
    QFETCH(QString, raison);
    QFETCH(bool, lire_sauvegarde);
    Fenetre b;
    QVERIFY(b.demarrer_et_montrer());
    QVERIFY(!b.bouton("Command2")->isEnabled());
    const QString sauvegarde = b.programme() + QStringLiteral("settings.dat");
    if (panne == QLatin1String("dossier")) {
        QVERIFY(QDir(b.programme()).removeRecursively());
    } else {
        b.plateforme.panne = [](const std::string& op,
                                const std::string&) -> std::optional<ibead::Echec> {
            if (op == "ecriture") {
                return ibead::echec_errno(ibead::Etape::ecriture, ENOSPC);
            }
            return std::nullopt;
        };
    }
    b.cliquer(b.bouton("Command8"));
    QCOMPARE(b.textes().size(), 1);
    const QString message = b.textes().front();
    QVERIFY2(message.contains(sauvegarde), qPrintable(message));
    QVERIFY2(message.endsWith(raison), qPrintable(message));
    QCOMPARE(b.statut(), charge);
    // Command2 was disabled at the start and must stay so, even if the failed save left a partial
    // file behind.
    QCOMPARE(b.bouton("Command2")->isEnabled(), lire_sauvegarde);
}

void TestEcriture::attributs_de_la_sauvegarde_data() {
    QTest::addColumn<bool>("existante");
    QTest::addColumn<bool>("protegee");  // read-only on disk
    // Independent of protegee: that column changes the real mode bits on disk, while this one
    // fills only the test platform's own record for the path.
    QTest::addColumn<bool>("attributs"); // hidden, system and read-only as the platform has them
    QTest::newRow("none yet") << false << false << false;
    QTest::newRow("writable") << true << false << false;
    QTest::newRow("read-only") << true << true << false;
    QTest::newRow("hidden, system, read-only") << true << true << true;
}

// "Sauvegarde " neither reads nor changes the backup's attributes: a writable backup stays
// writable, a read-only one stays read-only. An ordinary user then cannot write it and is
// told so; root writes into it all the same, which is checked too.
void TestEcriture::attributs_de_la_sauvegarde() {
    QFETCH(bool, existante);
    QFETCH(bool, protegee);
    QFETCH(bool, attributs);
    Fenetre b;
    const QString sauvegarde = b.programme() + QStringLiteral("settings.dat");
    const std::string chemin = sauvegarde.toStdString();
    const QByteArray ancienne = octets(image(valeurs_b));
    if (existante) {
        QVERIFY(ecrire(sauvegarde, ancienne));
    }
    if (protegee) {
        QVERIFY(QFile::setPermissions(sauvegarde, lecture_seule));
    }
    if (attributs) {
        b.plateforme.attributs[chemin] = proteges;
    }
    const QFile::Permissions mode_avant = QFile::permissions(sauvegarde) & mode_bits;
    QVERIFY(b.demarrer_et_montrer());
    QStringList appels;
    // This hook only records: it returns no error, so the operations go on as usual. It keeps
    // calls that concern the backup's path, because writing to other files may use attributes.
    b.plateforme.panne = [&](const std::string& op,
                             const std::string& c) -> std::optional<ibead::Echec> {
        if (c == chemin && (op == "fixer_attributs" || op == "lire_attributs")) {
            appels << QString::fromStdString(op);
        }
        return std::nullopt;
    };
    const bool root = ecrit_malgre_lecture_seule(b.programme());
    // A read-only backup is refused to an ordinary user and written by root, so the same row
    // expects different results depending on who runs the test.
    const bool refusee = protegee && !root;
    qInfo("%s: %s", root ? "root" : "ordinary user",
          !protegee ? "the backup written, still writable"
          : refusee ? "the read-only backup refused, left as it was"
                    : "the read-only backup written all the same, still read-only");

    b.cliquer(b.bouton("Command8"));
    QCOMPARE(appels, QStringList());
    // count() is used because operator[] on the map would insert a missing entry and so hide the
    // very thing checked. The lookup that follows runs only when the entry is known to be there.
    QCOMPARE(b.plateforme.attributs.count(chemin), std::size_t(attributs ? 1 : 0));
    if (attributs) {
        QCOMPARE(b.plateforme.attributs[chemin], proteges);
    }
    if (existante) {
        QCOMPARE(QFile::permissions(sauvegarde) & mode_bits, mode_avant);
    } else {
        QVERIFY(QFile::permissions(sauvegarde) & QFile::WriteOwner);
    }
    if (refusee) {
        QCOMPARE(b.textes().size(), 1);
        const QString message = b.textes().front();
        QVERIFY2(message.startsWith(QStringLiteral("La sauvegarde n'a pas été écrite :")),
                 qPrintable(message));
        QVERIFY2(message.contains(sauvegarde), qPrintable(message));
        QVERIFY2(message.endsWith(QStringLiteral("accès refusé")), qPrintable(message));
        QCOMPARE(b.statut(), charge);
        QCOMPARE(lire(sauvegarde), ancienne);
    } else {
        QVERIFY2(b.textes().isEmpty(), qPrintable(b.textes().join(QLatin1Char('\n'))));
        QCOMPARE(b.statut(), sauve);
        // Any earlier backup here is exactly one image long, so no tail remains and the file must
        // equal the program's image byte for byte.
        QCOMPARE(lire(sauvegarde), octets(b.tampon()));
    }
    // Holds in all four rows: a refused save leaves the old backup in place, and it can still be
    // loaded.
    QVERIFY(b.bouton("Command2")->isEnabled());
    if (protegee) {
        QFile::setPermissions(sauvegarde, ecriture); // for the temporary folder's removal
    }
}

QTEST_MAIN(TestEcriture)
#include "gui_test_ecriture.moc"
