// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/form1.h"

#include "baladeur/chargement.h"
#include "egaliseur/page_egaliseur.h"
#include "fm/page_fm.h"
#include "pages/page_generale.h"
#include "pages/page_parametre.h"
#include "pages/page_srs.h"
#include "settings/modele.h"
#include "ui/controles.h"
#include "ui/icone.h"
#include "ui/langue_police.h"
#include "ui/messages.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace ibead {

namespace {

// Outer size of the window in twips, the one the centring is computed with.
constexpr int largeur_exterieure = 6825;
constexpr int hauteur_exterieure = 6930;
// Its client area in pixels: 4 px borders and a 23 px caption drawn outside it.
constexpr int largeur_client = 447;
constexpr int hauteur_client = 431;

// Functions, not static QStrings: nothing to build before main() or to free after it.
QString texte_charge() {
    return QStringLiteral("fichier bien chargé");
}
QString texte_ecrit() {
    return QStringLiteral(" vos modifications on été effectués sur l'ibead");
}
QString texte_sauve() {
    return QStringLiteral("fichier sauvegardé");
}
QString texte_inconnu() {
    return QStringLiteral("je ne reconnais pas un I-BEAD muni du firmware 2,226");
}

// The hint line: its text wrapped at its width, one line per line spacing of its font in
// whole pixels, so that two lines fit the strip left at the window's foot.
class LigneIndication : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    int hauteur_texte(int largeur) const {
        return static_cast<int>(lignes(largeur).size()) * fontMetrics().lineSpacing();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics fm = fontMetrics();
        int y = fm.ascent();
        for (const QString& ligne : lignes(width())) {
            p.drawText(0, y, ligne);
            y += fm.lineSpacing();
        }
    }

private:
    QStringList lignes(int largeur) const {
        QStringList l;
        if (text().isEmpty())
            return l;
        QTextLayout mise(text(), font());
        mise.beginLayout();
        for (QTextLine ligne = mise.createLine(); ligne.isValid(); ligne = mise.createLine()) {
            ligne.setLineWidth(largeur);
            QString morceau = text().mid(ligne.textStart(), ligne.textLength());
            while (morceau.endsWith(QLatin1Char(' ')))
                morceau.chop(1);
            l << morceau;
        }
        mise.endLayout();
        return l;
    }
};

// A non-negative number with the blank of its sign place.
QString nombre_signe(long long n) {
    return n >= 0 ? QLatin1Char(' ') + QString::number(n) : QString::number(n);
}

// The load's steps, done by the pages: each field goes to the page that shows it.
class ChargementPages final : public EtapesChargement {
public:
    ChargementPages(PageGenerale& g, PageFm& f, PageEgaliseur& e, PageParametre& p, PageSrs& s)
        : generale_(g), fm_(f), egaliseur_(e), parametre_(p), srs_(s) {}

    void courbes_defaut() override { egaliseur_.remplir_egal_defaut(); }
    int courbe() override { return egaliseur_.courbe(); }
    void montrer(const modele::Valeur& v) override {
        const bool montre = generale_.afficher(v) || fm_.afficher(v) || egaliseur_.afficher(v) ||
                            parametre_.afficher(v) || srs_.afficher(v);
        Q_ASSERT(montre);
    }
    void fin() override { generale_.afficher_contraste(); }

private:
    PageGenerale& generale_;
    PageFm& fm_;
    PageEgaliseur& egaliseur_;
    PageParametre& parametre_;
    PageSrs& srs_;
};

} // namespace

// ---------------------------------------------------------------------------------------

// Tab follows each page from top to bottom and left to right; a page of columns is read
// column by column. Hidden pages are skipped by Tab, so one chain serves them all; a page
// whose controls are not built yet has none in it.
void Form1::ordre_tabulation() {
    QWidgetList chaine = {Command5, Command6,    Command3, show_egal, Command9,
                          Command1, enreg_ibead, Command2, Command8,  fin};
    chaine << generale->tabulation() << page_fm->tabulation() << egaliseur->tabulation()
           << parametre->tabulation() << srs->tabulation();
    for (qsizetype k = 1; k < chaine.size(); ++k)
        QWidget::setTabOrder(chaine[k - 1], chaine[k]);
}

