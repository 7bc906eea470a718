// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Write faults for real, through the real window and the real Linux layer: the player's
// drive unmounted, its settings.dat removed, the drive read-only, the backup's disk full
// (root, in a private mount namespace of this process), a read-only backup and a program
// folder that cannot be written (without the right to pass over permission bits: run as
// root, such a case runs itself again through setpriv, without CAP_DAC_OVERRIDE).
// Each must give a message naming the file and the reason, no success text, an unchanged
// image, and leave the player's file no shorter than before and as protected as before.

#include "espace_de_montage.h"
#include "outils/fenetre.h"

#include "plateforme/plateforme_linux.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include <csignal>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace essai;
using fiab::espace_de_montage_prive;
using fiab::sans_montage;

namespace {

// The real Linux layer, with the drives and program folder chosen by the test.
class PlateformeEssai : public ibead::PlateformeLinux {
public:
    std::vector<std::string> racines;
    std::string programme;
    std::vector<std::string> lecteurs() override { return racines; }
    std::string dossier_programme() override { return programme; }
};

std::string systeme(const QString& s) {
    return s.toStdString();
}

bool monter_tmpfs(const QString& point, const QString& options) {
    return ::mount("ibead-essai", systeme(point).c_str(), "tmpfs", 0, systeme(options).c_str()) ==
           0;
}

mode_t mode(const QString& chemin) {
    struct stat st {};
    return ::stat(systeme(chemin).c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool existe(const QString& chemin) {
    struct stat st {};
    return ::lstat(systeme(chemin).c_str(), &st) == 0;
}

// Whether this process writes files whatever their permission bits say: it holds
// CAP_DAC_OVERRIDE (bit 1 of its effective capabilities), as root does unless stripped of it.
bool passe_outre_les_droits() {
    std::ifstream statut("/proc/self/status");
    for (std::string ligne; std::getline(statut, ligne);) {
        if (ligne.rfind("CapEff:", 0) == 0)
            return (std::stoull(ligne.substr(7), nullptr, 16) & (std::uint64_t{1} << 1)) != 0;
    }
    return ::geteuid() == 0;
}

// One case: a player on `racine_baladeur`, the program in `programme()`, both real folders,
// seen through the real Linux layer.
class Banc : public essai::Fenetre {
public:
    QString racine_baladeur; // ending with '/'
    PlateformeEssai plateforme;
    QStringList montes;

    Banc() {
        // Other users must reach it: an unprivileged run makes its own, but root's is
        // looked at by nobody.
        ::chmod(systeme(dossier.path()).c_str(), 0755);
        racine_baladeur = creer(QStringLiteral("baladeur"));
        liste_stations();
    }
    // A small station list, so that the start-up has nothing to say about it.
    bool liste_stations() const {
        return ecrire(programme() + QStringLiteral("station_fm2.csv"),
                      QByteArrayLiteral("Parisx;Paris;95.2;Radio A\n"));
    }
    ~Banc() {
        form.reset();
        for (auto it = montes.rbegin(); it != montes.rend(); ++it) {
            ::umount2(systeme(*it).c_str(), MNT_DETACH);
        }
        // Folders made unwritable by a case must let their cleanup in.
        ::chmod(systeme(programme()).c_str(), 0755);
    }
    QString fichier_baladeur() const { return racine_baladeur + QStringLiteral("settings.dat"); }
    QString sauvegarde() const { return programme() + QStringLiteral("settings.dat"); }

    bool monter(const QString& point, const QString& options) {
        if (!monter_tmpfs(point, options)) {
            return false;
        }
        montes << point;
        return true;
    }

    // The player's file as the program leaves it: 600 bytes, read-only.
    bool poser_baladeur(const Tampon& t) {
        return ecrire(fichier_baladeur(), octets(t)) &&
               ::chmod(systeme(fichier_baladeur()).c_str(), 0444) == 0;
    }

    bool demarrer() {
        plateforme.racines = {systeme(racine_baladeur)};
        plateforme.programme = systeme(programme());
        if (!ouvrir(&plateforme) || !messages->textes.isEmpty()) {
            qWarning("start-up: %s", qPrintable(messages->textes.join(QLatin1Char(';'))));
            return false;
        }
        return true;
    }
};

// What every fault must give: one message naming the file and the reason, no success
// text, the image as it was.
void verifier_echec(Banc& b, const Tampon& image_avant, const QString& chemin,
                    const QString& raison, const QString& statut_avant) {
    QCOMPARE(b.messages->textes.size(), 1);
    const QString m = b.messages->textes.first();
    QVERIFY2(m.contains(chemin), qPrintable(m));
    QVERIFY2(m.contains(raison), qPrintable(m));
    QCOMPARE(b.etiquette("Label10")->text(), statut_avant);
    QVERIFY(b.tampon() == image_avant);
    qInfo("message: %s", qPrintable(QString(m).replace(QLatin1Char('\n'), QStringLiteral(" | "))));
}

// The player's file after a fault: no shorter than before, as protected as before.
void verifier_baladeur(const QString& chemin, const QByteArray& avant, mode_t mode_avant) {
    const QByteArray apres = lire(chemin);
    QVERIFY2(apres.size() >= avant.size(), qPrintable(QString::number(apres.size())));
    QVERIFY(apres == avant);
    QCOMPARE(mode(chemin), mode_avant);
}

const QString introuvable = QStringLiteral("fichier ou dossier introuvable");
const QString protege = QStringLiteral("le disque est protégé en écriture");
const QString plein = QStringLiteral("le disque est plein");
const QString refuse = QStringLiteral("accès refusé");

} // namespace

class TestPannesEcriture : public QObject {
    Q_OBJECT

private slots:
    void lecteur_du_baladeur_demonte_data();
    void lecteur_du_baladeur_demonte();
    void settings_du_baladeur_supprime();
    void lecteur_du_baladeur_en_lecture_seule_data();
    void lecteur_du_baladeur_en_lecture_seule();
    void disque_plein_pendant_la_sauvegarde();
    void ecriture_du_baladeur_coupee();
    void ecriture_du_baladeur_protege();
    void sauvegarde_en_lecture_seule();
    void dossier_du_programme_protege();

private:
    // Root cases: the player's drive is a small tmpfs, or an ext2 image on a loop device,
    // mounted in this process's own namespace.
    bool preparer_montage(Banc& b, const QString& type_fs = QStringLiteral("tmpfs"));
    // Cases of permission bits: run by root, the same case runs again without
    // CAP_DAC_OVERRIDE; true when this run is to do the case itself.
    bool sans_privilege();
};

bool TestPannesEcriture::preparer_montage(Banc& b, const QString& type_fs) {
    if (!sans_montage().isEmpty()) {
        QTest::qSkip(qPrintable(QStringLiteral("needs root and a mount namespace of its own: ") +
                                sans_montage()),
                     __FILE__, __LINE__);
        return false;
    }
    if (type_fs == QLatin1String("ext2")) {
        const QString image = b.dossier.path() + QStringLiteral("/disque.img");
        QFile f(image);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(2 * 1024 * 1024)) {
            QTest::qFail("no disk image", __FILE__, __LINE__);
            return false;
        }
        f.close();
        QProcess mkfs;
        mkfs.start(QStringLiteral("mkfs.ext2"),
                   {QStringLiteral("-q"), QStringLiteral("-F"), image});
        QProcess montage;
        if (!mkfs.waitForFinished(30000) || mkfs.exitCode() != 0) {
            QTest::qSkip("no mkfs.ext2 to make the disk image", __FILE__, __LINE__);
            return false;
        }
        // mount(8) sets up the loop device; it runs in this namespace, being our child.
        montage.start(QStringLiteral("mount"),
                      {QStringLiteral("-o"), QStringLiteral("loop"), image, b.racine_baladeur});
        if (!montage.waitForFinished(30000) || montage.exitCode() != 0) {
            QTest::qSkip(qPrintable(QStringLiteral("loop mount refused: ") +
                                    QString::fromLocal8Bit(montage.readAllStandardError())),
                         __FILE__, __LINE__);
            return false;
        }
        b.montes << b.racine_baladeur;
        return true;
    }
    if (!b.monter(b.racine_baladeur, QStringLiteral("size=1m,mode=0755"))) {
        QTest::qSkip(qPrintable(QStringLiteral("tmpfs refused: ") +
                                QString::fromLocal8Bit(std::strerror(errno))),
                     __FILE__, __LINE__);
        return false;
    }
    return true;
}

bool TestPannesEcriture::sans_privilege() {
    if (!passe_outre_les_droits()) {
        return true; // an ordinary user, or root stripped of that right
    }
    if (qEnvironmentVariableIsSet("IBEAD_SANS_PRIVILEGE")) {
        QTest::qFail("still passes over permission bits under setpriv", __FILE__, __LINE__);
        return false;
    }
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) {
        QTest::qSkip("run as root and no setpriv to drop the rights", __FILE__, __LINE__);
        return false;
    }
    QProcess enfant;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("IBEAD_SANS_PRIVILEGE"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    enfant.setProcessEnvironment(env);
    enfant.setProcessChannelMode(QProcess::MergedChannels);
    // Still root, so that the program runs from any folder, a clone in root's home or in a
    // folder of mktemp -d among them (another user could not even start it there); but it
    // meets the permission bits as their owner does. Reading and searching folders stays
    // allowed: that reaches the program wherever it is, and writes nothing.
    enfant.start(setpriv, {QStringLiteral("--inh-caps=-dac_override"),
                           QStringLiteral("--bounding-set=-dac_override"),
                           QCoreApplication::applicationFilePath(),
                           QString::fromLatin1(QTest::currentTestFunction())});
    if (!enfant.waitForFinished(60000)) {
        enfant.kill();
        QTest::qFail("the unprivileged run did not end", __FILE__, __LINE__);
        return false;
    }
    const QString sortie = QString::fromLocal8Bit(enfant.readAll());
    for (const QString& l : sortie.split(QLatin1Char('\n'))) {
        if (l.startsWith(QLatin1String("QINFO")) || l.startsWith(QLatin1String("FAIL")) ||
            l.startsWith(QLatin1String("   Loc")) || l.startsWith(QLatin1String("SKIP"))) {
            qInfo("without CAP_DAC_OVERRIDE: %s", qPrintable(l));
        }
    }
    if (enfant.exitStatus() != QProcess::NormalExit || enfant.exitCode() != 0) {
        QTest::qFail(
            qPrintable(QStringLiteral("the run without CAP_DAC_OVERRIDE failed:\n") + sortie),
            __FILE__, __LINE__);
    }
    return false;
}

void TestPannesEcriture::lecteur_du_baladeur_demonte_data() {
    QTest::addColumn<QString>("type_fs");
    QTest::newRow("tmpfs") << QStringLiteral("tmpfs");
    QTest::newRow("ext2 on a loop device") << QStringLiteral("ext2");
}

void TestPannesEcriture::lecteur_du_baladeur_demonte() {
    QFETCH(QString, type_fs);
    Banc b;
    if (!preparer_montage(b, type_fs)) {
        return;
    }
    QVERIFY(b.poser_baladeur(image(valeurs_a)));
    QVERIFY(b.demarrer());
    QCOMPARE(b.etiquette("Label10")->text(), charge);
    const Tampon avant = b.tampon();
    const QString chemin = b.fichier_baladeur();

    // Pulled out: its mount folder stays, empty.
    QCOMPARE(::umount(systeme(b.racine_baladeur).c_str()), 0);
    b.montes.clear();
    b.cliquer(b.bouton("enreg_ibead"));
    verifier_echec(b, avant, chemin, introuvable, charge);
    // Never created in the empty mount folder, where the next plug-in would hide it.
    QVERIFY(!existe(chemin));
    qInfo("left on disk: nothing in the empty mount folder");
}

void TestPannesEcriture::settings_du_baladeur_supprime() {
    Banc b;
    if (!preparer_montage(b)) {
        return;
    }
    QVERIFY(b.poser_baladeur(image(valeurs_a)));
    QVERIFY(b.demarrer());
    const Tampon avant = b.tampon();
    const QString chemin = b.fichier_baladeur();

    QVERIFY(QFile::remove(chemin));
    b.cliquer(b.bouton("enreg_ibead"));
    verifier_echec(b, avant, chemin, introuvable, charge);
    QVERIFY(!existe(chemin));
    qInfo("left on disk: no settings.dat on the player");
}

void TestPannesEcriture::lecteur_du_baladeur_en_lecture_seule_data() {
    QTest::addColumn<QString>("type_fs");
    QTest::addColumn<int>("mode_fichier");
    for (const char* type_fs : {"tmpfs", "ext2"}) {
        QTest::addRow("%s, file read-only as the program leaves it", type_fs)
            << QString::fromLatin1(type_fs) << 0444;
        QTest::addRow("%s, file writable", type_fs) << QString::fromLatin1(type_fs) << 0644;
    }
}

void TestPannesEcriture::lecteur_du_baladeur_en_lecture_seule() {
    QFETCH(QString, type_fs);
    QFETCH(int, mode_fichier);
    Banc b;
    if (!preparer_montage(b, type_fs)) {
        return;
    }
    QVERIFY(b.poser_baladeur(image(valeurs_a)));
    const QString chemin = b.fichier_baladeur();
    QCOMPARE(::chmod(systeme(chemin).c_str(), static_cast<mode_t>(mode_fichier)), 0);
    QVERIFY(b.demarrer());
    const Tampon avant = b.tampon();
    const QByteArray fichier_avant = lire(chemin);

    QCOMPARE(::mount(nullptr, systeme(b.racine_baladeur).c_str(), nullptr, MS_REMOUNT | MS_RDONLY,
                     nullptr),
             0);
    b.cliquer(b.bouton("enreg_ibead"));
    verifier_echec(b, avant, chemin, protege, charge);
    verifier_baladeur(chemin, fichier_avant, static_cast<mode_t>(mode_fichier));
    qInfo("left on disk: settings.dat unchanged, %d bytes, mode %o",
          static_cast<int>(lire(chemin).size()), mode(chemin));
}

void TestPannesEcriture::disque_plein_pendant_la_sauvegarde() {
    Banc b;
    if (!preparer_montage(b)) {
        return;
    }
    QVERIFY(b.monter(b.programme(), QStringLiteral("size=64k,mode=0755")));
    QVERIFY(b.liste_stations());
    QVERIFY(b.poser_baladeur(image(valeurs_a)));
    QVERIFY(b.demarrer());
    QVERIFY(!b.bouton("Command2")->isEnabled());

    // Fill the disk to its last block.
    {
        QFile remplissage(b.programme() + QStringLiteral("remplissage"));
        QVERIFY(remplissage.open(QIODevice::WriteOnly));
        const QByteArray bloc(4096, 'x');
        while (remplissage.write(bloc) == bloc.size() && remplissage.flush()) {
        }
    }
    const Tampon avant = b.tampon();
    const QByteArray baladeur_avant = lire(b.fichier_baladeur());
    b.cliquer(b.bouton("Command8"));
    verifier_echec(b, avant, b.sauvegarde(), plein, charge);
    verifier_baladeur(b.fichier_baladeur(), baladeur_avant, 0444);
    qInfo("left on disk: backup %s, %lld bytes; \"Lire sauvegarde\" %s",
          existe(b.sauvegarde()) ? "present" : "absent",
          static_cast<long long>(lire(b.sauvegarde()).size()),
          b.bouton("Command2")->isEnabled() ? "enabled" : "disabled");
    // No backup that is not one: a load of it would report success over an empty file.
    QVERIFY2(!existe(b.sauvegarde()) || lire(b.sauvegarde()).size() == 600,
             "a failed backup left a partial settings.dat beside the program");
}

void TestPannesEcriture::ecriture_du_baladeur_coupee() {
    // The kernel stops the write halfway (a file size limit): the read-only attribute was
    // already cleared and must come back.
    Banc b;
    QVERIFY(b.poser_baladeur(image(valeurs_a)));
    QVERIFY(b.demarrer());
    const QString chemin = b.fichier_baladeur();
    const QByteArray fichier_avant = lire(chemin);
    // An edit, so that a cut write would show in the file.
    b.cliquer(b.bouton("Command3"));
    auto* bouton = b.page<ibead::PageParametre>()->Option3().bouton(5);
    b.cliquer(bouton);
    QCOMPARE(b.tampon()[champs::mode_repetition], 5);
    const Tampon avant = b.tampon();

    rlimit ancienne{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &ancienne), 0);
    const auto signal_avant = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = ancienne;
    limite.rlim_cur = 300;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    b.cliquer(b.bouton("enreg_ibead"));
    ::setrlimit(RLIMIT_FSIZE, &ancienne);
    std::signal(SIGXFSZ, signal_avant);

