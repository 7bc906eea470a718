// A drive that does not answer: the start-up waits about 3 seconds for it, no more, finds
// the player on another drive, and the program still ends cleanly while the thread that
// probes that drive stays blocked.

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
    void demarrage_sans_attendre_les_lecteurs_muets();
    void fin_du_programme_avec_une_sonde_bloquee();
};

void TestLecteurMuet::demarrage_sans_attendre_les_lecteurs_muets() {
    Fenetre f;
    const QByteArray joueur = octets(image(valeurs_a));
    // Its folder never comes; the player, slow to spin up; a drive whose listing never comes.
    const std::string muet = f.lecteur(QStringLiteral("muet")).toStdString();
    const std::string lent =
        f.lecteur(QStringLiteral("lent"), QStringLiteral("settings.dat"), joueur).toStdString();
    const std::string sourd = f.lecteur(QStringLiteral("sourd")).toStdString();
    auto bloqueur = std::make_shared<Bloqueur>();
    f.factice->panne = [=](const std::string& op,
                           const std::string& chemin) -> std::optional<ibead::Echec> {
        if ((op == "dossier_courant" && chemin == muet) || (op == "lister" && chemin == sourd)) {
            bloqueur->attendre();
        }
        if (op == "dossier_courant" && chemin == lent) {
            QThread::msleep(800);
        }
        return std::nullopt;
    };
    auto plateforme = std::make_unique<ibead::PlateformeDelai>(f.factice);

    QElapsedTimer minuteur;
    minuteur.start();
    QVERIFY(f.ouvrir(plateforme.get()));
    const qint64 ms = minuteur.elapsed();
    qInfo("start-up with two drives that never answer: %lld ms", static_cast<long long>(ms));
    // Two silent drives, one delay each, and the slow one's 0.8 s.
    QVERIFY2(ms >= 6000 && ms < 9000, qPrintable(QString::number(ms)));
    QCOMPARE(f.controle<ibead::LabelRacine>(QStringLiteral("Label11"))->text(),
             QString::fromStdString(lent));
    QCOMPARE(f.chemin_du_joueur(),
             QString::fromStdString(lent) + QStringLiteral("settings.dat"));
    QCOMPARE(f.statut(), charge);
    QVERIFY(f.bouton("enreg_ibead")->isEnabled());
    QCOMPARE(f.textes(), QStringList());
    QCOMPARE(plateforme->en_attente(), 2);
    QCOMPARE(bloqueur->en_attente(), 2);

    // The window works as ever meanwhile.
    f.cliquer(f.bouton("enreg_ibead"));
    QCOMPARE(f.statut(), ecrit);

    // Let them go, and wait until no thread holds the fake any more.
    bloqueur->ouvrir();
    f.form.reset();
    plateforme.reset();
    std::weak_ptr<ibead::PlateformeFactice> temoin = f.factice;
    f.factice.reset();
    QTRY_VERIFY(temoin.expired());
}

void TestLecteurMuet::fin_du_programme_avec_une_sonde_bloquee() {
    QProcess programme;
    programme.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer minuteur;
    minuteur.start();
    programme.start(QStringLiteral(IBEAD_LECTEUR_BLOQUE), {});
    QVERIFY(programme.waitForStarted());
    QVERIFY2(programme.waitForFinished(20000), "still running 20 s after a 3 s probe");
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
    QVERIFY2(ms < 8000, qPrintable(QString::number(ms)));
}

QTEST_MAIN(TestLecteurMuet)
#include "gui_test_lecteur_muet.moc"
