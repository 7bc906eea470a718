// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The sliders of every page with the mouse, through the window: the top end is the
// maximum, a dragged thumb runs the rule only when released, and the wheel moves by one.

#include "outils/fenetre.h"
#include "outils/page.h"
#include "ui/controles.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QWheelEvent>

using namespace essai;
using ibead::BarreVerticale;

namespace {

enum class Champ { contraste, bande, true_bass, son_3d };

// The image after the rule of the slider has stored `v`.
Tampon attendu(Tampon t, Champ c, int bande, int v) {
    switch (c) {
    case Champ::contraste:
        ibead::ecrire_contraste(t, v);
        break;
    case Champ::bande:
        ibead::ecrire_bande(t, champs::bande(0, bande), v);
        break;
    case Champ::true_bass:
        ibead::ecrire_niveau(t, champs::true_bass, v);
        break;
    case Champ::son_3d:
        ibead::ecrire_niveau(t, champs::son_3d, v);
        break;
    }
    return t;
}

// Every slider at its top end.
Valeurs au_maximum() {
    Valeurs v = valeurs_a;
    v["contraste"] = 10;
    v["true_bass"] = 10;
    v["son_3d"] = 10;
    for (int b = 0; b < 5; ++b)
        v.bande(b) = 20;
    return v;
}

// Points of the bar's groove, in the window: just under the top arrow and just above the
// bottom one, where the thumb stands at either end.
struct Gorge {
    QPoint haut, bas;
};

Gorge gorge(const Fenetre& f, BarreVerticale* bar) {
    const int x = bar->width() / 2;
    const int haut = Page::zone(bar, QStyle::SC_ScrollBarSubLine).bottom() + 3;
    const int bas = Page::zone(bar, QStyle::SC_ScrollBarAddLine).top() - 3;
    return {bar->mapTo(f.form.get(), QPoint(x, haut)), bar->mapTo(f.form.get(), QPoint(x, bas))};
}

// Presses at `de`, moves in steps to `a` calling `pendant` after each, releases there.
// False when the press did not take the thumb.
bool glisser(const Fenetre& f, BarreVerticale* bar, QPoint de, QPoint a,
             const std::function<void()>& pendant = {}) {
    QWindow* w = f.form->windowHandle();
    QTest::mousePress(w, Qt::LeftButton, {}, de);
    const bool pris = bar->isSliderDown();
    for (int i = 1; i <= 8; ++i) {
        QTest::mouseMove(w, de + (a - de) * i / 8);
        if (pendant)
            pendant();
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, a);
    QCoreApplication::processEvents();
    return pris;
}

void tourner(const Fenetre& f, BarreVerticale* bar, int crans) {
    const QPoint p = f.centre(bar);
    QWheelEvent e(p, f.form->mapToGlobal(p), QPoint(), QPoint(0, 120 * crans), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(f.form->windowHandle(), &e);
    QCoreApplication::processEvents();
}

} // namespace

class TestCurseurs : public QObject {
    Q_OBJECT

private slots:
    void haut_au_maximum_data();
    void haut_au_maximum();
    void regle_au_relachement_data();
    void regle_au_relachement();
    void molette_data();
    void molette();
    void marque_de_focus_data();
    void marque_de_focus();
    void touches_data();
    void touches();
};

namespace {

struct Curseur {
    const char* ligne;
    QString page, nom, etiquette;
    Champ champ;
    int bande, minimum, maximum;
};

// The eight sliders, each on its page, with the label that shows its value.
std::vector<Curseur> liste_curseurs() {
    std::vector<Curseur> c = {
        {"Contraste", "Command5", "VScroll2", "Label1", Champ::contraste, 0, 0, 10}};
    static const char* const bandes[] = {"Bande 62", "Bande 250", "Bande 1K", "Bande 4K",
                                         "Bande 16K"};
    for (int b = 0; b < 5; ++b)
        c.push_back({bandes[b], "show_egal", QStringLiteral("VScroll1_%1").arg(b),
                     QStringLiteral("Label2_%1").arg(b), Champ::bande, b, -12, 20});
    c.push_back({"True bass", "Command9", "VScroll3", "Label15", Champ::true_bass, 0, 0, 10});
    c.push_back({"Son 3D", "Command9", "VScroll4", "Label17", Champ::son_3d, 0, 0, 10});
    return c;
}

void curseurs() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("etiquette");
    QTest::addColumn<int>("champ");
    QTest::addColumn<int>("bande");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    for (const Curseur& c : liste_curseurs())
        QTest::newRow(c.ligne) << c.page << c.nom << c.etiquette << int(c.champ) << c.bande
                               << c.minimum << c.maximum;
}

} // namespace

