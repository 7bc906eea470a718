// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The window itself: its look and controls, page switching, the hint line, quitting.

#include "outils/fenetre.h"
#include "ui/controles.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

using namespace essai;

class TestFenetre : public QObject {
    Q_OBJECT

private slots:
    void aspect();
    void controles_de_la_fenetre_data();
    void controles_de_la_fenetre();
    void changement_de_page_data();
    void changement_de_page();
    void indications_data();
    void indications();
    void indication_gardee_hors_du_tableau();
    void fin_sans_rien_ecrire_data();
    void fin_sans_rien_ecrire();
    void un_groupe_par_option_du_modele();
    void options_tout_le_rectangle_data();
    void options_tout_le_rectangle();
    void options_au_clavier_data();
    void options_au_clavier();
    void options_sans_choix_au_clavier_data();
    void options_sans_choix_au_clavier();
};

namespace {

// A point of the bare window: right of the contact line, above the update line.
const QPoint fond_fenetre(380, 90);
// The hint line runs past the window's bottom edge: a point of its visible part.
const QPoint ligne_indication(228, 424);

// The hint as a reader sees it, on the page shown: broken into lines with the line's font
// at the window's visible width, one line spacing each, every line inside the window, on
// top there and drawn, and no control but the page frames under the line.
void verifier_indication(const Fenetre& b, const QString& page) {
    QWidget* f = b.form.get();
    auto* l = b.controle<QLabel>(QStringLiteral("Label13"));
    const int largeur = f->width() - l->x();
    QVERIFY2(l->width() <= largeur, qPrintable(page));
    const int pas = QFontMetrics(l->font()).lineSpacing();
    QTextLayout mise(l->text(), l->font());
    mise.beginLayout();
    std::vector<QRect> lignes;
    for (QTextLine ligne = mise.createLine(); ligne.isValid(); ligne = mise.createLine()) {
        ligne.setLineWidth(largeur);
        const int n = static_cast<int>(lignes.size());
        lignes.emplace_back(l->x(), l->y() + n * pas, qCeil(ligne.naturalTextWidth()), pas);
    }
    mise.endLayout();
    QVERIFY(!lignes.empty());
    QVERIFY2(lignes.back().bottom() <= l->geometry().bottom(), qPrintable(page));
    const QImage vue = f->grab().toImage();
    for (const QRect& r : lignes) {
        const QString ou = page + QStringLiteral(" ligne (%1, %2, %3 x %4)")
                                      .arg(r.x())
                                      .arg(r.y())
                                      .arg(r.width())
                                      .arg(r.height());
        QVERIFY2(f->rect().contains(r), qPrintable(ou));
        for (const QPoint p : {QPoint(r.left() + 1, r.center().y()), r.center(),
                               QPoint(r.right() - 1, r.center().y())})
            QVERIFY2(f->childAt(p) == l, qPrintable(ou));
        // The line's last letters are drawn there.
        const QRect fin_de_ligne(r.right() - 6, r.top(), 7, r.height());
        bool encre = false;
        for (int y = fin_de_ligne.top(); y <= fin_de_ligne.bottom() && !encre; ++y)
            for (int x = fin_de_ligne.left(); x <= fin_de_ligne.right() && !encre; ++x)
                encre = qGray(vue.pixel(vue.devicePixelRatio() * QPoint(x, y))) < 128;
        QVERIFY2(encre, qPrintable(ou));
    }
    for (QWidget* w : f->findChildren<QWidget*>()) {
        if (w == l || !w->isVisible() || w->isWindow() || qobject_cast<QGroupBox*>(w))
            continue;
        const QRect r(w->mapTo(f, QPoint(0, 0)), w->size());
        QVERIFY2(!r.intersects(l->geometry()),
                 qPrintable(page + QStringLiteral(" : ") + w->objectName()));
    }
}

} // namespace

