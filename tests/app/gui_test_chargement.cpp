// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The load: every control set from the file in order, the rewrites that the controls'
// rules make, and the failure at the first value that cannot be shown.

#include "outils/fenetre.h"
#include "settings/courbes_defaut.h"

#include <QLabel>
#include <QLocale>

using namespace essai;

// Drives the real window through Qt Test: each test builds its own Fenetre, starts it on a player
// file made from image() with chosen bytes altered, then compares the controls, the in-memory
// buffer, the status line and the recorded messages with what is expected. The helpers lu,
// tout_lire and recharger carry most of the work: a snapshot of the controls is taken, the file is
// replaced and loaded again, and a second snapshot is compared step by step. The Etape enum ties
// the snapshots to the order of the load, so a change in that order must be made there too.
class TestChargement : public QObject {
    Q_OBJECT

private slots:
    void fichier_deja_canonique_inchange();
    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // per row, so the two names must change together.
    void contraste_au_premier_chargement_data();
    void contraste_au_premier_chargement();
    void niveaux_data();
    void niveaux();
    void bandes_et_frequences();
    void echec_a_la_premiere_valeur_impossible_data();
    void echec_a_la_premiere_valeur_impossible();
    void valeurs_par_defaut_apres_un_arret_data();
    void valeurs_par_defaut_apres_un_arret();
    void fichier_absent_puis_retrouve();
};

namespace {

// The steps of the load, in their order, each read back from its control.
enum Etape {
    // The order is part of the tests: the values index the lists made by tout_lire, and the
    // failure test takes a step below the failing one as already loaded. A step put in the wrong
    // place makes that test expect the new value where the old one stands, or the reverse.
    e_option1,
    e_text1,
    e_option2,
    e_option3,
    e_option4,
    e_option5,
    e_option6,
    e_option7,
    e_option8,
    e_option9,
    e_option10,
    e_option11,
    e_vscroll2,
    e_vscroll3,
    e_vscroll4,
    e_bandes,
    // Last because it is a caption, not a step that can fail: its text comes from the contrast
    // slider, set at e_vscroll2.
    e_label1,
    nb_etapes
};

// Gives the state of one step as text, whatever the kind of control, so that options, sliders and
// boxes fit in one list and a mismatch can be printed.
QString lu(const Fenetre& b, int etape) {
    auto sel = [](ibead::GroupeOptions& g) { return QString::number(g.selection()); };
    switch (etape) {
    case e_option1:
        return sel(b.page<ibead::PageEgaliseur>()->Option1());
    case e_text1:
        // The first and last preset boxes stand for all fifteen; the bar keeps the two texts
        // apart.
        return b.page<ibead::PageFm>()->Text1(0)->text() + QLatin1Char('|') +
               b.page<ibead::PageFm>()->Text1(14)->text();
    case e_option2:
        return sel(b.page<ibead::PageFm>()->Option2());
    case e_option3:
        return sel(b.page<ibead::PageParametre>()->Option3());
    case e_option4:
        return sel(b.page<ibead::PageParametre>()->Option4());
    case e_option5:
        return sel(b.page<ibead::PageParametre>()->Option5());
    case e_option6:
        return sel(b.page<ibead::PageParametre>()->Option6());
    case e_option7:
        return sel(b.page<ibead::PageParametre>()->Option7());
    case e_option8:
        return sel(b.page<ibead::PageParametre>()->Option8());
    case e_option9:
        return sel(b.page<ibead::PageSrs>()->Option9());
    case e_option10:
        return sel(b.page<ibead::PageSrs>()->Option10());
    case e_option11:
        return sel(b.page<ibead::PageGenerale>()->Option11());
    case e_vscroll2:
        return QString::number(b.page<ibead::PageGenerale>()->VScroll2()->value());
    case e_vscroll3:
        return QString::number(b.page<ibead::PageSrs>()->VScroll3()->value());
    case e_vscroll4:
        return QString::number(b.page<ibead::PageSrs>()->VScroll4()->value());
    case e_bandes:
        // Band 0 alone stands for the bands, so the failing band rows must damage band 0 to be
        // seen here.
        return QString::number(b.page<ibead::PageEgaliseur>()->VScroll1(0)->value());
    case e_label1:
        return b.page<ibead::PageGenerale>()->Label1()->text();
    }
    // Reached only by a value with no case above. A step added to the enum but not to the switch
    // would read as empty text before and after a load, and its comparisons would pass without
    // testing anything.
    return {};
}

// The position in the list is the Etape value, which lets the failure test write avant[e] and
// nouveau[e].
QStringList tout_lire(const Fenetre& b) {
    QStringList l;
    for (int e = 0; e < nb_etapes; ++e) {
        l << lu(b, e);
    }
    return l;
}

// Replaces the player's file and presses "lire i-bead".
void recharger(Fenetre& b, const QByteArray& contenu) {
    // The file must be in place before the click, which is what starts the load. A failed QVERIFY
    // leaves this helper alone: the calling test goes on, already marked as failed.
    QVERIFY(ecrire(b.chemin_du_baladeur(), contenu));
    b.cliquer(b.bouton("Command1"));
}

} // namespace

