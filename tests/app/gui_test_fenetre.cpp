// The window itself: its look and controls, page switching, the hint line, quitting.

#include "app/controles.h"
#include "banc.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>

using namespace banc;

class TestFenetre : public QObject {
    Q_OBJECT

private slots:
    void aspect();
    void controles_de_la_fenetre_data();
    void controles_de_la_fenetre();
    void changement_de_page_data();
    void changement_de_page();
    void indications_data();
    void indications();
    void indication_gardee_hors_du_tableau();
    void fin_sans_rien_ecrire_data();
    void fin_sans_rien_ecrire();
};

namespace {

const QStringList cadres{"Frame8", "Frame13", "Freq_FM", "egaliseur", "parametre", "srs"};

// A point of the bare window: right of the contact line, above the update line.
const QPoint fond_fenetre(380, 90);
// The hint line runs past the window's bottom edge: a point of its visible part.
const QPoint ligne_indication(228, 424);

} // namespace

void TestFenetre::aspect() {
    Banc b;
    QVERIFY(b.demarrer_et_montrer());
    auto* f = b.form.get();
    QCOMPARE(f->windowTitle(), QStringLiteral("Vornel firm. 3.226 (V1.2.)"));
    QCOMPARE(f->minimumSize(), QSize(447, 431));
    QCOMPARE(f->maximumSize(), QSize(447, 431));
    const Qt::WindowFlags drapeaux = f->windowFlags();
    QVERIFY(drapeaux & Qt::WindowMinimizeButtonHint);
    QVERIFY(drapeaux & Qt::WindowCloseButtonHint);
    QVERIFY(drapeaux & Qt::WindowTitleHint);
    QVERIFY(!(drapeaux & Qt::WindowMaximizeButtonHint));
    QVERIFY(!f->windowIcon().isNull());
    // Every size comes out of the pictures, each read when first asked for.
    for (int cote : {16, 20, 32, 48, 256})
        QCOMPARE(f->windowIcon().pixmap(QSize(cote, cote)).size(), QSize(cote, cote));
    const QImage vue = f->grab().toImage();
    QCOMPARE(vue.pixelColor(fond_fenetre), QColor(192, 255, 192));
    QCOMPARE(vue.pixelColor(ligne_indication), QColor(192, 255, 192));
    QVERIFY(f->childAt(fond_fenetre) == nullptr);
    // An option button shows the colour given to it, not the platform's button face.
    const QWidget* option = b.controle(QStringLiteral("Option11_4"));
    // (the style shades it a little)
    const QColor c = vue.pixelColor(option->mapTo(f, QPoint(option->width() - 3, 3)));
    QVERIFY2(qAbs(c.red() - 192) <= 4 && c.green() >= 250 && qAbs(c.blue() - 192) <= 4,
             qPrintable(c.name()));
    // Label11 keeps the platform's control colour, not the window's green.
    QCOMPARE(f->Label11->palette().color(QPalette::Window), f->palette().color(QPalette::Button));
    QCOMPARE(f->Label13->text(), QString());
}

void TestFenetre::controles_de_la_fenetre_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("Command5") << "Command5"
                              << "Général" << QRect(0, 0, 1335, 375);
    QTest::newRow("Command6") << "Command6"
                              << "Fréquences FM" << QRect(1320, 0, 1335, 375);
    QTest::newRow("Command3") << "Command3"
                              << "Paramètres" << QRect(2640, 0, 1335, 375);
    QTest::newRow("show_egal") << "show_egal"
                               << "Egaliseur" << QRect(3960, 0, 1455, 375);
    QTest::newRow("Command9") << "Command9"
                              << "WOW-SRS-3D" << QRect(5400, 0, 1455, 375);
    QTest::newRow("Command1") << "Command1"
                              << "lire i-bead" << QRect(0, 360, 1335, 375);
    QTest::newRow("enreg_ibead") << "enreg_ibead"
                                 << "Ecrire i-bead" << QRect(1320, 360, 1335, 375);
    QTest::newRow("Command2") << "Command2"
                              << "Lire sauvegarde" << QRect(2640, 360, 1335, 375);
    QTest::newRow("Command8") << "Command8"
                              << "Sauvegarde " << QRect(3960, 360, 1455, 375);
    QTest::newRow("fin") << "fin"
                         << "Fin" << QRect(5400, 360, 1455, 375);
    // The addresses are the build's (IBEAD_CONTACT, IBEAD_MISE_A_JOUR), bytes as given.
    QTest::newRow("Label14") << "Label14"
                             << QStringLiteral("questions et bugs :") +
                                    QString::fromUtf8(ibead::construction::contact)
                             << QRect(0, 1200, 4335, 375);
    QTest::newRow("Label18") << "Label18"
                             << QStringLiteral("Mise à jour éventuelle :") +
                                    QString::fromUtf8(ibead::construction::mise_a_jour)
                             << QRect(0, 1680, 4815, 495);
    QTest::newRow("Label12") << "Label12"
                             << "Disque ibead trouvé :" << QRect(120, 2640, 1935, 255);
    QTest::newRow("Label10") << "Label10"
                             << "fichier bien chargé" << QRect(0, 720, 6855, 375);
    QTest::newRow("Label13") << "Label13"
                             << "" << QRect(0, 6240, 6855, 615);
    QTest::newRow("Label11") << "Label11"
                             << "" << QRect(2400, 2520, 1212, 372);
}

