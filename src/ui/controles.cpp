// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ibead {

int tw(int twips) {
    return static_cast<int>(std::lround(twips / 15.0));
}

QRect tw(int gauche, int haut, int largeur, int hauteur) {
    return QRect(tw(gauche), tw(haut), tw(largeur), tw(hauteur));
}

QColor couleur_bgr(unsigned valeur) {
    return QColor(static_cast<int>(valeur & 0xFF), static_cast<int>((valeur >> 8) & 0xFF),
                  static_cast<int>((valeur >> 16) & 0xFF));
}

void fond(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    // Buttons (option buttons included) fill with the Button role, not Window.
    p.setColor(w->backgroundRole(), c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

namespace {

// An etched line at half the caption's height, broken where the caption stands; the
// caption itself is left to the style.
class StyleCadre : public QProxyStyle {
    Q_OBJECT
public:
    // On the application's style; a proxy style's constructor takes no parent.
    explicit StyleCadre(QObject* parent) : QProxyStyle(nullptr) { setParent(parent); }

    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                         const QWidget* w) const override {
        QRect r = QProxyStyle::subControlRect(cc, opt, sc, w);
        if (cc == CC_GroupBox && sc == SC_GroupBoxLabel) {
            r.translate(6, 0); // the caption a little in from the corner
        }
        return r;
    }

    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override {
        const auto* g = qstyleoption_cast<const QStyleOptionGroupBox*>(opt);
        if (cc != CC_GroupBox || !g || g->text.isEmpty()) {
            QProxyStyle::drawComplexControl(cc, opt, p, w);
            return;
        }
        const QRect texte = subControlRect(cc, opt, SC_GroupBoxLabel, w).adjusted(-2, 0, 2, 0);
        const QRect r = opt->rect;
        const int haut = texte.center().y();
        p->save();
        p->setClipRegion(QRegion(r).subtracted(QRegion(texte)));
        p->setPen(opt->palette.color(QPalette::Mid));
        p->drawRect(r.left(), haut, r.width() - 2, r.bottom() - haut - 1);
        p->setPen(opt->palette.color(QPalette::Light));
        p->drawRect(r.left() + 1, haut + 1, r.width() - 2, r.bottom() - haut - 1);
        p->restore();
        QStyleOptionGroupBox legende(*g);
        legende.subControls = g->subControls & SC_GroupBoxLabel;
        QProxyStyle::drawComplexControl(cc, &legende, p, w);
    }
};

} // namespace

void cadre_classique(QGroupBox* cadre) {
    static StyleCadre* style = new StyleCadre(qApp);
    cadre->setStyle(style);
}

void couleur_option(QRadioButton* b, const QColor& c) {
    QPalette p = b->palette();
    p.setColor(QPalette::Window, c);
    b->setPalette(p);
}

namespace {

// An option button that answers on its whole rectangle, as on the form: beside its caption
// and on the rows above and below it too. Where buttons overlap, the group's mask decides.
class BoutonOption : public QRadioButton {
    Q_OBJECT
public:
    BoutonOption(const QString& legende, QWidget* parent, std::function<void()> focus_recu)
        : QRadioButton(legende, parent), focus_recu_(std::move(focus_recu)) {}

    // Indicator and caption: what the button draws.
    QRect dessin() const {
        QStyleOptionButton opt;
        initStyleOption(&opt);
        return style()->subElementRect(QStyle::SE_RadioButtonClickRect, &opt, this);
    }

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

    void focusInEvent(QFocusEvent* e) override {
        // Qt makes the button that gets the focus its group's Tab stop; the stop belongs
        // to the chosen one.
        QRadioButton::focusInEvent(e);
        focus_recu_();
    }

private:
    std::function<void()> focus_recu_;
};

} // namespace

GroupeOptions::GroupeOptions(QObject* parent) : QObject(parent) {
    groupe_.setExclusive(true);
    connect(&groupe_, &QButtonGroup::idClicked, this, [this](int id) {
        if (regle_)
            regle_(id);
    });
    connect(&groupe_, &QButtonGroup::idToggled, this, [this](int, bool coche) {
        if (coche)
            placer_arret();
    });
}

QRadioButton* GroupeOptions::ajouter(QWidget* parent, const QString& nom, const QString& legende,
                                     QRect geometrie) {
    const int k = nombre();
    // (the buttons, children of the page, outlive the group)
    auto* b = new BoutonOption(legende, parent, [g = QPointer<GroupeOptions>(this)] {
        if (g)
            g->placer_arret();
    });
    b->setObjectName(nom + QLatin1Char('_') + QString::number(k));
    b->setGeometry(geometrie);
    groupe_.addButton(b, k);
    boutons_.push_back(b);
    b->installEventFilter(this);
    placer_arret();
    return b;
}

bool GroupeOptions::eventFilter(QObject* objet, QEvent* e) {
    switch (e->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
        empile_.clear(); // a style sheet or a font may change under the same name
        empiler();
        break;
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        empiler();
        break;
    case QEvent::KeyPress:
        if (auto* b = qobject_cast<QRadioButton*>(objet);
            b && fleche(b, static_cast<QKeyEvent*>(e)->key()))
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(objet, e);
}

// A later button lies on top of the earlier ones, as on the form, but where it covers the
// caption of an earlier one it lets the clicks through: they go to the caption shown there.
// Showing a page sends each of its buttons a move, a resize and a show: the stacking is
// worked out again only when a caption's place may have changed, each caption measured once.
void GroupeOptions::empiler() {
    std::vector<Empilement> etat;
    etat.reserve(boutons_.size());
    for (QRadioButton* b : boutons_)
        etat.push_back({b->geometry(), b->text(), b->font(), b->style(), b->parentWidget(),
                        b->layoutDirection()});
    if (etat == empile_)
        return;
    empile_ = std::move(etat);
    std::vector<QRect> dessins;
    dessins.reserve(boutons_.size());
    for (QRadioButton* b : boutons_)
        dessins.push_back(static_cast<BoutonOption*>(b)->dessin());
    for (std::size_t i = 0; i < boutons_.size(); ++i) {
        QRadioButton* b = boutons_[i];
        const QRect& propre = dessins[i];
        QRegion zone(b->rect());
        for (std::size_t j = 0; j < i; ++j) {
            const QRadioButton* dessous = boutons_[j];
            if (dessous->parentWidget() != b->parentWidget() ||
                !dessous->geometry().intersects(b->geometry()))
                continue;
            const QRect legende = dessins[j].translated(dessous->pos() - b->pos());
            zone -= QRegion(legende).subtracted(QRegion(propre));
        }
        if (zone == QRegion(b->rect()))
            b->clearMask();
        else
            b->setMask(zone);
    }
}

// Only the chosen button (the first while none is) takes Tab; the others keep the click.
void GroupeOptions::placer_arret() {
    const int arret = std::max(selection(), 0);
    for (int k = 0; k < nombre(); ++k)
        bouton(k)->setFocusPolicy(k == arret ? Qt::StrongFocus : Qt::ClickFocus);
}

// Down and Right choose the next button, Up and Left the previous one, round the group as
// the platform's dialogs go; the choice is a click, so the group's rule runs.
bool GroupeOptions::fleche(QRadioButton* b, int touche) {
    int pas = 0;
    switch (touche) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        pas = 1;
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        pas = -1;
        break;
    default:
        return false;
    }
    const int k = groupe_.id(b);
    const int n = nombre();
    if (k < 0)
        return false;
    for (int i = 1; i <= n; ++i) {
        QRadioButton* suivant = bouton(((k + pas * i) % n + n) % n);
        if (!suivant->isEnabled() || !suivant->isVisibleTo(b->window()))
            continue;
        suivant->setFocus(pas > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        suivant->click();
        break;
    }
    return true;
}

void GroupeOptions::selectionner(int k) {
    bouton(k)->setChecked(true);
    if (regle_)
        regle_(k);
}

int GroupeOptions::selection() const {
    return groupe_.checkedId();
}

BarreVerticale::BarreVerticale(int minimum, int maximum, int valeur, QWidget* parent)
    : QScrollBar(Qt::Vertical, parent) {
    setRange(minimum, maximum);
    setValue(valeur);
    setSingleStep(1);
    setPageStep(1);
    setTracking(false);
    setInvertedAppearance(true);
    setFocusPolicy(Qt::StrongFocus);
    // Inverted appearance moves the thumb but not the actions: turn them round where they
    // are triggered, before the new position propagates.
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            setSliderPosition(value() - singleStep());
            break;
        case QAbstractSlider::SliderSingleStepSub:
            setSliderPosition(value() + singleStep());
            break;
        case QAbstractSlider::SliderPageStepAdd:
            setSliderPosition(value() - pageStep());
            break;
        case QAbstractSlider::SliderPageStepSub:
            setSliderPosition(value() + pageStep());
            break;
        default:
            break;
        }
    });
}