void TestChargement::fichier_deja_canonique_inchange() {
    Fenetre b;
    Tampon fichier = image(valeurs_a);
    // A stale current frequency: every load copies the selected preset there.
    fichier[champs::freq_courante] = 1;
    QVERIFY(b.demarrer_et_montrer(fichier));
    Tampon attendu = fichier;
    // The one difference allowed between the file and the buffer: the stale 1 gives way to the
    // frequency of the selected preset.
    ibead::copier_freq_courante(attendu, valeurs_a["preset_fm_actif"]);
    QCOMPARE(octets(b.tampon()), octets(attendu));
    QCOMPARE(b.statut(), charge);
    QVERIFY(b.textes().isEmpty());
    const QStringList montre = tout_lire(b);

    // The same file again moves nothing and rewrites nothing.
    recharger(b, octets(attendu));
    QCOMPARE(octets(b.tampon()), octets(attendu));
    QCOMPARE(tout_lire(b), montre);
    QCOMPARE(b.statut(), charge);
    // Writing to the player stays allowed after good loads; the failure test checks the opposite.
    QVERIFY(b.bouton("enreg_ibead")->isEnabled());
}

void TestChargement::contraste_au_premier_chargement_data() {
    QTest::addColumn<int>("octet");
    QTest::addColumn<int>("curseur");
    // The slider takes the byte divided by ten, rounded, and its rule writes ten times the
    // position back only when the slider moves. So 47 gives 4.7, rounded to 5, and stays 47, while
    // 45 gives 4.5, rounded to 4, and becomes 40.
    QTest::addColumn<int>("octet_apres");
    // The slider stands at 5 before the first load: at 5 its rule does not run.
    QTest::newRow("47 stays 47 at 5") << 47 << 5 << 47;
    QTest::newRow("50") << 50 << 5 << 50;
    QTest::newRow("45 half to even: 4") << 45 << 4 << 40;
    QTest::newRow("55 half to even: 6") << 55 << 6 << 60;
    QTest::newRow("5 reads 0") << 5 << 0 << 0;
    QTest::newRow("105 reads 10") << 105 << 10 << 100;
}

void TestChargement::contraste_au_premier_chargement() {
    QFETCH(int, octet);
    QFETCH(int, curseur);
    QFETCH(int, octet_apres);
    Fenetre b;
    Tampon fichier = image(valeurs_a);
    fichier[champs::contraste] = static_cast<std::uint8_t>(octet);
    QVERIFY(b.demarrer_et_montrer(fichier));
    QCOMPARE(b.page<ibead::PageGenerale>()->VScroll2()->value(), curseur);
    QCOMPARE(b.page<ibead::PageGenerale>()->Label1()->text(), QString::number(curseur));
    QCOMPARE(int(b.tampon()[champs::contraste]), octet_apres);
    // Holds for the rewritten bytes too: the success text comes after whatever the slider's rule
    // posted.
    QCOMPARE(b.statut(), charge);
}

