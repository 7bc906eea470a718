// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up: the drive scan, the size checks, the backup test, the centring, the root label,
// and the program's exit status.

#include "outils/fenetre.h"

#include "app/lancement.h"

#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <optional>
#include <thread>

using namespace essai;

class TestDemarrage : public QObject {
    Q_OBJECT

private slots:
    void lecteurs_data();
    void lecteurs();
    void taille_changee_pendant_le_premier_message_data();
    void taille_changee_pendant_le_premier_message();
    void sauvegarde_beside_programme_data();
    void sauvegarde_beside_programme();
    void fenetre_centree_sur_l_ecran();
    void racine_en_texte_brut_et_abregee_au_milieu();
    void statut_de_sortie();
    void racine_entouree_d_espaces();
    void evenements_apres_un_lecteur_lent();
};

namespace {

// One drive of a case: "baladeur" (settings.dat of 600 bytes at its root), "baladeur:N" (of N
// bytes), "MAJ" (SETTINGS.DAT), "deux" (settings.dat and SETTINGS.DAT side by side), "vide",
// "absent" (not ready), "courant" (its current folder is not its root and holds the file),
// "listage" (the file is there, listing it fails), "taille" (the file is there, measuring it
// fails).
QString ajouter(Fenetre& b, const QString& sorte, int i) {
    const QString nom = QStringLiteral("d%1").arg(i);
    const QByteArray a = octets(image(valeurs_a));
    if (sorte == QLatin1String("baladeur") || sorte == QLatin1String("listage") ||
        sorte == QLatin1String("taille")) {
        return b.lecteur(nom, QStringLiteral("settings.dat"), a);
    }
    if (sorte.startsWith(QLatin1String("baladeur:"))) {
        const int n = sorte.mid(sizeof("baladeur:") - 1).toInt();
        QByteArray contenu = a.left(n);
        contenu.append(n - contenu.size(), '\0');
        return b.lecteur(nom, QStringLiteral("settings.dat"), contenu);
    }
    if (sorte == QLatin1String("MAJ")) {
        return b.lecteur(nom, QStringLiteral("SETTINGS.DAT"), a);
    }
    if (sorte == QLatin1String("deux")) {
        const QString r = b.lecteur(nom, QStringLiteral("settings.dat"), a);
        if (!ecrire(r + QStringLiteral("SETTINGS.DAT"), a))
            qFatal("cannot write the file of the drive");
        return r;
    }
    if (sorte == QLatin1String("vide")) {
        return b.lecteur(nom);
    }
    if (sorte == QLatin1String("absent")) {
        const QString r = b.lecteur(nom, QStringLiteral("settings.dat"), a);
        b.plateforme.disques.back().pret = false;
        return r;
    }
    if (sorte == QLatin1String("courant")) {
        const QString r = b.lecteur(nom);
        const QString sous = b.creer(nom + QStringLiteral("/musique"));
        if (!ecrire(sous + QStringLiteral("settings.dat"), a))
            qFatal("cannot write the file of the drive");
        b.plateforme.disques.back().courant = sous.toStdString();
        return r;
    }
    qFatal("unknown drive kind");
}

} // namespace

void TestDemarrage::lecteurs_data() {
    QTest::addColumn<QStringList>("lecteurs");
    QTest::addColumn<int>("baladeur"); // index of the drive taken, -1 for none
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("ecriture");

    const QStringList aucun;
    const QStringList pas_trouve{QStringLiteral("l'i-bead n'a pas été trouvé")};
    const QString inconnu_taille = QStringLiteral("je ne reconnait pas l'ibead");

    QTest::newRow("no drive") << QStringList{} << -1 << pas_trouve << false;
    QTest::newRow("no drive holds the file")
        << QStringList{"vide", "vide"} << -1 << pas_trouve << false;
    QTest::newRow("one player") << QStringList{"vide", "baladeur", "vide"} << 1 << aucun << true;
    QTest::newRow("two players: the later wins")
        << QStringList{"baladeur", "vide", "baladeur"} << 2 << aucun << true;
    QTest::newRow("not ready after the player")
        << QStringList{"baladeur", "absent"} << 0 << aucun << true;
    QTest::newRow("not ready before the player")
        << QStringList{"absent", "baladeur"} << 1 << aucun << true;
    QTest::newRow("listing fails: drive ignored")
        << QStringList{"baladeur", "listage"} << 0 << aucun << true;
    QTest::newRow("current folder not a root")
        << QStringList{"courant"} << -1 << pas_trouve << false;
    QTest::newRow("current folder after a root")
        << QStringList{"baladeur", "courant", "vide"} << 0 << aucun << true;
    QTest::newRow("upper-case name") << QStringList{"MAJ"} << 0 << aucun << true;
    // Which of the two would the player read? Neither: the drive is not the player.
    QTest::newRow("two spellings side by side") << QStringList{"deux"} << -1 << pas_trouve << false;
    QTest::newRow("two spellings after the player")
        << QStringList{"baladeur", "deux"} << 0 << aucun << true;
    QTest::newRow("0 bytes") << QStringList{"baladeur:0"} << 0
                             << QStringList{"attention 0", inconnu_taille} << false;
    QTest::newRow("512 bytes") << QStringList{"baladeur:512"} << 0
                               << QStringList{"attention 512", inconnu_taille} << false;
    QTest::newRow("601 bytes") << QStringList{"baladeur:601"} << 0
                               << QStringList{"attention 601", inconnu_taille} << false;
    QTest::newRow("size cannot be read")
        << QStringList{"taille"} << 0
        << QStringList{"attention : la taille du fichier %1 ne peut pas être lue (erreur du "
                       "périphérique)",
                       inconnu_taille}
        << false;
}