void TestCurseurs::haut_au_maximum_data() {
    curseurs();
}

// Loaded at its maximum, the thumb stands at the top: taken there and dragged to the
// bottom it gives the minimum; taken at the bottom and dragged up, the maximum again.
void TestCurseurs::haut_au_maximum() {
    QFETCH(QString, page);
    QFETCH(QString, nom);
    QFETCH(QString, etiquette);
    QFETCH(int, champ);
    QFETCH(int, bande);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    Fenetre f;
    QVERIFY(f.demarrer_et_montrer(image(au_maximum())));
    f.cliquer(page);
    auto* bar = f.controle<BarreVerticale>(nom);
    QVERIFY(bar && bar->isVisible());
    QCOMPARE(bar->value(), maximum);
    const Tampon depart = f.tampon();
    const Gorge g = gorge(f, bar);

    QVERIFY2(glisser(f, bar, g.haut, g.bas), "no thumb under the top arrow at the maximum");
    QCOMPARE(bar->value(), minimum);
    QCOMPARE(f.etiquette(qPrintable(etiquette))->text(), QString::number(minimum));
    QVERIFY(f.tampon() == attendu(depart, Champ(champ), bande, minimum));

    QVERIFY2(glisser(f, bar, g.bas, g.haut), "no thumb above the bottom arrow at the minimum");
    QCOMPARE(bar->value(), maximum);
    QVERIFY(f.tampon() == attendu(depart, Champ(champ), bande, maximum));
}

void TestCurseurs::regle_au_relachement_data() {
    curseurs();
}

// While the thumb is dragged nothing is stored, shown or posted; the release runs the rule
// for the value where the thumb was let go.
void TestCurseurs::regle_au_relachement() {
    QFETCH(QString, page);
    QFETCH(QString, nom);
    QFETCH(QString, etiquette);
    QFETCH(int, champ);
    QFETCH(int, bande);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    Fenetre f;
    QVERIFY(f.demarrer_et_montrer(image(au_maximum())));
    f.cliquer(page);
    auto* bar = f.controle<BarreVerticale>(nom);
    QVERIFY(bar && bar->isVisible());
    QLabel* valeur = f.etiquette(qPrintable(etiquette));
    f.etiquette("Label10")->setText(QStringLiteral("avant"));
    valeur->setText(QStringLiteral("avant"));
    const Tampon depart = f.tampon();
    const Gorge g = gorge(f, bar);

    int pas = 0;
    bool calme = true;
    const bool pris = glisser(f, bar, g.haut, g.bas, [&] {
        ++pas;
        calme = calme && f.tampon() == depart && valeur->text() == QLatin1String("avant") &&
                f.statut() == QLatin1String("avant") && bar->value() == maximum;
    });
    QVERIFY(pris);
    QVERIFY2(calme, "the rule ran while the thumb was dragged");
    QCOMPARE(pas, 8);
    QCOMPARE(bar->value(), minimum);
    QCOMPARE(valeur->text(), QString::number(minimum));
    QVERIFY(f.tampon() == attendu(depart, Champ(champ), bande, minimum));
    // Only the contrast and the bands post the unsaved-change message.
    const bool poste = Champ(champ) == Champ::contraste || Champ(champ) == Champ::bande;
    QCOMPARE(f.statut(), poste ? non_enregistre : QStringLiteral("avant"));
}

