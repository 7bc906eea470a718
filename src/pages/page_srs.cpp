// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pages/page_srs.h"

#include "settings/modele.h"

#include <QLabel>
#include <QPalette>

#include <iterator>

namespace ibead {

namespace {

// Builds the sound page: two level sliders with a label each, and two groups of radio buttons. The
// constructor creates the controls first and connects their rules last, each rule writing one
// field to the buffer through modele::changer. A load comes in through afficher, which finds the
// control by the field's address and sets it, so a slider that moves runs the same rule as under
// the user's hand. The page colour is applied to each frame, label and radio button separately.
const QColor couleur_page = couleur_bgr(0x00C0C0FF); // 255, 192, 192

// These references serve twice: they supply captions and limits, and their addresses identify the
// field in afficher. Copies of the fields would break that comparison.
const modele::Champ& ecouteurs = modele::champ<"ecouteurs">();
const modele::Champ& focus = modele::champ<"focus">();
const modele::Champ& true_bass = modele::champ<"true_bass">();
const modele::Champ& son_3d = modele::champ<"son_3d">();

// Focus goes left to right, each button with its left edge.
const int gauches_option10[] = {240, 1800};
// The button loop indexes gauches_option10 by caption, so a caption added to the field needs a
// left edge here.
static_assert(std::size(gauches_option10) == modele::champ<"focus">().legendes.size());

// The parent owns the frame, as is usual in Qt, so callers keep the pointer only to place controls
// inside. The caption doubles as the accessible name.
QGroupBox* cadre(QWidget* parent, const char* nom, const QString& legende, QRect g) {
    auto* f = new QGroupBox(legende, parent);
    f->setObjectName(QString::fromUtf8(nom));
    f->setAccessibleName(legende);
    f->setGeometry(g);
    fond(f, couleur_page);
    return f;
}

QLabel* etiquette(QWidget* parent, const char* nom, const QString& texte, QRect g) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromUtf8(nom));
    // Plain text keeps Qt from guessing whether the content is rich text.
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(g);
    fond(l, couleur_page);
    return l;
}

} // namespace

// Both tampon_ and statut_ are used by rules long after construction, so the buffer, held by
// reference, must outlive the page.
PageSrs::PageSrs(QWidget* fenetre, Tampon& tampon, Statut statut)
    : QGroupBox(QStringLiteral("WOW-SRS"), fenetre), tampon_(tampon), statut_(std::move(statut)) {
    setObjectName(QStringLiteral("srs"));
    setGeometry(tw(0, 1200, 6855, 5055));
    fond(this, couleur_page);

    QGroupBox* frame11 =
        cadre(this, "Frame11", QStringLiteral("True bass"), tw(120, 240, 2055, 3615));
    vscroll3_ = new BarreVerticale(0, 10, 5, frame11);
    vscroll3_->setObjectName(QStringLiteral("VScroll3"));
    // A slider has no caption of its own; this name is what assistive tools can announce.
    vscroll3_->setAccessibleName(QStringLiteral("True bass"));
    vscroll3_->setGeometry(tw(120, 480, 735, 2655));
    label15_ = etiquette(frame11, "Label15", QStringLiteral(" "), tw(240, 3240, 375, 255));

    QGroupBox* frame12 =
        cadre(this, "Frame12", QStringLiteral("Son 3D"), tw(2160, 240, 2295, 3615));
    vscroll4_ = new BarreVerticale(0, 10, 5, frame12);
    vscroll4_->setObjectName(QStringLiteral("VScroll4"));
    vscroll4_->setAccessibleName(QStringLiteral("Son 3D"));
    vscroll4_->setGeometry(tw(240, 480, 735, 2655));
    label17_ = etiquette(frame12, "Label17", QString(), tw(480, 3240, 375, 255));

    QGroupBox* frame7 =
        cadre(this, "Frame7", QStringLiteral("Type d'écouteurs"), tw(4440, 240, 2295, 3615));
    // Values run from 0 to max inclusive, one button each. Button 5 has its top at 360 + 360 * 5 =
    // 2160 twips and is wider than the others, 1935 against 1575.
    for (int k = 0; k <= ecouteurs.max; ++k) {
        QRadioButton* b =
            option9_.ajouter(frame7, QStringLiteral("Option9"),
                             QString::fromUtf8(ecouteurs.legendes[static_cast<std::size_t>(k)]),
                             tw(120, 360 + 360 * k, k == 5 ? 1935 : 1575, 255));
        couleur_option(b, couleur_page);
    }

    QGroupBox* frame10 = cadre(this, "Frame10", QStringLiteral("Focus"), tw(120, 3960, 6495, 975));
    // Here the left edge varies and the top stays at 360, so the buttons form one row: button 0
    // starts at 240 twips, button 1 at 1800.
    for (std::size_t k = 0; k < focus.legendes.size(); ++k) {
        couleur_option(option10_.ajouter(frame10, QStringLiteral("Option10"),
                                         QString::fromUtf8(focus.legendes[k]),
                                         tw(gauches_option10[k], 360, 1935, 255)),
                       couleur_page);
    }

    // Only the headphone type reports an unsaved change.
    option9_.definir_regle([this](int k) {
        statut_(texte_non_enregistre);
        modele::changer(tampon_, ecouteurs, k);
    });
    // This rule changes the buffer without touching the status text, as do both sliders below.
    option10_.definir_regle([this](int k) { modele::changer(tampon_, focus, k); });
    // The label follows the signal only, so it keeps its earlier text when a load gives the value
    // the slider already holds. Connecting here, after label15_ is set, means the rule can't meet
    // a null label.
    connect(vscroll3_, &QAbstractSlider::valueChanged, this, [this](int v) {
        label15_->setText(QString::number(v));
        modele::changer(tampon_, true_bass, v);
    });
    connect(vscroll4_, &QAbstractSlider::valueChanged, this, [this](int v) {
        label17_->setText(QString::number(v));
        modele::changer(tampon_, son_3d, v);
    });

    // The hide must be explicit, or the page would appear along with the window.
    hide();
}

// Returning false lets the caller offer the field to another page; true means a control here took
// it, even if its value did not change.
bool PageSrs::afficher(modele::Valeur v) {
    if (v.champ == &ecouteurs)
        option9_.selectionner(v.valeur);
    else if (v.champ == &focus)
        option10_.selectionner(v.valeur);
    else if (v.champ == &true_bass)
        vscroll3_->setValue(v.valeur);
    else if (v.champ == &son_3d)
        vscroll4_->setValue(v.valeur);
    else
        return false;
    return true;
}

QWidgetList PageSrs::tabulation() const {
    // The sliders come first, unlike on the home page, where the slider follows the buttons.
    QWidgetList l{vscroll3_, vscroll4_};
    l << option9_.boutons() << option10_.boutons();
    return l;
}

// Returned by reference because the group is a member of the page; it is valid only while the page
// exists.
GroupeOptions& PageSrs::Option9() {
    return option9_;
}
GroupeOptions& PageSrs::Option10() {
    return option10_;
}
BarreVerticale* PageSrs::VScroll3() const {
    return vscroll3_;
}
BarreVerticale* PageSrs::VScroll4() const {
    return vscroll4_;
}
QLabel* PageSrs::Label15() const {
    return label15_;
}
QLabel* PageSrs::Label17() const {
    return label17_;
}

} // namespace ibead
