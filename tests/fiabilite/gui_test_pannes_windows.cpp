// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The write paths of the real window through the real Windows layer, on a drive letter of
// its own (IBEAD_LECTEUR_BALADEUR, given by scripts/test-windows): the player found at that
// root, "Ecrire i-bead" leaving exactly hidden, system and read-only as GetFileAttributesW
// reads them, and the faults: the player's settings.dat removed, a read-only backup, and
// the backup's disk full (IBEAD_LECTEUR_PLEIN, a small drive that the script mounts as
// root). Each fault gives a message naming
// the file and the reason, no success text and an unchanged image.

#include "outils/fenetre.h"

#include "plateforme/plateforme_windows.h"

#include <QDir>

#include <windows.h>

using namespace essai;

namespace {

// The real Windows layer on one drive, with the program folder chosen by the test.
class PlateformeEssai : public ibead::PlateformeWindows {
public:
    std::string lecteur;
    std::string programme;
    std::vector<std::string> lecteurs() override { return {lecteur}; }
    std::string dossier_programme() override { return programme; }
};

std::wstring large(const QString& chemin) {
    return QDir::toNativeSeparators(chemin).toStdWString();
}

DWORD attributs(const QString& chemin) {
    return ::GetFileAttributesW(large(chemin).c_str());
}

bool poser(const QString& chemin, DWORD a) {
    return ::SetFileAttributesW(large(chemin).c_str(), a) != 0;
}

// Wine gives every file the archive bit, whatever is asked: it is not looked at there.
bool sous_wine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

constexpr DWORD hsr = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY;

const QString introuvable = QStringLiteral("fichier ou dossier introuvable");
const QString refuse = QStringLiteral("accès refusé");
const QString plein = QStringLiteral("le disque est plein");

class Banc : public Fenetre {
public:
    PlateformeEssai plateforme;
    QString racine; // the player's drive, "Q:/"

    explicit Banc(const QString& lettre) : racine(lettre + QLatin1Char('/')) {
        plateforme.lecteur = lettre.toStdString();
        plateforme.programme = QDir::toNativeSeparators(programme()).toStdString();
        vider();
    }
    ~Banc() {
        form.reset();
        vider();
    }
    QString baladeur() const { return racine + QStringLiteral("settings.dat"); }
    QString sauvegarde() const { return programme() + QStringLiteral("settings.dat"); }

    // The player's file as the program leaves it.
    bool poser_baladeur(const Tampon& t) {
        return ecrire(baladeur(), octets(t)) && poser(baladeur(), hsr);
    }
    bool demarrer_baladeur() {
        if (!ouvrir(&plateforme)) {
            return false;
        }
        if (!textes().isEmpty()) {
            qWarning("start-up: %s", qPrintable(textes().join(QLatin1Char(';'))));
            return false;
        }
        return true;
    }

private:
    // The drive is shared by the cases: each starts and ends with it empty.
    void vider() const {
        const QString f = baladeur();
        poser(f, FILE_ATTRIBUTE_NORMAL);
        QFile::remove(f);
        poser(sauvegarde(), FILE_ATTRIBUTE_NORMAL);
    }
};

void verifier_echec(Banc& b, const Tampon& image_avant, const QString& chemin,
                    const QString& raison) {
    QCOMPARE(b.textes().size(), 1);
    const QString m = b.textes().first();
    QVERIFY2(m.contains(QDir::toNativeSeparators(chemin), Qt::CaseInsensitive), qPrintable(m));
    QVERIFY2(m.contains(raison), qPrintable(m));
    QCOMPARE(b.statut(), charge);
    QVERIFY(b.tampon() == image_avant);
}

} // namespace

class TestPannesWindows : public QObject {
    Q_OBJECT

    QString lettre_;

private slots:
    void init();
    void ecriture_laisse_cache_systeme_lecture_seule();
    void settings_du_baladeur_supprime();
    void sauvegarde_en_lecture_seule();
    void sauvegarde_et_lecture_a_cote_du_programme();
    void disque_plein_pendant_la_sauvegarde();
    void tubes_a_la_place_des_fichiers();
};

