#include "app/icone.h"

#include <QIconEngine>
#include <QPainter>

#include <algorithm>
#include <array>

namespace ibead {

namespace {

// The sizes drawn in data/icons, in increasing order.
constexpr std::array<int, 8> cotes = {16, 22, 24, 32, 48, 64, 128, 256};

// Loads the PNG of a size only when that size is first asked for: decoding all of them
// up front costs a few milliseconds of the start-up, and most platforms want one or two.
// The pictures loaded so far sit in an ordinary icon, which does the rest (modes,
// scaling, painting) as it would with every picture added.
class MoteurIcone : public QIconEngine {
public:
    QSize actualSize(const QSize& taille, QIcon::Mode mode, QIcon::State etat) override {
        return charger(taille).actualSize(taille, mode, etat);
    }
    QPixmap pixmap(const QSize& taille, QIcon::Mode mode, QIcon::State etat) override {
        return charger(taille).pixmap(taille, mode, etat);
    }
    QPixmap scaledPixmap(const QSize& taille, QIcon::Mode mode, QIcon::State etat,
                         qreal echelle) override {
        return charger(taille * echelle).pixmap(taille, echelle, mode, etat);
    }
    void paint(QPainter* peintre, const QRect& rect, QIcon::Mode mode, QIcon::State etat) override {
        const qreal echelle = peintre->device() ? peintre->device()->devicePixelRatioF() : 1.0;
        charger(rect.size() * echelle).paint(peintre, rect, Qt::AlignCenter, mode, etat);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State etat) override {
        QList<QSize> tailles;
        if (mode == QIcon::Normal && etat == QIcon::Off)
            for (int cote : cotes)
                tailles.append(QSize(cote, cote));
        return tailles;
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("ibead"); }
    QIconEngine* clone() const override { return new MoteurIcone(*this); }

private:
    // The icon holding at least the picture that best fits `taille`: the smallest one
    // that is not smaller, else the largest.
    const QIcon& charger(const QSize& taille) {
        const int voulu = std::max(taille.width(), taille.height());
        std::size_t k = 0;
        while (k + 1 < cotes.size() && cotes[k] < voulu)
            ++k;
        if (!charges_[k]) {
            const int cote = cotes[k];
            icone_.addFile(QStringLiteral(":/icones/reglages-ibead-%1.png").arg(cote),
                           QSize(cote, cote));
            charges_[k] = true;
        }
        return icone_;
    }

    QIcon icone_;
    std::array<bool, cotes.size()> charges_{};
};

} // namespace

QIcon icone_programme() {
    return QIcon(new MoteurIcone);
}

} // namespace ibead
