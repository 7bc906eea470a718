// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Where every control of every page stands in its frame, in the real window: positions
// and sizes in twips, 15 to a pixel.

#include "outils/fenetre.h"
#include "ui/controles.h"

#include <vector>

using namespace essai;

class TestDisposition : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void controles_des_pages_data();
    void controles_des_pages();
    void chaque_controle_a_sa_ligne();

private:
    // One window for the whole table: nothing here changes it.
    std::unique_ptr<Fenetre> f;
};

void TestDisposition::initTestCase() {
    f = std::make_unique<Fenetre>();
    QVERIFY(f->demarrer_et_montrer());
    f->construire_pages();
}

void TestDisposition::cleanupTestCase() {
    f.reset();
}

namespace {

struct Ligne {
    QString nom, cadre;
    QRect twips;
    bool elargi;
};
std::vector<Ligne>* lignes_en_cours = nullptr;

void ligne(const QString& nom, const QString& cadre, int gauche, int haut, int largeur, int hauteur,
           bool elargi = false) {
    lignes_en_cours->push_back({nom, cadre, QRect(gauche, haut, largeur, hauteur), elargi});
}

QString nom(const char* groupe, int k) {
    return QStringLiteral("%1_%2").arg(QLatin1String(groupe)).arg(k);
}

// Every control of the pages: its name, its parent, its place in twips. The preset buttons
// may be wider than given (elargi), over the free space on their right, when the style's
// indicator does not fit in 12 pixels.
std::vector<Ligne> lignes() {
    std::vector<Ligne> l;
    lignes_en_cours = &l;
    for (const char* page : {"Freq_FM", "egaliseur", "parametre", "srs"})
        ligne(QLatin1String(page), QStringLiteral("Form1"), 0, 1200, 6855, 5055);

    // General page: its two frames stand on the window.
    ligne("Frame8", "Form1", 2280, 3360, 2175, 2895);
    ligne("VScroll2", "Frame8", 240, 360, 375, 2055);
    ligne("Label1", "Frame8", 240, 2520, 375, 255);
    ligne("Frame13", "Form1", 0, 3360, 2295, 2895);
    for (int k = 0; k < 5; ++k)
        ligne(nom("Option11", k), "Frame13", 120, 360 + 240 * k, k == 4 ? 1935 : 1455, 375);

    // FM presets.
    for (int k = 0; k < 15; ++k) {
        const int haut = 240 + 240 * k;
        ligne(nom("Label9", k), "Freq_FM", 120, haut, 255, 255);
        ligne(nom("Text1", k), "Freq_FM", 480, haut, 975, 285);
        ligne(nom("Option2", k), "Freq_FM", 1560, haut, 180, 252, true);
    }
    ligne("enreg_f_fm", "Freq_FM", 1920, 3000, 1215, 855);
    ligne("Combo2", "Freq_FM", 3360, 360, 3132, 315);
    ligne("List1", "Freq_FM", 3360, 960, 3132, 3012);
    ligne("Label16", "Freq_FM", 360, 4080, 6135, 855);

    // Equalizer.
    ligne("Combo1", "egaliseur", 120, 240, 2655, 315);
    ligne("def_egal", "egaliseur", 2640, 840, 1695, 615);
    ligne("raz_egali", "egaliseur", 2640, 1560, 1695, 615);
    const int largeurs_noms[5] = {255, 375, 255, 255, 375};
    for (int b = 0; b < 5; ++b) {
        const int gauche = 240 + 480 * b;
        ligne(nom("VScroll1", b), "egaliseur", gauche, 840, 300, 3500);
        ligne(QStringLiteral("Label%1").arg(4 + b), "egaliseur", gauche, 600, largeurs_noms[b],
              255);
        ligne(nom("Label2", b), "egaliseur", gauche, 4560, 300, 255);
    }
    ligne("Label3", "egaliseur", 4800, 240, 1695, 375);
    for (int k = 0; k < 12; ++k)
        ligne(nom("Option1", k), "egaliseur", 4800, 600 + 360 * k, 1815, 255);

    // Parameters: two rows of three frames, a group of buttons in each.
    struct Groupe {
        const char* cadre;
        int gauche, haut, hauteur;
        const char* options;
        int nombre, premier, pas, largeur;
    };
    const Groupe groupes[] = {
        {"Frame2", 0, 240, 2535, "Option3", 6, 360, 240, 1695},
        {"Frame3", 2280, 240, 2535, "Option4", 7, 360, 240, 1575},
        {"Frame4", 4560, 240, 2535, "Option5", 6, 360, 240, 1455},
        {"Frame5", 0, 2760, 2295, "Option6", 5, 360, 240, 1215},
        {"Frame1", 2280, 2760, 2295, "Option7", 6, 240, 240, 1575},
        {"Frame6", 4560, 2760, 2295, "Option8", 2, 240, 360, 1935},
    };
    for (const Groupe& g : groupes) {
        ligne(QLatin1String(g.cadre), "parametre", g.gauche, g.haut, 2295, g.hauteur);
        for (int k = 0; k < g.nombre; ++k) {
            int largeur = g.largeur;
            if (QLatin1String(g.options) == QLatin1String("Option7") && k >= 4)
                largeur = k == 4 ? 2055 : 1935;
            ligne(nom(g.options, k), QLatin1String(g.cadre), 120, g.premier + g.pas * k, largeur,
                  255);
        }
    }

    // 3D sound.
    ligne("Frame11", "srs", 120, 240, 2055, 3615);
    ligne("VScroll3", "Frame11", 120, 480, 735, 2655);
    ligne("Label15", "Frame11", 240, 3240, 375, 255);
    ligne("Frame12", "srs", 2160, 240, 2295, 3615);
    ligne("VScroll4", "Frame12", 240, 480, 735, 2655);
    ligne("Label17", "Frame12", 480, 3240, 375, 255);
    ligne("Frame7", "srs", 4440, 240, 2295, 3615);
    for (int k = 0; k < 6; ++k)
        ligne(nom("Option9", k), "Frame7", 120, 360 + 360 * k, k == 5 ? 1935 : 1575, 255);
    ligne("Frame10", "srs", 120, 3960, 6495, 975);
    ligne(nom("Option10", 0), "Frame10", 240, 360, 1935, 255);
    ligne(nom("Option10", 1), "Frame10", 1800, 360, 1935, 255);
    lignes_en_cours = nullptr;
    return l;
}

} // namespace

