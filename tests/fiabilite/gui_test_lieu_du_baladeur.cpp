// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Nothing but the player's own regular file is touched, through the real window and the
// real Linux layer, on a real drive (a tmpfs) mounted in this process's own mount
// namespace, as root: whatever comes to lie in the player's place after the start-up (a
// link to a file elsewhere or to a device, a pipe, a device, a folder), and the folder a
// player leaves when it is pulled out, which may hold a file of its own; and a backup of an
// image that no file filled. The bytes and the mode of whatever lies at the place, and at a
// link's target, are the same while the message is open and after it.

#include "espace_de_montage.h"
#include "outils/fenetre.h"

#include "plateforme/plateforme_linux.h"

#include <QApplication>

#include <cerrno>
#include <cstring>
#include <string>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace essai;
using fiab::espace_de_montage_prive;
using fiab::sans_montage;

namespace {

std::string systeme(const QString& s) {
    return s.toStdString();
}

// The real layer on this namespace's own mount table, less any drive outside the test's
// folder: a stranger's mount left on the machine cannot become the player.
class PlateformeEssai : public ibead::PlateformeLinux {
public:
    std::string dessous;
    std::string programme;
    std::vector<std::string> lecteurs() override {
        std::vector<std::string> l;
        for (auto& r : PlateformeLinux::lecteurs()) {
            if (r.rfind(dessous, 0) == 0) {
                l.push_back(std::move(r));
            }
        }
        return l;
    }
    std::string dossier_programme() override { return programme; }
};

// What lies at a path: its kind and mode, not followed, and its bytes when it is a file.
struct Etat {
    mode_t mode = 0;
    QByteArray octets;
    friend bool operator==(const Etat&, const Etat&) = default;
};
Etat etat(const QString& chemin) {
    struct stat st {};
    if (::lstat(systeme(chemin).c_str(), &st) != 0) {
        return {};
    }
    return {st.st_mode, S_ISREG(st.st_mode) ? lire(chemin) : QByteArray()};
}

class Banc : public Fenetre {
public:
    PlateformeEssai reel;
    QString racine; // the player's drive, ending with '/'
    bool monte = false;