void TestFenetre::aspect() {
    Fenetre b;
    QVERIFY(b.demarrer_et_montrer());
    auto* f = b.form.get();
    QCOMPARE(f->windowTitle(), QStringLiteral("Vornel firm. 3.226 (V1.2.)"));
    QCOMPARE(f->minimumSize(), QSize(447, 431));
    QCOMPARE(f->maximumSize(), QSize(447, 431));
    const Qt::WindowFlags drapeaux = f->windowFlags();
    QVERIFY(drapeaux & Qt::WindowMinimizeButtonHint);
    QVERIFY(drapeaux & Qt::WindowCloseButtonHint);
    QVERIFY(drapeaux & Qt::WindowTitleHint);
    QVERIFY(!(drapeaux & Qt::WindowMaximizeButtonHint));
    QVERIFY(!f->windowIcon().isNull());
    // Every size comes out of the pictures, each read when first asked for.
    for (int cote : {16, 20, 32, 48, 256})
        QCOMPARE(f->windowIcon().pixmap(QSize(cote, cote)).size(), QSize(cote, cote));
    const QImage vue = f->grab().toImage();
    QCOMPARE(vue.pixelColor(fond_fenetre), QColor(192, 255, 192));
    QCOMPARE(vue.pixelColor(ligne_indication), QColor(192, 255, 192));
    QVERIFY(f->childAt(fond_fenetre) == nullptr);
    // An option button shows the colour given to it, not the platform's button face.
    const QWidget* option = b.controle(QStringLiteral("Option11_4"));
    // (the style shades it a little)
    const QColor c = vue.pixelColor(option->mapTo(f, QPoint(option->width() - 3, 3)));
    QVERIFY2(qAbs(c.red() - 192) <= 4 && c.green() >= 250 && qAbs(c.blue() - 192) <= 4,
             qPrintable(c.name()));
    // Label11 keeps the platform's control colour, not the window's green.
    QCOMPARE(b.etiquette("Label11")->palette().color(QPalette::Window),
             f->palette().color(QPalette::Button));
    QCOMPARE(b.etiquette("Label13")->text(), QString());
}

void TestFenetre::controles_de_la_fenetre_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("Command5") << "Command5"
                              << "Général" << QRect(0, 0, 1335, 375);
    QTest::newRow("Command6") << "Command6"
                              << "Fréquences FM" << QRect(1320, 0, 1335, 375);
    QTest::newRow("Command3") << "Command3"
                              << "Paramètres" << QRect(2640, 0, 1335, 375);
    QTest::newRow("show_egal") << "show_egal"
                               << "Egaliseur" << QRect(3960, 0, 1455, 375);
    QTest::newRow("Command9") << "Command9"
                              << "WOW-SRS-3D" << QRect(5400, 0, 1455, 375);
    QTest::newRow("Command1") << "Command1"
                              << "lire i-bead" << QRect(0, 360, 1335, 375);
    QTest::newRow("enreg_ibead") << "enreg_ibead"
                                 << "Ecrire i-bead" << QRect(1320, 360, 1335, 375);
    QTest::newRow("Command2") << "Command2"
                              << "Lire sauvegarde" << QRect(2640, 360, 1335, 375);
    QTest::newRow("Command8") << "Command8"
                              << "Sauvegarde " << QRect(3960, 360, 1455, 375);
    QTest::newRow("fin") << "fin"
                         << "Fin" << QRect(5400, 360, 1455, 375);
    // The addresses are the build's (IBEAD_CONTACT, IBEAD_MISE_A_JOUR), bytes as given.
    QTest::newRow("Label14") << "Label14"
                             << QStringLiteral("questions et bugs :") +
                                    QString::fromUtf8(ibead::construction::contact)
                             << QRect(0, 1200, 4335, 375);
    QTest::newRow("Label18") << "Label18"
                             << QStringLiteral("Mise à jour éventuelle :") +
                                    QString::fromUtf8(ibead::construction::mise_a_jour)
                             << QRect(0, 1680, 4815, 495);
    QTest::newRow("Label12") << "Label12"
                             << "Disque ibead trouvé :" << QRect(120, 2640, 1935, 255);
    QTest::newRow("Label10") << "Label10"
                             << "fichier bien chargé" << QRect(0, 720, 6855, 375);
    QTest::newRow("Label11") << "Label11"
                             << "" << QRect(2400, 2520, 1212, 372);
}

