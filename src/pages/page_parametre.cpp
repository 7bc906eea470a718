// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pages/page_parametre.h"

#include "settings/modele.h"

#include <QGuiApplication>
#include <QPalette>

#include <iterator>
#include <vector>

namespace ibead {

namespace {

// Builds the parameters page from a table in which one row describes one frame, its radio buttons
// and the model field they edit. The constructor turns row g into groupes_[g] and champs_[g], and
// gives the group a rule that posts the unsaved text and then changes the buffer. A load searches
// champs_ for the field and selects the value in the group of the same index. The accessors use
// fixed indices as well, so the order of the rows must agree with them.
struct Groupe {
    const char* frame;
    const char* legende_frame;
    QRect geometrie_frame;
    const char* nom;
    const modele::Champ& champ; // its captions, top to bottom
    int haut_premier;           // top of button 0, in twips
    int pas;                    // twips between two buttons
    std::vector<int> largeurs;  // of the buttons in twips, one each, or one for all
};

} // namespace

PageParametre::PageParametre(QWidget* fenetre, Tampon& tampon, Statut statut)
    : QGroupBox(QStringLiteral("Parametres"), fenetre), tampon_(tampon),
      statut_(std::move(statut)) {
    setObjectName(QStringLiteral("parametre"));
    // The frames in the table fill this area exactly: the right column ends at 4560 + 2295 = 6855
    // and the lower row at 2760 + 2295 = 5055.
    setGeometry(tw(0, 1200, 6855, 5055));
    // The platform's own colours, not the window's green: the page must also cover the
    // home page's labels behind it.
    fond(this, QGuiApplication::palette().color(QPalette::Button));

    // The table lives only as long as the constructor, so whatever a rule needs later must be
    // copied out of it.
    const Groupe groupes[] = {
        {"Frame2",
         "Modes répétition",
         tw(0, 240, 2295, 2535),
         "Option3",
         modele::champ<"repetition">(),
         360,
         240,
         {1695}},
        {"Frame3",
         "Qualité d'enregistrement",
         tw(2280, 240, 2295, 2535),
         "Option4",
         modele::champ<"qualite_enregistrement">(),
         360,
         240,
         {1575}},
        {"Frame4",
         "Vitesse défilement des titres",
         tw(4560, 240, 2295, 2535),
         "Option5",
         modele::champ<"vitesse_defilement">(),
         360,
         240,
         {1455}},
        {"Frame5",
         "extinction automatique",
         tw(0, 2760, 2295, 2295),
         "Option6",
         modele::champ<"extinction_auto">(),
         360,
         240,
         {1215}},
        {"Frame1",
         "Extinction rétroéclairage",
         tw(2280, 2760, 2295, 2295),
         "Option7",
         modele::champ<"retroeclairage">(),
         240,
         240,
         {1575, 1575, 1575, 1575, 2055, 1935}},
        {"Frame6",
         "USB",
         tw(4560, 2760, 2295, 2295),
         "Option8",
         modele::champ<"mode_usb">(),
         240,
         360,
         {1935}},
    };
    // The loop below runs over groupes_ and indexes this table, so the two sizes must match.
    static_assert(std::size(groupes) == nb_groupes);

    for (std::size_t g = 0; g < groupes_.size(); ++g) {
        const Groupe& d = groupes[g];
        auto* frame = new QGroupBox(QString::fromUtf8(d.legende_frame), this);
        frame->setObjectName(QString::fromUtf8(d.frame));
        frame->setAccessibleName(frame->title());
        frame->setGeometry(d.geometrie_frame);
        GroupeOptions& groupe = groupes_[g];
        const auto& legendes = d.champ.legendes;
        // Q_ASSERT is compiled out when QT_NO_DEBUG is defined, so a new row has to respect this
        // count by itself.
        Q_ASSERT(d.largeurs.size() == 1 || d.largeurs.size() == legendes.size());
        for (std::size_t k = 0; k < legendes.size(); ++k) {
            // A single width serves the whole group. Option7 lists six instead: its button 4 gets
            // 2055 and its button 5 gets 1935.
            const int largeur = d.largeurs[d.largeurs.size() == 1 ? 0 : k];
            // The position in legendes is also the value that the rule receives and selectionner
            // takes. In Option8, button 2 has its top at 240 + 360 * 2 = 960 twips.
            groupe.ajouter(frame, QString::fromUtf8(d.nom), QString::fromUtf8(legendes[k]),
                           tw(120, d.haut_premier + d.pas * static_cast<int>(k), largeur, 255));
        }
        // The rule outlives d and the table, so it captures the address of the model's field by
        // value; a reference to d would dangle.
        const modele::Champ* champ = &d.champ;
        champs_[g] = champ;
        groupe.definir_regle([this, champ](int k) {
            statut_(texte_non_enregistre);
            modele::changer(tampon_, *champ, k);
        });
    }

    // Without an explicit hide, Qt would show this child together with its window.
    hide();
}

bool PageParametre::afficher(modele::Valeur v) {
    // The search stops at the first match, so a field must appear in one row only.
    for (std::size_t g = 0; g < groupes_.size(); ++g)
        if (v.champ == champs_[g]) {
            groupes_[g].selectionner(v.valeur);
            return true;
        }
    return false;
}

QWidgetList PageParametre::tabulation() const {
    QWidgetList l;
    // Tab order follows the table: groups by row, then the buttons as boutons() gives them.
    for (const GroupeOptions& g : groupes_)
        l << g.boutons();
    return l;
}

// OptionN is at index N - 3, whatever its frame is called: Option7 is index 4, although its frame
// is Frame1.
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
