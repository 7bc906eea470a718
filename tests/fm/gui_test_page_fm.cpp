// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fm/page_fm.h"
#include "outils/liste_deroulante.h"
#include "outils/page.h"
#include "plateforme/plateforme.h"
#include "settings/champs.h"
#include "settings/encodages.h"
#include "stations/reference_utf32.h"
#include "stations/stations.h"
#include "stations/villes.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace ibead;

namespace {

const QString non_enregistre =
    QStringLiteral("attention votre modification n'est pas enregistée dans l'ibead");

const QByteArray liste_simple =
    QByteArrayLiteral("Paris*;75;87.8;France Inter;91.7;France Musique;93.5;France Culture\n"
                      "Besan\xc3\xa7on*;Doubs;102.8;ici Besan\xc3\xa7on\n"
                      "Bordeaux*; Gironde ;96.7;FIP;100.1;ici Gironde;;\n");

// The page in a plain window, over a temporary folder that stands for the program folder.
struct Banc : essai::Page {
    PageFm* page = nullptr;
    std::unique_ptr<Plateforme> systeme = plateforme_systeme();

    explicit Banc(const QByteArray* liste = &liste_simple) {
        for (std::size_t i = 0; i < tampon.size(); ++i)
            tampon[i] = static_cast<std::uint8_t>(i * 7 + 3);
        page = new PageFm(fenetre.get(), tampon, statut());
        if (liste)
            ecrire_liste(*liste);
        montrer(page);
    }