void TestDemarrage::lecteurs() {
    QFETCH(QStringList, lecteurs);
    QFETCH(int, baladeur);
    QFETCH(QStringList, messages);
    QFETCH(bool, ecriture);

#ifdef _WIN32
    if (lecteurs.contains(QStringLiteral("deux"))) {
        QSKIP("Windows file names ignore case: one file has every spelling");
    }
#endif
    Fenetre b;
    QStringList racines;
    QString courant;
    for (int i = 0; i < lecteurs.size(); ++i) {
        racines << ajouter(b, lecteurs[i], i);
        if (lecteurs[i] == QLatin1String("courant")) {
            courant = racines.back() + QStringLiteral("musique");
        }
    }
    const int listage = static_cast<int>(lecteurs.indexOf(QStringLiteral("listage")));
    const int taille = static_cast<int>(lecteurs.indexOf(QStringLiteral("taille")));
    b.plateforme.panne = [&](const std::string& op,
                             const std::string& chemin) -> std::optional<ibead::Echec> {
        if (op == "lister" && listage >= 0 && chemin == racines[listage].toStdString()) {
            return ibead::echec_errno(ibead::Etape::listage, EIO);
        }
        if (op == "taille" && taille >= 0 && chemin.rfind(racines[taille].toStdString(), 0) == 0) {
            return ibead::echec_errno(ibead::Etape::taille, EIO);
        }
        return std::nullopt;
    };

    const bool montre = b.demarrer();
    QCOMPARE(montre, baladeur >= 0);
    if (baladeur < 0) {
        QCOMPARE(b.textes(), messages);
        // The last folder where the file was seen is on the label, never accepted.
        QCOMPARE(b.controle<ibead::LabelRacine>(QStringLiteral("Label11"))->text(), courant);
        return;
    }
    const QString nom = lecteurs[baladeur] == QLatin1String("MAJ") ? QStringLiteral("SETTINGS.DAT")
                                                                   : QStringLiteral("settings.dat");
    const QString chemin = racines[baladeur] + nom;
    QCOMPARE(b.chemin_du_baladeur(), chemin);
    QCOMPARE(b.chemin_a_charger(), chemin);
    QCOMPARE(b.controle<ibead::LabelRacine>(QStringLiteral("Label11"))->text(), racines[baladeur]);
    for (QString& m : messages) {
        if (m.contains(QLatin1String("%1"))) {
            m = m.arg(chemin);
        }
    }
    QCOMPARE(b.textes(), messages);
    QCOMPARE(b.bouton("enreg_ibead")->isEnabled(), ecriture);
    QCOMPARE(b.statut(), charge);
    QVERIFY(!b.form->isVisible());
    // The player's file is found under its own name and read from it.
    if (lecteurs[baladeur] == QLatin1String("baladeur")) {
        QCOMPARE(octets(b.tampon()), octets(image(valeurs_a)));
    }
}

void TestDemarrage::taille_changee_pendant_le_premier_message_data() {
    QTest::addColumn<QString>("reponse");   // what the user does while "attention 512" is open
    QTest::addColumn<QStringList>("suite"); // the messages after it
    QTest::addColumn<bool>("ecriture");
    QTest::newRow("mended to 600 bytes") << "600" << QStringList{} << true;
    QTest::newRow("removed") << "supprime"
                             << QStringList{QStringLiteral("je ne reconnait pas l'ibead"), inconnu}
                             << false;
}

