// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Drives that do not answer: the start-up waits the probing delay for all of them together,
// no more, finds the player on another drive, and the program still ends cleanly while the
// threads that probe those drives stay blocked.

#include "bloqueur.h"
#include "outils/fenetre.h"

#include "plateforme/delai.h"

#include <QElapsedTimer>
#include <QProcess>

using namespace essai;
using namespace fiab;

class TestLecteurMuet : public QObject {
    Q_OBJECT

private slots:
    void demarrage_sans_attendre_les_lecteurs_muets_data();
    void demarrage_sans_attendre_les_lecteurs_muets();
    void fin_du_programme_avec_une_sonde_bloquee();
};

void TestLecteurMuet::demarrage_sans_attendre_les_lecteurs_muets_data() {
    QTest::addColumn<int>("delai_ms");
    QTest::addColumn<int>("lent_ms");   // the player's spin-up, well within the delay
    QTest::addColumn<int>("marge_ms");  // how late the start-up may end on a loaded machine
    QTest::addColumn<bool>("standard"); // the platform as the program builds it, no delay given
    // Short, but the player must still answer within it however loaded the machine; the
    // margin stays under the two delays more that waiting for each silent drive would cost.
    QTest::newRow("short delay") << 1000 << 100 << 1500 << false;
    QTest::newRow("the program's 3 s") << 3000 << 800 << 3000 << true;
}

void TestLecteurMuet::demarrage_sans_attendre_les_lecteurs_muets() {
    QFETCH(int, delai_ms);
    QFETCH(int, lent_ms);
    QFETCH(int, marge_ms);
    QFETCH(bool, standard);
    Fenetre f;
    const QByteArray baladeur = octets(image(valeurs_a));
    const QByteArray autre = octets(image(valeurs_b));
    // A copy that answers at once, before the player in the drives' order; a drive whose
    // folder never comes; the player, slow to spin up; a drive whose listing never comes;
    // another silent one after them.
    f.lecteur(QStringLiteral("copie"), QStringLiteral("settings.dat"), autre);
    const std::string muet = f.lecteur(QStringLiteral("muet")).toStdString();
    const std::string lent =
        f.lecteur(QStringLiteral("lent"), QStringLiteral("settings.dat"), baladeur).toStdString();
    const std::string sourd =
        f.lecteur(QStringLiteral("sourd"), QStringLiteral("settings.dat"), autre).toStdString();
    const std::string perdu =
        f.lecteur(QStringLiteral("perdu"), QStringLiteral("settings.dat"), autre).toStdString();
    auto bloqueur = std::make_shared<Bloqueur>();
    f.factice->panne = [=](const std::string& op,
                           const std::string& chemin) -> std::optional<ibead::Echec> {
        if ((op == "dossier_courant" && (chemin == muet || chemin == perdu)) ||
            (op == "lister" && chemin == sourd)) {
            bloqueur->attendre();
        }
        if (op == "dossier_courant" && chemin == lent) {
            QThread::msleep(static_cast<unsigned long>(lent_ms));
        }
        return std::nullopt;
    };
    const std::chrono::milliseconds delai{delai_ms};
    auto plateforme = standard ? std::make_unique<ibead::PlateformeDelai>(f.factice)
                               : std::make_unique<ibead::PlateformeDelai>(f.factice, delai);

    QElapsedTimer minuteur;
    minuteur.start();
    QVERIFY(f.demarrer(plateforme.get()));
    const qint64 ms = minuteur.elapsed();
    qInfo("start-up with three drives that never answer: %lld ms", static_cast<long long>(ms));
    // One delay for the three of them together, the slow one's spin-up within it; the upper
    // bound leaves a loaded machine plenty of time.
    QVERIFY2(ms >= delai_ms - 100 && ms < delai_ms + marge_ms, qPrintable(QString::number(ms)));
    QVERIFY(f.montrer());
    // The last drive that gave the file in time is the player.
    QCOMPARE(f.controle<ibead::LabelRacine>(QStringLiteral("Label11"))->text(),
             QString::fromStdString(lent));
    QCOMPARE(f.chemin_du_baladeur(), QString::fromStdString(lent) + QStringLiteral("settings.dat"));
    QCOMPARE(f.statut(), charge);
    QVERIFY(f.bouton("enreg_ibead")->isEnabled());
    QCOMPARE(f.textes(), QStringList());
    QCOMPARE(plateforme->en_attente(), 3);
    QCOMPARE(bloqueur->en_attente(), 3);

    // The window works as ever meanwhile.
    f.cliquer(f.bouton("enreg_ibead"));
    QCOMPARE(f.statut(), ecrit);

    // Let them go, and wait until no thread holds the fake any more.
    bloqueur->ouvrir();
    f.form.reset();
    plateforme.reset();
    std::weak_ptr<ibead::PlateformeFactice> temoin = f.factice;
    f.factice.reset();
    QTRY_VERIFY_WITH_TIMEOUT(temoin.expired(), attente_max_ms);
}

void TestLecteurMuet::fin_du_programme_avec_une_sonde_bloquee() {
    QProcess programme;
    programme.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer minuteur;
    minuteur.start();
    // The program's own delay, within which the player answers however loaded the machine.
    // What counts is that it ends, not how long its start-up waited for the silent drive.
    programme.start(QStringLiteral(IBEAD_LECTEUR_BLOQUE));
    QVERIFY(programme.waitForStarted(attente_max_ms));
    QVERIFY2(programme.waitForFinished(attente_max_ms), "still running long after its probe");
    const qint64 ms = minuteur.elapsed();
    const QString sortie = QString::fromLocal8Bit(programme.readAllStandardOutput());
    const QString erreurs = QString::fromLocal8Bit(programme.readAllStandardError());
    qInfo("ended after %lld ms: %s", static_cast<long long>(ms), qPrintable(sortie.trimmed()));
    QCOMPARE(programme.exitStatus(), QProcess::NormalExit);
    QVERIFY2(programme.exitCode() == 0, qPrintable(erreurs));
    QVERIFY2(sortie.contains(QStringLiteral("1 probe(s) blocked")), qPrintable(sortie));
    QVERIFY2(!erreurs.contains(QStringLiteral("Sanitizer")) &&
                 !erreurs.contains(QStringLiteral("runtime error")),
             qPrintable(erreurs));
}

QTEST_MAIN(TestLecteurMuet)
#include "gui_test_lecteur_muet.moc"
