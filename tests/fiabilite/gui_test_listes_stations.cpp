// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Bad station lists through the real window: the start-up fills the town selector, the
// first town's stations show, another town is chosen with the mouse. No crash, no hang,
// and every text shows as the characters it is made of, markup included.

#include "outils/fenetre.h"

#include <QElapsedTimer>

using namespace essai;

// Feeds damaged station lists to the window as station_fm2.csv in the program's folder, then
// compares what the FM page's town selector and station list hold. A data row carries the raw
// bytes with the towns, stations and message expected from them, and the test body runs once per
// row. The list and a readable player must be in place before ouvrir(), because the checks that
// follow it expect both to have been read. The last test leaves the list out and looks at the
// message instead. Both tests read the page through the same two helpers.
class TestListesStations : public QObject {
    Q_OBJECT

private slots:
    void liste_abimee_data();
    void liste_abimee();
    void balises_dans_un_message();
};

namespace {

// Selector texts in row order. The order matters: QCOMPARE compares the lists item by item, and
// autre_ville is an index into this same order.
QStringList villes(const Fenetre& f) {
    QStringList l;
    for (int i = 0; i < f.page<ibead::PageFm>()->Combo2()->count(); ++i) {
        l << f.page<ibead::PageFm>()->Combo2()->itemText(i);
    }
    return l;
}

// Stations of the town now selected, as the strings the items hold, so markup is compared
// character by character.
QStringList stations(const Fenetre& f) {
    QStringList l;
    for (int i = 0; i < f.page<ibead::PageFm>()->List1()->count(); ++i) {
        l << f.page<ibead::PageFm>()->List1()->item(i)->text();
    }
    return l;
}

} // namespace

