// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fm/page_fm.h"

#include "settings/frequence.h"
#include "settings/modele.h"
#include "stations/stations.h"
#include "stations/villes.h"
#include "ui/messages.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace ibead {

namespace {

QString legende_label16() {
    return QStringLiteral(
        "Sélectionnez une des 15 fréquences FM puisSélectionnez votre ville , puis sélectionnez "
        "une station de radio. Vous pouvez alors double-cliquer sur le nom de la station  choisie  "
        "pour transférer la fréquence radio. dans la case sélectionnée. Vous pouvez également "
        "modifier à la main chacune des cases.");
}

// A push button whose caption wraps onto several lines, as the page's narrow button needs.
class BoutonMultiligne : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        p.drawControl(QStyle::CE_PushButton, option);
        const int marge = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this) / 2 + 1;
        style()->drawItemText(&p, rect().adjusted(marge, marge, -marge, -marge),
                              Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(), text(),
                              QPalette::ButtonText);
    }
};

// The town selector's edit field. Typing in it does nothing: a text typed and confirmed
// (Enter, leaving the field) must not count as a town chosen, so the page asks this
// field whether the activation came from there.
class LigneVille : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    bool en_saisie() const { return en_saisie_; }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const bool avant = en_saisie_;
        en_saisie_ = true;
        QLineEdit::keyPressEvent(e);
        en_saisie_ = avant;
    }
    void focusOutEvent(QFocusEvent* e) override {
        const bool avant = en_saisie_;
        en_saisie_ = true;
        QLineEdit::focusOutEvent(e);
        en_saisie_ = avant;
    }

private:
    bool en_saisie_ = false;
};

// The reader refuses a file above its size limit with EFBIG: said in the list's terms.
QString raison(const Echec& e) {
    if (e.code == std::errc::file_too_large)
        return QStringLiteral("le fichier est trop gros pour une liste de stations");
    return raison_affichee(e.code);
}

QString nom_affiche(const std::string& chemin) {
    return QDir::toNativeSeparators(chemin_affiche(chemin));
}

// The long loops (reading the list, adding towns or stations) let pending events run once
// per time slice, not after every record: the window answers well within the 50 ms a user
// notices, and a list of tens of thousands of towns is not spent in the event loop. The
// clock is read after a long record or every few short ones: reading it costs more than a
// short record.
constexpr int tranche_ms = 5;
constexpr std::size_t enregistrement_long = 4096;

bool temps_de_pause(QElapsedTimer& minuteur, unsigned& lus, std::size_t taille) {
    if (++lus % 16 != 0 && taille < enregistrement_long)
        return false;
    return minuteur.elapsed() >= tranche_ms;
}

QString qtexte(std::string_view texte) {
    return QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
}

} // namespace

// The town selector's items: their texts alone, which is all a combo box asks of them,
// held as one ListeVilles and turned into a QString when asked for. A standard item model
// would cost a few hundred bytes per item. Items come from the list only: rows cannot be
// inserted or edited from outside. Added items are held until publier(), so that the combo
// box and its view hear of a whole slice of the fill at once.
class ModeleVilles : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    ListeVilles& villes() { return villes_; }
    // Every item, published or not, gone at once.
    void vider() {
        beginResetModel();
        villes_.vider();
        publies_ = 0;
        endResetModel();
    }
    // The towns of a whole reading, in place of none.
    void prendre(ListeVilles villes) {
        vider();
        villes_ = std::move(villes);
        publier();
    }
    void publier() {
        const auto n = static_cast<int>(villes_.nombre());
        if (n == publies_)
            return;
        beginInsertRows({}, publies_, n - 1);
        publies_ = n;
        endInsertRows();
    }

    // An item whole, as UTF-8: the combo box's edit field cuts long texts.
    std::string_view texte(int ligne) const {
        return villes_.texte(static_cast<std::size_t>(ligne));
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : publies_;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.parent().isValid() || index.row() >= rowCount() ||
            (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return qtexte(texte(index.row()));
    }
    bool removeRows(int ligne, int nombre, const QModelIndex& parent) override {
        if (parent.isValid() || ligne < 0 || nombre < 1 || ligne + nombre > rowCount())
            return false;
        beginRemoveRows({}, ligne, ligne + nombre - 1);
        auto& textes = villes_.textes;
        auto& fins = villes_.fins;
        const auto premier = static_cast<std::size_t>(ligne);
        const auto apres = premier + static_cast<std::size_t>(nombre);
        const std::uint32_t debut = premier == 0 ? 0 : fins[premier - 1];
        const std::uint32_t retires = fins[apres - 1] - debut;
        textes.erase(debut, retires);
        fins.erase(fins.begin() + static_cast<std::ptrdiff_t>(premier),
                   fins.begin() + static_cast<std::ptrdiff_t>(apres));
        for (std::size_t k = premier; k < fins.size(); ++k)
            fins[k] -= retires;
        publies_ -= nombre;
        if (fins.empty()) // a long list gives its memory back
            villes_ = ListeVilles();
        endRemoveRows();
        return true;
    }

private:
    ListeVilles villes_;
    int publies_ = 0; // items the view knows of, the first ones
};

