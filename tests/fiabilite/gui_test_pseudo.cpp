// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The real Linux layer never opens a pseudo filesystem while looking for the player: an
// automount trigger would mount (or hang on) a network share, a kernel interface has no
// settings.dat to offer. Proved with inotify on folders that a mount table fixture
// declares as such filesystems, during a whole start-up through the real window.

#include "outils/fenetre.h"

#include "plateforme/delai.h"
#include "plateforme/montages.h"
#include "plateforme/plateforme_linux.h"

#include <QFile>

#include <map>

#include <sys/inotify.h>
#include <unistd.h>

using namespace essai;

class TestPseudo : public QObject {
    Q_OBJECT

private slots:
    void pseudo_systemes_jamais_ouverts();
    void lecteurs_de_la_machine();
};

namespace {

// The real layer over a given mount table, with the program folder of the bench.
class PlateformeTable : public ibead::PlateformeLinux {
public:
    PlateformeTable(const std::string& mountinfo, std::string programme)
        : PlateformeLinux(ibead::acces_fat_noyau(), mountinfo), programme_(std::move(programme)) {}
    std::string dossier_programme() override { return programme_; }

private:
    std::string programme_;
};

// Opens seen by inotify, per watched folder.
class Temoin {
public:
    Temoin() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~Temoin() { ::close(fd_); }
    bool valide() const { return fd_ >= 0; }
    bool surveiller(const QString& dossier) {
        const int w = ::inotify_add_watch(fd_, dossier.toStdString().c_str(), IN_OPEN | IN_ACCESS);
        if (w < 0) {
            return false;
        }
        noms_[w] = dossier;
        return true;
    }
    // Folder -> number of opens or reads since the last call.
    std::map<QString, int> releve() {
        std::map<QString, int> n;
        alignas(inotify_event) char tampon[8192];
        for (;;) {
            const ssize_t lus = ::read(fd_, tampon, sizeof tampon);
            if (lus <= 0) {
                break;
            }
            for (ssize_t i = 0; i < lus;) {
                const auto* e = reinterpret_cast<const inotify_event*>(tampon + i);
                ++n[noms_[e->wd]];
                i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return n;
    }

private:
    int fd_;
    std::map<int, QString> noms_;
};

} // namespace

void TestPseudo::pseudo_systemes_jamais_ouverts() {
    Fenetre f;
    const QByteArray baladeur = octets(image(valeurs_a));
    // Real folders, each declared by the table as a filesystem of its kind.
    const QStringList pseudo = {QStringLiteral("autofs"),  QStringLiteral("proc"),
                                QStringLiteral("sysfs"),   QStringLiteral("devpts"),
                                QStringLiteral("fusectl"), QStringLiteral("cgroup2")};
    QString table;
    int id = 20;
    for (const QString& type : pseudo) {
        const QString d = f.creer(type);
        // Each holds a settings.dat: finding one there would also show it was looked into.
        QVERIFY(ecrire(d + QStringLiteral("settings.dat"), baladeur));
        table += QStringLiteral("%1 1 0:%1 / %2 rw - %3 %3 rw\n").arg(id++).arg(d.chopped(1), type);
    }
    const QString vrai = f.creer(QStringLiteral("usb"));
    QVERIFY(ecrire(vrai + QStringLiteral("settings.dat"), baladeur));
    table += QStringLiteral("%1 1 8:1 / %2 rw,relatime - vfat /dev/sdb1 rw\n")
                 .arg(id)
                 .arg(vrai.chopped(1));
    const QString mountinfo = f.creer(QStringLiteral("table")) + QStringLiteral("mountinfo");
    QVERIFY(ecrire(mountinfo, table.toUtf8()));

    Temoin temoin;
    QVERIFY(temoin.valide());
    for (const QString& type : pseudo) {
        QVERIFY(temoin.surveiller(f.dossier.path() + QLatin1Char('/') + type));
    }
    QVERIFY(temoin.surveiller(vrai.chopped(1)));

    ibead::PlateformeDelai plateforme(
        std::make_shared<PlateformeTable>(mountinfo.toStdString(), f.factice->programme));
    QVERIFY(f.ouvrir(&plateforme));
    QCOMPARE(f.controle<ibead::LabelRacine>(QStringLiteral("Label11"))->text(), vrai);
    QCOMPARE(f.statut(), charge);

    const auto ouvertures = temoin.releve();
    for (const QString& type : pseudo) {
        const QString d = f.dossier.path() + QLatin1Char('/') + type;
        QVERIFY2(ouvertures.count(d) == 0, qPrintable(type + QStringLiteral(" was opened")));
    }
    // The watch does see the opens of a drive that is probed.
    QVERIFY(ouvertures.count(vrai.chopped(1)) == 1 && ouvertures.at(vrai.chopped(1)) > 0);
}

void TestPseudo::lecteurs_de_la_machine() {
    // This machine's own table: every drive listed is a filesystem that can hold files.
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly)) {
        QSKIP("no /proc/self/mountinfo here");
    }
    const std::string table = f.readAll().toStdString();
    std::map<std::string, std::string> type; // the last mount on each path hides the others
    for (const auto& m : ibead::lire_montages(table)) {
        std::string racine = m.point;
        if (racine.back() != '/') {
            racine += '/'; // as drives are written
        }
        type[racine] = m.type;
    }
    const auto lecteurs = ibead::PlateformeLinux().lecteurs();
    QVERIFY(!lecteurs.empty());
    int pseudo = 0;
    for (const auto& [point, t] : type) {
        pseudo += ibead::systeme_pseudo(t) ? 1 : 0;
    }
    for (const std::string& l : lecteurs) {
        QVERIFY2(type.count(l) == 1, l.c_str());
        QVERIFY2(!ibead::systeme_pseudo(type.at(l)), (l + " is " + type.at(l)).c_str());
    }
    qInfo("%zu drives listed, %d pseudo filesystems left out", lecteurs.size(), pseudo);
    QVERIFY(pseudo > 0); // /proc at least, or the check proves nothing
}

QTEST_MAIN(TestPseudo)
#include "gui_test_pseudo.moc"
