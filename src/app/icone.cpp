#include "app/icone.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

namespace ibead {

namespace {

QPixmap dessiner(int cote) {
    QPixmap image(cote, cote);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(cote / 64.0, cote / 64.0);

    // The cord's ring above the body.
    p.setPen(QPen(QColor(60, 60, 70), 3.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(25, 2, 14, 14));

    // The bead: an egg-shaped body, lit from the upper left.
    QRadialGradient corps(QPointF(24, 22), 40);
    corps.setColorAt(0, QColor(120, 200, 255));
    corps.setColorAt(1, QColor(20, 70, 150));
    p.setPen(QPen(QColor(10, 40, 90), 1.5));
    p.setBrush(corps);
    p.drawEllipse(QRectF(10, 12, 44, 50));

    // Its small screen.
    QLinearGradient ecran(QPointF(0, 24), QPointF(0, 36));
    ecran.setColorAt(0, QColor(210, 255, 210));
    ecran.setColorAt(1, QColor(150, 220, 150));
    p.setPen(QPen(QColor(20, 50, 30), 1));
    p.setBrush(ecran);
    p.drawRoundedRect(QRectF(20, 23, 24, 13), 2.5, 2.5);

    // The round key under it.
    p.setPen(QPen(QColor(10, 40, 90), 1));
    p.setBrush(QColor(230, 235, 245));
    p.drawEllipse(QRectF(26.5, 41, 11, 11));
    return image;
}

} // namespace

QIcon icone_programme() {
    QIcon icone;
    for (int cote : {16, 24, 32, 48, 64, 128}) {
        icone.addPixmap(dessiner(cote));
    }
    return icone;
}

} // namespace ibead