// In these rows a line is key;name;frequency;station, with more frequency;station pairs allowed.
// The selector shows the key less its last character, then the name in brackets: "Parisx;Paris"
// gives "Paris (Paris)". Towns are expected in file order.
void TestListesStations::liste_abimee_data() {
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QStringList>("villes_attendues");
    QTest::addColumn<QStringList>("stations_au_depart"); // the first town's
    QTest::addColumn<int>("autre_ville");                // chosen next, -1 for none
    QTest::addColumn<QStringList>("stations_choisies");
    // Empty when the start-up must say nothing, otherwise a part of the one message expected.
    QTest::addColumn<QString>("message");

    // 0xEE opens a three-byte sequence in UTF-8 and the "m" after it cannot continue one, so the
    // bytes are not UTF-8. In Windows-1252, 0xEE is î, 0x80 is € and 0xFF is ÿ.
    QTest::newRow("invalid UTF-8, read as Windows-1252")
        << QByteArray("N\xeemesx;N\xeemes;95.2;Radio \x80\nParisx;Paris;98.0;Radio \xff\n")
        << QStringList{QStringLiteral("Nîmes (Nîmes)"), QStringLiteral("Paris (Paris)")}
        << QStringList{QStringLiteral("95.2 Radio €")} << 1
        << QStringList{QStringLiteral("98.0 Radio ÿ")} << QString();
    // Taken for UTF-8 until a byte far past the first block says otherwise: the town
    // already listed comes again, once, in Windows-1252, and so do its stations.
    QTest::newRow("Windows-1252 found past the first block")
        << (QByteArray("S\xc3\xa8tex;S\xc3\xa8te;99.1;\xc3\x89toile\n") + QByteArray(70000, '\n') +
            "N\xeemesx;N\xeemes;95.2;B\n")
        << QStringList{QStringLiteral("SÃ¨te (SÃ¨te)"), QStringLiteral("Nîmes (Nîmes)")}
        << QStringList{QStringLiteral("99.1 Ã‰toile")} << 1 << QStringList{QStringLiteral("95.2 B")}
        << QString();
    // The literal is cut after "9\0" because "\05" would be read as a single octal escape, losing
    // both the NUL and the 5.
    static const char nul[] = "Pa\0risx;Paris;9\0"
                              "5.2;A\0\nLyonx;\0Lyon;98.0;B\n";
    // The explicit size keeps the embedded NULs, where a plain char pointer would end at "Pa"; the
    // -1 leaves out the literal's own terminator. The NULs vanish from the texts: "9\05.2" with
    // its NUL shows as 95.2.
    QTest::newRow("NUL bytes") << QByteArray(nul, sizeof nul - 1)
                               << QStringList{QStringLiteral("Paris (Paris)"),
                                              QStringLiteral("Lyon (Lyon)")}
                               << QStringList{QStringLiteral("95.2 A")} << 1
                               << QStringList{QStringLiteral("98.0 B")} << QString();
    {
        // "Grandx;Grand;95.2;" takes 18 of the 65536 characters kept, which leaves 65518 for the
        // A's. Paris checks that the rest of the long line is skipped only up to its line end.
        QByteArray dix_mo("Grandx;Grand;95.2;");
        dix_mo += QByteArray(10 * 1024 * 1024, 'A');
        dix_mo += "\nParisx;Paris;98.0;B\n";
        // The first town's one station: as much of its name as a record keeps.
        QTest::newRow("a 10 MB line")
            << dix_mo
            << QStringList{QStringLiteral("Grand (Grand)"), QStringLiteral("Paris (Paris)")}
            << QStringList{QStringLiteral("95.2 ") + QString(65536 - 18, QLatin1Char('A'))} << 1
            << QStringList{QStringLiteral("98.0 B")} << QString();
    }
    // The quote is dropped and does not carry the field over the line end; otherwise Paris would
    // be swallowed into Lyon's record.
    QTest::newRow("unclosed double quote")
        << QByteArray("\"Lyonx;Lyon;98.0;B\nParisx;Paris;95.2;A\n")
        << QStringList{QStringLiteral("Lyon (Lyon)"), QStringLiteral("Paris (Paris)")}
        << QStringList{QStringLiteral("98.0 B")} << 1 << QStringList{QStringLiteral("95.2 A")}
        << QString();
    // Without a semicolon no line has a second field, so no town comes out, and -1 skips the
    // choice.
    QTest::newRow("commas only") << QByteArray(",,,,,,\n,,\r\n,\n,") << QStringList()
                                 << QStringList() << -1 << QStringList()
                                 << QStringLiteral("ne contient aucune ville");
    // CR LF, CR alone, LF alone, then no line end at all: choosing index 3 reaches the town that
    // the end of the file closes.
    QTest::newRow("mixed line ends")
        << QByteArray("Ax;A;1.0;a\r\nBx;B;2.0;b\rCx;C;3.0;c\nDx;D;4.0;d")
        << QStringList{QStringLiteral("A (A)"), QStringLiteral("B (B)"), QStringLiteral("C (C)"),
                       QStringLiteral("D (D)")}
        << QStringList{QStringLiteral("1.0 a")} << 3 << QStringList{QStringLiteral("4.0 d")}
        << QString();
    QTest::newRow("a town of 5000 characters")
        << (QByteArray(5000, 'V') + "x;Long;95.2;R\nCourtx;Court;98.0;C\n")
        << QStringList{QString(5000, QLatin1Char('V')) + QStringLiteral(" (Long)"),
                       QStringLiteral("Court (Court)")}
        << QStringList{QStringLiteral("95.2 R")} << 1 << QStringList{QStringLiteral("98.0 C")}
        << QString();
    QTest::newRow("markup in names")
        << QByteArray("<b>x</b>x;<img src=x>;95.2;<b>x</b>;96.0;<img src=x>\n"
                      "<i>y</i>x;<a href=x>y</a>;98.0;<font color=red>z</font>\n")
        << QStringList{QStringLiteral("<b>x</b> (<img src=x>)"),
                       QStringLiteral("<i>y</i> (<a href=x>y</a>)")}
        << QStringList{QStringLiteral("95.2 <b>x</b>"), QStringLiteral("96.0 <img src=x>")} << 1
        << QStringList{QStringLiteral("98.0 <font color=red>z</font>")} << QString();
    // The mark must not stay in front of "Sète". With one town only, index 0 chooses it again, and
    // its station must still show once.
    QTest::newRow("byte-order mark")
        << QByteArray("\xEF\xBB\xBFS\xC3\xA8tex;S\xC3\xA8te;99.1;\xC3\x89toile\n")
        << QStringList{QStringLiteral("Sète (Sète)")} << QStringList{QStringLiteral("99.1 Étoile")}
        << 0 << QStringList{QStringLiteral("99.1 Étoile")} << QString();
}