void TestFenetre::controles_de_la_fenetre() {
    QFETCH(QString, nom);
    QFETCH(QString, texte);
    QFETCH(QRect, twips);
    Fenetre b;
    QVERIFY(b.demarrer_et_montrer());
    QWidget* w = b.controle(nom);
    QVERIFY2(w != nullptr, qPrintable(nom));
    QCOMPARE(w->parentWidget(), b.form.get());
    QCOMPARE(w->geometry(), ibead::tw(twips.x(), twips.y(), twips.width(), twips.height()));
    QVERIFY(w->isVisible());
    if (auto* bouton = qobject_cast<QPushButton*>(w)) {
        QCOMPARE(bouton->text(), texte);
        // The caption fits inside the button's frame.
        QVERIFY2(bouton->fontMetrics().horizontalAdvance(texte.trimmed()) <= w->width() - 6,
                 qPrintable(texte));
    } else if (auto* l = qobject_cast<QLabel*>(w); l && nom != QLatin1String("Label11")) {
        QCOMPARE(l->text(), texte);
        QCOMPARE(l->textFormat(), Qt::PlainText);
        QVERIFY2(
            l->fontMetrics().boundingRect(l->contentsRect(), Qt::TextWordWrap, texte).height() <=
                l->contentsRect().height(),
            qPrintable(texte));
    }
}

void TestFenetre::changement_de_page_data() {
    QTest::addColumn<QStringList>("boutons");
    QTest::addColumn<QStringList>("montres");
    const QStringList accueil{"Frame8", "Frame13"};
    QTest::newRow("Général at start") << QStringList{} << accueil;
    QTest::newRow("Fréquences FM") << QStringList{"Command6"} << QStringList{"Freq_FM"};
    QTest::newRow("Egaliseur") << QStringList{"show_egal"} << QStringList{"egaliseur"};
    QTest::newRow("Paramètres") << QStringList{"Command3"} << QStringList{"parametre"};
    QTest::newRow("WOW-SRS-3D") << QStringList{"Command9"} << QStringList{"srs"};
    QTest::newRow("FM then Général") << QStringList{"Command6", "Command5"} << accueil;
    QTest::newRow("same page twice")
        << QStringList{"Command3", "Command3"} << QStringList{"parametre"};
    QTest::newRow("3D then equalizer")
        << QStringList{"Command9", "show_egal"} << QStringList{"egaliseur"};
}

void TestFenetre::changement_de_page() {
    QFETCH(QStringList, boutons);
    QFETCH(QStringList, montres);
    Fenetre b;
    QVERIFY(b.demarrer_et_montrer());
    b.etiquette("Label10")->setText(QStringLiteral("état"));
    const QByteArray avant = octets(b.tampon());
    for (const QString& nom : boutons) {
        b.cliquer(nom);
    }
    // Every frame on the window: the page frames and the home page's own.
    const QList<QGroupBox*> cadres = b.form->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
    QStringList vus;
    for (const QGroupBox* w : cadres) {
        const QString cadre = w->objectName();
        QVERIFY2(w->isVisible() == montres.contains(cadre), qPrintable(cadre));
        if (w->isVisible())
            vus << cadre;
    }
    vus.sort();
    QStringList attendus = montres;
    attendus.sort();
    QCOMPARE(vus, attendus);
    QCOMPARE(b.statut(), QStringLiteral("état"));
    QCOMPARE(octets(b.tampon()), avant);
    // The home labels stay shown; a page covers them, the home page does not.
    for (QLabel* l :
         {b.etiquette("Label14"), b.etiquette("Label18"), b.etiquette("Label12"),
          static_cast<QLabel*>(b.controle<ibead::LabelRacine>(QStringLiteral("Label11")))}) {
        QVERIFY(l->isVisible());
        QWidget* dessus = b.form->childAt(b.centre(l));
        if (montres.contains(QStringLiteral("Frame8"))) {
            QCOMPARE(dessus, l);
        } else {
            QVERIFY(dessus != l && b.controle(montres.front())->isAncestorOf(dessus));
        }
    }
}

