// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The equalizer page: active equalizer, curve selector, band sliders, default curves.

#include "outils/liste_deroulante.h"
#include "outils/page.h"

#include "egaliseur/page_egaliseur.h"
#include "outils/messages_enregistres.h"
#include "settings/champs.h"
#include "settings/encodages.h"
#include "settings/modele.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace ibead;
using Banc = essai::Page;

namespace {

const QColor mauve(255, 192, 255);
const QStringList courbes = {"normal", "jazz",  "pop",  "rock",   "classique", "extrème basses",
                             "techno", "danse", "live", "Reggae", "perso"};

// Writes the five bands of curve p in their canonical form.
void poser_courbe(Tampon& t, int p, std::array<int, 5> v) {
    for (int b = 0; b < 5; ++b)
        ecrire_bande(t, champs::bande(p, b), v[static_cast<std::size_t>(b)]);
}

std::array<int, 5> sliders(PageEgaliseur* page) {
    std::array<int, 5> v{};
    for (int b = 0; b < 5; ++b)
        v[static_cast<std::size_t>(b)] = page->VScroll1(b)->value();
    return v;
}

// The curve part of a load: the bands of the curve shown as the model reads them, given
// to the page up to the first that no slider can show; false there.
bool charger_courbe(PageEgaliseur* page, const Tampon& t) {
    if (page->courbe() < 0)
        return true;
    for (int b = 0; b < 5; ++b) {
        const modele::Champ& c = modele::bande(page->courbe(), b);
        const auto v = modele::lire(t, c).valeur;
        if (!v)
            return false;
        if (!page->afficher({&c, *v}))
            return false;
    }
    return true;
}

QStringList labels(PageEgaliseur* page) {
    QStringList l;
    for (int b = 0; b < 5; ++b)
        l << page->Label2(b)->text();
    return l;
}

// The page shown in a window, with its curve names added at start-up.
struct Egaliseur {
    explicit Egaliseur(bool remplir = true) {
        page = new PageEgaliseur(banc.fenetre.get(), banc.tampon, banc.statut());
        banc.montrer(page);
        if (remplir)
            page->remplir_combo1();
        banc.postes.clear();
    }

    // The user picks item `index` in the drop-down list, with the mouse.
    void choisir(int index) {
        essai::choisir_dans_liste(banc.fenetre.get(), page->Combo1(), index);
        QCOMPARE(page->Combo1()->currentText(), courbes[index]);
    }

    Banc banc;
    PageEgaliseur* page = nullptr;
};

} // namespace

class TestEgaliseur : public QObject {
    Q_OBJECT
private slots:
    void depart();
    void remplir_combo1();
    void egaliseur_actif_data();
    void egaliseur_actif();
    void bande_par_les_clics();
    void bande_aux_bouts();
    void choix_d_une_courbe();
    void choix_aux_memes_valeurs();
    void fleches_dans_le_champ_de_combo1_data();
    void fleches_dans_le_champ_de_combo1();
    void courbe_a_bande_non_affichable();
    void chargement_arrete_a_la_bande_non_affichable();
    void texte_modifie();
    void valeurs_par_defaut_data();
    void valeurs_par_defaut();
    void mise_a_normal();
    void remise_apres_bande_non_affichable_data();
    void remise_apres_bande_non_affichable();
    void clic_sur_une_valeur();
};