Form1::Form1(Plateforme& plateforme, std::unique_ptr<LectureVillesAnticipee> villes,
             QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      baladeur_(plateforme), villes_(std::move(villes)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(titre_fenetre);
    setWindowIcon(icone_programme());
    setFixedSize(largeur_client, hauteur_client);
    setMouseTracking(true);

    // One font for the window and its pages, sized in pixels like the layout so that every
    // caption keeps fitting its control whatever the screen's DPI.
    QFont police(famille_fenetre);
    police.setStyleHint(QFont::SansSerif);
    police.setPixelSize(10);
    setFont(police);

    const QColor vert = couleur_bgr(0x00C0FFC0);

    auto bouton = [this](const char* nom, const QString& legende, QRect g) {
        auto* b = new QPushButton(legende, this);
        b->setObjectName(QString::fromLatin1(nom));
        b->setGeometry(g);
        b->setMouseTracking(true);
        b->installEventFilter(this);
        return b;
    };
    Command5 = bouton("Command5", QStringLiteral("Général"), tw(0, 0, 1335, 375));
    Command6 = bouton("Command6", QStringLiteral("Fréquences FM"), tw(1320, 0, 1335, 375));
    Command3 = bouton("Command3", QStringLiteral("Paramètres"), tw(2640, 0, 1335, 375));
    show_egal = bouton("show_egal", QStringLiteral("Egaliseur"), tw(3960, 0, 1455, 375));
    Command9 = bouton("Command9", QStringLiteral("WOW-SRS-3D"), tw(5400, 0, 1455, 375));
    Command1 = bouton("Command1", QStringLiteral("lire i-bead"), tw(0, 360, 1335, 375));
    enreg_ibead = bouton("enreg_ibead", QStringLiteral("Ecrire i-bead"), tw(1320, 360, 1335, 375));
    Command2 = bouton("Command2", QStringLiteral("Lire sauvegarde"), tw(2640, 360, 1335, 375));
    Command8 = bouton("Command8", QStringLiteral("Sauvegarde "), tw(3960, 360, 1455, 375));
    fin = bouton("fin", QStringLiteral("Fin"), tw(5400, 360, 1455, 375));

    auto etiquette = [this, &vert](const char* nom, const QString& texte, QRect g) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nom));
        l->setTextFormat(Qt::PlainText);
        l->setText(texte);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setWordWrap(true);
        l->setGeometry(g);
        fond(l, vert);
        return l;
    };
    // The labels come before the pages: a shown page frame covers them.
    Label10 = etiquette("Label10", QString(), tw(0, 720, 6855, 375));
    Label14 = etiquette("Label14", QStringLiteral("questions et bugs :") + adresse_contact,
                        tw(0, 1200, 4335, 375));
    Label18 = etiquette("Label18", QStringLiteral("Mise à jour éventuelle :") + adresse_mise_a_jour,
                        tw(0, 1680, 4815, 495));
    Label12 =
        etiquette("Label12", QStringLiteral("Disque ibead trouvé :"), tw(120, 2640, 1935, 255));
    Label13 = new LigneIndication(this);
    Label13->setObjectName(QStringLiteral("Label13"));
    Label13->setTextFormat(Qt::PlainText);
    fond(Label13, vert);

    Label11 = new LabelRacine(this);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setGeometry(tw(2400, 2520, 1212, 372));
    fond(Label11, palette().color(QPalette::Button));
    placer_indication();

    Label10->setMouseTracking(true);
    Label10->installEventFilter(this);
    Label14->setMouseTracking(true);
    Label14->installEventFilter(this);

    const Statut st = [this](const QString& t) { statut(t); };
    Tampon& tampon = baladeur_.image();
    generale = new PageGenerale(this, tampon, st);
    page_fm = new PageFm(this, tampon, st);
    egaliseur = new PageEgaliseur(this, tampon, st);
    parametre = new PageParametre(this, tampon, st);
    srs = new PageSrs(this, tampon, st);
    // Whatever the pages set up, a page starts hidden and the home page shows.
    montrer_page(nullptr);
    for (QGroupBox* cadre : findChildren<QGroupBox*>()) {
        cadre_classique(cadre);
    }
    ordre_tabulation();
    // A page built when first shown joins the chain then.
    for (PageDifferee* p :
         {static_cast<PageDifferee*>(page_fm), static_cast<PageDifferee*>(egaliseur)})
        connect(p, &PageDifferee::controles_construits, this, [this] { ordre_tabulation(); });

    connect(Command5, &QPushButton::clicked, this, [this] { montrer_page(nullptr); });
    connect(Command6, &QPushButton::clicked, this, [this] { montrer_page(page_fm); });
    connect(show_egal, &QPushButton::clicked, this, [this] { montrer_page(egaliseur); });
    connect(Command3, &QPushButton::clicked, this, [this] { montrer_page(parametre); });
    connect(Command9, &QPushButton::clicked, this, [this] { montrer_page(srs); });
    connect(Command1, &QPushButton::clicked, this, [this] { fin_init(); });
    connect(enreg_ibead, &QPushButton::clicked, this, [this] { enreg_ibead_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    // Ends at once: nothing asked, nothing written.
    connect(fin, &QPushButton::clicked, this, [this] {
        close();
        QCoreApplication::quit();
    });
}

Form1::~Form1() = default;

void Form1::statut(const QString& texte) {
    Label10->setText(texte);
}

void Form1::indication(const QString& texte) {
    if (texte == Label13->text())
        return; // every move of the pointer over a button comes here
    Label13->setText(texte);
    placer_indication();
}

// The hint line runs past the window's right and bottom edges: it wraps at the visible
// width and, when one line is not enough, grows upwards from the bottom edge over the foot
// of the pages, where only their frames' bottom lines lie.
void Form1::placer_indication() {
    const QRect prevue = tw(0, 6240, 6855, 615);
    const int largeur = std::min(prevue.width(), width() - prevue.left());
    const int visible = height() - prevue.top();
    const int hauteur =
        std::max(visible, static_cast<LigneIndication*>(Label13)->hauteur_texte(largeur));
    Label13->setGeometry(prevue.left(), height() - hauteur, largeur, hauteur);
    if (hauteur > visible)
        Label13->raise();
    else
        Label13->stackUnder(Label11); // back under the pages, where it was placed
}

void Form1::montrer_page(QWidget* page) {
    // Hide first so that two pages are never shown together.
    for (QWidget* p : {static_cast<QWidget*>(page_fm), static_cast<QWidget*>(egaliseur),
                       static_cast<QWidget*>(parametre), static_cast<QWidget*>(srs)}) {
        if (p != page) {
            p->hide();
        }
    }
    generale->montrer(page == nullptr);
    if (page != nullptr) {
        page->show();
        page->raise();
    }
}

void Form1::paintEvent(QPaintEvent*) {
    // Painted rather than set in the palette, so that the pages and the message boxes keep
    // the platform's colours unless they choose their own.
    QPainter p(this);
    p.fillRect(rect(), couleur_bgr(0x00C0FFC0));
}

bool Form1::eventFilter(QObject* objet, QEvent* e) {
    if (e->type() == QEvent::MouseMove) {
        struct Indication {
            QWidget* controle;
            const char* texte;
        };
        const Indication table[] = {
            {Label10, ""},
            {Label14, "Vous pouvez envoyer toutes remarques ou suggestions à cette adresse"},
            {Command5, "En appuyant sur ce bouton, vous avez accès à la page d'accueil du "
                       "programme"},
            {Command6, "En appuyant sur ce bouton, vous avez accès aux modifications des "
                       "fréquences FM"},
            {Command3, "En appuyant sur ce bouton, vous avez accès aux modifications de "
                       "différents paramètres"},
            {show_egal, "En appuyant sur ce bouton, vous avez accès aux modifications de "
                        "l'égaliseur"},
            {Command9, "En appuyant sur ce bouton, vous avez accès aux modifications des "
                       "paramêtres son 3D"},
            {Command1, "En appuyant sur ce bouton, vous rechargez les infos qui sont stockées "
                       "sur l'I-BEAD"},
            {enreg_ibead, "en appuyant sur ce bouton, vous enregistrez vos modifications sur "
                          "l'I-BEAD"},
            {Command2, "En appuyant sur ce bouton, vous chargez les informations que vous "
                       "aviez sauvegardée sur votre disque dur"},
            {Command8, "En appuyant sur ce bouton, vous sauvegardez les informations courantes "
                       "sur votre disque dur"},
            {fin, "En appuyant sur ce bouton, vous mettez fin au programme de paramétrage de "
                  "votre I-BEAD"},
        };
        for (const auto& i : table) {
            if (objet == i.controle) {
                // A disabled button takes no mouse input: the pointer is on the window.
                indication(i.controle->isEnabled() ? QString::fromUtf8(i.texte) : QString());
                break;
            }
        }
    }
    return QWidget::eventFilter(objet, e);
}

void Form1::mouseMoveEvent(QMouseEvent* e) {
    // Moves that a control let through reach the window too: only the bare background counts.
    if (childAt(e->position().toPoint()) == nullptr) {
        indication(QString());
    }
    QWidget::mouseMoveEvent(e);
}

void Form1::centrer() {
    const QScreen* ecran = screen();
    if (ecran == nullptr) {
        return;
    }
    const QRect g = ecran->geometry();
    // In twips, as whole numbers, the halves truncated toward zero.
    const int gauche = (g.width() * 15 - largeur_exterieure) / 2;
    const int haut = (g.height() * 15 - hauteur_exterieure) / 2;
    move(g.x() + tw(gauche), g.y() + tw(haut));
}

bool Form1::Form_Load() {
    Label11->definir(QString());
    centrer();
    // The platform serves one thread at a time: the list's thread is done with it first.
    if (villes_)
        villes_->attendre();

    // Pending events run during the scan, and each find shows on the root label.
    const auto racine = baladeur_.trouver([this](const std::string& trouve) {
        QCoreApplication::processEvents();
        if (!trouve.empty()) {
            Label11->definir(chemin_affiche(trouve));
        }
        QCoreApplication::processEvents();
    });
    if (!racine) {
        Messages::afficher(this, QStringLiteral("l'i-bead n'a pas été trouvé"));
        return false;
    }

    // A file gone since the scan cannot be measured: said in words, then treated as a file
    // of the wrong size.
    if (const auto t = baladeur_.mesurer(); !t) {
        Messages::afficher(this, QStringLiteral("attention : la taille du fichier %1 ne peut pas "
                                                "être lue (%2)")
                                     .arg(chemin_affiche(t.echec().chemin),
                                          raison_affichee(t.echec().echec.code)));
    } else if (t.valeur() != taille_tampon) {
        Messages::afficher(this, QStringLiteral("attention") +
                                     nombre_signe(static_cast<long long>(t.valeur())));
    }

    Label11->definir(chemin_affiche(racine.valeur()));
    egaliseur->remplir_combo1();
    // Measured again: a file mended while the first message was open is the player's.
    if (const auto t2 = baladeur_.mesurer(); !t2 || t2.valeur() != taille_tampon) {
        Messages::afficher(this, QStringLiteral("je ne reconnait pas l'ibead"));
        enreg_ibead->setEnabled(false);
    }
    fin_init();
    std::optional<VillesLues> lues;
    if (villes_) {
        lues = villes_->prendre();
        villes_.reset();
    }
    page_fm->remplir_villes(baladeur_.plateforme(), baladeur_.dossier_programme(), std::move(lues));
    Command2->setEnabled(baladeur_.sauvegarde_presente());
    return true;
}

void Form1::echec_chargement() {
    enreg_ibead->setEnabled(false);
    Messages::afficher(this, texte_inconnu());
}

void Form1::fin_init() {
    afficher_image(baladeur_.charger_image().ok());
}

void Form1::afficher_image(bool lue) {
    ChargementPages etapes(*generale, *page_fm, *egaliseur, *parametre, *srs);
    if (!lue || !charger(baladeur_.image(), etapes)) {
        echec_chargement();
        return;
    }
    statut(texte_charge());
}

void Form1::signaler(const QString& action, const Panne& panne) {
    Messages::afficher(
        this, QStringLiteral("%1\n%2\n%3")
                  .arg(action, chemin_affiche(panne.chemin), raison_affichee(panne.echec.code)));
}

void Form1::enreg_ibead_Click() {
    const auto r = baladeur_.ecrire();
    if (!r) {
        const bool attributs =
            r.echec().pas == Pas::deprotection || r.echec().pas == Pas::protection;
        signaler(attributs ? QStringLiteral("Les attributs du fichier n'ont pas pu être changés :")
                           : QStringLiteral("Le fichier n'a pas été écrit :"),
                 r.echec());
        return;
    }
    statut(texte_ecrit());
}

void Form1::Command8_Click() {
    if (const auto r = baladeur_.sauvegarder(); !r) {
        signaler(QStringLiteral("La sauvegarde n'a pas été écrite :"), r.echec());
        Command2->setEnabled(baladeur_.sauvegarde_presente());
        return;
    }
    statut(texte_sauve());
    Command2->setEnabled(true);
}

void Form1::Command2_Click() {
    afficher_image(baladeur_.restaurer().ok());
}

} // namespace ibead

// The meta-objects of the classes above, made by moc.
#include "form1.moc"