void TestFenetre::indications_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("texte");
    QTest::newRow("Label14")
        << "Label14"
        << "Vous pouvez envoyer toutes remarques ou suggestions à cette adresse";
    QTest::newRow("Command5")
        << "Command5"
        << "En appuyant sur ce bouton, vous avez accès à la page d'accueil du programme";
    QTest::newRow("Command6") << "Command6"
                              << "En appuyant sur ce bouton, vous avez accès aux modifications des "
                                 "fréquences FM";
    QTest::newRow("Command3") << "Command3"
                              << "En appuyant sur ce bouton, vous avez accès aux modifications de "
                                 "différents paramètres";
    QTest::newRow("show_egal")
        << "show_egal"
        << "En appuyant sur ce bouton, vous avez accès aux modifications de l'égaliseur";
    QTest::newRow("Command9") << "Command9"
                              << "En appuyant sur ce bouton, vous avez accès aux modifications des "
                                 "paramêtres son 3D";
    QTest::newRow("Command1") << "Command1"
                              << "En appuyant sur ce bouton, vous rechargez les infos qui sont "
                                 "stockées sur l'I-BEAD";
    QTest::newRow("enreg_ibead")
        << "enreg_ibead"
        << "en appuyant sur ce bouton, vous enregistrez vos modifications sur l'I-BEAD";
    QTest::newRow("Command2")
        << "Command2"
        << "En appuyant sur ce bouton, vous chargez les informations que vous "
           "aviez sauvegardée sur votre disque dur";
    QTest::newRow("Command8") << "Command8"
                              << "En appuyant sur ce bouton, vous sauvegardez les informations "
                                 "courantes sur votre disque dur";
    QTest::newRow("fin")
        << "fin"
        << "En appuyant sur ce bouton, vous mettez fin au programme de paramétrage "
           "de votre I-BEAD";
}

void TestFenetre::indications() {
    QFETCH(QString, nom);
    QFETCH(QString, texte);
    Fenetre b;
    QVERIFY(ecrire(b.programme() + QStringLiteral("settings.dat"), octets(image(valeurs_a))));
    QVERIFY(b.demarrer_et_montrer());
    b.survoler(nom);
    QCOMPARE(b.indication(), texte);
    const QStringList pages =
        nom == QLatin1String("Label14")
            ? QStringList{"Command5"}
            : QStringList{"Command6", "show_egal", "Command3", "Command9", "Command5"};
    for (const QString& page : pages) {
        b.cliquer(page);
        b.survoler(nom);
        QCOMPARE(b.indication(), texte);
        verifier_indication(b, page);
        if (QTest::currentTestFailed())
            return;
    }
    // The window background empties the line, and so does the status line; the empty line
    // is the visible part of its place, under the pages.
    b.survoler(fond_fenetre);
    QCOMPARE(b.indication(), QString());
    auto* l = b.controle<QLabel>(QStringLiteral("Label13"));
    QCOMPARE(l->geometry(), QRect(0, 416, 447, 15));
    QVERIFY(b.form->childAt(100, 416) != l);
    b.survoler(nom);
    b.survoler(b.etiquette("Label10"));
    QCOMPARE(b.indication(), QString());
}

