// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Folders whose names are not UTF-8 (a FAT label in Latin-1): the player's root and the
// program folder, on the fake platform and, as root, on tmpfs mounted at such a name and
// found by the real Linux layer. The file used is the one found; only the labels may show
// a replacement character.

#include "espace_de_montage.h"
#include "outils/fenetre.h"

#include "plateforme/plateforme_linux.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace essai;
using fiab::espace_de_montage_prive;
using fiab::sans_montage;

namespace {

// "clé" in Latin-1: not valid UTF-8.
const std::string latin1 = "cl\xE9";

// Bytes in and out of a file named by the system's own bytes.
bool poser(const std::string& chemin, const QByteArray& contenu) {
    const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::write(fd, contenu.constData(), static_cast<std::size_t>(contenu.size())) ==
                    contenu.size();
    return ::close(fd) == 0 && ok;
}

QByteArray relire(const std::string& chemin) {
    QByteArray r;
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return r;
    }
    char bloc[4096];
    ssize_t n;
    while ((n = ::read(fd, bloc, sizeof bloc)) > 0) {
        r.append(bloc, n);
    }
    ::close(fd);
    return r;
}

const QByteArray liste = QByteArrayLiteral("Parisx;Paris;95.2;Radio A;98.0;Radio B\n");

// The real Linux layer, its drives those of the mount table under the bench's folder.
class PlateformeMontee : public ibead::PlateformeLinux {
public:
    std::string sous;
    std::string programme;
    std::vector<std::string> lecteurs() override {
        auto tous = PlateformeLinux::lecteurs();
        std::erase_if(tous, [&](const std::string& l) { return l.rfind(sous, 0) != 0; });
        return tous;
    }
    std::string dossier_programme() override { return programme; }
};

// QTemporaryDir cannot remove what it cannot name: the Latin-1 folders go first, with
// what they hold, and their mounts.
class Menage {
public:
    std::vector<std::string> montes;
    std::vector<std::string> dossiers;
    ~Menage() {
        for (auto it = montes.rbegin(); it != montes.rend(); ++it) {
            ::umount2(it->c_str(), MNT_DETACH);
        }
        for (auto it = dossiers.rbegin(); it != dossiers.rend(); ++it) {
            for (const char* nom : {"settings.dat", "station_fm2.csv"}) {
                ::unlink((*it + nom).c_str());
            }
            ::rmdir(it->c_str());
        }
    }
};

// A folder of the bench named by bytes, ending with '/'.
std::string creer(Menage& m, const std::string& chemin) {
    if (::mkdir(chemin.c_str(), 0755) == 0) {
        m.dossiers.push_back(chemin + "/");
    }
    return chemin + "/";
}

} // namespace

class TestChemins : public QObject {
    Q_OBJECT
private slots:
    void baladeur_et_programme_sur_la_plateforme_factice();
    void baladeur_monte_sous_un_nom_latin1();
    void programme_monte_sous_un_nom_latin1();

private:
    // A tmpfs at a new folder `point`; false (the test skipped or failed) when it cannot be.
    bool monter(Fenetre& b, Menage& m, const std::string& point);
};

