// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Option buttons whose captions overlap by several rows, as no page has them: a click on a
// caption chooses the button that draws it, through the window.

#include "outils/attente.h"
#include "ui/controles.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>

class TestOptions : public QObject {
    Q_OBJECT

private slots:
    void legendes_superposees();
};

namespace {

// What the button draws, indicator and caption, in its parent's coordinates.
QRect dessin(const QRadioButton* b) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    return b->style()
        ->subElementRect(QStyle::SE_RadioButtonClickRect, &opt, b)
        .translated(b->pos());
}

} // namespace

// The later button lies on top, but lets an earlier caption through except where its own
// caption is drawn: in the rows where both captions are, the later one is chosen; above
// them, the earlier.
void TestOptions::legendes_superposees() {
    QWidget fenetre;
    fenetre.resize(260, 80);
    ibead::GroupeOptions groupe;
    QRadioButton* premier = groupe.ajouter(&fenetre, QStringLiteral("Option"),
                                           QStringLiteral("Premier choix"), QRect(10, 10, 220, 24));
    QRadioButton* second = groupe.ajouter(&fenetre, QStringLiteral("Option"),
                                          QStringLiteral("Second choix"), QRect(10, 16, 220, 24));
    int regle = -1;
    groupe.definir_regle([&regle](int k) { regle = k; });
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre, essai::attente_max_ms));

    const QRect commun = dessin(premier) & dessin(second);
    QVERIFY2(commun.height() >= 4, "the captions must overlap by several rows");
    const QRect seul_premier(dessin(premier).left(), dessin(premier).top(), commun.width(),
                             dessin(second).top() - dessin(premier).top());
    QVERIFY(!seul_premier.isEmpty());
    struct Cas {
        const char* ou;
        QPoint p;
        int choisi;
    };
    const Cas cas[] = {
        {"both captions", commun.center(), 1},
        {"first row of both", QPoint(commun.center().x(), commun.top()), 1},
        {"last row of both", QPoint(commun.center().x(), commun.bottom()), 1},
        {"the earlier caption alone", seul_premier.center(), 0},
    };
    for (const Cas& c : cas) {
        groupe.selectionner(c.choisi == 0 ? 1 : 0);
        regle = -1;
        QTest::mouseClick(fenetre.windowHandle(), Qt::LeftButton, {}, c.p);
        QVERIFY2(groupe.selection() == c.choisi, c.ou);
        QVERIFY2(regle == c.choisi, c.ou);
    }
}

QTEST_MAIN(TestOptions)
#include "gui_test_options.moc"