void TestFenetre::indication_gardee_hors_du_tableau() {
    Fenetre b;
    QVERIFY(b.demarrer_et_montrer());
    const QString texte_fin =
        QStringLiteral("En appuyant sur ce bouton, vous mettez fin au programme "
                       "de paramétrage de votre I-BEAD");
    // The home page's other labels and frames leave the line as it is.
    b.survoler(b.bouton("fin"));
    for (QWidget* w :
         {static_cast<QWidget*>(b.controle<ibead::LabelRacine>(QStringLiteral("Label11"))),
          static_cast<QWidget*>(b.etiquette("Label12")),
          static_cast<QWidget*>(b.etiquette("Label18")), b.controle(QStringLiteral("Frame8")),
          b.controle(QStringLiteral("VScroll2")), b.controle(QStringLiteral("Option11_2"))}) {
        b.survoler(w);
        QVERIFY2(b.indication() == texte_fin, qPrintable(w->objectName()));
    }
    b.survoler(ligne_indication);
    QCOMPARE(b.indication(), texte_fin);
    // So do the pages and their controls.
    b.cliquer(b.bouton("Command6"));
    b.survoler(b.bouton("fin"));
    b.survoler(b.controle(QStringLiteral("Text1_3")));
    QCOMPARE(b.indication(), texte_fin);
    b.survoler(b.controle(QStringLiteral("Freq_FM"))->mapTo(b.form.get(), QPoint(200, 290)));
    QCOMPARE(b.indication(), texte_fin);
    // A disabled button takes no pointer: it is as if the pointer were on the window.
    b.survoler(b.bouton("fin"));
    b.bouton("enreg_ibead")->setEnabled(false);
    b.survoler(b.bouton("enreg_ibead"));
    QCOMPARE(b.indication(), QString());
}

void TestFenetre::fin_sans_rien_ecrire_data() {
    QTest::addColumn<bool>("bouton_fin");
    QTest::newRow("Fin") << true;
    QTest::newRow("close box") << false;
}

void TestFenetre::fin_sans_rien_ecrire() {
    QFETCH(bool, bouton_fin);
    Fenetre b;
    QVERIFY(b.demarrer_et_montrer());
    b.cliquer(b.bouton("Command3"));
    b.cliquer(QStringLiteral("Option3_5"));
    QCOMPARE(b.statut(), non_enregistre);
    if (bouton_fin) {
        b.cliquer(b.bouton("fin"));
    } else {
        QVERIFY(b.form->close());
    }
    QVERIFY(!b.form->isVisible());
    QVERIFY(b.textes().isEmpty());
    QCOMPARE(lire(b.chemin_du_baladeur()), octets(image(valeurs_a)));
    QVERIFY(!QFile::exists(b.programme() + QStringLiteral("settings.dat")));
}

namespace {

struct GroupeVu {
    QString page, groupe;
    int nombre;
};

// Every option group of the window, with the page button that shows it, as the window has
// them: the buttons named "OptionN_k" that each page shows.
std::vector<GroupeVu> groupes_de_la_fenetre() {
    std::vector<GroupeVu> vus;
    Fenetre b;
    if (b.baladeur().isEmpty() || !b.demarrer())
        return vus;
    for (const char* page : {"Command5", "Command6", "show_egal", "Command3", "Command9"}) {
        b.bouton(page)->click();
        for (QRadioButton* r : b.form->findChildren<QRadioButton*>()) {
            const QString nom = r->objectName();
            const qsizetype trait = nom.lastIndexOf(QLatin1Char('_'));
            if (!nom.startsWith(QStringLiteral("Option")) || trait < 0 ||
                !r->isVisibleTo(b.form.get()))
                continue;
            const QString groupe = nom.left(trait);
            auto g = std::find_if(vus.begin(), vus.end(),
                                  [&](const GroupeVu& v) { return v.groupe == groupe; });
            if (g == vus.end())
                vus.push_back({QString::fromLatin1(page), groupe, 1});
            else
                ++g->nombre;
        }
    }
    return vus;
}

void groupes() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("groupe");
    QTest::addColumn<int>("nombre");
    for (const GroupeVu& g : groupes_de_la_fenetre())
        QTest::newRow(qPrintable(g.groupe)) << g.page << g.groupe << g.nombre;
}