void TestEgaliseur::depart() {
    Banc banc;
    auto* page = new PageEgaliseur(banc.fenetre.get(), banc.tampon, banc.statut());
    banc.montrer();
    QVERIFY(!page->isVisible());
    QCOMPARE(page->objectName(), QStringLiteral("egaliseur"));
    QCOMPARE(page->title(), QStringLiteral("Egaliseur"));
    QCOMPARE(page->geometry(), tw(0, 1200, 6855, 5055));
    QCOMPARE(page->palette().color(QPalette::Window), mauve);
    QVERIFY(page->autoFillBackground());

    // Hidden, the page has built none of its controls; asking for one builds them all.
    QVERIFY(page->findChildren<QWidget*>().isEmpty());
    QComboBox* c = page->Combo1();
    QCOMPARE(page->findChild<QComboBox*>("Combo1"), c);
    QVERIFY(c->isEditable());
    QCOMPARE(c->insertPolicy(), QComboBox::NoInsert);
    QCOMPARE(c->currentText(), QStringLiteral("Combo1"));
    QCOMPARE(c->count(), 0);
    QCOMPARE(c->accessibleName(), QStringLiteral("Courbe"));
    QCOMPARE(page->courbe(), -1);

    const QStringList bandes = {"62", "250", "1K", "4K", "16K"};
    for (int b = 0; b < 5; ++b) {
        auto* v = page->findChild<BarreVerticale*>("VScroll1_" + QString::number(b));
        QCOMPARE(v, page->VScroll1(b));
        QCOMPARE(v->value(), 0);
        QCOMPARE(v->minimum(), -12);
        QCOMPARE(v->maximum(), 20);
        QCOMPARE(v->accessibleName(), "Bande " + bandes[b]);
        auto* l2 = page->findChild<QLabel*>("Label2_" + QString::number(b));
        QCOMPARE(l2, page->Label2(b));
        QCOMPARE(l2->text(), QStringLiteral("_"));
        QVERIFY(l2->alignment() & Qt::AlignHCenter);
        auto* nom = page->findChild<QLabel*>("Label" + QString::number(4 + b));
        QVERIFY(nom);
        QCOMPARE(nom->text(), bandes[b]);
        QCOMPARE(nom->palette().color(QPalette::Window), mauve);
    }
    auto* l3 = page->findChild<QLabel*>("Label3");
    QCOMPARE(l3->text(), QStringLiteral("Egaliseur actif"));
    QVERIFY(l3->font().bold());
    QCOMPARE(page->findChild<QPushButton*>("def_egal")->text(),
             QStringLiteral("Valeurs par défaut"));
    QCOMPARE(page->findChild<QPushButton*>("raz_egali")->text(), QStringLiteral("Mise à normal"));
    for (int k = 0; k < 12; ++k) {
        auto* b = page->findChild<QRadioButton*>("Option1_" + QString::number(k));
        QVERIFY(b);
        QCOMPARE(b->isChecked(), k == 0);
        QCOMPARE(b->palette().color(QPalette::Window), mauve);
    }
    for (const auto& ligne : page->egal_defaut)
        for (std::int16_t v : ligne)
            QCOMPARE(v, std::int16_t(0));
    QVERIFY(banc.postes.empty());
}

// Start-up: the eleven names in order, item 0 selected, and its curve loaded: on the
// blank image every label reads 0 and nothing is posted or written.
void TestEgaliseur::remplir_combo1() {
    Egaliseur e(false);
    e.page->remplir_combo1();
    QComboBox* c = e.page->Combo1();
    QStringList noms;
    for (int i = 0; i < c->count(); ++i)
        noms << c->itemText(i);
    QCOMPARE(noms, courbes);
    QCOMPARE(c->currentText(), QStringLiteral("normal"));
    QCOMPARE(e.page->courbe(), 0);
    QCOMPARE(labels(e.page), QStringList({"0", "0", "0", "0", "0"}));
    QVERIFY(e.banc.postes.empty());
    QVERIFY(e.banc.tampon == Tampon{});

    // On an image that already holds curve 0, the sliders take it; once only.
    Egaliseur f(false);
    poser_courbe(f.banc.tampon, 0, {3, -1, 0, 20, -12});
    f.page->remplir_combo1();
    QCOMPARE(sliders(f.page), (std::array<int, 5>{3, -1, 0, 20, -12}));
    QCOMPARE(labels(f.page), QStringList({"3", "-1", "0", "20", "-12"}));
    QCOMPARE(f.banc.postes.size(), std::size_t(4)); // the four bands that moved
}

void TestEgaliseur::egaliseur_actif_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("legende");
    const QStringList legendes = {"Normal",         "Jazz",          "Pop",       "Rock",
                                  "Classique",      "Extrême basse", "Techno",    "Dance",
                                  "Live (concert)", "Reggae",        "Personnel", "Auto"};
    for (int k = 0; k < legendes.size(); ++k)
        QTest::newRow(qPrintable(legendes[k])) << k << legendes[k];
}