QColor PageFm::couleur_blanche() {
    return QColor(255, 255, 255);
}
QColor PageFm::couleur_choisie() {
    return QColor(0, 255, 255);
}
QColor PageFm::couleur_suivante() {
    return QColor(192, 255, 255);
}

PageFm::PageFm(QWidget* fenetre, Tampon& tampon, Statut statut)
    : PageDifferee(QStringLiteral("Fréquences FM"), fenetre), tampon_(tampon),
      statut_(std::move(statut)), option2_(this), villes_(new ModeleVilles(this)) {
    setObjectName(QStringLiteral("Freq_FM"));
    setGeometry(tw(0, 1200, 6855, 5055));
    fond(this, couleur_bgr(0x00FFFFC0));
    hide();
}

void PageFm::construire_controles() {
    const EnAttente attente = std::exchange(attente_, {});

    for (int k = 0; k < champs::nb_presets; ++k) {
        const int haut = 240 + 240 * k;
        auto* numero = new QLabel(QString::number(k + 1), this);
        numero->setObjectName(QStringLiteral("Label9_%1").arg(k));
        numero->setGeometry(tw(120, haut, 255, 255));
        fond(numero, couleur_suivante());

        auto* boite = new QLineEdit(attente.frequences[static_cast<std::size_t>(k)], this);
        boite->setObjectName(QStringLiteral("Text1_%1").arg(k));
        boite->setGeometry(tw(480, haut, 975, 285));
        boite->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        boite->setAccessibleName(QStringLiteral("Fréquence %1").arg(k + 1));
        boite->installEventFilter(this);
        text1_[static_cast<std::size_t>(k)] = boite;
        colorer(k, couleur_blanche());
        connect(boite, &QLineEdit::textChanged, this, [this] { statut_(texte_non_enregistre); });

        QRadioButton* bouton = option2_.ajouter(this, QStringLiteral("Option2"),
                                                QStringLiteral(" "), tw(1560, haut, 180, 252));
        fond(bouton, couleur_suivante());
        // The indicator is wider than the button's 12 pixels in some styles: widen the
        // button over the free space on its right so that the circle is not cut.
        const int indicateur =
            bouton->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, bouton);
        bouton->resize(std::max(bouton->width(), indicateur + 2), bouton->height());
        bouton->setAccessibleName(QStringLiteral("Présélection %1").arg(k + 1));
    }
    option2_.bouton(attente.preset)->setChecked(true);
    option2_.definir_regle([this](int k) { choisir_preset(k); });

    enreg_f_fm_ = new BoutonMultiligne(QStringLiteral("    valide les fréquences FM"), this);
    enreg_f_fm_->setObjectName(QStringLiteral("enreg_f_fm"));
    enreg_f_fm_->setGeometry(tw(1920, 3000, 1215, 855));
    connect(enreg_f_fm_, &QPushButton::clicked, this, [this] { valider(); });

    combo2_ = new QComboBox(this);
    combo2_->setObjectName(QStringLiteral("Combo2"));
    auto* ligne = new LigneVille(combo2_);
    combo2_->setLineEdit(ligne);
    combo2_->setInsertPolicy(QComboBox::NoInsert);
    combo2_->setCompleter(nullptr);
    // Given the model, the combo box chooses its first row if there is one, as the first
    // rows of a fill did; a town the fill chose since is chosen again.
    combo2_->setModel(villes_);
    if (attente.ville >= 0)
        combo2_->setCurrentIndex(attente.ville);
    // A fill or a look-up that lets events run may be under way.
    combo2_->setUpdatesEnabled(!remplissage_en_cours_);
    combo2_->setGeometry(tw(3360, 360, 3132, 315));
    combo2_->setAccessibleName(QStringLiteral("Ville"));
    ligne->setAccessibleName(QStringLiteral("Ville"));
    connect(combo2_, &QComboBox::activated, this, [this, ligne](int) {
        if (!ligne->en_saisie())
            rechercher_ville();
    });

    list1_ = new QListWidget(this);
    list1_->setObjectName(QStringLiteral("List1"));
    list1_->setGeometry(tw(3360, 960, 3132, 3012));
    list1_->setSelectionMode(QAbstractItemView::SingleSelection);
    list1_->setUniformItemSizes(true);
    list1_->setAccessibleName(QStringLiteral("Stations"));
    list1_->addItems(attente.stations);
    list1_->setUpdatesEnabled(!recherche_en_cours_);
    list1_->installEventFilter(this);
    connect(list1_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* station) { transferer(station); });

    auto* aide = new QLabel(legende_label16(), this);
    aide->setObjectName(QStringLiteral("Label16"));
    aide->setTextFormat(Qt::PlainText);
    aide->setWordWrap(true);
    aide->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    aide->setGeometry(tw(360, 4080, 6135, 855));
    fond(aide, couleur_suivante());
}