std::vector<QRadioButton*> boutons_du_groupe(const Fenetre& b, const QString& groupe, int nombre) {
    std::vector<QRadioButton*> boutons;
    for (int k = 0; k < nombre; ++k)
        boutons.push_back(b.controle<QRadioButton>(groupe + QLatin1Char('_') + QString::number(k)));
    return boutons;
}

int coche(const std::vector<QRadioButton*>& boutons) {
    for (std::size_t k = 0; k < boutons.size(); ++k)
        if (boutons[k]->isChecked())
            return static_cast<int>(k);
    return -1;
}

int index_de(const std::vector<QRadioButton*>& boutons, const QWidget* w) {
    const auto i = std::find(boutons.begin(), boutons.end(), w);
    return i == boutons.end() ? -1 : static_cast<int>(i - boutons.begin());
}

// Once round the Tab chain from `depart`, back to it: the group's buttons reached, in order,
// and the control reached right after the first of them.
struct Tour {
    QList<int> arrets;
    QWidget* apres_le_groupe = nullptr;
};
Tour tour_de_tab(QWindow* w, const QWidget* depart, const std::vector<QRadioButton*>& boutons) {
    Tour t;
    for (int i = 0; i < 100; ++i) {
        QTest::keyClick(w, Qt::Key_Tab);
        QWidget* f = QApplication::focusWidget();
        // A group last on its page is followed by the page button, where the tour ends.
        if (!t.arrets.isEmpty() && !t.apres_le_groupe)
            t.apres_le_groupe = f;
        if (f == depart)
            break;
        if (const int k = index_de(boutons, f); k >= 0)
            t.arrets << k;
    }
    return t;
}

} // namespace

// The window has one group for each option of the model's table, with a button for each
// value: an option with no group, or a group the table does not know, fails here.
void TestFenetre::un_groupe_par_option_du_modele() {
    std::multiset<int> fenetre, table;
    for (const GroupeVu& g : groupes_de_la_fenetre())
        fenetre.insert(g.nombre);
    for (const ibead::modele::Champ& c : ibead::modele::table)
        if (c.sorte == ibead::modele::Sorte::option ||
            c.sorte == ibead::modele::Sorte::preset_choisi)
            table.insert(c.max + 1);
    QVERIFY(!fenetre.empty());
    QCOMPARE(fenetre, table);
}

void TestFenetre::options_tout_le_rectangle_data() {
    groupes();
}

