// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The window on real vfat drives, through the real Linux layer and the kernel's own FAT
// driver. tests/fat/run mounts them in a virtual machine and names them:
//   IBEAD_FAT         the player: SETTINGS.DAT under its 8.3 name only, as the firmware
//                     writes it
//   IBEAD_FAT_LONG    a player whose file has the long name settings.dat
//   IBEAD_FAT_CASSE   a player whose settings.dat is an 8.3 name with the lower-case flags
//                     of Windows NT, no long name
//   IBEAD_FAT_PLEIN   a player on a small volume that the test fills up
//   IBEAD_FAT_SORTIE  a folder outside the drives, where the bytes the player must hold
//                     afterwards are left for the checks made from outside
// Without IBEAD_FAT every test is skipped. Run by root, and again by an ordinary user who
// owns a drive, as a desktop mounts it.

#include "outils/fenetre.h"

#include "plateforme/plateforme_linux.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/msdos_fs.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

using essai::charge;
using essai::ecrit;
using essai::lire;
using essai::octets;
using essai::sauve;
using ibead::Tampon;

namespace {

QString volume(const char* variable) {
    return qEnvironmentVariable(variable);
}

std::string systeme(const QString& s) {
    return s.toStdString();
}

// The entry's attribute byte as the driver holds it; 0xff when it cannot be read.
unsigned octet_fat(const QString& chemin) {
    const int fd = ::open(systeme(chemin).c_str(), O_RDONLY | O_CLOEXEC);
    __u32 octet = 0xff;
    if (fd >= 0) {
        if (::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &octet) != 0) {
            octet = 0xff;
        }
        ::close(fd);
    }
    return octet;
}

bool poser_octet(const QString& chemin, unsigned octet) {
    const int fd = ::open(systeme(chemin).c_str(), O_RDONLY | O_CLOEXEC);
    __u32 valeur = octet;
    const bool ok = fd >= 0 && ::ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &valeur) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return ok;
}

QStringList noms(const QString& dossier) {
    return QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The real Linux layer: the machine's own mount table, less the other drives of the
// stage, and a program folder of the test's.
class PlateformeFat : public ibead::PlateformeLinux {
public:
    std::vector<std::string> ecartes;
    std::string programme;
    std::vector<std::string> lecteurs() override {
        auto l = PlateformeLinux::lecteurs();
        l.erase(std::remove_if(l.begin(), l.end(),
                               [this](const std::string& r) {
                                   return std::find(ecartes.begin(), ecartes.end(), r) !=
                                          ecartes.end();
                               }),
                l.end());
        return l;
    }
    std::string dossier_programme() override { return programme; }
};

class Banc {
public:
    QString racine; // the player's mount point, ending with '/'
    QTemporaryDir dossier;
    QString programme;
    PlateformeFat plateforme;
    std::unique_ptr<ibead::MessagesEnregistres> messages =
        std::make_unique<ibead::MessagesEnregistres>();
    std::unique_ptr<ibead::Form1> form;

    // `baladeur` names the drive of the case; the stage's other drives are left out.
    explicit Banc(const char* baladeur, QString programme_ = {}) {
        for (const char* v :
             {"IBEAD_FAT", "IBEAD_FAT_LONG", "IBEAD_FAT_CASSE", "IBEAD_FAT_PLEIN"}) {
            if (volume(v).isEmpty()) {
                continue;
            }
            const QString point = volume(v) + QLatin1Char('/');
            if (std::strcmp(v, baladeur) == 0) {
                racine = point;
            } else {
                plateforme.ecartes.push_back(systeme(point));
            }
        }
        programme = programme_.isEmpty() ? dossier.path() + QLatin1Char('/') : programme_;
        plateforme.programme = systeme(programme);
        if (!essai::ecrire(programme + QStringLiteral("station_fm2.csv"),
                           QByteArrayLiteral("Parisx;Paris;95.2;Radio A\n"))) {
            qFatal("no station list in %s", qPrintable(programme));
        }
    }
    ~Banc() { form.reset(); }

    bool demarrer() {
        form = std::make_unique<ibead::Form1>(plateforme);
        if (!form->Form_Load()) {
            return false;
        }
        form->show();
        return QTest::qWaitForWindowExposed(form.get(), essai::attente_max_ms);
    }
    void cliquer(const QWidget* w) const {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                          w->mapTo(form.get(), w->rect().center()));
        QCoreApplication::processEvents();
    }
    // An edit on the parameters page, so that a write shows in the file.
    void modifier(int repetition) const {
        cliquer(bouton("Command3"));
        cliquer(form->findChild<ibead::PageParametre*>()->Option3().bouton(repetition));
    }
    QString chemin() const { return QFile::decodeName(form->chemin_du_baladeur().c_str()); }
    QPushButton* bouton(const char* nom) const {
        return form->findChild<QPushButton*>(QString::fromLatin1(nom));
    }
    QLabel* etiquette(const char* nom) const {
        return form->findChild<QLabel*>(QString::fromLatin1(nom));
    }
    const Tampon& tampon() const { return form->image(); }
};

