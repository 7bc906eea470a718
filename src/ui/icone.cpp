// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/icone.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace ibead {

namespace {

// Qt 6.4's QIcon::addFile decodes the PNG at once, even with its size given (it reads
// images until one has that size), so eight sizes cost eight decodings at start-up. This
// engine knows the sizes from their names and decodes a PNG when its size is first drawn.
// Which PNG a size takes, and how it is scaled or greyed, is left to Qt's own engine, given
// that one picture: the pixels are those of an icon made with addFile. (On X11 Qt hands
// every size to the window manager when the window is made: there they are all decoded
// then, not before.)
class MoteurIcone : public QIconEngine {
public:
    struct Taille {
        int cote;
        QIcon image; // null until first drawn
    };

    MoteurIcone() {
        for (int cote : std::array{16, 22, 24, 32, 48, 64, 128, 256})
            tailles_->push_back({cote, QIcon()});
    }

    QIconEngine* clone() const override { return new MoteurIcone(*this); }
    QString key() const override { return QStringLiteral("ibead"); }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> liste;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (const Taille& t : *tailles_)
                liste.push_back(QSize(t.cote, t.cote));
        return liste;
    }

    QSize actualSize(const QSize& taille, QIcon::Mode, QIcon::State) override {
        const int cote = choisir(taille).cote;
        QSize s(cote, cote);
        if (s.width() > taille.width() || s.height() > taille.height())
            s.scale(taille, Qt::KeepAspectRatio);
        return s;
    }

    QPixmap pixmap(const QSize& taille, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(taille, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& taille, QIcon::Mode mode, QIcon::State state,
                         qreal) override {
        // The one-picture icon has no other size to choose: its dpr 1 path is the plain
        // scaling of that picture, as Qt's engine does for the size it chose.
        return image(choisir(taille)).pixmap(taille, 1.0, mode, state);
    }

    void paint(QPainter* peintre, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const QPaintDevice* appareil = peintre->device();
        const qreal dpr = appareil ? appareil->devicePixelRatio() : qGuiApp->devicePixelRatio();
        peintre->drawPixmap(rect, scaledPixmap(rect.size() * dpr, mode, state, dpr));
    }

private:
    // Copied by clone() alone, which shares the decoded pictures.
    MoteurIcone(const MoteurIcone&) = default;
    MoteurIcone& operator=(const MoteurIcone&) = delete;

    // Qt's choice among pictures of one scale: the smallest that covers the size, else
    // the largest; of two of the same area, the later one.
    Taille& choisir(QSize taille) {
        const int voulu = taille.width() * taille.height();
        Taille* choisie = nullptr;
        for (Taille& t : *tailles_) {
            if (!choisie) {
                choisie = &t;
                continue;
            }
            const int a = t.cote * t.cote;
            const int b = choisie->cote * choisie->cote;
            const int res = std::min(a, b) >= voulu ? std::min(a, b) : std::max(a, b);
            if (res == a)
                choisie = &t;
        }
        return *choisie;
    }

    static QIcon& image(Taille& t) {
        if (t.image.isNull()) {
            QImageReader lecteur(QStringLiteral(":/icones/reglages-ibead-%1.png").arg(t.cote));
            t.image = QIcon(QPixmap::fromImage(lecteur.read()));
        }
        return t.image;
    }

    // Shared by the copies a QIcon makes of its engine: a size is decoded once.
    std::shared_ptr<std::vector<Taille>> tailles_ = std::make_shared<std::vector<Taille>>();
};

QIcon* icone = nullptr;

} // namespace

QIcon icone_programme() {
    if (!icone) {
        icone = new QIcon(new MoteurIcone);
        // Its pictures go with the application that drew them.
        qAddPostRoutine([] {
            delete icone;
            icone = nullptr;
        });
    }
    return *icone;
}

} // namespace ibead