void TestFenetre::controles_de_la_fenetre() {
    QFETCH(QString, nom);
    QFETCH(QString, texte);
    QFETCH(QRect, twips);
    Banc b;
    QVERIFY(b.demarrer_et_montrer());
    QWidget* w = b.controle(nom);
    QVERIFY2(w != nullptr, qPrintable(nom));
    QCOMPARE(w->parentWidget(), b.form.get());
    QCOMPARE(w->geometry(), ibead::tw(twips.x(), twips.y(), twips.width(), twips.height()));
    QVERIFY(w->isVisible());
    if (auto* bouton = qobject_cast<QPushButton*>(w)) {
        QCOMPARE(bouton->text(), texte);
        // The caption fits inside the button's frame.
        QVERIFY2(bouton->fontMetrics().horizontalAdvance(texte.trimmed()) <= w->width() - 6,
                 qPrintable(texte));
    } else if (auto* l = qobject_cast<QLabel*>(w); l && nom != QLatin1String("Label11")) {
        QCOMPARE(l->text(), texte);
        QCOMPARE(l->textFormat(), Qt::PlainText);
        QVERIFY2(
            l->fontMetrics().boundingRect(l->contentsRect(), Qt::TextWordWrap, texte).height() <=
                l->contentsRect().height(),
            qPrintable(texte));
    }
}

void TestFenetre::changement_de_page_data() {
    QTest::addColumn<QStringList>("boutons");
    QTest::addColumn<QStringList>("montres");
    const QStringList accueil{"Frame8", "Frame13"};
    QTest::newRow("Général at start") << QStringList{} << accueil;
    QTest::newRow("Fréquences FM") << QStringList{"Command6"} << QStringList{"Freq_FM"};
    QTest::newRow("Egaliseur") << QStringList{"show_egal"} << QStringList{"egaliseur"};
    QTest::newRow("Paramètres") << QStringList{"Command3"} << QStringList{"parametre"};
    QTest::newRow("WOW-SRS-3D") << QStringList{"Command9"} << QStringList{"srs"};
    QTest::newRow("FM then Général") << QStringList{"Command6", "Command5"} << accueil;
    QTest::newRow("same page twice")
        << QStringList{"Command3", "Command3"} << QStringList{"parametre"};
    QTest::newRow("3D then equalizer")
        << QStringList{"Command9", "show_egal"} << QStringList{"egaliseur"};
}

void TestFenetre::changement_de_page() {
    QFETCH(QStringList, boutons);
    QFETCH(QStringList, montres);
    Banc b;
    QVERIFY(b.demarrer_et_montrer());
    b.form->Label10->setText(QStringLiteral("état"));
    const QByteArray avant = octets(b.form->tampon);
    for (const QString& nom : boutons) {
        b.cliquer(nom);
    }
    for (const QString& cadre : cadres) {
        QWidget* w = b.controle(cadre);
        QVERIFY2(w != nullptr, qPrintable(cadre));
        QVERIFY2(w->isVisible() == montres.contains(cadre), qPrintable(cadre));
    }
    QCOMPARE(b.statut(), QStringLiteral("état"));
    QCOMPARE(octets(b.form->tampon), avant);
    // The home labels stay shown; a page covers them, the home page does not.
    for (QLabel* l : {b.form->Label14, b.form->Label18, b.form->Label12,
                      static_cast<QLabel*>(b.form->Label11)}) {
        QVERIFY(l->isVisible());
        QWidget* dessus = b.form->childAt(b.centre(l));
        if (montres.contains(QStringLiteral("Frame8"))) {
            QCOMPARE(dessus, l);
        } else {
            QVERIFY(dessus != l && b.controle(montres.front())->isAncestorOf(dessus));
        }
    }
}