    verifier_echec(b, avant, chemin,
                   ibead::raison_affichee(std::make_error_code(std::errc::file_too_large)),
                   ibead::texte_non_enregistre);
    const QByteArray apres = lire(chemin);
    QCOMPARE(apres.size(), fichier_avant.size());
    QCOMPARE(mode(chemin), mode_t{0444});
    qInfo("left on disk: settings.dat of %lld bytes, mode %o, the first %d bytes written",
          static_cast<long long>(apres.size()), mode(chemin), 300);
}

void TestPannesEcriture::ecriture_du_baladeur_protege() {
    // The player's file is read-only between writes: only its unlocking lets an ordinary
    // user write it.
    if (!sans_privilege()) {
        return;
    }
    Banc b;
    QVERIFY(b.poser_baladeur(image(valeurs_a)));
    QVERIFY(b.demarrer());
    const QString chemin = b.fichier_baladeur();
    b.cliquer(b.bouton("Command3"));
    b.cliquer(b.page<ibead::PageParametre>()->Option3().bouton(5));
    QCOMPARE(b.tampon()[champs::mode_repetition], 5);

    b.cliquer(b.bouton("enreg_ibead"));
    QVERIFY2(b.messages->textes.isEmpty(), qPrintable(b.messages->textes.join(QLatin1Char('\n'))));
    QCOMPARE(b.statut(), ecrit);
    QCOMPARE(lire(chemin), octets(b.tampon()));
    QCOMPARE(mode(chemin), mode_t{0444});
}