void BarreVerticale::paintEvent(QPaintEvent* e) {
    QScrollBar::paintEvent(e);
    if (!hasFocus())
        return;
    // The styles show no focus on a scroll bar; the platform's own blinks the thumb. Light
    // the thumb in its place: nothing moves or grows.
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect pouce =
        style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this);
    QPainter p(this);
    QColor lumiere = palette().color(QPalette::Highlight);
    p.setPen(lumiere);
    lumiere.setAlpha(150);
    p.setBrush(lumiere);
    p.drawRect(pouce.adjusted(1, 1, -2, -2));
}

void BarreVerticale::wheelEvent(QWheelEvent* e) {
    // The wheel bypasses actionTriggered: send it on with its delta turned round.
    QWheelEvent inverse(e->position(), e->globalPosition(), -e->pixelDelta(), -e->angleDelta(),
                        e->buttons(), e->modifiers(), e->phase(), e->inverted(), e->source());
    QScrollBar::wheelEvent(&inverse);
    e->setAccepted(inverse.isAccepted());
}

// QScrollBar's own menu sends "Top" to the minimum, which is the bottom here: the same menu,
// under Qt's own names (so that its translation applies), each item going its named way.
void BarreVerticale::contextMenuEvent(QContextMenuEvent* e) {
    if (!style()->styleHint(QStyle::SH_ScrollBar_ContextMenu, nullptr, this)) {
        e->ignore();
        return;
    }
    QPointer<QMenu> menu = new QMenu(this);
    QAction* ici = menu->addAction(QScrollBar::tr("Scroll here"));
    menu->addSeparator();
    QAction* haut = menu->addAction(QScrollBar::tr("Top"));
    QAction* bas = menu->addAction(QScrollBar::tr("Bottom"));
    menu->addSeparator();
    QAction* page_haut = menu->addAction(QScrollBar::tr("Page up"));
    QAction* page_bas = menu->addAction(QScrollBar::tr("Page down"));
    menu->addSeparator();
    QAction* cran_haut = menu->addAction(QScrollBar::tr("Scroll up"));
    QAction* cran_bas = menu->addAction(QScrollBar::tr("Scroll down"));
    const QPointer<BarreVerticale> soi(this);
    QAction* choix = menu->exec(e->globalPos());
    if (!soi)
        return; // the bar, and its menu with it, went while the menu was open
    // The steps are turned round in the constructor's handler, as for the arrows: the top
    // arrow's action, Sub, goes up.
    SliderAction action = SliderNoAction;
    if (choix == haut)
        action = SliderToMaximum;
    else if (choix == bas)
        action = SliderToMinimum;
    else if (choix == page_haut)
        action = SliderPageStepSub;
    else if (choix == page_bas)
        action = SliderPageStepAdd;
    else if (choix == cran_haut)
        action = SliderSingleStepSub;
    else if (choix == cran_bas)
        action = SliderSingleStepAdd;
    const bool sous_pointeur = choix != nullptr && choix == ici;
    delete menu;
    // Either sets the value once, so the rule runs once.
    if (sous_pointeur)
        setValue(valeur_sous(e->pos().y()));
    else if (action != SliderNoAction)
        triggerAction(action);
}