// Posts first, then stores the index; the curve selector is left alone.
void TestEgaliseur::egaliseur_actif() {
    QFETCH(int, k);
    QFETCH(QString, legende);
    Egaliseur e;
    e.banc.tampon.fill(0x44);
    auto* b = e.page->findChild<QRadioButton*>("Option1_" + QString::number(k));
    QCOMPARE(b->text(), legende);
    for (int fois = 0; fois < 2; ++fois) {
        e.banc.tampon[champs::egal_actif] = 0x44;
        e.banc.postes.clear();
        e.banc.cliquer_option(b);
        QVERIFY(b->isChecked());
        Tampon attendu;
        attendu.fill(0x44);
        attendu[champs::egal_actif] = static_cast<std::uint8_t>(k);
        QVERIFY(e.banc.tampon == attendu);
        QCOMPARE(e.banc.postes.size(), std::size_t(1));
        QCOMPARE(e.banc.postes[0].texte, texte_non_enregistre);
        QCOMPARE(int(e.banc.postes[0].tampon[champs::egal_actif]), 0x44);
    }
    QCOMPARE(e.page->Combo1()->currentText(), QStringLiteral("normal"));
}

// Band 4 of "jazz": top arrow +1, bottom arrow -1, trough +1, key Up +1. Each move sets
// the label, posts, then writes the three bytes of that band of curve 1, and nothing else.
void TestEgaliseur::bande_par_les_clics() {
    Egaliseur e;
    e.banc.tampon.fill(0);
    e.choisir(1);
    e.banc.postes.clear();
    BarreVerticale* v = e.page->VScroll1(4);
    e.banc.lire_etiquette = [&e] { return e.page->Label2(4)->text(); };
    const std::size_t o = champs::bande(1, 4);
    const Tampon vierge{};
    auto seule_bande = [&](int valeur) {
        Tampon t = vierge;
        ecrire_bande(t, o, valeur);
        return t;
    };

    e.banc.fleche_haut(v);
    QCOMPARE(v->value(), 1);
    QCOMPARE(e.page->Label2(4)->text(), QStringLiteral("1"));
    QVERIFY(e.banc.tampon == seule_bande(1));
    QCOMPARE(e.banc.postes.size(), std::size_t(1));
    QCOMPARE(e.banc.postes[0].texte, texte_non_enregistre);
    QCOMPARE(e.banc.postes[0].etiquette, QStringLiteral("1"));
    QVERIFY(e.banc.postes[0].tampon == vierge);

    e.banc.fleche_bas(v);
    e.banc.fleche_bas(v);
    QCOMPARE(v->value(), -1);
    QCOMPARE(e.page->Label2(4)->text(), QStringLiteral("-1"));
    QVERIFY(e.banc.tampon == seule_bande(-1));
    QCOMPARE(int(e.banc.tampon[o]), 255);
    QCOMPARE(int(e.banc.tampon[o + 1]), 255);
    QCOMPARE(int(e.banc.tampon[o + 2]), 255);

    e.banc.creux_au_dessus(v);
    QCOMPARE(v->value(), 0);
    QTest::keyClick(v, Qt::Key_Up);
    QCOMPARE(v->value(), 1);
    QVERIFY(e.banc.tampon == seule_bande(1));
    QCOMPARE(e.banc.postes.size(), std::size_t(5));
}

void TestEgaliseur::bande_aux_bouts() {
    Egaliseur e;
    BarreVerticale* v = e.page->VScroll1(0);
    const std::size_t o = champs::bande(0, 0);
    e.banc.amener(v, 20);
    e.banc.fleche_haut(v);
    QCOMPARE(v->value(), 20);
    QCOMPARE(e.page->Label2(0)->text(), QStringLiteral("20"));
    QCOMPARE((std::array<int, 3>{e.banc.tampon[o], e.banc.tampon[o + 1], e.banc.tampon[o + 2]}),
             (std::array<int, 3>{20, 0, 0}));
    e.banc.amener(v, -12);
    e.banc.fleche_bas(v);
    QCOMPARE(v->value(), -12);
    QCOMPARE(e.page->Label2(0)->text(), QStringLiteral("-12"));
    QCOMPARE((std::array<int, 3>{e.banc.tampon[o], e.banc.tampon[o + 1], e.banc.tampon[o + 2]}),
             (std::array<int, 3>{244, 255, 255}));
    QCOMPARE(e.banc.postes.size(), std::size_t(20 + 32));
}

