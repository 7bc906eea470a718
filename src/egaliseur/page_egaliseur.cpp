// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "egaliseur/page_egaliseur.h"

#include "settings/courbes_defaut.h"
#include "settings/modele.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>

#include <iterator>
#include <utility>

namespace ibead {

namespace {

const QColor couleur_page = couleur_bgr(0x00FFC0FF); // 255, 192, 255

// Item index = curve number.
const char* const noms_courbes[champs::nb_courbes] = {
    "normal", "jazz",  "pop",  "rock",   "classique", "extrème basses",
    "techno", "danse", "live", "Reggae", "perso",
};

// Indexed by band, in the order that champs::bande(p, b) numbers them. These names also appear in
// the accessible names of the sliders and in the message of charger_courbe.
const char* const noms_bandes[champs::nb_bandes] = {"62", "250", "1K", "4K", "16K"};
// The two-digit band names get the narrow label, the three-character ones the wide one.
const int largeurs_noms_bandes[champs::nb_bandes] = {255, 375, 255, 255, 375};

const modele::Champ& egaliseur_actif = modele::champ<"egaliseur_actif">();

} // namespace

PageEgaliseur::PageEgaliseur(QWidget* fenetre, Tampon& tampon, Statut statut)
    : PageDifferee(QStringLiteral("Egaliseur"), fenetre), tampon_(tampon),
      statut_(std::move(statut)) {
    setObjectName(QStringLiteral("egaliseur"));
    setGeometry(tw(0, 1200, 6855, 5055));
    fond(this, couleur_page);
    attente_.valeurs.fill(QStringLiteral("_"));
    hide();
}

void PageEgaliseur::construire_controles() {
    const EnAttente attente = std::exchange(attente_, {});

    combo1_ = new QComboBox(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setAccessibleName(QStringLiteral("Courbe"));
    combo1_->setEditable(true);
    combo1_->setInsertPolicy(QComboBox::NoInsert);
    // Typing must give exactly what is typed: no completion that would pick a curve.
    combo1_->setCompleter(nullptr);
    combo1_->setEditText(QStringLiteral("Combo1"));
    combo1_->lineEdit()->setAccessibleName(QStringLiteral("Courbe"));
    combo1_->setGeometry(tw(120, 240, 2655, 315));

    def_egal_ = new QPushButton(QStringLiteral("Valeurs par défaut"), this);
    def_egal_->setObjectName(QStringLiteral("def_egal"));
    def_egal_->setGeometry(tw(2640, 840, 1695, 615));

    raz_egali_ = new QPushButton(QStringLiteral("Mise à normal"), this);
    raz_egali_->setObjectName(QStringLiteral("raz_egali"));
    raz_egali_->setGeometry(tw(2640, 1560, 1695, 615));

    for (int b = 0; b < champs::nb_bandes; ++b) {
        const int gauche = 240 + 480 * b;
        const QString nom_bande = QString::fromUtf8(noms_bandes[b]);

        auto* nom = new QLabel(nom_bande, this);
        nom->setObjectName(QStringLiteral("Label%1").arg(4 + b));
        nom->setTextFormat(Qt::PlainText);
        nom->setGeometry(tw(gauche, 600, largeurs_noms_bandes[b], 255));
        fond(nom, couleur_page);

        const modele::Champ& bande = modele::bande(0, b);
        const auto i = static_cast<std::size_t>(b);
        auto* barre = new BarreVerticale(bande.min, bande.max, attente.bandes[i], this);
        barre->setObjectName(QStringLiteral("VScroll1_%1").arg(b));
        barre->setAccessibleName(QStringLiteral("Bande ") + nom_bande);
        barre->setGeometry(tw(gauche, 840, 300, 3500));
        connect(barre, &QAbstractSlider::valueChanged, this,
                [this, b](int v) { VScroll1_Change(b, v); });
        vscroll1_[i] = barre;

        auto* valeur = new QLabel(attente.valeurs[i], this);
        valeur->setObjectName(QStringLiteral("Label2_%1").arg(b));
        valeur->setTextFormat(Qt::PlainText);
        valeur->setAlignment(Qt::AlignCenter);
        valeur->setGeometry(tw(gauche, 4560, 300, 255));
        fond(valeur, couleur_page);
        valeur->installEventFilter(this);
        label2_[i] = valeur;
    }

    auto* titre = new QLabel(QStringLiteral("Egaliseur actif"), this);
    titre->setObjectName(QStringLiteral("Label3"));
    titre->setTextFormat(Qt::PlainText);
    QFont gras; // only the weight: family and size still come from the window
    gras.setBold(true);
    titre->setFont(gras);
    titre->setGeometry(tw(4800, 240, 1695, 375));
    fond(titre, couleur_page);

    for (int k = 0; k <= egaliseur_actif.max; ++k) {
        QRadioButton* bouton = option1_.ajouter(
            this, QStringLiteral("Option1"),
            QString::fromUtf8(egaliseur_actif.legendes[static_cast<std::size_t>(k)]),
            tw(4800, 600 + 360 * k, 1815, 255));
        couleur_option(bouton, couleur_page);
    }
    option1_.bouton(attente.egaliseur)->setChecked(true);
    option1_.definir_regle([this](int k) { choisir_egaliseur(k); });
    if (attente.courbes)
        ajouter_courbes();

    // Choosing an item also puts its text in the edit field, just before `activated`:
    // that change is part of the choice, whose Click rule loads the curve once. Only a
    // change that is not such a choice counts as an edit of the text.
    connect(combo1_->lineEdit(), &QLineEdit::textEdited, this, [this] { edition_ = true; });
    connect(combo1_, &QComboBox::editTextChanged, this, [this](const QString& texte) {
        const bool par_l_utilisateur = edition_;
        edition_ = false;
        if (!par_l_utilisateur && texte == combo1_->itemText(combo1_->currentIndex()))
            return;
        maj_fen_aa();
    });
    connect(combo1_, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(def_egal_, &QPushButton::clicked, this, [this] { def_egal_Click(); });
    connect(raz_egali_, &QPushButton::clicked, this, [this] { raz_egali_Click(); });
}

GroupeOptions& PageEgaliseur::Option1() {
    construire();
    return option1_;
}
QComboBox* PageEgaliseur::Combo1() {
    construire();
    return combo1_;
}
BarreVerticale* PageEgaliseur::VScroll1(int b) {
    construire();
    return vscroll1_.at(static_cast<std::size_t>(b));
}
QLabel* PageEgaliseur::Label2(int b) {
    construire();
    return label2_.at(static_cast<std::size_t>(b));
}
QPushButton* PageEgaliseur::def_egal() {
    construire();
    return def_egal_;
}
QPushButton* PageEgaliseur::raz_egali() {
    construire();
    return raz_egali_;
}

void PageEgaliseur::ajouter_courbes() {
    // Filling is not an edit: the first item would otherwise replace the text and run the
    // Change rule on its own.
    const QSignalBlocker silence(combo1_);
    for (const char* nom : noms_courbes)
        combo1_->addItem(QString::fromUtf8(nom));
    combo1_->setCurrentIndex(0);
    combo1_->setEditText(combo1_->itemText(0));
}

void PageEgaliseur::remplir_combo1() {
    if (!construite())
        attente_.courbes = true;
    else
        ajouter_courbes();
    Combo1_Click();
}

// Transposes the table: courbes_defaut is indexed by curve then band, egal_defaut by band then
// curve. def_egal_Click reads the result, so this has to run before it.
void PageEgaliseur::remplir_egal_defaut() {
    for (int p = 0; p < champs::nb_courbes; ++p)
        for (int b = 0; b < champs::nb_bandes; ++b)
            egal_defaut[static_cast<std::size_t>(b)][static_cast<std::size_t>(p)] =
                courbes_defaut[static_cast<std::size_t>(p)][static_cast<std::size_t>(b)];
}

int PageEgaliseur::courbe() const {
    if (!construite())
        return attente_.courbes ? 0 : -1; // nothing but the fill changes the text then
    const QString texte = combo1_->currentText();
    for (int i = 0; i < combo1_->count(); ++i)
        if (combo1_->itemText(i) == texte)
            return i;
    return -1;
}

bool PageEgaliseur::Combo1_Click() {
    return charger_courbe();
}

bool PageEgaliseur::maj_fen_aa() {
    return charger_courbe();
}

bool PageEgaliseur::afficher(modele::Valeur v) {
    if (v.champ == &egaliseur_actif) {
        if (!construite()) {
            attente_.egaliseur = v.valeur;
            choisir_egaliseur(v.valeur);
        } else {
            option1_.selectionner(v.valeur);
        }
        return true;
    }
    if (v.champ->sorte == modele::Sorte::bande && v.champ->numero == courbe()) {
        montrer_bande(v.champ->bande, v.valeur);
        return true;
    }
    return false;
}

QWidgetList PageEgaliseur::tabulation() const {
    if (!construite())
        return {};
    QWidgetList l{combo1_};
    for (BarreVerticale* barre : vscroll1_)
        l << barre;
    l << def_egal_ << raz_egali_ << option1_.boutons();
    return l;
}

void PageEgaliseur::choisir_egaliseur(int k) {
    statut_(texte_non_enregistre);
    modele::changer(tampon_, egaliseur_actif, k);
}

void PageEgaliseur::montrer_bande(int b, int v) {
    const auto i = static_cast<std::size_t>(b);
    if (!construite()) {
        // As the slider: its rule runs when its value changes.
        if (attente_.bandes[i] != v) {
            attente_.bandes[i] = v;
            VScroll1_Change(b, v);
        }
    } else {
        vscroll1_[i]->setValue(v);
    }
    ecrire_valeur(b, QString::number(v));
}

void PageEgaliseur::ecrire_valeur(int b, const QString& texte) {
    const auto i = static_cast<std::size_t>(b);
    if (!construite())
        attente_.valeurs[i] = texte;
    else
        label2_[i]->setText(texte);
}

bool PageEgaliseur::charger_courbe() {
    const int p = courbe();
    if (p < 0)
        return true; // no curve to address
    QStringList refusees;
    for (int b = 0; b < champs::nb_bandes; ++b) {
        const modele::Lu lu = modele::lire(tampon_, modele::bande(p, b));
        if (!lu.valeur) {
            refusees << QStringLiteral("%1 (valeur %2)")
                            .arg(QString::fromUtf8(noms_bandes[b]))
                            .arg(lu.brut);
            continue;
        }
        montrer_bande(b, *lu.valeur);
    }
    if (refusees.isEmpty())
        return true;
    const QString courbe_nom = QString::fromUtf8(noms_courbes[p]);
    if (refusees.size() == 1)
        Messages::afficher(this, QStringLiteral("La bande %1 de la courbe \"%2\" ne peut pas être "
                                                "affichée (de -12 à 20) : elle reste inchangée.")
                                     .arg(refusees.first(), courbe_nom));
    else
        Messages::afficher(this, QStringLiteral("Les bandes %1 de la courbe \"%2\" ne peuvent pas "
                                                "être affichées (de -12 à 20) : elles restent "
                                                "inchangées.")
                                     .arg(refusees.join(QStringLiteral(", ")), courbe_nom));
    return false;
}

void PageEgaliseur::VScroll1_Change(int b, int v) {
    ecrire_valeur(b, QString::number(v));
    const int p = courbe();
    if (p < 0)
        return; // the move reaches no curve, so there is nothing unsaved to report
    statut_(texte_non_enregistre);
    modele::changer(tampon_, modele::bande(p, b), v);
}

// The defaults differ from curve to curve, so nothing moves without a curve.
void PageEgaliseur::def_egal_Click() {
    const int p = courbe();
    if (p < 0)
        return;
    for (int b = 0; b < champs::nb_bandes; ++b)
        mettre_bande(b, egal_defaut[static_cast<std::size_t>(b)][static_cast<std::size_t>(p)]);
}

// Unlike the defaults, 0 suits any curve: without one the sliders still move, but VScroll1_Change
// writes nothing.
void PageEgaliseur::raz_egali_Click() {
    for (int b = 0; b < champs::nb_bandes; ++b)
        mettre_bande(b, 0);
}

void PageEgaliseur::mettre_bande(int b, int v) {
    BarreVerticale* barre = vscroll1_[static_cast<std::size_t>(b)];
    if (barre->value() != v) {
        barre->setValue(v); // its rule writes the band
        return;
    }
    // A slider that does not move runs no rule, but a band it could not show kept its
    // bytes: the image must hold what the slider shows, or the next load fails.
    const int p = courbe();
    if (p < 0 || modele::lire(tampon_, modele::bande(p, b)).valeur == v)
        return;
    VScroll1_Change(b, v);
}

// A left button released on one of the value labels posts the unsaved text, without touching the
// buffer. The type is tested before the cast, which is valid for mouse events. The event is not
// consumed here: the base class decides.
bool PageEgaliseur::eventFilter(QObject* objet, QEvent* evenement) {
    if (evenement->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton) {
        for (QLabel* l : label2_)
            if (objet == l) {
                statut_(texte_non_enregistre);
                break;
            }
    }
    return QGroupBox::eventFilter(objet, evenement);
}

} // namespace ibead