void TestChargement::niveaux_data() {
    QTest::addColumn<int>("avant");       // level of a first load, -1 for none
    QTest::addColumn<QByteArray>("code"); // true_bass bytes of the file
    QTest::addColumn<int>("niveau");
    QTest::addColumn<QByteArray>("apres");
    QTest::addColumn<QString>("label15");
    // The length is given because the second byte is zero: without it the array would end after
    // its first byte.
    const QByteArray rangee5("\x02\x00\x40", 3);
    const QByteArray inconnu("\x09\x09\xC8", 3); // high byte 200 matches no row
    const QByteArray cinq_impur("\x09\x09\x40", 3);
    // A level is recognised by its high byte alone, and one that matches no row reads 5. The bytes
    // and Label15 change only if the slider moves: from its starting place at 5 the odd bytes and
    // the blank caption stay, from 8 the move to 5 writes the whole row and the caption.
    QTest::newRow("unknown, slider already at 5") << -1 << inconnu << 5 << inconnu << " ";
    QTest::newRow("unknown, slider at 8") << 8 << inconnu << 5 << rangee5 << "5";
    QTest::newRow("row 5 with odd low bytes, at 5") << -1 << cinq_impur << 5 << cinq_impur << " ";
    QTest::newRow("row 5 with odd low bytes, at 8") << 8 << cinq_impur << 5 << rangee5 << "5";
    QTest::newRow("high byte 127 reads 10")
        << -1 << QByteArray("\x01\x02\x7F", 3) << 10 << QByteArray("\xFE\xFF\x7F", 3) << "10";
}

void TestChargement::niveaux() {
    QFETCH(int, avant);
    QFETCH(QByteArray, code);
    QFETCH(int, niveau);
    QFETCH(QByteArray, apres);
    QFETCH(QString, label15);
    Fenetre b;
    Tampon fichier = image(valeurs_a);
    // Copied before the tested bytes go in, so the two files differ only in the true_bass level.
    Tampon premier = fichier;
    if (avant >= 0) {
        ibead::ecrire_niveau(premier, champs::true_bass, avant);
    }
    for (int i = 0; i < 3; ++i) {
        fichier[champs::true_bass + i] = static_cast<std::uint8_t>(code[i]);
    }
    // With no earlier level, the tested file is itself the first load and meets the slider at its
    // starting place; otherwise the first load moves the slider to that level and the tested file
    // comes second.
    QVERIFY(b.demarrer_et_montrer(avant < 0 ? fichier : premier));
    if (avant >= 0) {
        recharger(b, octets(fichier));
    }
    QCOMPARE(b.page<ibead::PageSrs>()->VScroll3()->value(), niveau);
    QCOMPARE(octets(b.tampon()).mid(champs::true_bass, 3), apres);
    QCOMPARE(b.page<ibead::PageSrs>()->Label15()->text(), label15);
    // The 3D level beside it keeps its bytes: its slider did not move.
    QCOMPARE(octets(b.tampon()).mid(champs::son_3d, 3), octets(fichier).mid(champs::son_3d, 3));
    QVERIFY(b.textes().isEmpty());
}

void TestChargement::bandes_et_frequences() {
    Fenetre b;
    Tampon fichier = image(valeurs_a);
    // Band 1 of the shown curve as 250, 0, 0 (-6 without its upper bytes); a band of
    // curve 3 that no slider can show; presets from 0 kHz up.
    fichier[champs::bande(0, 1)] = 250;
    // The low byte alone gives the value: 250 - 256 = -6. The slider's rule then writes all three
    // bytes, hence FA FF FF in the buffer below.
    fichier[champs::bande(0, 1) + 1] = 0;
    fichier[champs::bande(0, 1) + 2] = 0;
    fichier[champs::bande(3, 2)] = 100;
    ibead::ecrire_frequence(fichier, champs::freq_preset(0), 0);
    ibead::ecrire_frequence(fichier, champs::freq_preset(1), 95200);
    ibead::ecrire_frequence(fichier, champs::freq_preset(2), 100000);
    QVERIFY(b.demarrer_et_montrer(fichier));
    QVERIFY(b.textes().isEmpty());
    QCOMPARE(b.statut(), charge);
    QCOMPARE(b.page<ibead::PageEgaliseur>()->VScroll1(1)->value(), -6);
    QCOMPARE(octets(b.tampon()).mid(champs::bande(0, 1), 3), QByteArray("\xFA\xFF\xFF", 3));
    // The 100 gets through because the load sets sliders from the shown curve only; the same byte
    // in curve 0 would stop it.
    QCOMPARE(int(b.tampon()[champs::bande(3, 2)]), 100);
    const QString sep = QLocale().decimalPoint();
    // Under a French locale the boxes must really show a comma, or that run tests nothing.
    if (qEnvironmentVariable("LC_ALL").startsWith(QLatin1String("fr_"))) {
        QCOMPARE(sep, QStringLiteral(","));
    }
    // Boxes show MHz with one decimal and no zero before the separator: 0 kHz reads as the
    // separator and 0, 95200 as 95 and 2, 100000 as 100 and 0.
    QCOMPARE(b.page<ibead::PageFm>()->Text1(0)->text(), sep + QStringLiteral("0"));
    QCOMPARE(b.page<ibead::PageFm>()->Text1(1)->text(),
             QStringLiteral("95") + sep + QStringLiteral("2"));
    QCOMPARE(b.page<ibead::PageFm>()->Text1(2)->text(),
             QStringLiteral("100") + sep + QStringLiteral("0"));
    // A longer file loads its first 600 bytes.
    recharger(b, octets(image(valeurs_b)) + QByteArray(100, '\x55'));
    QCOMPARE(octets(b.tampon()), octets(image(valeurs_b)));
    QCOMPARE(b.statut(), charge);
    QVERIFY(b.textes().isEmpty());
}