void TestFenetre::indications_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("texte");
    QTest::newRow("Label14")
        << "Label14"
        << "Vous pouvez envoyer toutes remarques ou suggestions à cette adresse";
    QTest::newRow("Command5")
        << "Command5"
        << "En appuyant sur ce bouton, vous avez accès à la page d'accueil du programme";
    QTest::newRow("Command6") << "Command6"
                              << "En appuyant sur ce bouton, vous avez accès aux modifications des "
                                 "fréquences FM";
    QTest::newRow("Command3") << "Command3"
                              << "En appuyant sur ce bouton, vous avez accès aux modifications de "
                                 "différents paramètres";
    QTest::newRow("show_egal")
        << "show_egal"
        << "En appuyant sur ce bouton, vous avez accès aux modifications de l'égaliseur";
    QTest::newRow("Command9") << "Command9"
                              << "En appuyant sur ce bouton, vous avez accès aux modifications des "
                                 "paramêtres son 3D";
    QTest::newRow("Command1") << "Command1"
                              << "En appuyant sur ce bouton, vous rechargez les infos qui sont "
                                 "stockées sur l'I-BEAD";
    QTest::newRow("enreg_ibead")
        << "enreg_ibead"
        << "en appuyant sur ce bouton, vous enregistrez vos modifications sur l'I-BEAD";
    QTest::newRow("Command2")
        << "Command2"
        << "En appuyant sur ce bouton, vous chargez les informations que vous "
           "aviez sauvegardée sur votre disque dur";
    QTest::newRow("Command8") << "Command8"
                              << "En appuyant sur ce bouton, vous sauvegardez les informations "
                                 "courantes sur votre disque dur";
    QTest::newRow("fin")
        << "fin"
        << "En appuyant sur ce bouton, vous mettez fin au programme de paramétrage "
           "de votre I-BEAD";
}

void TestFenetre::indications() {
    QFETCH(QString, nom);
    QFETCH(QString, texte);
    Banc b;
    ecrire(b.programme() + QStringLiteral("settings.dat"), octets(image(valeurs_a)));
    QVERIFY(b.demarrer_et_montrer());
    b.survoler(nom);
    QCOMPARE(b.indication(), texte);
    // The first line of the hint is readable: the line is as wide as the window.
    QVERIFY(b.form->Label13->fontMetrics().height() * 2 <= b.form->Label13->height());
    // The window background empties the line, and so does the status line.
    b.survoler(fond_fenetre);
    QCOMPARE(b.indication(), QString());
    b.survoler(nom);
    b.survoler(b.form->Label10);
    QCOMPARE(b.indication(), QString());
}

void TestFenetre::indication_gardee_hors_du_tableau() {
    Banc b;
    QVERIFY(b.demarrer_et_montrer());
    const QString texte_fin =
        QStringLiteral("En appuyant sur ce bouton, vous mettez fin au programme "
                       "de paramétrage de votre I-BEAD");
    // The home page's other labels and frames leave the line as it is.
    b.survoler(b.form->fin);
    for (QWidget* w :
         {static_cast<QWidget*>(b.form->Label11), static_cast<QWidget*>(b.form->Label12),
          static_cast<QWidget*>(b.form->Label18), b.controle(QStringLiteral("Frame8")),
          b.controle(QStringLiteral("VScroll2")), b.controle(QStringLiteral("Option11_2"))}) {
        b.survoler(w);
        QVERIFY2(b.indication() == texte_fin, qPrintable(w->objectName()));
    }
    b.survoler(ligne_indication);
    QCOMPARE(b.indication(), texte_fin);
    // So do the pages and their controls.
    b.cliquer(b.form->Command6);
    b.survoler(b.form->fin);
    b.survoler(b.controle(QStringLiteral("Text1_3")));
    QCOMPARE(b.indication(), texte_fin);
    b.survoler(b.controle(QStringLiteral("Freq_FM"))->mapTo(b.form.get(), QPoint(200, 290)));
    QCOMPARE(b.indication(), texte_fin);
    // A disabled button takes no pointer: it is as if the pointer were on the window.
    b.survoler(b.form->fin);
    b.form->enreg_ibead->setEnabled(false);
    b.survoler(b.form->enreg_ibead);
    QCOMPARE(b.indication(), QString());
}

void TestFenetre::fin_sans_rien_ecrire_data() {
    QTest::addColumn<bool>("bouton_fin");
    QTest::newRow("Fin") << true;
    QTest::newRow("close box") << false;
}

void TestFenetre::fin_sans_rien_ecrire() {
    QFETCH(bool, bouton_fin);
    Banc b;
    QVERIFY(b.demarrer_et_montrer());
    b.cliquer(b.form->Command3);
    b.cliquer(QStringLiteral("Option3_5"));
    QCOMPARE(b.statut(), non_enregistre);
    if (bouton_fin) {
        b.cliquer(b.form->fin);
    } else {
        QVERIFY(b.form->close());
    }
    QVERIFY(!b.form->isVisible());
    QVERIFY(b.textes().isEmpty());
    QCOMPARE(lire(b.form->chemin_ibead), octets(image(valeurs_a)));
    QVERIFY(!QFile::exists(b.programme() + QStringLiteral("settings.dat")));
}

QTEST_MAIN(TestFenetre)
#include "gui_test_fenetre.moc"