void TestPannesWindows::init() {
    lettre_ = qEnvironmentVariable("IBEAD_LECTEUR_BALADEUR");
    if (lettre_.isEmpty()) {
        QSKIP("IBEAD_LECTEUR_BALADEUR names no drive for the player (scripts/test-windows "
              "gives one)");
    }
}

void TestPannesWindows::ecriture_laisse_cache_systeme_lecture_seule() {
    Banc b(lettre_);
    QVERIFY(b.poser_baladeur(image(valeurs_a)));
    QVERIFY(b.demarrer_baladeur());
    QCOMPARE(b.statut(), charge);
    // The player's file is loaded into the window: an edit, then written.
    b.cliquer(b.bouton("Command3"));
    b.cliquer(QStringLiteral("Option3_5"));
    QCOMPARE(b.tampon()[champs::mode_repetition], 5);
    b.cliquer(b.bouton("enreg_ibead"));
    QVERIFY2(b.textes().isEmpty(), qPrintable(b.textes().join(QLatin1Char(';'))));
    QCOMPARE(b.statut(), ecrit);
    QCOMPARE(lire(b.baladeur()), octets(b.tampon()));

    DWORD a = attributs(b.baladeur());
    if (sous_wine()) {
        a &= ~DWORD{FILE_ATTRIBUTE_ARCHIVE};
    }
    QCOMPARE(a, hsr);
}

void TestPannesWindows::settings_du_baladeur_supprime() {
    Banc b(lettre_);
    QVERIFY(b.poser_baladeur(image(valeurs_a)));
    QVERIFY(b.demarrer_baladeur());
    const Tampon avant = b.tampon();
    QVERIFY(poser(b.baladeur(), FILE_ATTRIBUTE_NORMAL));
    QVERIFY(QFile::remove(b.baladeur()));

    b.cliquer(b.bouton("enreg_ibead"));
    verifier_echec(b, avant, b.baladeur(), introuvable);
    // Never made again: the player would not take a file of the program's making.
    QCOMPARE(attributs(b.baladeur()), INVALID_FILE_ATTRIBUTES);
}

void TestPannesWindows::sauvegarde_en_lecture_seule() {
    Banc b(lettre_);
    QVERIFY(b.poser_baladeur(image(valeurs_a)));
    const QByteArray ancienne = octets(image(valeurs_b));
    QVERIFY(ecrire(b.sauvegarde(), ancienne));
    QVERIFY(poser(b.sauvegarde(), FILE_ATTRIBUTE_READONLY));
    QVERIFY(b.demarrer_baladeur());
    QVERIFY(b.bouton("Command2")->isEnabled());
    const Tampon avant = b.tampon();

    b.cliquer(b.bouton("Command8"));
    verifier_echec(b, avant, b.sauvegarde(), refuse);
    QCOMPARE(lire(b.sauvegarde()), ancienne);
    QVERIFY(attributs(b.sauvegarde()) & FILE_ATTRIBUTE_READONLY);
}

void TestPannesWindows::sauvegarde_et_lecture_a_cote_du_programme() {
    Banc b(lettre_);
    QVERIFY(b.poser_baladeur(image(valeurs_a)));
    QVERIFY(b.demarrer_baladeur());
    QVERIFY(!b.bouton("Command2")->isEnabled());
    b.cliquer(b.bouton("Command8"));
    QVERIFY2(b.textes().isEmpty(), qPrintable(b.textes().join(QLatin1Char(';'))));
    QCOMPARE(lire(b.sauvegarde()), octets(image(valeurs_a)));
    QVERIFY(b.bouton("Command2")->isEnabled());

    // The backup back in, then onto the player.
    QVERIFY(ecrire(b.sauvegarde(), octets(image(valeurs_b))));
    b.cliquer(b.bouton("Command2"));
    QVERIFY(b.tampon() == image(valeurs_b));
    b.cliquer(b.bouton("enreg_ibead"));
    QCOMPARE(b.statut(), ecrit);
    QCOMPARE(lire(b.baladeur()), octets(image(valeurs_b)));
}

