// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "outils/liste_deroulante.h"

#include "outils/attente.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QWindow>

namespace essai {

void choisir_dans_liste(QWidget* fenetre, QComboBox* c, int index) {
    QTest::mouseClick(fenetre->windowHandle(), Qt::LeftButton, {},
                      c->mapTo(fenetre, QPoint(c->width() - 5, c->height() / 2)));
    QWidget* popup = c->view()->window();
    QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), attente_max_ms);
    // A release too soon after opening is ignored by the popup.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    c->view()->scrollTo(c->model()->index(index, 0));
    // Near the item's left end: a very long item reaches far beyond the popup.
    const QRect r = c->view()->visualRect(c->model()->index(index, 0));
    QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {},
                      c->view()->viewport()->mapTo(popup, QPoint(r.left() + 10, r.center().y())));
    QTRY_VERIFY_WITH_TIMEOUT(!popup->isVisible(), attente_max_ms);
}

} // namespace essai