// Choosing a curve with the mouse loads it once: each moved slider rewrites its band in
// the canonical form, every label is set; egal_actif is left alone.
void TestEgaliseur::choix_d_une_courbe() {
    Egaliseur e;
    Tampon& t = e.banc.tampon;
    poser_courbe(t, 2, {-4, 8, 0, -2, 7});
    t[champs::bande(2, 0) + 1] = 0; // -4 stored with its upper bytes cleared
    t[champs::bande(2, 0) + 2] = 0;
    t[champs::bande(2, 4) + 1] = 9; // 7 with stray upper bytes
    t[champs::egal_actif] = 3;
    const Tampon avant = t;
    e.choisir(2);
    QCOMPARE(e.page->courbe(), 2);
    QCOMPARE(sliders(e.page), (std::array<int, 5>{-4, 8, 0, -2, 7}));
    QCOMPARE(labels(e.page), QStringList({"-4", "8", "0", "-2", "7"}));
    QCOMPARE(e.banc.postes.size(), std::size_t(4));
    Tampon attendu = avant;
    poser_courbe(attendu, 2, {-4, 8, 0, -2, 7});
    QVERIFY(t == attendu);
    QCOMPARE(int(t[champs::egal_actif]), 3);

    // Keys move to the next item the same way.
    e.banc.postes.clear();
    poser_courbe(t, 3, {1, 1, 1, 1, 1});
    e.page->Combo1()->setFocus();
    QTest::keyClick(e.page->Combo1(), Qt::Key_Down);
    QCOMPARE(e.page->Combo1()->currentText(), QStringLiteral("rock"));
    QCOMPARE(sliders(e.page), (std::array<int, 5>{1, 1, 1, 1, 1}));
    QCOMPARE(e.banc.postes.size(), std::size_t(5));
}

void TestEgaliseur::choix_aux_memes_valeurs() {
    Egaliseur e;
    poser_courbe(e.banc.tampon, 5, {0, 0, 0, 0, 0});
    for (int b = 0; b < 5; ++b)
        e.page->Label2(b)->setText(QStringLiteral("?"));
    const Tampon avant = e.banc.tampon;
    e.choisir(5);
    QVERIFY(e.banc.postes.empty());
    QCOMPARE(labels(e.page), QStringList({"0", "0", "0", "0", "0"}));
    QVERIFY(e.banc.tampon == avant);
}

void TestEgaliseur::fleches_dans_le_champ_de_combo1_data() {
    QTest::addColumn<int>("depart");
    QTest::addColumn<int>("touche");
    QTest::addColumn<int>("arrivee");
    QTest::newRow("Down: the next curve") << 0 << int(Qt::Key_Down) << 1;
    QTest::newRow("Up: the curve before") << 2 << int(Qt::Key_Up) << 1;
    QTest::newRow("Left moves the cursor only") << 1 << int(Qt::Key_Left) << 1;
    QTest::newRow("Right moves the cursor only") << 1 << int(Qt::Key_Right) << 1;
}

// Up and Down typed in the curve selector's edit field choose the curve next to it and
// load it; Left and Right load nothing.
void TestEgaliseur::fleches_dans_le_champ_de_combo1() {
    QFETCH(int, depart);
    QFETCH(int, touche);
    QFETCH(int, arrivee);
    Egaliseur e;
    for (int p = 0; p < 3; ++p)
        poser_courbe(e.banc.tampon, p, {p + 1, p + 1, p + 1, p + 1, p + 1});
    e.choisir(depart);
    QLineEdit* champ = e.page->Combo1()->lineEdit();
    e.banc.cliquer(champ, QPoint(5, champ->height() / 2));
    const Tampon avant = e.banc.tampon;
    e.banc.postes.clear();
    QTest::keyClick(champ, Qt::Key(touche));
    QCOMPARE(e.page->Combo1()->currentText(), courbes[arrivee]);
    const int v = arrivee + 1;
    QCOMPARE(sliders(e.page), (std::array<int, 5>{v, v, v, v, v}));
    QCOMPARE(e.banc.postes.size(), std::size_t(arrivee == depart ? 0 : 5));
    QVERIFY(e.banc.tampon == avant);
}