// The size is measured again before the player is refused: the first message may stay open
// while the file is mended, or taken away.
void TestDemarrage::taille_changee_pendant_le_premier_message() {
    QFETCH(QString, reponse);
    QFETCH(QStringList, suite);
    QFETCH(bool, ecriture);
    Fenetre b;
    const QByteArray complet = octets(image(valeurs_a));
    const QString chemin =
        b.lecteur(QStringLiteral("d0"), QStringLiteral("settings.dat"), complet.left(512)) +
        QStringLiteral("settings.dat");
    QStringList textes;
    const auto precedent = ibead::Messages::remplacer([&](const QString& texte) {
        textes << texte;
        if (texte == QLatin1String("attention 512")) {
            QVERIFY(reponse == QLatin1String("600") ? ecrire(chemin, complet)
                                                    : QFile::remove(chemin));
        }
    });
    const bool montre = b.demarrer();
    ibead::Messages::remplacer(precedent);
    QVERIFY(montre);
    QCOMPARE(textes, QStringList{QStringLiteral("attention 512")} + suite);
    QCOMPARE(b.bouton("enreg_ibead")->isEnabled(), ecriture);
    if (ecriture) {
        QCOMPARE(b.statut(), charge);
        QCOMPARE(octets(b.tampon()), complet);
    }
}

void TestDemarrage::sauvegarde_beside_programme_data() {
    QTest::addColumn<QStringList>("fichiers");
    QTest::addColumn<bool>("lire_sauvegarde");
    QTest::newRow("none") << QStringList{} << false;
    QTest::newRow("settings.dat") << QStringList{"settings.dat"} << true;
    QTest::newRow("SETTINGS.DAT") << QStringList{"SETTINGS.DAT"} << true;
    QTest::newRow("two spellings") << QStringList{"settings.dat", "Settings.Dat"} << false;
}

void TestDemarrage::sauvegarde_beside_programme() {
    QFETCH(QStringList, fichiers);
    QFETCH(bool, lire_sauvegarde);
#ifdef _WIN32
    if (fichiers.size() > 1) {
        QSKIP("Windows file names ignore case: one file has every spelling");
    }
#endif
    Fenetre b;
    for (const QString& f : fichiers) {
        QVERIFY(ecrire(b.programme() + f, octets(image(valeurs_b))));
    }
    QVERIFY(b.demarrer_et_montrer());
    QVERIFY(b.textes().isEmpty());
    QCOMPARE(b.bouton("Command2")->isEnabled(), lire_sauvegarde);
    // The backup is never mistaken for the player's file.
    QCOMPARE(octets(b.tampon()), octets(image(valeurs_a)));
    if (lire_sauvegarde) {
        b.cliquer(b.bouton("Command2"));
        QCOMPARE(b.chemin_a_charger(), b.programme() + fichiers.front());
        QCOMPARE(octets(b.tampon()), octets(image(valeurs_b)));
    }
}

void TestDemarrage::fenetre_centree_sur_l_ecran() {
    Fenetre b;
    QVERIFY(b.demarrer_et_montrer());
    const QRect ecran = b.form->screen()->geometry();
    // Twips, whole halves truncated, then pixels: 15 twips to the pixel.
    const int gauche = (ecran.width() * 15 - 6825) / 2;
    const int haut = (ecran.height() * 15 - 6930) / 2;
    QCOMPARE(b.form->pos(), ecran.topLeft() + QPoint(qRound(gauche / 15.0), qRound(haut / 15.0)));
    QCOMPARE(b.form->size(), QSize(447, 431));
}

void TestDemarrage::racine_en_texte_brut_et_abregee_au_milieu() {
#ifdef _WIN32
    QSKIP("Windows file names cannot hold < or >");
#endif
    Fenetre b;
    const QString racine = b.baladeur(image(valeurs_a), QStringLiteral("<i>lecteur</i> très long"));
    QVERIFY(b.demarrer());
    QVERIFY(b.montrer());
    auto* l = b.controle<ibead::LabelRacine>(QStringLiteral("Label11"));
    QCOMPARE(l->textFormat(), Qt::PlainText);
    QCOMPARE(l->text(), racine);
    QCOMPARE(l->accessibleName(), racine);
    // Drawn with its middle left out, both ends kept, within the border.
    const QString affiche = l->texte_affiche();
    QVERIFY2(affiche.contains(QChar(0x2026)), qPrintable(affiche));
    QVERIFY(affiche.endsWith(QLatin1Char('/')));
    QVERIFY(affiche.startsWith(racine.left(1)));
    QVERIFY(l->fontMetrics().horizontalAdvance(affiche) <= l->contentsRect().width());
    // The tooltip shows the markup as typed.
    QVERIFY(l->toolTip().contains(QStringLiteral("&lt;i&gt;lecteur&lt;/i&gt;")));
}