// A click at a grid of points inside every button of a group, through the window. A button
// is its whole rectangle: a point that one button holds selects it; where rectangles
// overlap, the later button wins, except where an earlier one draws its caption (and the
// later one draws nothing).
void TestFenetre::options_tout_le_rectangle() {
    QFETCH(QString, page);
    QFETCH(QString, groupe);
    QFETCH(int, nombre);
    Fenetre b;
    QVERIFY(b.demarrer_et_montrer());
    b.cliquer(page);
    const std::vector<QRadioButton*> boutons = boutons_du_groupe(b, groupe, nombre);
    for (QRadioButton* bouton : boutons)
        QVERIFY(bouton && bouton->isVisible());
    QWidget* cadre = boutons[0]->parentWidget();
    QButtonGroup* g = boutons[0]->group();
    QVERIFY(g);

    // What each button draws alone on a transparent image, as a box in the frame: from its
    // first drawn row and column to its last.
    std::vector<QRect> dessins;
    for (QRadioButton* bouton : boutons) {
        QCOMPARE(bouton->parentWidget(), cadre);
        QImage image(bouton->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // (a mask would shift the picture to its bounding box)
        bouton->render(&image, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::IgnoreMask);
        QRect r;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    r |= QRect(x, y, 1, 1);
        QVERIFY2(!r.isEmpty(), qPrintable(bouton->objectName()));
        dessins.push_back(r.translated(bouton->pos()));
    }

    // The later of the buttons in `parmi` whose drawing holds p, else the later of them all.
    // The style's caption box runs a few pixels past what is drawn: where p lies that close
    // to a drawing of one of them, any of them will do (-1).
    const auto gagnant = [&dessins](const std::vector<int>& parmi, QPoint p) {
        int choisi = parmi.back();
        bool dessine = false, au_bord = false;
        for (const int k : parmi) {
            const QRect d = dessins[static_cast<std::size_t>(k)];
            if (d.contains(p)) {
                dessine = true;
                choisi = k;
            } else if (d.adjusted(-6, -3, 6, 3).contains(p)) {
                au_bord = true;
            }
        }
        if (parmi.size() > 1 && au_bord)
            return -1;
        return dessine ? choisi : parmi.back();
    };

    QStringList fautes;
    int clics = 0;
    for (QRadioButton* bouton : boutons) {
        const QRect r = bouton->geometry();
        std::set<int> xs{r.left(), r.right()}, ys{r.top(), r.top() + 1, r.bottom() - 1, r.bottom()};
        for (int x = r.left(); x <= r.right(); x += 4)
            xs.insert(x);
        for (int y = r.top(); y <= r.bottom(); y += 3)
            ys.insert(y);
        for (const int y : ys)
            for (const int x : xs) {
                const QPoint p(x, y);
                std::vector<int> contenants;
                for (int k = 0; k < nombre; ++k)
                    if (boutons[static_cast<std::size_t>(k)]->geometry().contains(p))
                        contenants.push_back(k);
                const int attendu = gagnant(contenants, p);
                g->setExclusive(false);
                for (QRadioButton* o : boutons)
                    o->setChecked(false);
                g->setExclusive(true);
                QTest::mouseClick(b.form->windowHandle(), Qt::LeftButton, {},
                                  cadre->mapTo(b.form.get(), p));
                ++clics;
                const int choisi = coche(boutons);
                const bool bon = attendu >= 0 ? choisi == attendu
                                              : std::find(contenants.begin(), contenants.end(),
                                                          choisi) != contenants.end();
                if (!bon)
                    fautes << QStringLiteral("(%1, %2) : %3 au lieu de %4")
                                  .arg(x - r.left())
                                  .arg(y - r.top())
                                  .arg(choisi)
                                  .arg(attendu);
            }
    }
    QVERIFY(clics > 20 * nombre);
    QVERIFY2(fautes.isEmpty(),
             qPrintable(QString::number(fautes.size()) + QStringLiteral(" clics : ") +
                        fautes.mid(0, 12).join(QStringLiteral("; "))));
}

void TestFenetre::options_au_clavier_data() {
    groupes();
}

// After a load, Tab enters each group once, on its chosen button; each arrow chooses the next
// or previous button, round the group, and does what a click on that button does: the same
// status line and the same image, step by step.
void TestFenetre::options_au_clavier() {
    QFETCH(QString, page);
    QFETCH(QString, groupe);
    QFETCH(int, nombre);
    const std::pair<Qt::Key, int> fleches[] = {
        {Qt::Key_Down, 1}, {Qt::Key_Up, -1}, {Qt::Key_Left, -1}, {Qt::Key_Right, 1}};
    struct Pas {
        int choisi;
        QString statut;
        Tampon tampon;
    };
    std::vector<Pas> au_clavier;
    int au_depart = -1;
    {
        Fenetre b;
        QVERIFY(b.demarrer_et_montrer());
        QVERIFY(QTest::qWaitForWindowActive(b.form.get(), attente_max_ms));
        QWindow* w = b.form->windowHandle();
        b.cliquer(page);
        QWidget* depart = b.controle(page);
        QCOMPARE(QApplication::focusWidget(), depart);
        const std::vector<QRadioButton*> boutons = boutons_du_groupe(b, groupe, nombre);
        au_depart = coche(boutons);
        QVERIFY(au_depart >= 0);

        // Once round the Tab chain: the group's buttons reached are its chosen one, once.
        const auto [arrets, apres_le_groupe] = tour_de_tab(w, depart, boutons);
        QCOMPARE(QApplication::focusWidget(), depart);
        QCOMPARE(arrets, QList<int>{au_depart});
        QVERIFY(apres_le_groupe);
        QCOMPARE(b.tampon(), image(valeurs_a));
        QCOMPARE(b.statut(), essai::charge);

        // Back into the group from the control after it.
        apres_le_groupe->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(w, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), boutons[static_cast<std::size_t>(au_depart)]);

        int attendu = au_depart;
        for (const auto& [touche, pas] : fleches) {
            attendu = (attendu + pas + nombre) % nombre;
            b.etiquette("Label10")->setText(QStringLiteral("avant"));
            QTest::keyClick(w, touche);
            const QString ou =
                QStringLiteral("%1 vers %2").arg(QKeySequence(touche).toString()).arg(attendu);
            QVERIFY2(coche(boutons) == attendu, qPrintable(ou));
            QVERIFY2(QApplication::focusWidget() == boutons[static_cast<std::size_t>(attendu)],
                     qPrintable(ou));
            au_clavier.push_back({attendu, b.statut(), b.tampon()});
        }
        // The Tab stop has followed the choice.
        apres_le_groupe->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(w, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), boutons[static_cast<std::size_t>(attendu)]);
    }

    // The same choices made with the mouse, in a window loaded the same way.
    Fenetre b;
    QVERIFY(b.demarrer_et_montrer());
    b.cliquer(page);
    const std::vector<QRadioButton*> boutons = boutons_du_groupe(b, groupe, nombre);
    QCOMPARE(coche(boutons), au_depart);
    for (const Pas& pas : au_clavier) {
        b.etiquette("Label10")->setText(QStringLiteral("avant"));
        b.cliquer(boutons[static_cast<std::size_t>(pas.choisi)]);
        QCOMPARE(coche(boutons), pas.choisi);
        QCOMPARE(pas.statut, b.statut());
        QVERIFY2(pas.tampon == b.tampon(), qPrintable(QString::number(pas.choisi)));
    }
}

