// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pages/page_generale.h"

#include "settings/modele.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>

namespace ibead {

namespace {

// Builds the home page's two frames and ties their controls to the settings buffer. Moving the
// contrast slider or choosing a button runs a rule that passes the new value to modele::changer
// and posts the unsaved text through statut_. A load goes the other way: afficher sets the
// control, which can run that same rule, and afficher_contraste then brings the label into line.
// The page object is not a widget itself.
const QColor couleur_frames = couleur_bgr(0x00C0FFC0); // 192, 255, 192

const modele::Champ& touche_ab = modele::champ<"touche_ab">();
const modele::Champ& contraste = modele::champ<"contraste">();

} // namespace

PageGenerale::PageGenerale(QWidget* fenetre, Tampon& tampon, Statut statut)
    : QObject(fenetre), tampon_(tampon), statut_(std::move(statut)) {
    setObjectName(QStringLiteral("generale"));
    frame8_ = new QGroupBox(QStringLiteral("Contraste"), fenetre);
    frame8_->setObjectName(QStringLiteral("Frame8"));
    frame8_->setGeometry(tw(2280, 3360, 2175, 2895));
    fond(frame8_, couleur_frames);

    vscroll2_ = new BarreVerticale(0, 10, 5, frame8_);
    vscroll2_->setObjectName(QStringLiteral("VScroll2"));
    vscroll2_->setAccessibleName(QStringLiteral("Contraste"));
    vscroll2_->setGeometry(tw(240, 360, 375, 2055));
    // The lambda reads label1_ when it runs, not when it is connected, so connecting before the
    // label exists works as long as nothing moves the slider until the label is created.
    connect(vscroll2_, &QAbstractSlider::valueChanged, this, [this](int v) {
        label1_->setText(QString::number(v));
        statut_(texte_non_enregistre);
        modele::changer(tampon_, contraste, v);
    });

    label1_ = new QLabel(frame8_);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setTextFormat(Qt::PlainText);
    label1_->setAlignment(Qt::AlignCenter);
    label1_->setFrameStyle(QFrame::Box | QFrame::Plain);
    label1_->setLineWidth(1);
    label1_->setGeometry(tw(240, 2520, 375, 255));
    // The platform's control colour, not the frame's green.
    fond(label1_, QGuiApplication::palette().color(QPalette::Button));

    frame13_ = new QGroupBox(QStringLiteral("A<>B-Rec"), fenetre);
    frame13_->setObjectName(QStringLiteral("Frame13"));
    frame13_->setGeometry(tw(0, 3360, 2295, 2895));
    fond(frame13_, couleur_frames);

    // The loop includes max, so legendes needs max + 1 entries. Button k stands for value k:
    // button 4 has its top at 360 + 240 * 4 = 1320 twips and takes the larger width, 1935.
    for (int k = 0; k <= touche_ab.max; ++k) {
        QRadioButton* bouton =
            option11_.ajouter(frame13_, QStringLiteral("Option11"),
                              QString::fromUtf8(touche_ab.legendes[static_cast<std::size_t>(k)]),
                              tw(120, 360 + 240 * k, k == 4 ? 1935 : 1455, 375));
        couleur_option(bouton, couleur_frames);
    }
    // This group writes first and posts after.
    option11_.definir_regle([this](int k) {
        modele::changer(tampon_, touche_ab, k);
        statut_(texte_non_enregistre);
    });
}

void PageGenerale::montrer(bool visible) {
    // Both frames are children of the window, so each must be switched by itself.
    frame8_->setVisible(visible);
    frame13_->setVisible(visible);
}

bool PageGenerale::afficher(modele::Valeur v) {
    // Fields are told apart by address: v.champ must point to the very object that modele::champ
    // returns.
    if (v.champ == &touche_ab)
        option11_.selectionner(v.valeur);
    else if (v.champ == &contraste)
        vscroll2_->setValue(v.valeur);
    else
        return false;
    return true;
}

QWidgetList PageGenerale::tabulation() const {
    QWidgetList l = option11_.boutons();
    l << vscroll2_;
    return l;
}

void PageGenerale::afficher_contraste() {
    // Qt emits no valueChanged when setValue gives the value already held. Reading the slider back
    // also shows the value after Qt has bounded it to the range.
    label1_->setText(QString::number(vscroll2_->value()));
}

QGroupBox* PageGenerale::Frame8() const {
    return frame8_;
}
QGroupBox* PageGenerale::Frame13() const {
    return frame13_;
}
BarreVerticale* PageGenerale::VScroll2() const {
    return vscroll2_;
}
QLabel* PageGenerale::Label1() const {
    return label1_;
}
GroupeOptions& PageGenerale::Option11() {
    return option11_;
}

} // namespace ibead