void TestChargement::echec_a_la_premiere_valeur_impossible_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("valeur");
    QTest::addColumn<int>("etape"); // first step that keeps the previous value
    // Presets count from 0 to 14, so 15 is the first number without an option. The frequency boxes
    // come earlier in the load and already show the new file.
    QTest::newRow("egal_actif 12") << int(champs::egal_actif) << 12 << int(e_option1);
    QTest::newRow("num_preset_fm 15") << int(champs::num_preset_fm) << 15 << int(e_option2);
    QTest::newRow("mode_repetition 6") << int(champs::mode_repetition) << 6 << int(e_option3);
    QTest::newRow("qualite_enreg 7") << int(champs::qualite_enreg) << 7 << int(e_option4);
    QTest::newRow("vitesse_defil 6") << int(champs::vitesse_defil) << 6 << int(e_option5);
    QTest::newRow("extinction_auto 5") << int(champs::extinction_auto) << 5 << int(e_option6);
    QTest::newRow("retroeclairage 6") << int(champs::retroeclairage) << 6 << int(e_option7);
    QTest::newRow("mode_usb 2") << int(champs::mode_usb) << 2 << int(e_option8);
    QTest::newRow("ecouteurs 6") << int(champs::ecouteurs) << 6 << int(e_option9);
    QTest::newRow("focus 2") << int(champs::focus) << 2 << int(e_option10);
    QTest::newRow("touche_ab 5") << int(champs::touche_ab) << 5 << int(e_option11);
    // 106 gives 10.6, rounded to 11, one past the 10 that 105 still reaches.
    QTest::newRow("contraste 106") << int(champs::contraste) << 106 << int(e_vscroll2);
    QTest::newRow("contraste 255") << int(champs::contraste) << 255 << int(e_vscroll2);
    QTest::newRow("band 21") << int(champs::bande(0, 0)) << 21 << int(e_bandes);
    QTest::newRow("band 80") << int(champs::bande(0, 0)) << 80 << int(e_bandes);
    // As a signed byte 243 is -13. No row aims at the true_bass slider, since an unknown level
    // there falls back to 5 instead of stopping the load.
    QTest::newRow("band 243") << int(champs::bande(0, 0)) << 243 << int(e_bandes);
}

void TestChargement::echec_a_la_premiere_valeur_impossible() {
    QFETCH(int, offset);
    QFETCH(int, valeur);
    QFETCH(int, etape);
    QStringList nouveau; // where every control stands after a good load of the second file
    {
        // The block closes this witness window before the tested one opens; only its snapshot is
        // kept.
        Fenetre temoin;
        QVERIFY(temoin.demarrer_et_montrer(image(valeurs_b)));
        nouveau = tout_lire(temoin);
    }
    Fenetre b;
    QVERIFY(b.demarrer_et_montrer(image(valeurs_a)));
    const QStringList avant = tout_lire(b);

    Tampon fichier = image(valeurs_b);
    fichier[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(valeur);
    recharger(b, octets(fichier));

    QCOMPARE(b.textes(), QStringList{inconnu});
    QVERIFY(!b.bouton("enreg_ibead")->isEnabled());
    const QStringList apres = tout_lire(b);
    // Steps before the failing one show the second file, the others still show the first. With a
    // band of 21 the load stops at e_bandes: the sliders before it are new, band 0 is old, and
    // Label1, though listed after it, is new because the contrast slider had already moved. With a
    // contrast of 106 that slider did not move, so Label1 is old.
    for (int e = 0; e < nb_etapes; ++e) {
        // Label1 also follows the contrast slider's rule.
        const bool nouvelle = e < etape || (e == e_label1 && etape > e_vscroll2);
        const QString attendu = nouvelle ? nouveau[e] : avant[e];
        QVERIFY2(
            apres[e] == attendu,
            qPrintable(QStringLiteral("step %1: %2, expected %3").arg(e).arg(apres[e], attendu)));
    }
    // The image holds the new file, the bad byte included.
    QCOMPARE(int(b.tampon()[static_cast<std::size_t>(offset)]), valeur);
    QCOMPARE(int(b.tampon()[0]), int(fichier[0]));
    QCOMPARE(int(b.tampon()[599]), int(fichier[599]));
    // The status line keeps what the last rule posted, never the success text.
    QCOMPARE(b.statut(), etape == e_option1 ? charge : non_enregistre);
    QCOMPARE(b.chemin_a_charger(), b.chemin_du_baladeur());

    // A good load afterwards works, and writing to the player stays blocked.
    b.textes().clear();
    recharger(b, octets(image(valeurs_a)));
    QVERIFY(b.textes().isEmpty());
    QCOMPARE(b.statut(), charge);
    QCOMPARE(tout_lire(b), avant);
    // Unlike the controls, the write button does not recover with a good load after a bad value.
    QVERIFY(!b.bouton("enreg_ibead")->isEnabled());
}

void TestChargement::valeurs_par_defaut_apres_un_arret_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("valeur");
    QTest::newRow("egal_actif 12") << int(champs::egal_actif) << 12;
    QTest::newRow("contraste 106") << int(champs::contraste) << 106;
    QTest::newRow("band 21") << int(champs::bande(0, 0)) << 21;
}

