// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "outils/fenetre.h"

#include "app/lancement.h"
#include "settings/encodages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QWindow>

namespace essai {

// Turns named field values into a settings image, puts that image on a made-up drive, and runs the
// real window over it. Valeurs fills a value for each row of the model's table, image writes those
// values into a Tampon, and baladeur stores the bytes as a file in a new drive of the fake
// platform. demarrer then builds the window over that platform, and montrer puts it on screen.
// Clicks and pointer moves go to the window's native handle, so both steps come before them.
QByteArray octets(const Tampon& t) {
    return QByteArray(reinterpret_cast<const char*>(t.data()), static_cast<qsizetype>(t.size()));
}

namespace {

// The model answers the table's size for an unknown name. v_ has exactly that many entries, so
// used as an index it would fall just past the end.
std::size_t position(std::string_view nom) {
    const std::size_t i = ibead::modele::position(nom);
    if (i == ibead::modele::table.size()) {
        qFatal("no field is named %.*s", static_cast<int>(nom.size()), nom.data());
    }
    return i;
}

} // namespace

Valeurs::Valeurs(std::initializer_list<std::pair<std::string_view, int>> nommees, int premiere_freq,
                 std::array<int, 5> bandes_courbe_0) {
    for (std::size_t i = 0; i < v_.size(); ++i) {
        const ibead::modele::Champ& c = ibead::modele::table[i];
        v_[i] = c.min;
        if (c.sorte == ibead::modele::Sorte::frequence) {
            // From 88000, the preset numbered 3 gets 89500.
            v_[i] = premiere_freq + 500 * c.numero;
        } else if (c.sorte == ibead::modele::Sorte::bande) {
            // The remainder keeps these values within 0 to 20: curve 3, band 4 gives 7, and a sum
            // of 21 goes back to 0.
            v_[i] = c.numero == 0 ? bandes_courbe_0[static_cast<std::size_t>(c.bande)]
                                  : (c.numero + c.bande) % 21;
        }
    }
    // Named values come last so that they win over the defaults above; of two entries with the
    // same name, the later one stays.
    for (const auto& [nom, valeur] : nommees) {
        (*this)[nom] = valeur;
    }
}

int& Valeurs::operator[](std::string_view nom) {
    return v_[position(nom)];
}
int Valeurs::operator[](std::string_view nom) const {
    return v_[position(nom)];
}
int Valeurs::operator[](const ibead::modele::Champ& c) const {
    // The index is the distance from the table's start, so `c` must be a reference into the table
    // itself: a copy of a row would give a meaningless index.
    return v_[static_cast<std::size_t>(&c - ibead::modele::table.data())];
}
int& Valeurs::bande(int b) {
    return v_[static_cast<std::size_t>(&ibead::modele::bande(0, b) - ibead::modele::table.data())];
}

Tampon image(const Valeurs& v) {
    Tampon t{};
    for (std::size_t k = 0; k < t.size(); ++k) {
        // 11, 48, 85 and so on. As 37 is odd, any 256 bytes in a row all differ. The fields are
        // written over this pattern, so it has to come first.
        t[k] = static_cast<std::uint8_t>((k * 37 + 11) & 0xFF);
    }
    for (const ibead::modele::Champ& c : ibead::modele::table) {
        if (c.sorte == ibead::modele::Sorte::bande && c.numero != 0) {
            t[c.place] = static_cast<std::uint8_t>(v[c]); // the first byte only
        } else if (!ibead::modele::changer(t, c, v[c])) {
            qFatal("%s does not accept %d", std::string(c.nom()).c_str(), v[c]);
        }
    }
    return t;
}

bool ecrire(const QString& chemin, const QByteArray& contenu) {
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contenu) == contenu.size();
}

bool remplacer(const QString& chemin, const QByteArray& contenu) {
    QFile f(chemin);
    // The file is cut to size after the write: 10 bytes put over 16 would otherwise leave the last
    // 6 old ones behind.
    return f.open(QIODevice::ReadWrite) && f.write(contenu) == contenu.size() &&
           f.resize(contenu.size());
}

// A missing file and an empty one give the same result.
QByteArray lire(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return f.readAll();
}

Fenetre::Fenetre() {
    // Set before the list is written, since programme() reads it back.
    factice->programme = creer(QStringLiteral("programme")).toStdString();
    if (!ecrire(programme() + QStringLiteral("station_fm2.csv"),
                QByteArrayLiteral("Parisx;Paris;95.2;Radio A;98.0;Radio B\n"))) {
        // qFail records the failure without leaving the constructor; demarrer_et_montrer looks at
        // it later.
        QTest::qFail("station list not written", __FILE__, __LINE__);
    }
}

// The window goes before the platform it uses.
Fenetre::~Fenetre() {
    form.reset();
}

QString Fenetre::creer(const QString& nom) const {
    // mkpath also succeeds on a folder that exists, so a name used twice gives the same folder
    // with its files kept.
    QDir(dossier.path()).mkpath(nom);
    return dossier.path() + QLatin1Char('/') + nom + QLatin1Char('/');
}

QString Fenetre::lecteur(const QString& nom, const QString& fichier, const QByteArray& contenu) {
    const QString racine = creer(nom);
    // Without a file name the drive is left empty.
    if (!fichier.isEmpty() && !ecrire(racine + fichier, contenu)) {
        QTest::qFail(qPrintable(racine + fichier), __FILE__, __LINE__);
    }
    // No current folder of its own, so the root is used, and ready to be opened. Each call adds a
    // drive, in call order, even for a name already used.
    factice->disques.push_back({racine.toStdString(), std::nullopt, true});
    return racine;
}

QString Fenetre::baladeur(const Tampon& t, const QString& nom) {
    return lecteur(nom, QStringLiteral("settings.dat"), octets(t));
}

bool Fenetre::demarrer(ibead::Plateforme* autre, bool pages_d_abord) {
    ibead::Plateforme& p = autre != nullptr ? *autre : *factice;
    // The list read while the window is built, as lancer has it.
    form = std::make_unique<ibead::Form1>(p, ibead::lire_villes_en_avance(p));
    // Between the construction and Form_Load, so that the start-up finds the controls in place.
    if (pages_d_abord)
        construire_pages();
    return form->Form_Load();
}

void Fenetre::construire_pages() const {
    for (ibead::PageDifferee* page : form->findChildren<ibead::PageDifferee*>())
        page->construire();
}

bool Fenetre::montrer() {
    form->show();
    return QTest::qWaitForWindowExposed(form.get(), attente_max_ms);
}

// A drive file that could not be written only marks the test as failed, hence the last check.
bool Fenetre::demarrer_et_montrer(const Tampon& t) {
    baladeur(t);
    return demarrer() && montrer() && !QTest::currentTestFailed();
}

// mapTo needs the window to be an ancestor of `w`.
QPoint Fenetre::centre(const QWidget* w) const {
    return w->mapTo(form.get(), w->rect().center());
}

void Fenetre::cliquer(const QWidget* w) const {
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, centre(w));
    // Lets what the click queued run before the test looks at the result.
    QCoreApplication::processEvents();
}

void Fenetre::survoler(const QPoint& p) const {
    QTest::mouseMove(form->windowHandle(), p);
    QCoreApplication::processEvents();
}

} // namespace essai