    void ecrire_liste(const QByteArray& octets) {
        QFile f(dossier.filePath(QStringLiteral("station_fm2.csv")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    QString dossier_programme() const { return dossier.path() + QLatin1Char('/'); }
    // `deja_lue`: the list read beforehand, as the program's start reads it.
    void remplir(bool deja_lue = false) {
        const std::string dossier = QFile::encodeName(dossier_programme()).toStdString();
        std::optional<VillesLues> lues;
        if (deja_lue)
            lues = lire_villes(*systeme, dossier + std::string(nom_liste_stations));
        page->remplir_villes(*systeme, dossier, std::move(lues));
    }

    QPoint position_station(int ligne) const {
        QListWidget* l = page->List1();
        return dans_fenetre(l->viewport(), l->visualItemRect(l->item(ligne)).center());
    }
    void double_cliquer_station(int ligne) {
        QTest::mouseDClick(fenetre->windowHandle(), Qt::LeftButton, {}, position_station(ligne));
    }

    void choisir_ville(int index) {
        essai::choisir_dans_liste(fenetre.get(), page->Combo2(), index);
    }

    // Each station added to List1 takes a millisecond or more, so that a look-up of a few
    // dozen stations outlasts a time slice and lets events run partway, on any machine.
    void ralentir_list1() {
        QObject::connect(page->List1()->model(), &QAbstractItemModel::rowsInserted, page,
                         [] { QThread::msleep(1); });
    }

    QStringList stations() const {
        QStringList s;
        for (int i = 0; i < page->List1()->count(); ++i)
            s << page->List1()->item(i)->text();
        return s;
    }
    QStringList villes() const {
        QStringList s;
        for (int i = 0; i < page->Combo2()->count(); ++i)
            s << page->Combo2()->itemText(i);
        return s;
    }
    QColor couleur(int k) const { return page->Text1(k)->palette().color(QPalette::Base); }
};

} // namespace

class TestPageFm : public QObject {
    Q_OBJECT
private slots:
    void controles_au_depart();
    void remplissage_et_recherche_par_clics();
    void saisie_dans_combo2_sans_effet();
    void ville_en_double_data();
    void ville_en_double();
    void fleches_dans_le_champ_de_combo2_data();
    void fleches_dans_le_champ_de_combo2();
    void transfert_et_couleurs_autour_de_la_case_14();
    void transfert_des_caracteres_hors_ascii();
    void choix_de_case_clavier_et_souris();
    void liste_sans_ligne_choisie();
    void edition_d_une_case();
    void choix_du_preset();
    void validation();
    void validation_arretee_par_une_mauvaise_valeur();
    void ville_de_40000_caracteres();
    void longue_liste_de_villes();
    void ville_choisie_pendant_une_recherche_data();
    void ville_choisie_pendant_une_recherche();
    void fenetre_detruite_pendant_une_recherche();
    void liste_lue_d_avance_data();
    void liste_lue_d_avance();
    void listes_inutilisables_au_depart_data();
    void listes_inutilisables_au_depart();
    void liste_disparue_apres_le_depart_data();
    void liste_disparue_apres_le_depart();
};

void TestPageFm::controles_au_depart() {
    Banc b(nullptr);
    const Tampon avant = b.tampon;
    PageFm* p = b.page;
    QCOMPARE(p->objectName(), QStringLiteral("Freq_FM"));
    QCOMPARE(p->title(), QStringLiteral("Fréquences FM"));
    QCOMPARE(p->geometry(), QRect(0, 80, 457, 337));
    QCOMPARE(p->palette().color(QPalette::Window), QColor(192, 255, 255));
    for (int k = 0; k < 15; ++k) {
        const int haut = qRound((240 + 240 * k) / 15.0);
        auto* numero = p->findChild<QLabel*>(QStringLiteral("Label9_%1").arg(k));
        QVERIFY(numero);
        QCOMPARE(numero->text(), QString::number(k + 1));
        QCOMPARE(numero->geometry(), QRect(8, haut, 17, 17));
        QCOMPARE(numero->palette().color(QPalette::Window), QColor(192, 255, 255));

        auto* boite = p->findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(k));
        QCOMPARE(boite, p->Text1(k));
        QCOMPARE(boite->geometry(), QRect(32, haut, 65, 19));
        QVERIFY(boite->alignment() & Qt::AlignRight);
        QCOMPARE(boite->text(), QString());
        QCOMPARE(b.couleur(k), QColor(255, 255, 255));
        QCOMPARE(boite->accessibleName(), QStringLiteral("Fréquence %1").arg(k + 1));

        auto* bouton = p->findChild<QRadioButton*>(QStringLiteral("Option2_%1").arg(k));
        QCOMPARE(bouton, p->Option2().bouton(k));
        QCOMPARE(bouton->text(), QStringLiteral(" "));
        QCOMPARE(bouton->pos(), QPoint(104, haut));
        QCOMPARE(bouton->isChecked(), k == 0);
        QCOMPARE(bouton->accessibleName(), QStringLiteral("Présélection %1").arg(k + 1));
    }
    QCOMPARE(p->enreg_f_fm()->objectName(), QStringLiteral("enreg_f_fm"));
    QCOMPARE(p->enreg_f_fm()->text(), QStringLiteral("    valide les fréquences FM"));
    QCOMPARE(p->enreg_f_fm()->geometry(), QRect(128, 200, 81, 57));
    QCOMPARE(p->Combo2()->objectName(), QStringLiteral("Combo2"));
    QVERIFY(p->Combo2()->isEditable());
    QCOMPARE(p->Combo2()->insertPolicy(), QComboBox::NoInsert);
    QCOMPARE(p->Combo2()->geometry(), QRect(224, 24, 209, 21));
    QCOMPARE(p->Combo2()->accessibleName(), QStringLiteral("Ville"));
    QCOMPARE(p->List1()->objectName(), QStringLiteral("List1"));
    QVERIFY(!p->List1()->isSortingEnabled());
    QCOMPARE(p->List1()->geometry(), QRect(224, 64, 209, 201));
    QCOMPARE(p->List1()->accessibleName(), QStringLiteral("Stations"));
    auto* aide = p->findChild<QLabel*>(QStringLiteral("Label16"));
    QVERIFY(aide);
    QCOMPARE(aide->text(),
             QStringLiteral("Sélectionnez une des 15 fréquences FM puisSélectionnez votre ville , "
                            "puis sélectionnez une station de radio. Vous pouvez alors "
                            "double-cliquer sur le nom de la station  choisie  pour transférer "
                            "la fréquence radio. dans la case sélectionnée. Vous pouvez "
                            "également modifier à la main chacune des cases."));
    QCOMPARE(aide->textFormat(), Qt::PlainText);
    QVERIFY(aide->wordWrap());
    QCOMPARE(aide->geometry(), QRect(24, 272, 409, 57));
    QCOMPARE(aide->palette().color(QPalette::Window), QColor(192, 255, 255));
    QCOMPARE(p->case_fm(), 0);
    // Building the page runs no rule.
    QVERIFY(b.statuts().isEmpty());
    QVERIFY(b.tampon == avant);
}

void TestPageFm::remplissage_et_recherche_par_clics() {
    Banc b;
    b.remplir();
    QVERIFY(b.messages.textes.isEmpty());
    QCOMPARE(QString::fromStdString(b.page->chemin_stations()),
             b.dossier_programme() + "station_fm2.csv");
    QCOMPARE(b.villes(), QStringList({"Paris (75)", "Besançon (Doubs)", "Bordeaux (Gironde)"}));
    QCOMPARE(b.page->Combo2()->currentIndex(), 0);
    QCOMPARE(b.stations(),
             QStringList({"87.8 France Inter", "91.7 France Musique", "93.5 France Culture"}));
    QVERIFY(b.page->List1()->updatesEnabled());
    QVERIFY(b.page->Combo2()->updatesEnabled());

    b.choisir_ville(2);
    QCOMPARE(b.page->Combo2()->currentText(), QStringLiteral("Bordeaux (Gironde)"));
    QCOMPARE(b.stations(), QStringList({"96.7 FIP", "100.1 ici Gironde", " "}));
    b.choisir_ville(1);
    QCOMPARE(b.stations(), QStringList({"102.8 ici Besançon"}));
    // Choosing the town already shown reads the file again and lists the same.
    b.choisir_ville(1);
    QCOMPARE(b.stations(), QStringList({"102.8 ici Besançon"}));
    QVERIFY(b.messages.textes.isEmpty());
    QVERIFY(b.statuts().isEmpty());
    QCOMPARE(LecteurStations::ouverts(), 0);
}

void TestPageFm::saisie_dans_combo2_sans_effet() {
    Banc b;
    b.remplir();
    QLineEdit* ligne = b.page->Combo2()->lineEdit();
    b.cliquer(ligne);
    ligne->selectAll();
    QTest::keyClicks(ligne, QStringLiteral("Bordeaux (Gironde)"));
    QTest::keyClick(ligne, Qt::Key_Return);
    QCOMPARE(b.stations(),
             QStringList({"87.8 France Inter", "91.7 France Musique", "93.5 France Culture"}));
    // Leaving the field does not choose the typed town either.
    b.cliquer(b.page->Text1(3));
    QCOMPARE(b.stations(),
             QStringList({"87.8 France Inter", "91.7 France Musique", "93.5 France Culture"}));
    QCOMPARE(b.page->Combo2()->count(), 3);
}

void TestPageFm::ville_en_double_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("attendues");
    const QStringList paris{"93.5 France Culture"};
    QTest::newRow("first Paris, chosen at start") << 0 << paris;
    QTest::newRow("second Paris") << 2 << paris;
    QTest::newRow("last Paris") << 3 << paris;
    QTest::newRow("Lyon, between them") << 1 << QStringList{"90.1 ici Lyon"};
}

// A town listed three times: whichever of its items is chosen, the stations are those of
// its last record.
void TestPageFm::ville_en_double() {
    QFETCH(int, index);
    QFETCH(QStringList, attendues);
    const QByteArray liste = QByteArrayLiteral("Paris*;75;87.8;France Inter\n"
                                               "Lyon*;69;90.1;ici Lyon\n"
                                               "Paris*;75 bis;91.7;France Musique\n"
                                               "Paris*;75 ter;93.5;France Culture\n");
    Banc b(&liste);
    b.remplir();
    QCOMPARE(b.villes(),
             QStringList({"Paris (75)", "Lyon (69)", "Paris (75 bis)", "Paris (75 ter)"}));
    if (index != 0) {
        b.choisir_ville(index);
        QCOMPARE(b.page->Combo2()->currentIndex(), index);
    }
    QCOMPARE(b.stations(), attendues);
}

void TestPageFm::fleches_dans_le_champ_de_combo2_data() {
    QTest::addColumn<int>("depart");
    QTest::addColumn<int>("touche");
    QTest::addColumn<int>("arrivee");
    QTest::newRow("Down: the next town") << 0 << int(Qt::Key_Down) << 1;
    QTest::newRow("Up: the town before") << 2 << int(Qt::Key_Up) << 1;
    QTest::newRow("Down on the last town") << 2 << int(Qt::Key_Down) << 2;
    QTest::newRow("Left moves the cursor only") << 1 << int(Qt::Key_Left) << 1;
    QTest::newRow("Right moves the cursor only") << 1 << int(Qt::Key_Right) << 1;
}

// Up and Down typed in the town selector's edit field choose the town next to it, as in
// its list; Left and Right choose nothing.
void TestPageFm::fleches_dans_le_champ_de_combo2() {
    QFETCH(int, depart);
    QFETCH(int, touche);
    QFETCH(int, arrivee);
    const QList<QStringList> stations = {
        {"87.8 France Inter", "91.7 France Musique", "93.5 France Culture"},
        {"102.8 ici Besançon"},
        {"96.7 FIP", "100.1 ici Gironde", " "}};
    Banc b;
    b.remplir();
    if (depart != 0)
        b.choisir_ville(depart);
    QLineEdit* champ = b.page->Combo2()->lineEdit();
    b.cliquer(champ, QPoint(5, champ->height() / 2));
    // The list is emptied so that a look-up shows even when it lists the same town.
    b.page->List1()->clear();
    QTest::keyClick(champ, Qt::Key(touche));
    QCOMPARE(b.page->Combo2()->currentIndex(), arrivee);
    QCOMPARE(b.stations(), arrivee == depart ? QStringList() : stations[arrivee]);
    QVERIFY(b.statuts().isEmpty());
}

void TestPageFm::transfert_et_couleurs_autour_de_la_case_14() {
    Banc b;
    b.remplir();
    const QColor blanc(255, 255, 255), choisie(0, 255, 255), suivante(192, 255, 255);
    b.cliquer(b.page->Text1(13));
    QCOMPARE(b.page->case_fm(), 13);
    for (int k = 0; k < 15; ++k)
        QCOMPARE(b.couleur(k), k == 13 ? choisie : blanc);

    b.double_cliquer_station(0);
    QCOMPARE(b.page->Text1(13)->text(), QStringLiteral("87.8"));
    QCOMPARE(b.page->case_fm(), 14);
    QCOMPARE(b.couleur(13), blanc);
    QCOMPARE(b.couleur(14), suivante);
    QCOMPARE(b.statuts().last(), non_enregistre);

    b.double_cliquer_station(1);
    QCOMPARE(b.page->Text1(14)->text(), QStringLiteral("91.7"));
    QCOMPARE(b.page->case_fm(), 0);
    QCOMPARE(b.couleur(14), blanc);
    QCOMPARE(b.couleur(0), suivante);

    // Enter on a station does what a double-click does.
    b.page->List1()->setCurrentRow(2);
    QTest::keyClick(b.page->List1(), Qt::Key_Return);
    QCOMPARE(b.page->Text1(0)->text(), QStringLiteral("93.5"));
    QCOMPARE(b.page->case_fm(), 1);
    for (int k = 0; k < 15; ++k)
        QCOMPARE(b.couleur(k), k == 1 ? suivante : blanc);

    // The single-blank line empties the box.
    b.choisir_ville(2);
    b.page->Text1(1)->setText(QStringLiteral("99.9"));
    b.double_cliquer_station(2);
    QCOMPARE(b.page->Text1(1)->text(), QString());
    QCOMPARE(b.page->case_fm(), 2);

    // A click after transfers leaves only the clicked box coloured.
    b.cliquer(b.page->Text1(6));
    for (int k = 0; k < 15; ++k)
        QCOMPARE(b.couleur(k), k == 6 ? choisie : blanc);
    // Transfers never touch the image.
    Tampon attendu{};
    for (std::size_t i = 0; i < attendu.size(); ++i)
        attendu[i] = static_cast<std::uint8_t>(i * 7 + 3);
    QVERIFY(b.tampon == attendu);
}

void TestPageFm::transfert_des_caracteres_hors_ascii() {
    // The frequency handed to a box is the station line up to its first blank, counted in
    // characters: the same as the reference reads over UTF-32, whatever the characters.
    const std::string frequences[] = {
        "102.8é",     // an accent glued to it
        "€95.2",      // three bytes
        "𝄞",          // four bytes, two UTF-16 units in a QString
        "9\u00A05.2", // a no-break space is not a blank
        "9\u30005.2", // nor is an ideographic space
        "95.2 été",   // a blank inside the field
        " 95.2",      // a blank first: nothing
    };
    std::string ville_a = "A*;x";
    for (const std::string& f : frequences)
        ville_a += ";" + f + ";Café Radio";
    // A record past the length limit, cut in characters inside the last station's name.
    std::string longue, nom_long;
    for (int i = 0; i < 30000; ++i)
        longue += "é";
    for (int i = 0; i < 40000; ++i)
        nom_long += "𝄞";
    const std::string ville_b = "B*;y;" + longue + ";" + nom_long;
    const std::string fichier = ville_a + "\n" + ville_b + "\n";
    Banc b(nullptr);
    b.ecrire_liste(QByteArray::fromStdString(fichier));
    b.remplir();
    const auto enregistrements = reference::enregistrements(fichier);
    QCOMPARE(enregistrements.size(), std::size_t{2});

    for (int ville = 0; ville < 2; ++ville) {
        if (ville == 1)
            b.choisir_ville(1);
        const auto lignes = reference::lignes_stations(enregistrements[ville]);
        QCOMPARE(b.stations().size(), static_cast<qsizetype>(lignes.size()));
        QListWidget* l = b.page->List1();
        for (int k = 0; k < l->count(); ++k) {
            QCOMPARE(l->item(k)->text(), QString::fromStdU32String(lignes[k]));
            const int boite = b.page->case_fm();
            b.page->Text1(boite)->setText(QStringLiteral("0"));
            // Near the start of the line: a long line's centre lies out of sight.
            const QRect r = l->visualItemRect(l->item(k));
            QTest::mouseDClick(
                b.fenetre->windowHandle(), Qt::LeftButton, {},
                b.dans_fenetre(l->viewport(), QPoint(r.left() + 10, r.center().y())));
            QCOMPARE(b.page->Text1(boite)->text(),
                     QString::fromStdU32String(reference::Texte(reference::extrait2(lignes[k]))));
        }
    }
    QCOMPARE(b.page->Text1(0)->text(), QStringLiteral("102.8é"));
    QCOMPARE(b.page->Text1(2)->text(), QStringLiteral("\U0001D11E"));
    QCOMPARE(b.page->Text1(3)->text(), QStringLiteral("9\u00A05.2"));
    QCOMPARE(b.page->Text1(5)->text(), QStringLiteral("95.2"));
    QCOMPARE(b.page->Text1(6)->text(), QString());
    QCOMPARE(b.page->Text1(7)->text(), QString(30000, QChar(0xE9)));
}

void TestPageFm::choix_de_case_clavier_et_souris() {
    Banc b;
    // Focus alone chooses nothing.
    b.page->Text1(4)->setFocus(Qt::TabFocusReason);
    QCOMPARE(b.page->case_fm(), 0);
    QCOMPARE(b.couleur(4), QColor(255, 255, 255));
    // Space is typed like any character and chooses nothing.
    QTest::keyClicks(b.page->Text1(4), QStringLiteral("9 5.2"));
    QCOMPARE(b.page->Text1(4)->text(), QStringLiteral("9 5.2"));
    QCOMPARE(b.page->case_fm(), 0);
    QCOMPARE(b.couleur(4), QColor(255, 255, 255));
    b.postes.clear();
    // Enter (either key) chooses the box, as a click does, and types nothing.
    for (const Qt::Key touche : {Qt::Key_Return, Qt::Key_Enter}) {
        const int k = touche == Qt::Key_Return ? 4 : 7;
        QTest::keyClick(b.page->Text1(k), touche);
        QCOMPARE(b.page->case_fm(), k);
        QCOMPARE(b.couleur(k), QColor(0, 255, 255));
        QCOMPARE(b.page->Text1(k)->text(), k == 4 ? QStringLiteral("9 5.2") : QString());
    }
    QCOMPARE(b.couleur(4), QColor(255, 255, 255));
    // A double-click chooses too.
    b.double_cliquer(b.page->Text1(9));
    QCOMPARE(b.page->case_fm(), 9);
    QCOMPARE(b.couleur(9), QColor(0, 255, 255));
    QCOMPARE(b.couleur(4), QColor(255, 255, 255));
    QVERIFY(b.statuts().isEmpty());
}

void TestPageFm::liste_sans_ligne_choisie() {
    Banc b;
    b.remplir();
    QListWidget* l = b.page->List1();
    QVERIFY(!l->currentItem() || !l->currentItem()->isSelected());
    // Below the last line, and Enter with no line selected.
    QTest::mouseDClick(b.fenetre->windowHandle(), Qt::LeftButton, {},
                       b.dans_fenetre(l->viewport(), QPoint(20, l->viewport()->height() - 5)));
    QTest::keyClick(l, Qt::Key_Return);
    QCOMPARE(b.page->Text1(0)->text(), QString());
    QCOMPARE(b.page->case_fm(), 0);
    QVERIFY(b.statuts().isEmpty());
}

void TestPageFm::edition_d_une_case() {
    Banc b;
    const Tampon avant = b.tampon;
    b.cliquer(b.page->Text1(2));
    QTest::keyClicks(b.page->Text1(2), QStringLiteral("9"));
    QCOMPARE(b.statuts(), QStringList({non_enregistre}));
    b.page->Text1(5)->setText(QStringLiteral("95.2"));
    QCOMPARE(b.statuts().size(), 2);
    // The same text again changes nothing, so the rule does not run.
    b.page->Text1(5)->setText(QStringLiteral("95.2"));
    QCOMPARE(b.statuts().size(), 2);
    QVERIFY(b.tampon == avant);
}

void TestPageFm::choix_du_preset() {
    Banc b;
    ecrire_frequence(b.tampon, champs::freq_preset(6), 101100);
    const Tampon avant = b.tampon;
    b.page->Text1(6)->setText(QStringLiteral("88.8")); // typed, not validated
    b.postes.clear();
    b.cliquer(b.page->Option2().bouton(6));
    QVERIFY(b.page->Option2().bouton(6)->isChecked());
    QCOMPARE(b.statuts(), QStringList({non_enregistre}));
    QCOMPARE(b.tampon[champs::num_preset_fm], 6);
    QCOMPARE(lire_frequence(b.tampon, champs::freq_courante), 101100u);
    for (std::size_t i = 0; i < b.tampon.size(); ++i)
        if (i != champs::num_preset_fm &&
            (i < champs::freq_courante || i > champs::freq_courante + 2))
            QCOMPARE(b.tampon[i], avant[i]);

    // From code, also on the button already selected: the rule runs again.
    b.tampon[champs::freq_courante] = 0;
    b.page->Option2().selectionner(6);
    QCOMPARE(b.statuts().size(), 2);
    QCOMPARE(lire_frequence(b.tampon, champs::freq_courante), 101100u);
    // A click on the button already selected runs it too.
    b.tampon[champs::freq_courante] = 0;
    b.cliquer(b.page->Option2().bouton(6));
    QCOMPARE(b.statuts().size(), 3);
    QCOMPARE(lire_frequence(b.tampon, champs::freq_courante), 101100u);

    // Copied byte for byte, whatever they hold.
    b.tampon[champs::freq_preset(14)] = 1;
    b.tampon[champs::freq_preset(14) + 1] = 2;
    b.tampon[champs::freq_preset(14) + 2] = 250;
    b.cliquer(b.page->Option2().bouton(14));
    QCOMPARE(b.tampon[champs::num_preset_fm], 14);
    QCOMPARE(b.tampon[111], 1);
    QCOMPARE(b.tampon[112], 2);
    QCOMPARE(b.tampon[113], 250);
    QVERIFY(!b.page->Option2().bouton(6)->isChecked());
}

void TestPageFm::validation() {
    Banc b;
    const Tampon avant = b.tampon;
    // Boxes 3, 7 and 14 are out of range; the others are written.
    const QStringList t = {"87.5",  "95,2", "108.0", "87.4", "95.25", "95.",   "9 5.2",  "-95.2",
                           "100.1", "99.9", "107.7", "88,0", "91.7",  "100.0", "1,095.2"};
    for (int k = 0; k < 15; ++k)
        b.page->Text1(k)->setText(t[k]);
    b.postes.clear();
    b.cliquer(b.page->enreg_f_fm());
    QCOMPARE(b.messages.textes, QStringList({"erreur", "erreur", "erreur"}));
    QCOMPARE(b.statuts(), QStringList({"87400", "-94800", "1200"}));

    const std::uint32_t attendu[15] = {87500,  95200, 108000, 0,     95200, 95000,  95200, 0,
                                       100100, 99900, 107700, 88000, 91700, 100000, 0};
    Tampon voulu = avant;
    for (int k = 0; k < 15; ++k)
        if (attendu[k] != 0)
            ecrire_frequence(voulu, champs::freq_preset(k), attendu[k]);
    for (std::size_t i = 0; i < voulu.size(); ++i)
        QCOMPARE(b.tampon[i], voulu[i]);
}

void TestPageFm::validation_arretee_par_une_mauvaise_valeur() {
    Banc b;
    const Tampon avant = b.tampon;
    for (int k = 0; k < 15; ++k)
        b.page->Text1(k)->setText(QStringLiteral("100.0"));
    b.page->Text1(1)->setText(QStringLiteral("108.1"));
    b.page->Text1(5)->setText(QStringLiteral("95"));
    b.page->Text1(9)->setText(QStringLiteral("87.4"));
    b.postes.clear();
    b.cliquer(b.page->enreg_f_fm());
    QCOMPARE(b.messages.textes,
             QStringList({"erreur", QStringLiteral("mauvaise valeur pour la fréquence  6")}));
    QCOMPARE(b.statuts(), QStringList({"108100"}));
    Tampon voulu = avant;
    for (int k : {0, 2, 3, 4})
        ecrire_frequence(voulu, champs::freq_preset(k), 100000);
    QVERIFY(b.tampon == voulu);

    // An empty box stops it too, naming its row.
    b.messages.textes.clear();
    b.page->Text1(5)->setText(QStringLiteral("95.0"));
    b.page->Text1(12)->clear();
    b.cliquer(b.page->enreg_f_fm());
    QCOMPARE(b.messages.textes.last(), QStringLiteral("mauvaise valeur pour la fréquence  13"));
}

// Longer than the combo box's edit field holds: found all the same, at start-up and when
// chosen. Choosing it changes the field first (Change), then lists the stations (Click).
void TestPageFm::ville_de_40000_caracteres() {
    const QString nom(40000, QLatin1Char('V'));
    const QByteArray liste = nom.toLatin1() + "x;Long;95.2;R;96.4;S\nCourtx;Court;98.0;C\n";
    Banc b(&liste);
    b.remplir();
    QCOMPARE(b.villes(), QStringList({nom + QStringLiteral(" (Long)"), "Court (Court)"}));
    QCOMPARE(b.stations(), QStringList({"95.2 R", "96.4 S"}));
    QComboBox* c = b.page->Combo2();
    // The field holds less than the item: the look-up cannot take the town from there.
    QVERIFY(c->lineEdit()->text().size() < c->itemText(0).size());

    b.choisir_ville(1);
    QCOMPARE(b.stations(), QStringList({"98.0 C"}));
    QStringList ordre;
    connect(c, &QComboBox::editTextChanged, b.page, [&] { ordre << "Change"; });
    connect(b.page->List1()->model(), &QAbstractItemModel::rowsInserted, b.page, [&] {
        if (ordre.isEmpty() || ordre.last() != QLatin1String("Click"))
            ordre << "Click";
    });
    b.choisir_ville(0);
    QCOMPARE(ordre, QStringList({"Change", "Click"}));
    QCOMPARE(b.stations(), QStringList({"95.2 R", "96.4 S"}));
    QVERIFY(b.messages.textes.isEmpty());
}

// A list far longer than a time slice: events posted meanwhile are handled during the fill,
// again and again, and what they do there cannot disturb it. A second fill asked for then
// does nothing, a town chosen then lists nothing; the towns come in full, once.
void TestPageFm::longue_liste_de_villes() {
    constexpr int nb_villes = 600000;
    QByteArray liste;
    liste.reserve(nb_villes * 48);
    for (int i = 0; i < nb_villes; ++i)
        liste += "Commune-" + QByteArray::number(i) + "x;Departement;95.2;Radio " +
                 QByteArray::number(i) + "\n";
    Banc b(&liste);
    const QString autre_dossier = b.dossier.filePath(QStringLiteral("autre/"));
    QVERIFY(QDir(b.dossier.path()).mkdir(QStringLiteral("autre")));
    QComboBox* c = b.page->Combo2();

    int pendant = 0;        // rounds of the event loop while the fill ran
    int ouverts_apres = -1; // lists open right after the second fill was asked for
    int lignes_apres = -1;  // List1 right after a town was chosen
    QElapsedTimer horloge;
    qint64 dernier = 0, pire = 0;
    QTimer sonde;
    sonde.setInterval(0);
    connect(&sonde, &QTimer::timeout, b.page, [&] {
        if (c->count() >= nb_villes)
            return;
        ++pendant;
        pire = std::max(pire, horloge.elapsed() - dernier);
        dernier = horloge.elapsed();
        if (ouverts_apres < 0 && c->count() > 1) {
            b.page->remplir_villes(*b.systeme, QFile::encodeName(autre_dossier).toStdString());
            ouverts_apres = LecteurStations::ouverts();
            c->setCurrentIndex(1);
            emit c->activated(1);
            lignes_apres = b.page->List1()->count();
        }
    });
    sonde.start();
    horloge.start();
    b.remplir();
    sonde.stop();
    qInfo("fill: %lld ms, %d rounds of the event loop, at most %lld ms apart",
          static_cast<long long>(horloge.elapsed()), pendant, static_cast<long long>(pire));

    QVERIFY2(pendant >= 2, qPrintable(QString::number(pendant)));
    QCOMPARE(ouverts_apres, 1);
    QCOMPARE(lignes_apres, 0);
    QCOMPARE(c->count(), nb_villes);
    QCOMPARE(c->itemText(0), QStringLiteral("Commune-0 (Departement)"));
    QCOMPARE(c->itemText(nb_villes - 1),
             QStringLiteral("Commune-%1 (Departement)").arg(nb_villes - 1));
    QCOMPARE(QString::fromStdString(b.page->chemin_stations()),
             b.dossier_programme() + "station_fm2.csv");
    QCOMPARE(c->currentIndex(), 0);
    QCOMPARE(b.stations(), QStringList({"95.2 Radio 0"}));
    QVERIFY(c->updatesEnabled());
    QCOMPARE(LecteurStations::ouverts(), 0);
    QVERIFY(b.messages.textes.isEmpty());
}

void TestPageFm::ville_choisie_pendant_une_recherche_data() {
    QTest::addColumn<QByteArray>("bourrage");
    QTest::addColumn<bool>("pendant_la_lecture");
    QTest::newRow("pendant le remplissage de List1") << QByteArray() << false;
    // Many records giving no town after the first one: the second choice comes while
    // the file is still being read.
    QTest::newRow("pendant la lecture du fichier") << QByteArray(8 << 20, ',') << true;
}

void TestPageFm::ville_choisie_pendant_une_recherche() {
    QFETCH(QByteArray, bourrage);
    QFETCH(bool, pendant_la_lecture);
    QByteArray liste = "Loin*;x";
    for (int i = 0; i < 200; ++i)
        liste += ";" + QByteArray::number(88 + i % 20) + ".0;Station " + QByteArray::number(i);
    liste += "\nProche*;y;95.2;Une;96.3;Deux\n" + bourrage + "\nAutre*;z";
    for (int i = 0; i < 40; ++i)
        liste += ";97.0;Trois " + QByteArray::number(i);
    liste += "\n";
    Banc b(&liste);
    b.remplir();
    QCOMPARE(b.stations().size(), 200);
    b.ralentir_list1();
    QComboBox* c = b.page->Combo2();

    // "Loin" is chosen again; while its look-up lets events run, "Proche" is chosen.
    int ouverts_pendant = -1;
    int lignes_pendant = -1;
    QTimer minuteur;
    minuteur.setInterval(0);
    connect(&minuteur, &QTimer::timeout, b.page, [&] {
        if (pendant_la_lecture && LecteurStations::ouverts() == 0)
            return; // not yet reading
        minuteur.stop();
        lignes_pendant = b.page->List1()->count();
        ouverts_pendant = LecteurStations::ouverts();
        QTest::keyClick(c, Qt::Key_Down); // Loin -> Proche
        QCOMPARE(LecteurStations::ouverts(), ouverts_pendant);
    });
    minuteur.start();
    c->setCurrentIndex(0);
    emit c->activated(0);

    QCOMPARE(c->currentText(), QStringLiteral("Proche (y)"));
    if (pendant_la_lecture) {
        QCOMPARE(ouverts_pendant, 1);
        QCOMPARE(lignes_pendant, 0);
    } else {
        QCOMPARE(ouverts_pendant, 0);
        QVERIFY2(lignes_pendant > 0 && lignes_pendant < 200,
                 qPrintable(QString::number(lignes_pendant)));
    }
    QCOMPARE(b.stations(), QStringList({"95.2 Une", "96.3 Deux"}));
    QVERIFY(b.page->List1()->updatesEnabled());
    QCOMPARE(LecteurStations::ouverts(), 0);
    QVERIFY(b.messages.textes.isEmpty());

    // Several choices during one look-up: only the last one counts.
    QTimer::singleShot(0, b.page, [&] {
        QTest::keyClick(c, Qt::Key_Down); // Autre, the last town, stays
        QTest::keyClick(c, Qt::Key_Up);   // -> Proche
        QTest::keyClick(c, Qt::Key_Up);   // -> Loin
    });
    c->setCurrentIndex(2);
    emit c->activated(2);
    QCOMPARE(c->currentText(), QStringLiteral("Loin (x)"));
    QCOMPARE(b.stations().size(), 200);
    QCOMPARE(b.stations().first(), QStringLiteral("88.0 Station 0"));
    QCOMPARE(b.stations().last(), QStringLiteral("107.0 Station 199"));
}

void TestPageFm::fenetre_detruite_pendant_une_recherche() {
    QByteArray liste = "Loin*;x";
    for (int i = 0; i < 100; ++i)
        liste += ";90.0;S";
    liste += "\n";
    Banc b(&liste);
    b.remplir();
    b.ralentir_list1();
    QTimer::singleShot(0, [&] { b.fenetre.reset(); });
    b.page->Combo2()->setCurrentIndex(0);
    emit b.page->Combo2()->activated(0);
    QVERIFY(!b.fenetre);
    QCOMPARE(LecteurStations::ouverts(), 0);
}

void TestPageFm::liste_lue_d_avance_data() {
    QTest::addColumn<QByteArray>("liste");
    QTest::newRow("UTF-8") << liste_simple;
    // Read as UTF-8 up to the accent, then again from its start.
    QTest::newRow("Windows-1252") << QByteArray("A*;x;1.0;S\nA*;x;3.0;T\nB\xe9*;y;2.0;U\n");
}

void TestPageFm::liste_lue_d_avance() {
    // The towns and the first town's stations are those of the fill's own reading.
    QFETCH(QByteArray, liste);
    Banc seule(&liste);
    seule.remplir();
    Banc d_avance(&liste);
    d_avance.remplir(true);
    QVERIFY(!seule.villes().isEmpty());
    QCOMPARE(d_avance.villes(), seule.villes());
    QCOMPARE(d_avance.stations(), seule.stations());
    QCOMPARE(d_avance.page->Combo2()->currentIndex(), 0);
    QVERIFY(d_avance.messages.textes.isEmpty());
    // A town chosen afterwards is looked up in the file.
    d_avance.choisir_ville(d_avance.page->Combo2()->count() - 1);
    seule.choisir_ville(seule.page->Combo2()->count() - 1);
    QCOMPARE(d_avance.stations(), seule.stations());
}

void TestPageFm::listes_inutilisables_au_depart_data() {
    QTest::addColumn<int>("cas");
    QTest::addColumn<QString>("message"); // %1: the list's path
    QTest::addColumn<bool>("deja_lue");
    struct Cas {
        const char* nom;
        int cas;
        QString message;
    };
    const QString inutilisable = QStringLiteral(
        "La liste des stations %1 ne peut pas être utilisée : %2. Le choix de la ville reste "
        "vide.");
    const QString sans_ville = QStringLiteral(
        "La liste des stations %1 ne contient aucune ville. Le choix de la ville reste vide.");
    // Whether the system refuses a folder at the open or at the first read, the user is told
    // the same.
    const Cas cas[] = {
        {"absente", 0,
         inutilisable.arg(QStringLiteral("%1"), QStringLiteral("fichier ou dossier introuvable"))},
        {"dossier", 1,
         inutilisable.arg(QStringLiteral("%1"),
                          QStringLiteral("c'est un dossier et non un fichier"))},
        {"vide", 2, sans_ville},
        {"sans ville", 3, sans_ville},
    };
    // Read beforehand or by the fill itself, the list gives the same message.
    for (const bool deja_lue : {false, true}) {
        for (const Cas& c : cas) {
            QTest::addRow("%s%s", c.nom, deja_lue ? ", déjà lue" : "")
                << c.cas << c.message << deja_lue;
        }
    }
}

void TestPageFm::listes_inutilisables_au_depart() {
    QFETCH(int, cas);
    QFETCH(QString, message);
    QFETCH(bool, deja_lue);
    Banc b(nullptr);
    const QString chemin = b.dossier.filePath(QStringLiteral("station_fm2.csv"));
    if (cas == 1)
        QVERIFY(QDir(b.dossier.path()).mkdir(QStringLiteral("station_fm2.csv")));
    if (cas == 2)
        b.ecrire_liste(QByteArray());
    if (cas == 3)
        b.ecrire_liste(QByteArray(";x;1.0;S\n  ;y\n,,,\n\n"));
    b.remplir(deja_lue);
    QCOMPARE(b.messages.textes, QStringList{message.arg(QDir::toNativeSeparators(chemin))});
    QCOMPARE(b.page->Combo2()->count(), 0);
    QCOMPARE(b.page->List1()->count(), 0);
    QVERIFY(b.page->Combo2()->updatesEnabled());
    QCOMPARE(LecteurStations::ouverts(), 0);
}

void TestPageFm::liste_disparue_apres_le_depart_data() {
    QTest::addColumn<bool>("dossier"); // a folder in its place
    QTest::addColumn<QString>("raison");
    QTest::newRow("supprimée") << false << QStringLiteral("fichier ou dossier introuvable");
    QTest::newRow("remplacée par un dossier")
        << true << QStringLiteral("c'est un dossier et non un fichier");
}

void TestPageFm::liste_disparue_apres_le_depart() {
    QFETCH(bool, dossier);
    QFETCH(QString, raison);
    Banc b;
    b.remplir();
    const QString chemin = b.dossier.filePath(QStringLiteral("station_fm2.csv"));
    QVERIFY(QFile::remove(chemin));
    if (dossier)
        QVERIFY(QDir(b.dossier.path()).mkdir(QStringLiteral("station_fm2.csv")));
    b.choisir_ville(1);
    QCOMPARE(b.page->List1()->count(), 0);
    QCOMPARE(b.messages.textes,
             QStringList{QStringLiteral("La liste des stations %1 ne peut pas être lue : %2.")
                             .arg(QDir::toNativeSeparators(chemin), raison)});
    QVERIFY(b.page->List1()->updatesEnabled());
    // Nothing to transfer from the emptied list.
    QTest::keyClick(b.page->List1(), Qt::Key_Return);
    QCOMPARE(b.page->Text1(0)->text(), QString());
    // Back again: the next choice lists the town.
    if (dossier)
        QVERIFY(QDir(b.dossier.path()).rmdir(QStringLiteral("station_fm2.csv")));
    b.ecrire_liste(liste_simple);
    b.choisir_ville(2);
    QCOMPARE(b.stations(), QStringList({"96.7 FIP", "100.1 ici Gironde", " "}));
}

QTEST_MAIN(TestPageFm)
#include "gui_test_page_fm.moc"
