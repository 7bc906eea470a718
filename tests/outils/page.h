// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One page without the main window: a bare window of the main window's client size, a
// settings image, a status line that records what is posted together with the image at that
// moment, message boxes recorded, a temporary folder, and clicks sent through the window at
// a control's place.

#include "outils/attente.h"
#include "outils/messages_enregistres.h"
#include "settings/tampon.h"
#include "ui/controles.h"

#include <QAbstractButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>
#include <vector>

namespace essai {

using ibead::Statut;
using ibead::Tampon;

struct Poste {
    QString texte;
    Tampon tampon;     // the image when the text was posted
    QString etiquette; // what `lire_etiquette` gave then
};

class Page {
public:
    Page() {
        tampon.fill(0);
        fenetre->setFixedSize(447, 431);
    }

    Statut statut() {
        return [this](const QString& t) {
            postes.push_back({t, tampon, lire_etiquette ? lire_etiquette() : QString()});
        };
    }

    // What was posted, in order.
    QStringList statuts() const {
        QStringList l;
        for (const Poste& p : postes)
            l << p.texte;
        return l;
    }

    // Shows the window, then the page (pages start hidden).
    void montrer(QWidget* page = nullptr) {
        fenetre->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenetre.get(), attente_max_ms));
        if (page)
            page->show();
    }

    QPoint dans_fenetre(const QWidget* w, QPoint local) const {
        return w->mapTo(fenetre.get(), local);
    }
    void cliquer(QWidget* w, QPoint local) {
        QTest::mouseClick(fenetre->windowHandle(), Qt::LeftButton, {}, dans_fenetre(w, local));
    }
    void double_cliquer(QWidget* w, QPoint local) {
        QTest::mouseDClick(fenetre->windowHandle(), Qt::LeftButton, {}, dans_fenetre(w, local));
    }
    void double_cliquer(QWidget* w) { double_cliquer(w, w->rect().center()); }
    void cliquer(QWidget* w) { cliquer(w, w->rect().center()); }

    // A click on an option button's indicator, which no neighbour covers.
    void cliquer_option(QAbstractButton* b) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        cliquer(b, b->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, b).center());
    }

    static QRect zone(QScrollBar* bar, QStyle::SubControl sc) {
        QStyleOptionSlider opt;
        opt.initFrom(bar);
        opt.subControls = QStyle::SC_All;
        opt.orientation = bar->orientation();
        opt.minimum = bar->minimum();
        opt.maximum = bar->maximum();
        opt.sliderPosition = bar->sliderPosition();
        opt.sliderValue = bar->value();
        opt.singleStep = bar->singleStep();
        opt.pageStep = bar->pageStep();
        opt.upsideDown = bar->invertedAppearance();
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, sc, bar);
    }
    // The arrows by where they are on screen: the top one and the bottom one.
    void fleche_haut(QScrollBar* bar) { cliquer(bar, QPoint(bar->width() / 2, 3)); }
    void fleche_bas(QScrollBar* bar) { cliquer(bar, QPoint(bar->width() / 2, bar->height() - 4)); }
    // The trough between the top arrow and the thumb.
    void creux_au_dessus(QScrollBar* bar) {
        const int haut = zone(bar, QStyle::SC_ScrollBarSubLine).bottom();
        const int pouce = zone(bar, QStyle::SC_ScrollBarSlider).top();
        cliquer(bar, QPoint(bar->width() / 2, (haut + pouce) / 2));
    }
    // Clicks an arrow until the bar shows `v`.
    void amener(QScrollBar* bar, int v) {
        for (int i = 0; i < 100 && bar->value() != v; ++i) {
            if (bar->value() < v)
                fleche_haut(bar);
            else
                fleche_bas(bar);
        }
    }

    QTemporaryDir dossier;
    ibead::MessagesEnregistres messages;
    // Declared before the window so that the pages, the window's children, go first.
    Tampon tampon{};
    std::vector<Poste> postes;
    std::function<QString()> lire_etiquette;
    // A test may destroy it while the page is busy.
    std::unique_ptr<QWidget> fenetre = std::make_unique<QWidget>();
};

} // namespace essai