void TestCurseurs::molette_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("champ");
    QTest::addColumn<int>("bande");
    QTest::addColumn<int>("valeur"); // as loaded
    QTest::newRow("Contraste") << "Command5"
                               << "VScroll2" << int(Champ::contraste) << 0
                               << valeurs_a["contraste"];
    QTest::newRow("Bande 1K") << "show_egal"
                              << "VScroll1_2" << int(Champ::bande) << 2
                              << valeurs_a[ibead::modele::bande(0, 2)];
    QTest::newRow("True bass") << "Command9"
                               << "VScroll3" << int(Champ::true_bass) << 0
                               << valeurs_a["true_bass"];
}

// One notch up raises the value by one, one notch down lowers it by one; each runs the
// rule.
void TestCurseurs::molette() {
    QFETCH(QString, page);
    QFETCH(QString, nom);
    QFETCH(int, champ);
    QFETCH(int, bande);
    QFETCH(int, valeur);
    Fenetre f;
    QVERIFY(f.demarrer_et_montrer());
    f.cliquer(page);
    auto* bar = f.controle<BarreVerticale>(nom);
    QVERIFY(bar && bar->isVisible());
    QCOMPARE(bar->value(), valeur);
    const Tampon depart = f.tampon();

    tourner(f, bar, 1);
    QCOMPARE(bar->value(), valeur + 1);
    QVERIFY(f.tampon() == attendu(depart, Champ(champ), bande, valeur + 1));
    tourner(f, bar, -1);
    tourner(f, bar, -1);
    QCOMPARE(bar->value(), valeur - 1);
    QVERIFY(f.tampon() == attendu(depart, Champ(champ), bande, valeur - 1));
}

void TestCurseurs::marque_de_focus_data() {
    curseurs();
}

// Reached with Tab, a slider shows it: its picture changes, visibly, in its own place and
// size, and is as before once Tab has gone on. At any scale (QT_SCALE_FACTOR).
void TestCurseurs::marque_de_focus() {
    QFETCH(QString, page);
    QFETCH(QString, nom);
    Fenetre f;
    QVERIFY(f.demarrer_et_montrer());
    QVERIFY(QTest::qWaitForWindowActive(f.form.get(), attente_max_ms));
    f.cliquer(page);
    auto* bar = f.controle<BarreVerticale>(nom);
    QVERIFY(bar && bar->isVisible());
    const QRect place = bar->geometry();
    const QImage sans = bar->grab().toImage();
    const qreal echelle = sans.devicePixelRatio();
    QCOMPARE(sans.size(), bar->size() * echelle);

    for (int i = 0; i < 60 && QApplication::focusWidget() != bar; ++i)
        QTest::keyClick(f.form->windowHandle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), bar);
    QCOMPARE(bar->geometry(), place);
    const QImage avec = bar->grab().toImage();
    QCOMPARE(avec.size(), sans.size());
    // The thumb, in the image's pixels: the mark stays on it, not one pixel past.
    const QRect pouce = Page::zone(bar, QStyle::SC_ScrollBarSlider);
    const QRectF pouce_image(pouce.topLeft() * echelle, pouce.size() * echelle);
    QVERIFY(!pouce.isEmpty());
    int marques = 0;
    QStringList dehors;
    for (int y = 0; y < avec.height(); ++y)
        for (int x = 0; x < avec.width(); ++x) {
            const QColor a = avec.pixelColor(x, y), s = sans.pixelColor(x, y);
            if (qAbs(a.red() - s.red()) + qAbs(a.green() - s.green()) + qAbs(a.blue() - s.blue()) >
                60) {
                ++marques;
                if (!pouce_image.contains(QPointF(x + 0.5, y + 0.5)) && dehors.size() < 8)
                    dehors << QStringLiteral("(%1, %2)").arg(x).arg(y);
            }
        }
    // More than a stray pixel: a mark at least as long as the bar is wide, twice over.
    QVERIFY2(marques >= 2 * bar->width() * echelle * echelle, qPrintable(QString::number(marques)));
    QVERIFY2(dehors.isEmpty(),
             qPrintable(QStringLiteral("outside the thumb ") + QString::number(pouce_image.x()) +
                        "," + QString::number(pouce_image.y()) + " " +
                        QString::number(pouce_image.width()) + "x" +
                        QString::number(pouce_image.height()) + ": " +
                        dehors.join(QLatin1Char(' '))));

    QTest::keyClick(f.form->windowHandle(), Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != bar);
    QCOMPARE(bar->geometry(), place);
    QCOMPARE(bar->grab().toImage(), sans);
}