// A curve holding bands that no slider can show: the others are set, those keep their
// slider, label and bytes, and one message box names them with the curve, once.
void TestEgaliseur::courbe_a_bande_non_affichable() {
    Egaliseur e;
    Tampon& t = e.banc.tampon;
    e.choisir(1);
    poser_courbe(t, 1, {2, 3, 4, 5, 6});
    e.page->maj_fen_aa();
    poser_courbe(t, 6, {-3, 0, 0, 9, -5});
    t[champs::bande(6, 1)] = 21; // reads 21
    t[champs::bande(6, 1) + 1] = 7;
    t[champs::bande(6, 2)] = 243; // reads -13
    const Tampon avant = t;
    e.banc.postes.clear();
    MessagesEnregistres messages;
    e.choisir(6);
    QCOMPARE(sliders(e.page), (std::array<int, 5>{-3, 3, 4, 9, -5}));
    QCOMPARE(labels(e.page), QStringList({"-3", "3", "4", "9", "-5"}));
    QVERIFY(t == avant);
    QCOMPARE(e.banc.postes.size(), std::size_t(3));
    QCOMPARE(messages.textes.size(), 1);
    const QString& m = messages.textes[0];
    QVERIFY2(m.contains("250") && m.contains("1K") && m.contains("\"techno\""), qPrintable(m));
    QVERIFY2(!m.contains("62") && !m.contains("4K") && !m.contains("16K"), qPrintable(m));

    // A single band is named alone.
    poser_courbe(t, 7, {0, 0, 0, 0, 0});
    t[champs::bande(7, 4)] = 80;
    e.choisir(7);
    QCOMPARE(messages.textes.size(), 2);
    QVERIFY2(messages.textes[1].contains("16K") && messages.textes[1].contains("\"danse\"") &&
                 !messages.textes[1].contains("250"),
             qPrintable(messages.textes[1]));
    QCOMPARE(e.page->VScroll1(4)->value(), -5);
}

// During a load the curve load stops at the first band that cannot be shown: the bands
// before it are set, the later ones untouched, no box.
void TestEgaliseur::chargement_arrete_a_la_bande_non_affichable() {
    Egaliseur e;
    Tampon& t = e.banc.tampon;
    poser_courbe(t, 0, {1, 2, 0, 4, 5});
    t[champs::bande(0, 2)] = 100;
    MessagesEnregistres messages;
    QVERIFY(!charger_courbe(e.page, t));
    QCOMPARE(sliders(e.page), (std::array<int, 5>{1, 2, 0, 0, 0}));
    QCOMPARE(labels(e.page), QStringList({"1", "2", "0", "0", "0"}));
    QVERIFY(messages.textes.isEmpty());
    QVERIFY(!charger_courbe(e.page, t));

    t[champs::bande(0, 2)] = 0;
    QVERIFY(charger_courbe(e.page, t));
    QCOMPARE(sliders(e.page), (std::array<int, 5>{1, 2, 0, 4, 5}));
    // A bad band in another curve is not looked at.
    t[champs::bande(4, 0)] = 100;
    QVERIFY(charger_courbe(e.page, t));
    QVERIFY(messages.textes.isEmpty());
}

// Typing in the combo runs the curve load on the text: a text that names no item leaves
// no curve, and then nothing is read or written; typing a name exactly selects it.
void TestEgaliseur::texte_modifie() {
    Egaliseur e;
    Tampon& t = e.banc.tampon;
    poser_courbe(t, 0, {1, 1, 1, 1, 1});
    poser_courbe(t, 1, {2, 2, 2, 2, 2});
    e.page->maj_fen_aa();
    QLineEdit* champ = e.page->Combo1()->lineEdit();
    champ->setFocus();
    champ->selectAll();
    QTest::keyClicks(champ, "Norma");
    QCOMPARE(e.page->Combo1()->currentText(), QStringLiteral("Norma"));
    QCOMPARE(e.page->courbe(), -1);

    // Curve 1 now holds a band that no slider can show: with no curve nothing is read.
    t[champs::bande(1, 0)] = 90;
    const Tampon avant = t;
    e.banc.postes.clear();
    MessagesEnregistres messages;
    QVERIFY(charger_courbe(e.page, t));
    QVERIFY(e.page->maj_fen_aa());
    e.page->remplir_egal_defaut();
    e.banc.cliquer(e.page->findChild<QPushButton*>("def_egal"));
    e.banc.fleche_haut(e.page->VScroll1(2));
    QCOMPARE(e.page->VScroll1(2)->value(), 2);
    QCOMPARE(e.page->Label2(2)->text(), QStringLiteral("2"));
    e.banc.cliquer(e.page->findChild<QPushButton*>("raz_egali"));
    QCOMPARE(sliders(e.page), (std::array<int, 5>{0, 0, 0, 0, 0}));
    QVERIFY(t == avant);
    QVERIFY(e.banc.postes.empty());
    QVERIFY(messages.textes.isEmpty());

    // Typing back the name of the item that was current loads it again.
    champ->selectAll();
    QTest::keyClicks(champ, "normal");
    QCOMPARE(e.page->courbe(), 0);
    QCOMPARE(sliders(e.page), (std::array<int, 5>{1, 1, 1, 1, 1}));
    QCOMPARE(e.banc.postes.size(), std::size_t(5));
    e.banc.postes.clear();

    t[champs::bande(1, 0)] = 2;
    champ->selectAll();
    QTest::keyClicks(champ, "jazz");
    QCOMPARE(e.page->courbe(), 1);
    QCOMPARE(sliders(e.page), (std::array<int, 5>{2, 2, 2, 2, 2}));
    QCOMPARE(e.banc.postes.size(), std::size_t(5));
    // Return on a name counts as choosing that item: the curve is loaded again.
    e.banc.postes.clear();
    poser_courbe(t, 1, {3, 3, 3, 3, 3});
    QTest::keyClick(champ, Qt::Key_Return);
    QCOMPARE(e.page->Combo1()->currentText(), QStringLiteral("jazz"));
    QCOMPARE(e.page->Combo1()->currentIndex(), 1);
    QCOMPARE(sliders(e.page), (std::array<int, 5>{3, 3, 3, 3, 3}));
    QCOMPARE(e.banc.postes.size(), std::size_t(5));
}