QLineEdit* PageFm::Text1(int k) {
    construire();
    return text1_.at(static_cast<std::size_t>(k));
}
GroupeOptions& PageFm::Option2() {
    construire();
    return option2_;
}
QComboBox* PageFm::Combo2() {
    construire();
    return combo2_;
}
QListWidget* PageFm::List1() {
    construire();
    return list1_;
}
QPushButton* PageFm::enreg_f_fm() {
    construire();
    return enreg_f_fm_;
}
int PageFm::case_fm() const {
    return case_fm_;
}
std::string PageFm::chemin_stations() const {
    return chemin_stations_;
}

bool PageFm::afficher(modele::Valeur v) {
    switch (v.champ->sorte) {
    case modele::Sorte::frequence: {
        const QString texte = QString::fromStdString(
            modele::texte(*v.champ, v.valeur, QLocale().decimalPoint().toStdString()));
        const auto k = static_cast<std::size_t>(v.champ->numero);
        if (construite()) {
            text1_[k]->setText(texte);
        } else if (attente_.frequences[k] != texte) {
            // As the box: its rule runs when its text changes.
            attente_.frequences[k] = texte;
            statut_(texte_non_enregistre);
        }
        return true;
    }
    case modele::Sorte::preset_choisi:
        if (!construite()) {
            attente_.preset = v.valeur;
            choisir_preset(v.valeur);
        } else {
            option2_.selectionner(v.valeur);
        }
        return true;
    default:
        return false;
    }
}

QWidgetList PageFm::tabulation() const {
    QWidgetList l;
    if (!construite())
        return l;
    for (std::size_t k = 0; k < text1_.size(); ++k)
        l << text1_[k] << option2_.bouton(static_cast<int>(k));
    l << enreg_f_fm_ << combo2_ << list1_;
    return l;
}

void PageFm::colorer(int k, const QColor& c) {
    QLineEdit* boite = text1_.at(static_cast<std::size_t>(k));
    QPalette p = boite->palette();
    p.setColor(QPalette::Base, c);
    boite->setPalette(p);
}

bool PageFm::eventFilter(QObject* objet, QEvent* evenement) {
    for (int k = 0; k < champs::nb_presets; ++k) {
        if (objet != text1_[static_cast<std::size_t>(k)])
            continue;
        switch (evenement->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton)
                choisir_case(k);
            break;
        case QEvent::KeyPress: {
            // Enter chooses the box from the keyboard, as a click does; Space is typed.
            const int touche = static_cast<QKeyEvent*>(evenement)->key();
            if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
                choisir_case(k);
                return true;
            }
            break;
        }
        default:
            break;
        }
        return QGroupBox::eventFilter(objet, evenement);
    }
    if (objet == list1_ && evenement->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(evenement)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            QListWidgetItem* station = list1_->currentItem();
            if (station && station->isSelected())
                transferer(station);
            return true;
        }
    }
    return QGroupBox::eventFilter(objet, evenement);
}