    Banc() {
        racine = creer(QStringLiteral("baladeur"));
        reel.dessous = systeme(dossier.path()) + '/';
        reel.programme = factice->programme;
    }
    ~Banc() {
        form.reset();
        if (monte) {
            ::umount2(systeme(racine).c_str(), MNT_DETACH);
        }
    }
    QString fichier() const { return racine + QStringLiteral("settings.dat"); }
    bool monter() {
        monte =
            ::mount("ibead-essai", systeme(racine).c_str(), "tmpfs", 0, "size=1m,mode=0755") == 0;
        return monte;
    }
    // The player as the program leaves it: 600 bytes, read-only; then the window on it.
    bool demarrer() {
        if (!ecrire(fichier(), octets(image(valeurs_a))) ||
            ::chmod(systeme(fichier()).c_str(), 0444) != 0 || !ouvrir(&reel) ||
            !messages->textes.isEmpty()) {
            qWarning("start-up: %s", qPrintable(messages->textes.join(QLatin1Char(';'))));
            return false;
        }
        return chemin_du_baladeur() == fichier();
    }
};

bool passer_sans_montage() {
    if (!sans_montage().isEmpty()) {
        QTest::qSkip(qPrintable(QStringLiteral("needs root and a mount namespace of its own: ") +
                                sans_montage()),
                     __FILE__, __LINE__);
        return true;
    }
    return false;
}

// A null device like the system's, mode 0666 whatever the umask.
bool noeud_nul(const QString& chemin) {
    const std::string c = systeme(chemin);
    return ::mknod(c.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0 &&
           ::chmod(c.c_str(), 0666) == 0;
}

const QString pas_ecrit = QStringLiteral("Le fichier n'a pas été écrit :\n%1\n%2");

} // namespace

class TestLieuDuBaladeur : public QObject {
    Q_OBJECT

private slots:
    void ce_qui_est_a_la_place_data();
    void ce_qui_est_a_la_place();
    void baladeur_debranche_sur_un_dossier_qui_a_son_fichier();
    void sauvegarde_d_une_image_que_rien_n_a_remplie();
};

void TestLieuDuBaladeur::ce_qui_est_a_la_place_data() {
    QTest::addColumn<QString>("genre");
    QTest::addColumn<QString>("raison"); // empty: written
    const QString lien =
        QStringLiteral("c'est un lien vers un autre fichier, pas le fichier de l'i-bead lui-même");
    const QString pas_ordinaire = QStringLiteral("ce n'est pas un fichier ordinaire");
    QTest::newRow("regular file") << "fichier" << QString();
    QTest::newRow("link to a file elsewhere") << "lien" << lien;
    QTest::newRow("link to a device") << "lien_peripherique" << lien;
    QTest::newRow("pipe") << "tube" << pas_ordinaire;
    QTest::newRow("device") << "peripherique" << pas_ordinaire;
    QTest::newRow("folder") << "dossier" << QStringLiteral("c'est un dossier et non un fichier");
}

// Put in the player's place after the start-up, then "Ecrire i-bead".
void TestLieuDuBaladeur::ce_qui_est_a_la_place() {
    QFETCH(QString, genre);
    QFETCH(QString, raison);
    if (passer_sans_montage()) {
        return;
    }
    Banc b;
    QVERIFY(b.monter());
    QVERIFY(b.demarrer());
    const QString place = b.fichier();
    // Elsewhere: on another drive than the player's, writable by its owner and group.
    const QString ailleurs = b.creer(QStringLiteral("ailleurs")) + QStringLiteral("settings.dat");
    QVERIFY(ecrire(ailleurs, octets(image(valeurs_b))));
    QCOMPARE(::chmod(systeme(ailleurs).c_str(), 0664), 0);
    const QString noeud = b.creer(QStringLiteral("noeuds")) + QStringLiteral("nul");
    QVERIFY(noeud_nul(noeud));

    QString cible; // what the link leads to
    if (genre != QLatin1String("fichier")) {
        QVERIFY(QFile::remove(place));
    }
    if (genre == QLatin1String("lien")) {
        cible = ailleurs;
    } else if (genre == QLatin1String("lien_peripherique")) {
        cible = noeud;
    } else if (genre == QLatin1String("tube")) {
        QCOMPARE(::mkfifo(systeme(place).c_str(), 0644), 0);
    } else if (genre == QLatin1String("peripherique")) {
        QVERIFY(noeud_nul(place));
    } else if (genre == QLatin1String("dossier")) {
        QVERIFY(QDir().mkdir(place));
    }
    if (!cible.isEmpty()) {
        QVERIFY(QFile::link(cible, place));
    }
    const Etat place_avant = etat(place);
    const Etat cible_avant = etat(cible);
    const QString statut_avant = b.statut();

    Etat place_pendant, cible_pendant;
    b.messages->pendant = [&](const QString&) {
        place_pendant = etat(place);
        cible_pendant = etat(cible);
    };
    b.cliquer(b.bouton("enreg_ibead"));
    b.messages->pendant = nullptr;

    if (raison.isEmpty()) {
        QCOMPARE(b.textes(), QStringList());
        QCOMPARE(b.statut(), ecrit);
        QCOMPARE(lire(place), octets(b.tampon()));
        QCOMPARE(etat(place).mode & 07777, mode_t{0444});
        return;
    }
    QCOMPARE(b.textes(), QStringList{pas_ecrit.arg(place, raison)});
    QCOMPARE(b.statut(), statut_avant);
    QVERIFY(place_pendant == place_avant);
    QVERIFY(etat(place) == place_avant);
    if (!cible.isEmpty()) {
        QVERIFY(cible_pendant == cible_avant);
        QVERIFY(etat(cible) == cible_avant);
    }
    QCOMPARE(etat(ailleurs).mode & 07777, mode_t{0664});
    QCOMPARE(etat(noeud).mode & 07777, mode_t{0666});
    qInfo("message: %s",
          qPrintable(b.textes().front().replace(QLatin1Char('\n'), QStringLiteral(" | "))));
}

// The player unmounted after the load, over a folder that holds a settings.dat of its own:
// that file is never written, nor made read-only, and the window stays as it was.
void TestLieuDuBaladeur::baladeur_debranche_sur_un_dossier_qui_a_son_fichier() {
    if (passer_sans_montage()) {
        return;
    }
    Banc b;
    const QByteArray dessous = QByteArrayLiteral("the folder's own file, under the mount");
    QVERIFY(ecrire(b.fichier(), dessous));
    QCOMPARE(::chmod(systeme(b.fichier()).c_str(), 0644), 0);
    QVERIFY(b.monter());
    QVERIFY(b.demarrer());
    b.cliquer(b.bouton("Command3"));
    b.cliquer(b.page<ibead::PageParametre>()->Option3().bouton(5));
    const Tampon image_avant = b.tampon();
    const QString statut_avant = b.statut();

    QCOMPARE(::umount(systeme(b.racine).c_str()), 0);
    b.monte = false;
    QCOMPARE(lire(b.fichier()), dessous); // the folder's own file shows again
    b.cliquer(b.bouton("enreg_ibead"));
    QCOMPARE(b.textes(), QStringList{pas_ecrit.arg(
                             b.fichier(), QStringLiteral("l'i-bead n'est plus connecté"))});
    QCOMPARE(lire(b.fichier()), dessous);
    QCOMPARE(etat(b.fichier()).mode & 07777, mode_t{0644});
    QCOMPARE(b.statut(), statut_avant);
    QVERIFY(b.tampon() == image_avant);
    QVERIFY(b.bouton("enreg_ibead")->isEnabled());
    QCOMPARE(b.chemin_a_charger(), b.fichier());
}

// A player's settings.dat of 0 bytes: the load reads nothing, and "Sauvegarde " does not
// put those zeros over the good backup beside the program.
void TestLieuDuBaladeur::sauvegarde_d_une_image_que_rien_n_a_remplie() {
    if (passer_sans_montage()) {
        return;
    }
    Banc b;
    QVERIFY(b.monter());
    QVERIFY(ecrire(b.fichier(), QByteArray()));
    const QString sauvegarde = b.programme() + QStringLiteral("settings.dat");
    const QByteArray bonne = octets(image(valeurs_b));
    QVERIFY(ecrire(sauvegarde, bonne));
    QVERIFY(b.ouvrir(&b.reel));
    QCOMPARE(b.textes(), (QStringList{QStringLiteral("attention 0"),
                                      QStringLiteral("je ne reconnait pas l'ibead")}));
    QCOMPARE(b.statut(), charge);
    b.textes().clear();

    b.cliquer(b.bouton("Command8"));
    QCOMPARE(b.textes(),
             QStringList{QStringLiteral("La sauvegarde n'a pas été écrite :\n%1\naucun fichier n'a "
                                        "encore pu être lu : il n'y a rien à sauvegarder")
                             .arg(sauvegarde)});
    QCOMPARE(lire(sauvegarde), bonne);
    QCOMPARE(b.statut(), charge);
    QVERIFY(b.bouton("Command2")->isEnabled());
}

int main(int argc, char* argv[]) {
    sans_montage() = espace_de_montage_prive();
    QApplication application(argc, argv);
    TestLieuDuBaladeur test;
    return QTest::qExec(&test, argc, argv);
}

#include "gui_test_lieu_du_baladeur.moc"