void TestEgaliseur::valeurs_par_defaut_data() {
    QTest::addColumn<int>("p");
    QTest::addColumn<QList<int>>("defaut");
    const QList<QList<int>> table = {
        {0, 0, 0, 0, 0},  {12, -2, -4, 0, 8},   {-4, 8, 8, -2, 0},   {18, -4, -2, 14, 14},
        {8, 8, 8, -3, 0}, {12, 12, 2, -7, -12}, {16, -2, 0, 13, 14}, {14, 12, 10, -3, -2},
        {-3, 7, 7, 5, 2}, {0, -3, -1, 7, 0},    {0, 0, 0, 0, 0},
    };
    for (int p = 0; p < table.size(); ++p)
        QTest::newRow(qPrintable(courbes[p])) << p << table[p];
}

// The button sets the sliders to the default curve of the selected item; each band that
// changes is written into that curve only. Before the table is filled it holds zeros.
void TestEgaliseur::valeurs_par_defaut() {
    QFETCH(int, p);
    QFETCH(QList<int>, defaut);
    Egaliseur e;
    Tampon& t = e.banc.tampon;
    for (int q = 0; q < 11; ++q)
        poser_courbe(t, q, {5, 5, 5, 5, 5});
    e.choisir(p);
    QCOMPARE(sliders(e.page), (std::array<int, 5>{5, 5, 5, 5, 5}));
    auto* bouton = e.page->findChild<QPushButton*>("def_egal");

    Tampon attendu = t;
    poser_courbe(attendu, p, {0, 0, 0, 0, 0});
    e.banc.cliquer(bouton);
    QCOMPARE(sliders(e.page), (std::array<int, 5>{0, 0, 0, 0, 0}));
    QVERIFY(t == attendu);

    e.page->remplir_egal_defaut();
    for (int b = 0; b < 5; ++b)
        QCOMPARE(int(e.page->egal_defaut[static_cast<std::size_t>(b)][static_cast<std::size_t>(p)]),
                 defaut[b]);
    e.banc.postes.clear();
    e.banc.cliquer(bouton);
    const std::array<int, 5> v{defaut[0], defaut[1], defaut[2], defaut[3], defaut[4]};
    QCOMPARE(sliders(e.page), v);
    QCOMPARE(labels(e.page),
             QStringList({QString::number(v[0]), QString::number(v[1]), QString::number(v[2]),
                          QString::number(v[3]), QString::number(v[4])}));
    poser_courbe(attendu, p, v);
    QVERIFY(t == attendu);
    const auto changes =
        static_cast<std::size_t>(std::count_if(v.begin(), v.end(), [](int x) { return x != 0; }));
    QCOMPARE(e.banc.postes.size(), changes);
}