void TestPannesEcriture::sauvegarde_en_lecture_seule() {
    if (!sans_privilege()) {
        return;
    }
    Banc b;
    QVERIFY(b.poser_baladeur(image(valeurs_a)));
    const QByteArray ancienne = octets(image(valeurs_b));
    QVERIFY(ecrire(b.sauvegarde(), ancienne));
    QCOMPARE(::chmod(systeme(b.sauvegarde()).c_str(), 0444), 0);
    QVERIFY(b.demarrer());
    QVERIFY(b.bouton("Command2")->isEnabled());
    const Tampon avant = b.tampon();

    b.cliquer(b.bouton("Command8"));
    verifier_echec(b, avant, b.sauvegarde(), refuse, charge);
    QVERIFY(lire(b.sauvegarde()) == ancienne);
    QCOMPARE(mode(b.sauvegarde()), mode_t{0444});
    QVERIFY(b.bouton("Command2")->isEnabled());
    qInfo("left on disk: the old backup, unchanged, read-only");
}

void TestPannesEcriture::dossier_du_programme_protege() {
    if (!sans_privilege()) {
        return;
    }
    Banc b;
    QVERIFY(b.poser_baladeur(image(valeurs_a)));
    QCOMPARE(::chmod(systeme(b.programme()).c_str(), 0555), 0);
    QVERIFY(b.demarrer());
    const Tampon avant = b.tampon();

    b.cliquer(b.bouton("Command8"));
    verifier_echec(b, avant, b.sauvegarde(), refuse, charge);
    QVERIFY(!existe(b.sauvegarde()));
    QVERIFY(!b.bouton("Command2")->isEnabled());
    // The player's file is not touched by a backup.
    verifier_baladeur(b.fichier_baladeur(), octets(image(valeurs_a)), 0444);
    qInfo("left on disk: nothing new in the program folder");
}

int main(int argc, char* argv[]) {
    sans_montage() = espace_de_montage_prive();
    QApplication application(argc, argv);
    TestPannesEcriture test;
    return QTest::qExec(&test, argc, argv);
}

#include "gui_test_pannes_ecriture.moc"
