// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The label that shows the player's root on the home page.

#include <QLabel>
#include <QString>

namespace ibead {

// A one-line label, single border, centred, plain text, drawn elided in the middle when the
// text does not fit; text() stays the whole text.
class LabelRacine : public QLabel {
    Q_OBJECT
public:
    explicit LabelRacine(QWidget* parent = nullptr);
    void definir(const QString& texte);
    // What is drawn: the whole text, or its middle elided.
    QString texte_affiche() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace ibead
