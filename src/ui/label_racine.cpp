// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/label_racine.h"

#include <QPainter>

namespace ibead {

LabelRacine::LabelRacine(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAlignment(Qt::AlignCenter);
}

void LabelRacine::definir(const QString& texte) {
    setText(texte);
    // Tooltips guess at markup: give the root as escaped rich text so it shows as typed.
    setToolTip(
        texte.isEmpty()
            ? QString()
            : QStringLiteral("<p style='white-space:pre'>%1</p>").arg(texte.toHtmlEscaped()));
    setAccessibleName(texte);
    update();
}

QString LabelRacine::texte_affiche() const {
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width() - 2);
}

void LabelRacine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawFrame(&p);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(contentsRect(), Qt::AlignCenter | Qt::TextSingleLine, texte_affiche());
}

} // namespace ibead