void TestPannesWindows::disque_plein_pendant_la_sauvegarde() {
    const QString lecteur = qEnvironmentVariable("IBEAD_LECTEUR_PLEIN");
    if (lecteur.isEmpty()) {
        QSKIP("IBEAD_LECTEUR_PLEIN names no small drive (scripts/test-windows mounts one as "
              "root)");
    }
    // The program folder is that drive's root; emptied again whatever the outcome.
    const QString racine = lecteur + QLatin1Char('/');
    const QString remplissage = racine + QStringLiteral("remplissage");
    const QString sauvegarde = racine + QStringLiteral("settings.dat");
    const QString stations = racine + QStringLiteral("station_fm2.csv");
    struct Vider {
        QStringList fichiers;
        ~Vider() {
            for (const QString& f : fichiers) {
                QFile::remove(f);
            }
        }
    } vider{{remplissage, sauvegarde, stations}};
    Banc b(lettre_);
    b.plateforme.programme = QDir::toNativeSeparators(racine).toStdString();
    QVERIFY(ecrire(stations, QByteArrayLiteral("Parisx;Paris;95.2;Radio A\n")));
    QVERIFY(b.poser_baladeur(image(valeurs_a)));
    QVERIFY(b.demarrer_baladeur());
    QVERIFY(!b.bouton("Command2")->isEnabled());
    {
        QFile f(remplissage);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray bloc(4096, 'x');
        while (f.write(bloc) == bloc.size() && f.flush()) {
        }
    }
    const Tampon avant = b.tampon();
    const QByteArray baladeur_avant = lire(b.baladeur());

    b.cliquer(b.bouton("Command8"));
    verifier_echec(b, avant, sauvegarde, plein);
    QCOMPARE(lire(b.baladeur()), baladeur_avant);
    // No backup that is not one: a load of it would report success over a short file.
    QVERIFY2(!QFile::exists(sauvegarde) || lire(sauvegarde).size() == 600,
             "a failed backup left a partial settings.dat beside the program");
}

// The program folder is Windows' folder of named pipes: the station list and the backup are
// pipes whose other end never writes, which a read would wait on for ever. The list is
// refused with its reason and the window starts; "Lire sauvegarde" fails at once.
void TestPannesWindows::tubes_a_la_place_des_fichiers() {
    class PlateformeTubes : public PlateformeEssai {
    public:
        using PlateformeEssai::lister;
        ibead::Resultat<std::vector<std::string>>
        lister(const std::string& dossier, const std::string& nom, ibead::Lien lien) override {
            if (dossier == programme) {
                return std::vector<std::string>{nom}; // the backup, as a listing would show it
            }
            return PlateformeEssai::lister(dossier, nom, lien);
        }
    };
    // Before the window, which uses it until it goes.
    PlateformeTubes p;
    p.lecteur = lettre_.toStdString();
    p.programme = "\\\\.\\pipe\\";
    Banc b(lettre_);
    std::vector<HANDLE> serveurs;
    struct Fermer {
        std::vector<HANDLE>& h;
        ~Fermer() {
            for (const HANDLE x : h) {
                ::CloseHandle(x);
            }
        }
    } fermer{serveurs};
    for (const wchar_t* nom : {L"\\\\.\\pipe\\station_fm2.csv", L"\\\\.\\pipe\\settings.dat",
                               L"\\\\.\\pipe\\settings.dat"}) {
        serveurs.push_back(::CreateNamedPipeW(nom, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                                              PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr));
        QVERIFY2(serveurs.back() != INVALID_HANDLE_VALUE,
                 qPrintable(QString::number(::GetLastError())));
    }
    QVERIFY(b.poser_baladeur(image(valeurs_a)));
    QVERIFY(b.ouvrir(&p));
    QCOMPARE(b.textes(), QStringList{QStringLiteral(
                             "La liste des stations \\\\.\\pipe\\station_fm2.csv ne peut pas "
                             "être utilisée : ce n'est pas un fichier ordinaire. Le "
                             "choix de la ville reste vide.")});
    QCOMPARE(b.statut(), charge);
    QCOMPARE(b.page<ibead::PageFm>()->Combo2()->count(), 0);
    QVERIFY(b.bouton("Command2")->isEnabled());

    b.textes().clear();
    b.cliquer(b.bouton("Command2"));
    QCOMPARE(b.textes(), QStringList{inconnu});
    QVERIFY(!b.bouton("enreg_ibead")->isEnabled());
}

QTEST_MAIN(TestPannesWindows)
#include "gui_test_pannes_windows.moc"