void TestFenetre::options_sans_choix_au_clavier_data() {
    groupes();
}

// A start-up load that stops at its first value leaves the groups without a choice, but for
// the curve and the preset, whose pages check their first button when built: Tab still
// enters each group once, on its first button while none is chosen, and chooses nothing.
void TestFenetre::options_sans_choix_au_clavier() {
    QFETCH(QString, page);
    QFETCH(QString, groupe);
    QFETCH(int, nombre);
    Tampon t = image(valeurs_a);
    t[champs::egal_actif] = 12; // one past the last choice
    Fenetre b;
    QVERIFY(b.demarrer_et_montrer(t));
    QCOMPARE(b.textes(), QStringList{inconnu});
    QVERIFY(QTest::qWaitForWindowActive(b.form.get(), attente_max_ms));
    QWindow* w = b.form->windowHandle();
    b.cliquer(page);
    QWidget* depart = b.controle(page);
    QCOMPARE(QApplication::focusWidget(), depart);
    const std::vector<QRadioButton*> boutons = boutons_du_groupe(b, groupe, nombre);
    const int choisi = coche(boutons);
    const bool du_fichier =
        groupe != QLatin1String("Option1") && groupe != QLatin1String("Option2");
    QCOMPARE(choisi == -1, du_fichier);

    const QList<int> arrets = tour_de_tab(w, depart, boutons).arrets;
    QCOMPARE(QApplication::focusWidget(), depart);
    QCOMPARE(arrets, QList<int>{std::max(choisi, 0)});
    QCOMPARE(coche(boutons), choisi);
}

QTEST_MAIN(TestFenetre)
#include "gui_test_fenetre.moc"
