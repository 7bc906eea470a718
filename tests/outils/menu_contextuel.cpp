// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "outils/menu_contextuel.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace essai {

bool menu_contextuel(QWidget* fenetre, QPoint point, const std::function<void(QMenu*)>& agir) {
    // A menu may run its own event loop inside the click (a scroll bar's) or stay open after
    // it (an edit field's): a watcher finds it either way.
    bool ouvert = false;
    int tours = 0;
    QTimer guetteur;
    guetteur.setInterval(10);
    QObject::connect(&guetteur, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || !menu->isVisible()) {
            if (++tours > 500)
                guetteur.stop();
            return;
        }
        guetteur.stop();
        ouvert = true;
        agir(menu);
        if (menu->isVisible())
            menu->close();
    });
    guetteur.start();
    QTest::mouseClick(fenetre->windowHandle(), Qt::RightButton, {}, point);
    while (guetteur.isActive())
        QTest::qWait(10);
    QCoreApplication::processEvents();
    return ouvert;
}

QStringList textes_du_menu(const QMenu* menu) {
    QStringList textes;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            textes << a->text().section(QLatin1Char('\t'), 0, 0);
    return textes;
}

bool choisir_dans_menu(QMenu* menu, const QString& texte) {
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || a->text().section(QLatin1Char('\t'), 0, 0) != texte)
            continue;
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {},
                          menu->actionGeometry(a).center());
        return true;
    }
    return false;
}

} // namespace essai