void PageFm::choisir_case(int k) {
    case_fm_ = k;
    for (int i = 0; i < champs::nb_presets; ++i)
        colorer(i, couleur_blanche());
    colorer(case_fm_, couleur_choisie());
}

void PageFm::transferer(const QListWidgetItem* station) {
    if (!station)
        return;
    const QByteArray ligne = station->text().toUtf8();
    text1_.at(static_cast<std::size_t>(case_fm_))
        ->setText(qtexte(extrait2(Vue8(ligne.constData(), ligne.size()))));
    const int ancienne = case_fm_;
    case_fm_ = (case_fm_ + 1) % champs::nb_presets;
    colorer(case_fm_, couleur_suivante());
    colorer(ancienne, couleur_blanche());
}

void PageFm::choisir_preset(int k) {
    statut_(texte_non_enregistre);
    modele::changer(tampon_, modele::champ<"preset_fm_actif">(), k);
}

void PageFm::valider() {
    for (int i = 0; i < champs::nb_presets; ++i) {
        const auto khz = texte_freq(text1_.at(static_cast<std::size_t>(i))->text().toStdString());
        if (!khz) {
            Messages::afficher(this, QStringLiteral("mauvaise valeur pour la fréquence ") +
                                         QLatin1Char(' ') + QString::number(i + 1));
            return;
        }
        if (!modele::changer(tampon_, modele::frequence(i), *khz)) {
            Messages::afficher(this, QStringLiteral("erreur"));
            statut_(QString::number(*khz));
        }
    }
}

void PageFm::remplir_villes(Plateforme& plateforme, const std::string& dossier_programme,
                            std::optional<VillesLues> lues) {
    if (remplissage_en_cours_ || recherche_en_cours_)
        return;
    plateforme_ = &plateforme;
    chemin_stations_ = dossier_programme + std::string(nom_liste_stations);
    if (lues && lues->chemin != chemin_stations_)
        lues.reset(); // read for another folder
    vider_villes();
    std::optional<Echec> echec;
    std::string retenu;
    if (lues) {
        if (lues->ouverture) {
            Messages::afficher(this, texte_inutilisable(*lues->ouverture));
            return;
        }
        villes_->prendre(std::move(lues->villes));
        echec = lues->lecture;
        retenu = std::move(lues->retenu);
    } else {
        auto ouvert = LecteurStations::ouvrir(*plateforme_, chemin_stations_);
        if (!ouvert) {
            Messages::afficher(this, texte_inutilisable(ouvert.echec()));
            return;
        }
        LecteurStations lecteur = std::move(ouvert.valeur());
        villes_->villes().reserver(lecteur.taille());
        const QPointer<PageFm> garde(this);
        remplissage_en_cours_ = true;
        if (combo2_)
            combo2_->setUpdatesEnabled(false);
        QElapsedTimer minuteur;
        minuteur.start();
        unsigned lus = 0;
        RecueilVilles recueil(villes_->villes());
        while (auto enregistrement = lecteur.suivant_utf8()) {
            // Not UTF-8 after all: the towns again from the first one.
            const bool reprise = lecteur.reprise();
            if (reprise)
                villes_->vider();
            recueil.prendre(*enregistrement, reprise);
            if (temps_de_pause(minuteur, lus, enregistrement->size())) {
                villes_->publier();
                QCoreApplication::processEvents();
                if (!garde)
                    return;
                minuteur.restart();
            }
        }
        villes_->publier();
        echec = lecteur.echec();
        lecteur.fermer();
        if (combo2_)
            combo2_->setUpdatesEnabled(true);
        remplissage_en_cours_ = false;
        retenu = std::move(recueil.retenu());
    }
    if (echec) {
        vider_villes();
        Messages::afficher(this, QStringLiteral("La liste des stations %1 ne peut pas être "
                                                "lue : %2. Le choix de la ville reste vide.")
                                     .arg(nom_affiche(chemin_stations_), raison(*echec)));
        return;
    }
    if (villes_->rowCount() == 0) {
        Messages::afficher(this, QStringLiteral("La liste des stations %1 ne contient aucune "
                                                "ville. Le choix de la ville reste vide.")
                                     .arg(nom_affiche(chemin_stations_)));
        return;
    }
    choisir_ville(0);
    rechercher_ville(std::move(retenu));
}