// A start-up load that stops, wherever it stops, has filled the default curves first:
// « Valeurs par défaut » then sets a curve's own defaults, not zeros.
void TestChargement::valeurs_par_defaut_apres_un_arret() {
    QFETCH(int, offset);
    QFETCH(int, valeur);
    Tampon t = image(valeurs_a);
    t[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(valeur);
    Fenetre b;
    QVERIFY(b.demarrer_et_montrer(t));
    QCOMPARE(b.textes(), QStringList{inconnu});
    // Emptied so that the check after the defaults button sees only messages from the clicks
    // below.
    b.textes().clear();
    b.cliquer(QStringLiteral("show_egal"));
    // Curve 1 is picked because its defaults are compared below, while the damaged band row
    // touches curve 0.
    choisir_dans_liste(b.form.get(), b.controle<QComboBox>(QStringLiteral("Combo1")), 1);
    QCOMPARE(b.page<ibead::PageEgaliseur>()->courbe(), 1);
    b.cliquer(QStringLiteral("def_egal"));
    QVERIFY(b.textes().isEmpty());
    for (int k = 0; k < 5; ++k) {
        const int attendu = ibead::courbes_defaut[1][static_cast<std::size_t>(k)];
        // The slider and the buffer are both checked: a slider set without its bytes, or the
        // reverse, would fail here.
        QCOMPARE(b.page<ibead::PageEgaliseur>()->VScroll1(k)->value(), attendu);
        QCOMPARE(ibead::modele::lire(b.tampon(), ibead::modele::bande(1, k)).valeur, attendu);
    }
}

void TestChargement::fichier_absent_puis_retrouve() {
    Fenetre b;
    QVERIFY(b.demarrer_et_montrer());
    const QStringList avant = tout_lire(b);
    // Read before the removal, so that the same bytes can be put back later.
    const QByteArray contenu = lire(b.chemin_du_baladeur());
    QVERIFY(QFile::remove(b.chemin_du_baladeur()));
    // A marker in place of the earlier success text: if it is still there after the click, the
    // failed load posted nothing.
    b.etiquette("Label10")->setText(QStringLiteral("avant"));
    b.cliquer(b.bouton("Command1"));
    QCOMPARE(b.textes(), QStringList{inconnu});
    QCOMPARE(b.statut(), QStringLiteral("avant"));
    QCOMPARE(tout_lire(b), avant);
    QVERIFY(!QFile::exists(b.chemin_du_baladeur())); // a load never creates the file
    QVERIFY(ecrire(b.chemin_du_baladeur(), contenu));
    b.cliquer(b.bouton("Command1"));
    QCOMPARE(b.statut(), charge);
    // A missing file, once back, leaves writing allowed, whereas a value that cannot be shown
    // blocks it even after a good load.
    QVERIFY(!b.bouton("enreg_ibead")->isEnabled());
}

// Makes the main function, with its QApplication, that runs the slots. The moc file is included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestChargement)
#include "gui_test_chargement.moc"