bool TestChemins::monter(Fenetre& b, Menage& m, const std::string& point) {
    if (!sans_montage().isEmpty()) {
        QTest::qSkip(qPrintable(QStringLiteral("needs root and a mount namespace of its own: ") +
                                sans_montage()),
                     __FILE__, __LINE__);
        return false;
    }
    ::chmod(QFile::encodeName(b.dossier.path()).constData(), 0755);
    creer(m, point);
    if (::mount("ibead-essai", point.c_str(), "tmpfs", 0, "size=1m,mode=0755") != 0) {
        QTest::qFail(
            qPrintable(QStringLiteral("tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno))),
            __FILE__, __LINE__);
        return false;
    }
    m.montes.push_back(point);
    return true;
}

// Without root: the fake platform's drive and program folder are such folders.
void TestChemins::baladeur_et_programme_sur_la_plateforme_factice() {
    Fenetre b;
    Menage m;
    const std::string base = QFile::encodeName(b.dossier.path()).toStdString() + "/";
    const std::string racine = creer(m, base + latin1);
    const std::string programme = creer(m, base + "programme " + latin1);
    QVERIFY(poser(racine + "settings.dat", octets(image(valeurs_a))));
    QVERIFY(poser(programme + "settings.dat", octets(image(valeurs_b))));
    QVERIFY(poser(programme + "station_fm2.csv", liste));
    b.plateforme.disques = {{racine, std::nullopt, true}};
    b.plateforme.programme = programme;

    QVERIFY(b.demarrer());
    b.montrer();
    QCOMPARE(b.textes(), QStringList());
    QCOMPARE(b.statut(), charge);
    QVERIFY(b.form->chemin_du_baladeur() == racine + "settings.dat");
    QVERIFY(b.tampon() == image(valeurs_a));
    QVERIFY(b.bouton("enreg_ibead")->isEnabled());
    QCOMPARE(b.controle<ibead::LabelRacine>(QStringLiteral("Label11"))->text(),
             QFile::decodeName(QByteArray::fromStdString(racine)));
    QVERIFY(b.controle<ibead::LabelRacine>(QStringLiteral("Label11"))
                ->text()
                .contains(QChar::ReplacementCharacter));
    QCOMPARE(b.controle<QComboBox>(QStringLiteral("Combo2"))->count(), 1);

    b.cliquer(b.bouton("enreg_ibead"));
    QCOMPARE(b.textes(), QStringList());
    QCOMPARE(b.statut(), ecrit);
    QCOMPARE(relire(racine + "settings.dat"), octets(image(valeurs_a)));

    QVERIFY(b.bouton("Command2")->isEnabled());
    b.cliquer(b.bouton("Command2"));
    QCOMPARE(b.statut(), charge);
    QVERIFY(b.tampon() == image(valeurs_b));
}

// As root: the player is a tmpfs mounted at a Latin-1 name, found in the mount table.
void TestChemins::baladeur_monte_sous_un_nom_latin1() {
    Fenetre b;
    Menage m;
    const std::string base = QFile::encodeName(b.dossier.path()).toStdString() + "/";
    const std::string point = base + latin1;
    if (!monter(b, m, point)) {
        return;
    }
    QVERIFY(poser(point + "/settings.dat", octets(image(valeurs_a))));
    PlateformeMontee p;
    p.sous = base;
    p.programme = b.plateforme.programme;

    b.form = std::make_unique<ibead::Form1>(p);
    QVERIFY(b.form->Form_Load());
    b.montrer();
    QCOMPARE(b.textes(), QStringList());
    QCOMPARE(b.statut(), charge);
    QVERIFY(b.form->chemin_du_baladeur() == point + "/settings.dat");
    QVERIFY(b.bouton("enreg_ibead")->isEnabled());
    QCOMPARE(b.controle<ibead::LabelRacine>(QStringLiteral("Label11"))->text(),
             QFile::decodeName(QByteArray::fromStdString(point + "/")));

    b.cliquer(b.bouton("enreg_ibead"));
    QCOMPARE(b.textes(), QStringList());
    QCOMPARE(b.statut(), ecrit);
    QCOMPARE(relire(point + "/settings.dat"), octets(image(valeurs_a)));
}

// As root: the program folder is a tmpfs mounted at a Latin-1 name: its station list, its
// backup read and written.
void TestChemins::programme_monte_sous_un_nom_latin1() {
    Fenetre b;
    Menage m;
    const std::string base = QFile::encodeName(b.dossier.path()).toStdString() + "/";
    const std::string point = base + latin1;
    if (!monter(b, m, point)) {
        return;
    }
    const std::string programme = point + "/";
    QVERIFY(poser(programme + "station_fm2.csv", liste));
    QVERIFY(poser(programme + "settings.dat", octets(image(valeurs_b))));
    const std::string racine = creer(m, base + "baladeur");
    QVERIFY(poser(racine + "settings.dat", octets(image(valeurs_a))));
    b.plateforme.disques = {{racine, std::nullopt, true}};
    b.plateforme.programme = programme;

    QVERIFY(b.demarrer());
    b.montrer();
    QCOMPARE(b.textes(), QStringList());
    QCOMPARE(b.controle<QComboBox>(QStringLiteral("Combo2"))->count(), 1);
    QVERIFY(b.bouton("Command2")->isEnabled());

    b.cliquer(b.bouton("Command2"));
    QCOMPARE(b.textes(), QStringList());
    QCOMPARE(b.statut(), charge);
    QVERIFY(b.form->chemin_a_charger() == programme + "settings.dat");
    QVERIFY(b.tampon() == image(valeurs_b));

    // The backup written in place of other bytes, in the Latin-1 folder's file.
    QVERIFY(poser(programme + "settings.dat", QByteArray(600, '\0')));
    b.cliquer(b.bouton("Command8"));
    QCOMPARE(b.textes(), QStringList());
    QCOMPARE(b.statut(), sauve);
    QCOMPARE(relire(programme + "settings.dat"), octets(image(valeurs_b)));
}

int main(int argc, char* argv[]) {
    sans_montage() = espace_de_montage_prive();
    QApplication application(argc, argv);
    TestChemins test;
    return QTest::qExec(&test, argc, argv);
}

#include "gui_test_chemins.moc"