// QScrollBar sends Home to the minimum and Left one step down, which are the bottom and a
// step down here. Each key triggers one action, so the value changes once.
void BarreVerticale::keyPressEvent(QKeyEvent* e) {
    SliderAction action = SliderNoAction;
    switch (e->key()) {
    case Qt::Key_Home:
        action = SliderToMaximum;
        break;
    case Qt::Key_End:
        action = SliderToMinimum;
        break;
    // Turned round in the constructor's handler, as the arrows' steps are.
    case Qt::Key_Left:
        action = SliderSingleStepSub;
        break;
    case Qt::Key_Right:
        action = SliderSingleStepAdd;
        break;
    default:
        QScrollBar::keyPressEvent(e);
        return;
    }
    triggerAction(action);
    e->accept();
}

int BarreVerticale::valeur_sous(int y) const {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect gorge =
        style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, this);
    const QRect pouce =
        style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this);
    // upsideDown carries the inverted appearance: the top of the groove is the maximum.
    return QStyle::sliderValueFromPosition(minimum(), maximum(),
                                           y - pouce.height() / 2 - gorge.top(),
                                           gorge.height() - pouce.height(), opt.upsideDown);
}

} // namespace ibead

// The meta-objects of the classes above, made by moc.
#include "controles.moc"
