// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A context menu as a user opens it: a right-click through the window, then, while the
// menu is open, its items read and one of them clicked.

#include <QPoint>
#include <QStringList>

#include <functional>

class QMenu;
class QWidget;

namespace essai {

// Right-clicks through `fenetre` at `point` and hands the menu that opens to `agir` while
// it is open; a menu still open afterwards is closed. False when no menu opened.
bool menu_contextuel(QWidget* fenetre, QPoint point, const std::function<void(QMenu*)>& agir);

// The items' texts, without separators and without the shortcut shown after a tab.
QStringList textes_du_menu(const QMenu* menu);

// Clicks the item of that text in the open menu, through its window; false when there is
// none.
bool choisir_dans_menu(QMenu* menu, const QString& texte);

} // namespace essai