void TestDemarrage::statut_de_sortie() {
    // No player: the message, then a failure status that a launcher can see.
    {
        Fenetre b;
        b.lecteur(QStringLiteral("d0"));
        QCOMPARE_NE(ibead::lancer(b.plateforme), 0);
        QCOMPARE(b.messages->textes, QStringList{QStringLiteral("l'i-bead n'a pas été trouvé")});
    }
    // A player: the window runs until "Fin", and the status is 0.
    {
        Fenetre b;
        b.baladeur();
        bool fin_cliquee = false;
        // Polled: the scan lets events run before the window is shown.
        QTimer sonde;
        QElapsedTimer attente;
        attente.start();
        QObject::connect(&sonde, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* f = qobject_cast<ibead::Form1*>(w);
                auto* fin =
                    f != nullptr ? f->findChild<QPushButton*>(QStringLiteral("fin")) : nullptr;
                if (fin != nullptr && f->isVisible() && f->windowHandle()->isExposed()) {
                    sonde.stop();
                    fin_cliquee = true;
                    QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {},
                                      fin->mapTo(f, fin->rect().center()));
                    return;
                }
            }
            if (attente.elapsed() > attente_max_ms) {
                sonde.stop();
                QCoreApplication::exit(99); // the window never came
            }
        });
        sonde.start(10);
        QCOMPARE(ibead::lancer(b.plateforme), 0);
        QVERIFY(fin_cliquee);
        QCOMPARE(b.messages->textes, QStringList());
    }
}

// A drive root given with spaces before it is the root without them: in the path loaded,
// in the path written, and on the root label. The spaced name is read here from a current
// folder where "  " leads to "/", so that it reaches the same drive.
void TestDemarrage::racine_entouree_d_espaces() {
#ifdef _WIN32
    QSKIP("the spaced root is made with a POSIX link");
#endif
    Fenetre b;
    const QString racine = b.baladeur(image(valeurs_b));
    const QString ici = b.creer(QStringLiteral("ici"));
    QVERIFY(QFile::link(QStringLiteral("/"), ici + QStringLiteral("  ")));
    const QString avant = QDir::currentPath();
    QVERIFY(QDir::setCurrent(ici));
    const auto remise = qScopeGuard([&] { QDir::setCurrent(avant); });
    b.plateforme.disques.back().racine = "  " + racine.toStdString();

    QVERIFY(b.ouvrir());
    QCOMPARE(b.textes(), QStringList{});
    QCOMPARE(b.chemin_du_baladeur(), racine + QStringLiteral("settings.dat"));
    QCOMPARE(b.chemin_a_charger(), racine + QStringLiteral("settings.dat"));
    QCOMPARE(b.controle<ibead::LabelRacine>(QStringLiteral("Label11"))->text(), racine);
    QCOMPARE(octets(b.tampon()), octets(image(valeurs_b)));
}

QTEST_MAIN(TestDemarrage)
// The scan lets pending events run: after a drive slow to answer, before the next one is
// asked.
void TestDemarrage::evenements_apres_un_lecteur_lent() {
    Fenetre b;
    const QString lent = b.lecteur(QStringLiteral("d0"));
    b.lecteur(QStringLiteral("d1"));
    b.baladeur(image(valeurs_a), QStringLiteral("d2"));
    QStringList listes;
    b.plateforme.panne = [&](const std::string& operation,
                             const std::string& chemin) -> std::optional<ibead::Echec> {
        if (operation == "lister") {
            listes << QString::fromStdString(chemin);
            if (listes.size() == 1)
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return std::nullopt;
    };
    std::optional<QStringList> vus; // what was listed when the event ran
    QTimer::singleShot(0, [&] { vus = listes; });
    QVERIFY(b.demarrer());
    QVERIFY(vus.has_value());
    QVERIFY2(!vus->isEmpty(), "the event ran before the scan");
    for (const QString& chemin : *vus)
        QVERIFY2(chemin.startsWith(lent), qPrintable(vus->join(QLatin1Char(' '))));
}

#include "gui_test_demarrage.moc"