// What the player must hold when the virtual machine has stopped, for the checks from
// outside.
void noter_attendu(const QString& nom, const Tampon& t) {
    const QString sortie = volume("IBEAD_FAT_SORTIE");
    if (!sortie.isEmpty()) {
        // Made anew: the machine's folders are the host's, whose owner is not this user.
        QFile::remove(sortie + QLatin1Char('/') + nom);
        if (!essai::ecrire(sortie + QLatin1Char('/') + nom, octets(t))) {
            qFatal("cannot leave %s in %s", qPrintable(nom), qPrintable(sortie));
        }
    }
}

const QString protege = QStringLiteral("le disque est protégé en écriture");
const QString plein = QStringLiteral("le disque est plein");

} // namespace

class TestFat : public QObject {
    Q_OBJECT

private slots:
    void init();
    void ecrire_sauver_relire_data();
    void ecrire_sauver_relire();
    void nom_en_minuscules_data();
    void nom_en_minuscules();
    void disque_remonte_en_lecture_seule();
    void volume_plein();
};

void TestFat::init() {
    if (volume("IBEAD_FAT").isEmpty()) {
        QSKIP("IBEAD_FAT names no mounted vfat drive: tests/fat/run mounts them in a virtual "
              "machine");
    }
}

void TestFat::ecrire_sauver_relire_data() {
    QTest::addColumn<unsigned>("octet_depart");
    // As the firmware leaves it, then as other systems may: read-only lost outside the
    // program, every bit lost, every bit a file may carry.
    QTest::newRow("hidden, system, read-only, archive") << 0x27u;
    QTest::newRow("read-only lost elsewhere") << 0x26u;
    QTest::newRow("archive only") << 0x20u;
    QTest::newRow("no bit at all") << 0x00u;
    QTest::newRow("read-only only") << 0x01u;
}