void TestCurseurs::touches_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("etiquette");
    QTest::addColumn<int>("champ");
    QTest::addColumn<int>("bande");
    QTest::addColumn<int>("touche");
    QTest::addColumn<int>("valeur");
    // Each bar off both ends, so that every key moves it: 5 on 0-10, 4 on the bands' -12-20.
    struct Touche {
        const char* nom;
        Qt::Key touche;
        int vers; // 2: the top end, -2: the bottom end, else the step
    };
    const Touche touches[] = {{"Home", Qt::Key_Home, 2},      {"End", Qt::Key_End, -2},
                              {"Up", Qt::Key_Up, 1},          {"Down", Qt::Key_Down, -1},
                              {"Left", Qt::Key_Left, 1},      {"Right", Qt::Key_Right, -1},
                              {"Page Up", Qt::Key_PageUp, 1}, {"Page Down", Qt::Key_PageDown, -1}};
    for (const Curseur& c : liste_curseurs()) {
        const int depart = c.champ == Champ::bande ? 4 : 5;
        for (const Touche& t : touches) {
            const int valeur = t.vers == 2 ? c.maximum : t.vers == -2 ? c.minimum : depart + t.vers;
            QTest::addRow("%s, %s", c.ligne, t.nom)
                << c.page << c.nom << c.etiquette << int(c.champ) << c.bande << int(t.touche)
                << valeur;
        }
    }
}

// The keys go the platform scroll bar's way on bars whose top end is the maximum: Home to
// the top, End to the bottom, Up and Left up, Down and Right down. One key, one change: the
// rule runs once and stores the value.
void TestCurseurs::touches() {
    QFETCH(QString, page);
    QFETCH(QString, nom);
    QFETCH(QString, etiquette);
    QFETCH(int, champ);
    QFETCH(int, bande);
    QFETCH(int, touche);
    QFETCH(int, valeur);
    Valeurs milieu = valeurs_a;
    milieu["contraste"] = 5;
    milieu["true_bass"] = 5;
    milieu["son_3d"] = 5;
    for (int b = 0; b < 5; ++b)
        milieu.bande(b) = 4;
    Fenetre f;
    QVERIFY(f.demarrer_et_montrer(image(milieu)));
    QVERIFY(QTest::qWaitForWindowActive(f.form.get(), attente_max_ms));
    f.cliquer(page);
    auto* bar = f.controle<BarreVerticale>(nom);
    QVERIFY(bar && bar->isVisible());
    bar->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), bar);
    const Tampon depart = f.tampon();
    QSignalSpy regle(bar, &QAbstractSlider::valueChanged);

    QTest::keyClick(f.form->windowHandle(), Qt::Key(touche));
    QCOMPARE(bar->value(), valeur);
    QCOMPARE(regle.count(), 1);
    QCOMPARE(f.etiquette(qPrintable(etiquette))->text(), QString::number(valeur));
    QVERIFY(f.tampon() == attendu(depart, Champ(champ), bande, valeur));
}

QTEST_MAIN(TestCurseurs)
#include "gui_test_curseurs.moc"