void TestEgaliseur::mise_a_normal() {
    Egaliseur e;
    auto* bouton = e.page->findChild<QPushButton*>("raz_egali");
    e.banc.cliquer(bouton);
    QVERIFY(e.banc.postes.empty());
    QVERIFY(e.banc.tampon == Tampon{});

    Tampon& t = e.banc.tampon;
    poser_courbe(t, 9, {0, -3, -1, 7, 0});
    poser_courbe(t, 8, {1, 2, 3, 4, 5});
    e.choisir(9);
    e.banc.postes.clear();
    e.banc.cliquer(bouton);
    QCOMPARE(sliders(e.page), (std::array<int, 5>{0, 0, 0, 0, 0}));
    QCOMPARE(labels(e.page), QStringList({"0", "0", "0", "0", "0"}));
    QCOMPARE(e.banc.postes.size(), std::size_t(3));
    Tampon attendu{};
    poser_courbe(attendu, 8, {1, 2, 3, 4, 5});
    QVERIFY(t == attendu);
}

void TestEgaliseur::remise_apres_bande_non_affichable_data() {
    QTest::addColumn<QString>("bouton");
    QTest::addColumn<int>("p");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("attendu"); // where the button puts slider b
    QTest::newRow("Mise à normal") << "raz_egali" << 6 << 1 << 0;
    QTest::newRow("Valeurs par défaut") << "def_egal" << 3 << 0 << 18;
}

// Slider b already stands where the button puts it while band b of curve p holds a value
// it cannot show: the button still writes that band, so the image holds what is shown.
// A band that reads the slider's value keeps its bytes, even with stray upper bytes.
void TestEgaliseur::remise_apres_bande_non_affichable() {
    QFETCH(QString, bouton);
    QFETCH(int, p);
    QFETCH(int, b);
    QFETCH(int, attendu);
    Egaliseur e;
    Tampon& t = e.banc.tampon;
    e.page->remplir_egal_defaut();
    std::array<int, 5> defaut{};
    for (int i = 0; i < 5; ++i)
        defaut[static_cast<std::size_t>(i)] =
            bouton == "raz_egali"
                ? 0
                : e.page->egal_defaut[static_cast<std::size_t>(i)][static_cast<std::size_t>(p)];
    // Curve 1 brings the sliders to the button's values, so none of them moves later.
    poser_courbe(t, 1, defaut);
    e.choisir(1);
    QCOMPARE(e.page->VScroll1(b)->value(), attendu);
    poser_courbe(t, p, defaut);
    t[champs::bande(p, b)] = 100;
    t[champs::bande(p, b) + 1] = 7;
    const int autre = (b + 2) % 5;
    t[champs::bande(p, autre) + 2] = 9; // reads the default all the same
    MessagesEnregistres messages;
    e.choisir(p);
    QCOMPARE(messages.textes.size(), 1);
    QCOMPARE(sliders(e.page), defaut);
    e.banc.postes.clear();

    Tampon avant = t;
    e.banc.cliquer(e.page->findChild<QPushButton*>(bouton));
    QCOMPARE(sliders(e.page), defaut);
    QCOMPARE(e.page->Label2(b)->text(), QString::number(attendu));
    QCOMPARE(lire_bande(t, champs::bande(p, b)), std::optional<int>(attendu));
    Tampon apres = avant;
    ecrire_bande(apres, champs::bande(p, b), attendu);
    QVERIFY(t == apres);
    QCOMPARE(e.banc.postes.size(), std::size_t(1));
    QCOMPARE(e.banc.postes[0].texte, texte_non_enregistre);
    // Once the image agrees, the button changes nothing.
    e.banc.postes.clear();
    e.banc.cliquer(e.page->findChild<QPushButton*>(bouton));
    QVERIFY(t == apres);
    QVERIFY(e.banc.postes.empty());
}

void TestEgaliseur::clic_sur_une_valeur() {
    Egaliseur e;
    e.banc.tampon.fill(0x12);
    const Tampon avant = e.banc.tampon;
    for (int b = 0; b < 5; ++b) {
        e.banc.postes.clear();
        e.banc.cliquer(e.page->Label2(b));
        QCOMPARE(e.banc.postes.size(), std::size_t(1));
        QCOMPARE(e.banc.postes[0].texte, texte_non_enregistre);
        QCOMPARE(e.page->Label2(b)->text(), QStringLiteral("0"));
    }
    QVERIFY(e.banc.tampon == avant);
    // The band names above the sliders do nothing.
    e.banc.postes.clear();
    e.banc.cliquer(e.page->findChild<QLabel*>("Label4"));
    QVERIFY(e.banc.postes.empty());
}

QTEST_MAIN(TestEgaliseur)
#include "gui_test_egaliseur.moc"