// Start-up finds the 8.3 name, and every button that moves the image goes through the
// driver; the player's file ends with hidden, system and read-only and nothing else.
void TestFat::ecrire_sauver_relire() {
    QFETCH(unsigned, octet_depart);
    Banc b("IBEAD_FAT");
    const QString fichier = b.racine + QStringLiteral("SETTINGS.DAT");
    QVERIFY2(poser_octet(fichier, octet_depart), qPrintable(fichier));
    QCOMPARE(octet_fat(fichier), octet_depart);
    if (::geteuid() != 0 && (octet_depart & 0x01) != 0) {
        // A user's drive: the read-only bit keeps out every write until it is cleared.
        QCOMPARE(::open(systeme(fichier).c_str(), O_WRONLY | O_CLOEXEC), -1);
        QCOMPARE(errno, EACCES);
    }

    QVERIFY(b.demarrer());
    QCOMPARE(b.messages->textes, QStringList{});
    QCOMPARE(b.etiquette("Label11")->text(), b.racine);
    QCOMPARE(b.chemin(), fichier); // the name as the driver shows it
    QCOMPARE(b.etiquette("Label10")->text(), charge);
    QVERIFY(b.bouton("enreg_ibead")->isEnabled());
    QVERIFY(!b.bouton("Command2")->isEnabled());

    const int avant = b.tampon()[ibead::champs::mode_repetition];
    b.modifier(avant == 5 ? 4 : 5);
    const Tampon modifie = b.tampon();
    b.cliquer(b.bouton("enreg_ibead"));
    QCOMPARE(b.messages->textes, QStringList{});
    QCOMPARE(b.etiquette("Label10")->text(), ecrit);
    QCOMPARE(lire(fichier), octets(modifie));
    QCOMPARE(octet_fat(fichier), 0x07u);
    QCOMPARE(noms(b.racine), QStringList{QStringLiteral("SETTINGS.DAT")});

    // Saved beside the program, edited, read back from the backup, written again.
    b.cliquer(b.bouton("Command8"));
    QCOMPARE(b.etiquette("Label10")->text(), sauve);
    QVERIFY(b.bouton("Command2")->isEnabled());
    QCOMPARE(lire(b.programme + QStringLiteral("settings.dat")), octets(modifie));
    b.modifier(2);
    QVERIFY(b.tampon() != modifie);
    b.cliquer(b.bouton("Command2"));
    QCOMPARE(b.etiquette("Label10")->text(), charge);
    QVERIFY(b.tampon() == modifie);
    b.modifier(1);
    const Tampon final_ = b.tampon();
    b.cliquer(b.bouton("enreg_ibead"));
    QCOMPARE(b.etiquette("Label10")->text(), ecrit);
    QCOMPARE(octet_fat(fichier), 0x07u);

    // "lire i-bead" reads the player again, not the backup.
    b.modifier(0);
    b.cliquer(b.bouton("Command1"));
    QCOMPARE(b.etiquette("Label10")->text(), charge);
    QVERIFY(b.tampon() == final_);
    QCOMPARE(lire(fichier), octets(final_));
    QCOMPARE(b.messages->textes, QStringList{});
    QCOMPARE(noms(b.racine), QStringList{QStringLiteral("SETTINGS.DAT")});
    noter_attendu(QStringLiteral("baladeur.dat"), final_);
}

void TestFat::nom_en_minuscules_data() {
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("long-name entry") << QByteArray("IBEAD_FAT_LONG") << QStringLiteral("long.dat");
    QTest::newRow("8.3 with lower-case flags")
        << QByteArray("IBEAD_FAT_CASSE") << QStringLiteral("casse.dat");
}

// A lower-case name is shown, used and kept as it is.
void TestFat::nom_en_minuscules() {
    QFETCH(QByteArray, variable);
    QFETCH(QString, attendu);
    if (volume(variable.constData()).isEmpty()) {
        QSKIP(qPrintable(QString::fromLatin1(variable) + QStringLiteral(" names no drive")));
    }
    Banc b(variable.constData());
    const QString fichier = b.racine + QStringLiteral("settings.dat");
    QVERIFY(b.demarrer());
    QCOMPARE(b.messages->textes, QStringList{});
    QCOMPARE(b.chemin(), fichier);
    QCOMPARE(b.etiquette("Label10")->text(), charge);
    b.modifier(3);
    b.cliquer(b.bouton("enreg_ibead"));
    QCOMPARE(b.etiquette("Label10")->text(), ecrit);
    QCOMPARE(octet_fat(fichier), 0x07u);
    QCOMPARE(lire(fichier), octets(b.tampon()));
    QCOMPARE(noms(b.racine), QStringList{QStringLiteral("settings.dat")});
    noter_attendu(attendu, b.tampon());
}