void TestListesStations::liste_abimee() {
    QFETCH(QByteArray, contenu);
    QFETCH(QStringList, villes_attendues);
    QFETCH(QStringList, stations_au_depart);
    QFETCH(int, autre_ville);
    QFETCH(QStringList, stations_choisies);
    QFETCH(QString, message);

    Fenetre f;
    const QByteArray baladeur = octets(image(valeurs_a));
    f.lecteur(QStringLiteral("d0"), QStringLiteral("settings.dat"), baladeur);
    // Written before ouvrir(), during which the list is read.
    QVERIFY(ecrire(f.programme() + QStringLiteral("station_fm2.csv"), contenu));
    QElapsedTimer minuteur;
    minuteur.start();
    QVERIFY(f.ouvrir());
    qInfo("start-up with this list: %lld ms", static_cast<long long>(minuteur.elapsed()));
    QVERIFY2(minuteur.elapsed() < attente_max_ms, "the start-up hangs on the list");

    QCOMPARE(f.statut(), charge);
    QCOMPARE(villes(f), villes_attendues);
    QCOMPARE(stations(f), stations_au_depart);
    // The player itself is good, so any message here comes from the list.
    if (message.isEmpty()) {
        QCOMPARE(f.textes(), QStringList());
    } else {
        QCOMPARE(f.textes().size(), 1);
        QVERIFY2(f.textes().first().contains(message), qPrintable(f.textes().first()));
    }
    if (autre_ville >= 0) {
        // The page must be on screen before the mouse can reach its selector.
        f.montrer_fm();
        choisir_dans_liste(f.form.get(), f.page<ibead::PageFm>()->Combo2(), autre_ville);
        // Retried until the time limit, since the stations need not be there as soon as the click
        // returns.
        QTRY_COMPARE_WITH_TIMEOUT(stations(f), stations_choisies, attente_max_ms);
        QCOMPARE(f.page<ibead::PageFm>()->Combo2()->currentText(),
                 villes_attendues.at(autre_ville));
    }
    // The window still works.
    f.cliquer(f.bouton("enreg_ibead"));
    QCOMPARE(f.statut(), ecrit);
}

void TestListesStations::balises_dans_un_message() {
#ifdef _WIN32
    // QSKIP returns from the test, so nothing below it runs on Windows.
    QSKIP("Windows file names cannot hold < or >");
#endif
    // A program folder whose name is markup, without a station list: the message names it
    // as it is.
    Fenetre f;
    const QString dossier = f.creer(QStringLiteral("<img src=x>"));
    // Replaces the fake's program folder before the window opens; changed later, the start-up
    // would look for the list in the former one.
    f.factice->programme = dossier.toStdString();
    const QByteArray baladeur = octets(image(valeurs_a));
    f.lecteur(QStringLiteral("d0"), QStringLiteral("settings.dat"), baladeur);
    QVERIFY(f.ouvrir());
    QCOMPARE(f.textes().size(), 1);
    // The whole path must appear with its < and > untouched: a text escaped to "&lt;img" would not
    // match.
    QVERIFY2(f.textes().first().contains(dossier + QStringLiteral("station_fm2.csv")),
             qPrintable(f.textes().first()));
    QCOMPARE(villes(f), QStringList());
    QCOMPARE(stations(f), QStringList());
}

// Supplies main() with a QApplication. The class has Q_OBJECT in a .cpp, so its moc output has to
// be included after it.
QTEST_MAIN(TestListesStations)
#include "gui_test_listes_stations.moc"