void TestDisposition::controles_des_pages_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("cadre"); // the control's parent
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<bool>("elargi");
    for (const Ligne& l : lignes())
        QTest::newRow(qPrintable(l.cadre + QLatin1Char('/') + l.nom))
            << l.nom << l.cadre << l.twips << l.elargi;
}

// Every named control in the page frames and in the home page's frames has its line above:
// a control added to a page without its place written down fails here.
void TestDisposition::chaque_controle_a_sa_ligne() {
    QStringList connus;
    for (const Ligne& l : lignes())
        connus << l.nom;
    QStringList oublies;
    for (QGroupBox* cadre : f->form->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
        QList<QWidget*> controles = cadre->findChildren<QWidget*>();
        controles.prepend(cadre);
        for (const QWidget* w : controles) {
            const QString nom = w->objectName();
            if (!nom.isEmpty() && !nom.startsWith(QStringLiteral("qt_")) && !connus.contains(nom))
                oublies << nom;
        }
    }
    QVERIFY2(oublies.isEmpty(), qPrintable(oublies.join(QLatin1Char(' '))));
}

void TestDisposition::controles_des_pages() {
    QFETCH(QString, nom);
    QFETCH(QString, cadre);
    QFETCH(QRect, twips);
    QFETCH(bool, elargi);
    // The search goes through all descendants, so a missing control gives 0 and a name used twice
    // gives 2; QCOMPARE then leaves the function before front() is reached.
    const QList<QWidget*> trouves = f->form->findChildren<QWidget*>(nom);
    QCOMPARE(trouves.size(), 1);
    QWidget* w = trouves.front();
    QWidget* parent = w->parentWidget();
    QCOMPARE(parent == f->form.get() ? QStringLiteral("Form1") : parent->objectName(), cadre);
    // Frame8's 2280, 3360, 2175, 2895 come to 152, 224, 145, 193 in pixels. Values such as 252 or
    // 3132 are no multiple of 15, so their rounding is left to ibead::tw.
    const QRect attendu = ibead::tw(twips.x(), twips.y(), twips.width(), twips.height());
    if (elargi) {
        QCOMPARE(w->pos(), attendu.topLeft());
        QCOMPARE(w->height(), attendu.height());
        QVERIFY2(w->width() >= attendu.width(), qPrintable(QString::number(w->width())));
    } else {
        QCOMPARE(w->geometry(), attendu);
    }
}

QTEST_MAIN(TestDisposition)
#include "gui_test_disposition.moc"