// Remounted read-only under the program (a write-protect switch, a driver that found an
// error): the French reason, and the player's file, bytes and bits, as it was.
void TestFat::disque_remonte_en_lecture_seule() {
    if (::geteuid() != 0) {
        QSKIP("not root: the drive cannot be remounted");
    }
    Banc b("IBEAD_FAT");
    QVERIFY(b.demarrer());
    const QString fichier = b.chemin();
    const QByteArray octets_avant = lire(fichier);
    const unsigned bits_avant = octet_fat(fichier);
    b.modifier(b.tampon()[ibead::champs::mode_repetition] == 5 ? 4 : 5);
    const Tampon image_avant = b.tampon();
    const QString statut_avant = b.etiquette("Label10")->text();

    const std::string point = systeme(b.racine);
    QCOMPARE(::mount(nullptr, point.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    b.cliquer(b.bouton("enreg_ibead"));
    const int remonte = ::mount(nullptr, point.c_str(), nullptr, MS_REMOUNT, nullptr);
    const int erreur = errno;

    QCOMPARE(b.messages->textes.size(), 1);
    const QString m = b.messages->textes.first();
    QVERIFY2(m.contains(fichier) && m.contains(protege), qPrintable(m));
    qInfo("message: %s", qPrintable(QString(m).replace(QLatin1Char('\n'), QStringLiteral(" | "))));
    QCOMPARE(b.etiquette("Label10")->text(), statut_avant);
    QVERIFY(b.tampon() == image_avant);
    QVERIFY2(remonte == 0, std::strerror(erreur));
    QCOMPARE(lire(fichier), octets_avant);
    QCOMPARE(octet_fat(fichier), bits_avant);

    // Writable again, the same window writes.
    b.cliquer(b.bouton("enreg_ibead"));
    QCOMPARE(b.etiquette("Label10")->text(), ecrit);
    QCOMPARE(octet_fat(fichier), 0x07u);
    noter_attendu(QStringLiteral("baladeur.dat"), b.tampon());
}

// The player's drive full to its last cluster: the player's file is written in place and
// needs none; a backup on the same drive cannot be written and leaves nothing.
void TestFat::volume_plein() {
    if (volume("IBEAD_FAT_PLEIN").isEmpty()) {
        QSKIP("IBEAD_FAT_PLEIN names no drive");
    }
    const QString point = volume("IBEAD_FAT_PLEIN") + QLatin1Char('/');
    const QString programme = point + QStringLiteral("programme/");
    QVERIFY(QDir().mkpath(programme));
    Banc b("IBEAD_FAT_PLEIN", programme);
    {
        QFile remplissage(point + QStringLiteral("remplissage"));
        QVERIFY(remplissage.open(QIODevice::WriteOnly));
        const QByteArray bloc(512, 'x');
        while (remplissage.write(bloc) == bloc.size() && remplissage.flush()) {
        }
    }
    QVERIFY(b.demarrer());
    QCOMPARE(b.messages->textes, QStringList{});
    const QString fichier = b.chemin();
    b.modifier(b.tampon()[ibead::champs::mode_repetition] == 5 ? 4 : 5);
    b.cliquer(b.bouton("enreg_ibead"));
    QCOMPARE(b.messages->textes, QStringList{});
    QCOMPARE(b.etiquette("Label10")->text(), ecrit);
    QCOMPARE(lire(fichier), octets(b.tampon()));
    QCOMPARE(octet_fat(fichier), 0x07u);

    const Tampon image_avant = b.tampon();
    b.cliquer(b.bouton("Command8"));
    QCOMPARE(b.messages->textes.size(), 1);
    const QString m = b.messages->textes.first();
    QVERIFY2(m.contains(programme + QStringLiteral("settings.dat")) && m.contains(plein),
             qPrintable(m));
    qInfo("message: %s", qPrintable(QString(m).replace(QLatin1Char('\n'), QStringLiteral(" | "))));
    QCOMPARE(b.etiquette("Label10")->text(), ecrit);
    QVERIFY(b.tampon() == image_avant);
    QVERIFY(!QFile::exists(programme + QStringLiteral("settings.dat")));
    QVERIFY(!b.bouton("Command2")->isEnabled());
    QCOMPARE(lire(fichier), octets(image_avant));
    noter_attendu(QStringLiteral("plein.dat"), image_avant);
}

QTEST_MAIN(TestFat)

#include "gui_test_fat.moc"