int PageFm::ville_choisie() const {
    return construite() ? combo2_->currentIndex() : attente_.ville;
}

void PageFm::choisir_ville(int ligne) {
    if (!construite())
        attente_.ville = ligne;
    else
        combo2_->setCurrentIndex(ligne);
}

void PageFm::vider_villes() {
    if (construite()) {
        combo2_->clear();
        return;
    }
    // What the combo box's clear() does: its rows removed through the model.
    villes_->removeRows(0, villes_->rowCount(), {});
    attente_.ville = -1;
}

void PageFm::vider_stations() {
    if (!construite())
        attente_.stations.clear();
    else
        list1_->clear();
}

void PageFm::ajouter_station(const QString& station) {
    if (!construite())
        attente_.stations << station;
    else
        list1_->addItem(station);
}

QString PageFm::texte_inutilisable(const Echec& e) const {
    return QStringLiteral("La liste des stations %1 ne peut pas être utilisée : %2. Le choix de "
                          "la ville reste vide.")
        .arg(nom_affiche(chemin_stations_), raison(e));
}

void PageFm::rechercher_ville(std::optional<std::string> deja_retenu) {
    if (remplissage_en_cours_ || chemin_stations_.empty() || ville_choisie() < 0)
        return;
    ville_demandee_ = ville_choisie();
    if (recherche_en_cours_) {
        relancer_ = true;
        return;
    }
    const QPointer<PageFm> garde(this);
    recherche_en_cours_ = true;
    if (list1_)
        list1_->setUpdatesEnabled(false);
    QElapsedTimer minuteur;
    do {
        relancer_ = false;
        vider_stations();
        std::string retenu;
        minuteur.start();
        unsigned lus = 0;
        // Now and then the events run; after them the page may be gone, or another town
        // asked for. True when this pass stops there.
        const auto pause = [&](std::size_t taille) {
            if (!temps_de_pause(minuteur, lus, taille))
                return false;
            QCoreApplication::processEvents();
            if (!garde || relancer_)
                return true;
            minuteur.restart();
            return false;
        };
        if (deja_retenu) {
            retenu = std::move(*deja_retenu);
            deja_retenu.reset();
        } else {
            const auto cle = cle_element(villes_->texte(ville_demandee_));
            auto ouvert = LecteurStations::ouvrir(*plateforme_, chemin_stations_);
            if (!ouvert) {
                Messages::afficher(this,
                                   QStringLiteral("La liste des stations %1 ne peut pas être "
                                                  "lue : %2.")
                                       .arg(nom_affiche(chemin_stations_), raison(ouvert.echec())));
                if (!garde)
                    return;
                continue;
            }
            LecteurStations lecteur = std::move(ouvert.valeur());
            while (auto enregistrement = lecteur.suivant_utf8()) {
                if (lecteur.reprise())
                    retenu.clear();
                if (cle && correspond(*enregistrement, Vue8(*cle)))
                    retenu.assign(*enregistrement);
                if (pause(enregistrement->size()))
                    break;
            }
            if (!garde)
                return;
            const auto echec = lecteur.echec();
            lecteur.fermer();
            if (relancer_)
                continue;
            if (echec) {
                Messages::afficher(this, QStringLiteral("La liste des stations %1 ne peut pas "
                                                        "être lue : %2.")
                                             .arg(nom_affiche(chemin_stations_), raison(*echec)));
                if (!garde)
                    return;
                continue;
            }
        }
        lus = 0;
        for (const std::string& station : lignes_stations(Vue8(retenu))) {
            ajouter_station(qtexte(station));
            if (pause(station.size()))
                break;
        }
        if (!garde)
            return;
    } while (relancer_);
    if (list1_)
        list1_->setUpdatesEnabled(true);
    recherche_en_cours_ = false;
}

} // namespace ibead

// The meta-objects of the classes above, made by moc.
#include "page_fm.moc"
