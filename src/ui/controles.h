// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Small pieces shared by every page: geometry in twips, colours, option groups whose rule
// runs on every selection, sliders whose top end is the maximum, the status line.

#include <QButtonGroup>
#include <QColor>
#include <QGroupBox>
#include <QRadioButton>
#include <QRect>
#include <QScrollBar>
#include <QString>

#include <functional>
#include <vector>

namespace ibead {

// 15 twips per logical pixel, rounded to the nearest pixel.
int tw(int twips);
QRect tw(int gauche, int haut, int largeur, int hauteur);

// A colour written 00BBGGRR (the low byte is red).
QColor couleur_bgr(unsigned valeur);
// Gives a widget its own background colour (frames, labels, option buttons).
void fond(QWidget* w, const QColor& c);
// Gives an option button the colour of the frame it stands on without filling it: a filled
// button would hide the lower part of the one above where they overlap.
void couleur_option(QRadioButton* b, const QColor& c);

// Frames drawn with their caption set in the top line, as the player's tool always showed
// them: the controls placed near a frame's top then stay clear of its line.
void cadre_classique(QGroupBox* cadre);

// Posts a text on the status line.
using Statut = std::function<void(const QString&)>;

inline const QString texte_non_enregistre =
    QStringLiteral("attention votre modification n'est pas enregistée dans l'ibead");

// A group of option buttons told apart by index. Its rule runs on every selection, a
// user's click or a call to selectionner(), also when the button was already selected.
// A click anywhere in a button's rectangle selects it; where buttons overlap, the later one
// is on top except over an earlier one's caption. The group is one Tab stop, on its chosen
// button (the first while none is); an arrow chooses the next or previous button, as a
// click does.
class GroupeOptions : public QObject {
    Q_OBJECT
public:
    explicit GroupeOptions(QObject* parent = nullptr);

    // Adds the next button (index = count so far); names it `nom`_`index`.
    QRadioButton* ajouter(QWidget* parent, const QString& nom, const QString& legende,
                          QRect geometrie);
    void definir_regle(std::function<void(int)> regle) { regle_ = std::move(regle); }

    // Checks button k, then runs the rule.
    void selectionner(int k);
    // Index of the checked button, -1 when none is.
    int selection() const;
    int nombre() const { return static_cast<int>(boutons_.size()); }
    QRadioButton* bouton(int k) const { return boutons_.at(static_cast<std::size_t>(k)); }
    // Its buttons in their order, as a Tab chain lists them.
    QWidgetList boutons() const { return QWidgetList(boutons_.begin(), boutons_.end()); }

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void empiler();
    void placer_arret();
    bool fleche(QRadioButton* b, int touche);

    QButtonGroup groupe_;
    std::vector<QRadioButton*> boutons_;
    std::function<void(int)> regle_;
    // What the stacking was last worked out from: each button's place, caption and style.
    struct Empilement {
        QRect geometrie;
        QString texte;
        QFont police;
        const QStyle* style;
        const QWidget* parent;
        Qt::LayoutDirection sens;
        bool operator==(const Empilement&) const = default;
    };
    std::vector<Empilement> empile_;
};

// A vertical scroll bar whose top end is its maximum. One step per arrow or trough click,
// no tracking while the thumb is dragged; valueChanged carries the rule. With the focus,
// its thumb is lit. Its right-click menu goes the way its items say: "Top" to the maximum,
// "Scroll up" one step up. Its keys are the platform scroll bar's: Home to the top end, End
// to the bottom end, Up and Left one step up, Down and Right one step down.
class BarreVerticale : public QScrollBar {
    Q_OBJECT
public:
    BarreVerticale(int minimum, int maximum, int valeur, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The value whose thumb is centred at height y of the bar.
    int valeur_sous(int y) const;
};

} // namespace ibead
