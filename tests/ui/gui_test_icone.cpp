// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's icon, whose PNGs are decoded when first drawn, against the icon Qt makes
// of the same PNGs with addFile: the same sizes, the same pixels.

#include "ui/icone.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QtTest>

#include <array>

namespace {

QIcon icone_qt() {
    QIcon icone;
    for (int cote : std::array{16, 22, 24, 32, 48, 64, 128, 256})
        icone.addFile(QStringLiteral(":/icones/reglages-ibead-%1.png").arg(cote),
                      QSize(cote, cote));
    return icone;
}

} // namespace

class TestIcone : public QObject {
    Q_OBJECT
private slots:
    void une_seule_icone();
    void memes_pixels_data();
    void memes_pixels();
};

void TestIcone::une_seule_icone() {
    QCOMPARE(ibead::icone_programme().cacheKey(), ibead::icone_programme().cacheKey());
    QVERIFY(!ibead::icone_programme().isNull());
    QCOMPARE(ibead::icone_programme().availableSizes(), icone_qt().availableSizes());
    QCOMPARE(ibead::icone_programme().availableSizes(QIcon::Disabled), QList<QSize>());
}

void TestIcone::memes_pixels_data() {
    QTest::addColumn<QSize>("taille");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<int>("mode");
    // Sizes that exist, that fall between two, below the smallest, above the largest, and
    // not square; at scale 1 and 2, in each mode.
    const std::array tailles{QSize(16, 16), QSize(20, 20),   QSize(23, 23), QSize(32, 32),
                             QSize(8, 8),   QSize(300, 300), QSize(40, 24)};
    for (const QSize& t : tailles)
        for (qreal dpr : {1.0, 2.0})
            for (int mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
                QTest::addRow("%dx%d@%g mode %d", t.width(), t.height(), dpr, mode)
                    << t << dpr << mode;
}

void TestIcone::memes_pixels() {
    QFETCH(QSize, taille);
    QFETCH(qreal, dpr);
    QFETCH(int, mode);
    const auto m = static_cast<QIcon::Mode>(mode);
    const QIcon notre = ibead::icone_programme();
    const QIcon qt = icone_qt();
    QCOMPARE(notre.actualSize(taille, m), qt.actualSize(taille, m));
    const QPixmap a = notre.pixmap(taille, dpr, m);
    const QPixmap b = qt.pixmap(taille, dpr, m);
    QCOMPARE(a.devicePixelRatio(), b.devicePixelRatio());
    QCOMPARE(a.toImage(), b.toImage());

    // Painted into a rectangle, as a title bar or a button draws it.
    auto peindre = [&](const QIcon& icone) {
        QImage image(taille * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        QPainter p(&image);
        icone.paint(&p, QRect(QPoint(0, 0), taille), Qt::AlignCenter, m);
        return image;
    };
    QCOMPARE(peindre(notre), peindre(qt));
}

QTEST_MAIN(TestIcone)
#include "gui_test_icone.moc"
