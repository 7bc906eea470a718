// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pages/page_parametre.h"

#include "settings/champs.h"
#include "settings/encodages.h"

#include <QGuiApplication>
#include <QPalette>

#include <iterator>
#include <span>

namespace ibead {

namespace {

// Describes six option groups in one table and builds them from it with a single loop: a frame,
// its radio buttons and a rule per row. Choosing a button posts the unsaved-changes text, then
// writes the index to that group's field in tampon_. Loading goes the other way, reading the
// fields in turn and selecting the matching buttons, which runs the same rules. The row position
// ties it together: groupes_, champs_ and the Option3 to Option8 accessors share it.
struct Groupe {
    const char* frame;
    const char* legende_frame;
    QRect geometrie_frame;
    const char* nom;
    std::size_t champ;
    int haut_premier; // top of button 0, in twips
    int pas;          // twips between two buttons
    int largeur;      // width of the buttons, in twips
    // A view only: the caption arrays are static, and the size of the span sets how many buttons
    // the group gets.
    std::span<const char* const> legendes;
};

// Each group's captions, top to bottom.
const char* const legendes_option3[] = {"Normal",  "Répétition 1",   "Répétition tout",
                                        "shuffle", "Shuffle répété", "Aléatoire répété"};
const char* const legendes_option4[] = {"8 Khz",  "11 Khz", "16 Khz", "22 Khz",
                                        "32 Khz", "44 Khz", "48 Khz"};
const char* const legendes_option5[] = {"X 1", "X 2", "X 3", "X 4", "X 6", "X 8"};
const char* const legendes_option6[] = {"Inhibée", "1 mn", "2 mn", "5 mn", "10 mn"};
const char* const legendes_option7[] = {
    "3 S", "5 Sec.", "10 Sec.", "20 Sec", "Allumé en permanence", "Eteint en permanece"};
const char* const legendes_option8[] = {"I-Bead +charge", "Clef USB +charge"};
// These catch a wrong number of captions, not a table row that pairs captions with the wrong
// field.
static_assert(std::size(legendes_option3) == champs::nb_mode_repetition);
static_assert(std::size(legendes_option4) == champs::nb_qualite_enreg);
static_assert(std::size(legendes_option5) == champs::nb_vitesse_defil);
static_assert(std::size(legendes_option6) == champs::nb_extinction_auto);
static_assert(std::size(legendes_option7) == champs::nb_retroeclairage);
static_assert(std::size(legendes_option8) == champs::nb_mode_usb);

} // namespace

PageParametre::PageParametre(QWidget* fenetre, Tampon& tampon, Statut statut)
    : QGroupBox(QStringLiteral("Parametres"), fenetre), tampon_(tampon),
      statut_(std::move(statut)) {
    setObjectName(QStringLiteral("parametre"));
    // PageSrs uses the same rectangle, so the two pages overlap fully if both are shown.
    setGeometry(tw(0, 1200, 6855, 5055));
    // The platform's own colours, not the window's green: the page must also cover the
    // home page's labels behind it.
    fond(this, QGuiApplication::palette().color(QPalette::Button));

    // The loop below is bounded by groupes_.size(), so this table needs exactly six rows, in
    // accessor order.
    const Groupe groupes[] = {
        {"Frame2", "Modes répétition", tw(0, 240, 2295, 2535), "Option3", champs::mode_repetition,
         360, 240, 1695, legendes_option3},
        {"Frame3", "Qualité d'enregistrement", tw(2280, 240, 2295, 2535), "Option4",
         champs::qualite_enreg, 360, 240, 1575, legendes_option4},
        {"Frame4", "Vitesse défilement des titres", tw(4560, 240, 2295, 2535), "Option5",
         champs::vitesse_defil, 360, 240, 1455, legendes_option5},
        {"Frame5", "extinction automatique", tw(0, 2760, 2295, 2295), "Option6",
         champs::extinction_auto, 360, 240, 1215, legendes_option6},
        {"Frame1", "Extinction rétroéclairage", tw(2280, 2760, 2295, 2295), "Option7",
         champs::retroeclairage, 240, 240, 1575, legendes_option7},
        {"Frame6", "USB", tw(4560, 2760, 2295, 2295), "Option8", champs::mode_usb, 240, 360, 1935,
         legendes_option8},
    };

    for (std::size_t g = 0; g < groupes_.size(); ++g) {
        const Groupe& d = groupes[g];
        auto* frame = new QGroupBox(QString::fromUtf8(d.legende_frame), this);
        frame->setObjectName(QString::fromUtf8(d.frame));
        frame->setAccessibleName(frame->title());
        frame->setGeometry(d.geometrie_frame);
        GroupeOptions& groupe = groupes_[g];
        for (std::size_t k = 0; k < d.legendes.size(); ++k) {
            int largeur = d.largeur;
            // Row 4 is Option7; its last two buttons are wider than the row's 1575.
            if (g == 4 && k == 4)
                largeur = 2055;
            else if (g == 4 && k == 5)
                largeur = 1935;
            // The seventh button of Option4 has its top at 360 + 240 * 6 = 1800, the second of
            // Option8 at 240 + 360 = 600.
            groupe.ajouter(frame, QString::fromUtf8(d.nom), QString::fromUtf8(d.legendes[k]),
                           tw(120, d.haut_premier + d.pas * static_cast<int>(k), largeur, 255));
        }
        // Copied because d refers to a table local to the constructor, while the rule still runs
        // after it has returned.
        const std::size_t champ = d.champ;
        champs_[g] = champ;
        groupe.definir_regle([this, champ](int k) {
            statut_(texte_non_enregistre);
            ecrire_option(tampon_, champ, k);
        });
    }

    // An explicit hide keeps the page hidden when the window itself is shown.
    hide();
}

// There is no rollback: a bad index for Option5 leaves Option3 and Option4 already loaded and
// Option6 to Option8 as they were.
bool PageParametre::charger() {
    for (std::size_t g = 0; g < groupes_.size(); ++g) {
        const std::optional<int> k = lire_option(tampon_, champs_[g], groupes_[g].nombre());
        if (!k)
            return false;
        // The rule writes the index back and posts the unsaved-changes text, so loading itself
        // changes the status.
        groupes_[g].selectionner(*k);
    }
    return true;
}

GroupeOptions& PageParametre::Option3() {
    return groupes_[0];
}
GroupeOptions& PageParametre::Option4() {
    return groupes_[1];
}
GroupeOptions& PageParametre::Option5() {
    return groupes_[2];
}
GroupeOptions& PageParametre::Option6() {
    return groupes_[3];
}
GroupeOptions& PageParametre::Option7() {
    return groupes_[4];
}
GroupeOptions& PageParametre::Option8() {
    return groupes_[5];
}

} // namespace ibead
