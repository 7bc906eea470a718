// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Picking an item of a combo box as a user does: the popup opened with a click on the arrow,
// the item clicked in it.

class QComboBox;
class QWidget;

namespace essai {

// Opens the combo box with a click on its arrow, through `fenetre`, and picks item `index`
// in its popup with the mouse.
void choisir_dans_liste(QWidget* fenetre, QComboBox* c, int index);

} // namespace essai
