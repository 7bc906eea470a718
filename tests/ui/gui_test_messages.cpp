// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The real message box, on screen: one OK button showing its text alone, no icon, whatever
// the style.

#include "outils/attente.h"
#include "ui/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// A style that asks for icons on the standard buttons, as some Linux desktops' themes do.
class StyleAIcones : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* retour) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, retour);
    }
};

// Columns of the button left of where its text starts, inside its frame, that differ from
// the face of their row: an icon drawn before the text.
int encre_avant_le_texte(QAbstractButton* b) {
    const QImage image = b->grab().toImage();
    const qreal echelle = image.devicePixelRatio();
    QString texte = b->text();
    texte.remove(QLatin1Char('&'));
    const int debut =
        static_cast<int>((b->width() - b->fontMetrics().horizontalAdvance(texte)) / 2 * echelle);
    const int bord = static_cast<int>(4 * echelle);
    int encre = 0;
    for (int y = bord; y < image.height() - bord; ++y) {
        const QColor face = image.pixelColor(bord, y);
        for (int x = bord; x < debut - 2 * echelle; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - face.red()) + qAbs(c.green() - face.green()) +
                    qAbs(c.blue() - face.blue()) >
                45)
                ++encre;
        }
    }
    return encre;
}

} // namespace

class TestMessages : public QObject {
    Q_OBJECT

private slots:
    void boite_sans_icone_data();
    void boite_sans_icone();
};

void TestMessages::boite_sans_icone_data() {
    QTest::addColumn<bool>("icones");
    QTest::newRow("style de la plateforme") << false;
    QTest::newRow("style qui met des icônes aux boutons") << true;
}

void TestMessages::boite_sans_icone() {
    QFETCH(bool, icones);
    const QString style = QApplication::style()->name();
    if (icones)
        QApplication::setStyle(new StyleAIcones(QStyleFactory::create(style)));

    QWidget fenetre;
    fenetre.setWindowTitle(QStringLiteral("Vornel firm. 3.226 (V1.2.)"));
    fenetre.resize(300, 200);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre, essai::attente_max_ms));

    bool vue = false;
    QTimer::singleShot(0, this, [&] {
        QPointer<QMessageBox> boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The box always closes, so that a failure cannot leave the test waiting.
        const auto fermer = qScopeGuard([&boite] {
            if (boite)
                boite->done(0);
        });
        QVERIFY(boite);
        QVERIFY(QTest::qWaitForWindowExposed(boite, essai::attente_max_ms));
        QCOMPARE(boite->text(), QStringLiteral("mauvaise valeur pour la fréquence  3"));
        QCOMPARE(boite->windowTitle(), fenetre.windowTitle());
        QCOMPARE(boite->icon(), QMessageBox::NoIcon);
        QCOMPARE(boite->buttons().size(), 1);
        QAbstractButton* ok = boite->button(QMessageBox::Ok);
        QVERIFY(ok);
        QVERIFY(ok->icon().isNull());
        QCOMPARE(encre_avant_le_texte(ok), 0);
        vue = true;
        // Closed as a user does, with a click on OK.
        QTest::mouseClick(boite->windowHandle(), Qt::LeftButton, {},
                          ok->mapTo(boite.data(), ok->rect().center()));
    });
    // Should the box be missed, it closes all the same.
    QTimer::singleShot(10000, this, [] {
        if (auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            boite->done(0);
    });
    ibead::Messages::afficher(&fenetre, QStringLiteral("mauvaise valeur pour la fréquence  3"));
    if (icones)
        QApplication::setStyle(style);
    QVERIFY(vue);
}

QTEST_MAIN(TestMessages)
#include "gui_test_messages.moc"
