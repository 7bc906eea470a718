// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The window and the command line on many random images, impossible values among them:
// a window just started and `montrer` show the same values up to the same refusal, and
// `sauvegarder` keeps the very bytes that the window's load leaves in its image.

#include "cli/commandes.h"
#include "outils/fenetre.h"
#include "settings/modele.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollBar>

#include <map>
#include <random>
#include <string>
#include <vector>

using essai::Fenetre;
using ibead::Tampon;
namespace modele = ibead::modele;

namespace {

// Mostly values the window can show, in forms it may rewrite (a contrast of 47, a level's
// lower bytes, a band's upper bytes), now and then any byte at all.
Tampon image_au_hasard(std::mt19937& hasard) {
    auto octet = [&] { return static_cast<std::uint8_t>(hasard() & 0xFF); };
    auto souvent = [&] { return hasard() % 40 != 0; };
    Tampon t{};
    for (auto& o : t) {
        o = octet();
    }
    for (const modele::Champ& c : modele::champs()) {
        switch (c.sorte) {
        case modele::Sorte::option:
        case modele::Sorte::preset_choisi:
            if (souvent()) {
                t[c.place] = static_cast<std::uint8_t>(hasard() % static_cast<unsigned>(c.max + 1));
            }
            break;
        case modele::Sorte::frequence:
            if (souvent()) {
                modele::changer(t, c, c.min + static_cast<int>(hasard() % 20501));
            }
            break;
        case modele::Sorte::contraste:
            if (souvent()) {
                t[c.place] = static_cast<std::uint8_t>(hasard() % 106);
            }
            break;
        case modele::Sorte::niveau:
            if (hasard() % 2 == 0) {
                t[c.place + 2] = ibead::table_niveaux[hasard() % 11][2];
            }
            break;
        case modele::Sorte::bande:
            if (souvent()) {
                const int v = -12 + static_cast<int>(hasard() % 33);
                t[c.place] = static_cast<std::uint8_t>(v < 0 ? v + 256 : v);
            }
            break;
        }
    }
    return t;
}

// What the window shows for a field, as the command line writes it.
QString montre(const Fenetre& f, const modele::Champ& c) {
    switch (c.sorte) {
    case modele::Sorte::option:
    case modele::Sorte::preset_choisi: {
        const char* groupe = nullptr;
        for (const auto& g : ibead::champs::groupes) {
            if (g.champ == c.place) {
                groupe = g.nom;
            }
        }
        for (int k = 0; k <= c.max; ++k) {
            const auto* b = f.controle<QAbstractButton>(
                QStringLiteral("%1_%2").arg(QString::fromLatin1(groupe), QString::number(k)));
            if (b != nullptr && b->isChecked()) {
                return c.sorte == modele::Sorte::option ? b->text() : QString::number(k + 1);
            }
        }
        return QStringLiteral("(aucun)");
    }
    case modele::Sorte::frequence:
        return f.controle<QLineEdit>(QStringLiteral("Text1_%1").arg(c.numero))
            ->text()
            .replace(QLatin1Char(','), QLatin1Char('.'));
    case modele::Sorte::contraste:
        return QString::number(f.controle<QScrollBar>(QStringLiteral("VScroll2"))->value());
    case modele::Sorte::niveau:
        return QString::number(f.controle<QScrollBar>(c.place == ibead::champs::true_bass
                                                          ? QStringLiteral("VScroll3")
                                                          : QStringLiteral("VScroll4"))
                                   ->value());
    case modele::Sorte::bande:
        return QString::number(
            f.controle<QScrollBar>(QStringLiteral("VScroll1_%1").arg(c.bande))->value());
    }
    return {};
}

struct Reponse {
    int code;
    std::string sortie, erreurs;
};

Reponse cli(ibead::Plateforme& p, const char* commande) {
    ibead::cli::FluxTexte sortie, erreurs;
    const std::vector<std::string> a = {commande};
    const int code = ibead::cli::executer(a, p, sortie, erreurs);
    return {code, sortie.texte, erreurs.texte};
}

} // namespace

class TestCliFenetre : public QObject {
    Q_OBJECT
private slots:
    void les_memes_valeurs_et_le_meme_refus();
};

void TestCliFenetre::les_memes_valeurs_et_le_meme_refus() {
    std::mt19937 hasard(20270105);
    int refus = 0;
    for (int n = 0; n < 200; ++n) {
        const Tampon t = image_au_hasard(hasard);
        Fenetre f;
        f.baladeur(t);
        QVERIFY(f.demarrer());
        const bool refusee = f.textes().contains(essai::inconnu);

        const Reponse m = cli(f.plateforme, "montrer");
        QCOMPARE(m.code == static_cast<int>(ibead::cli::Statut::fichier_refuse), refusee);
        refus += refusee;
        std::size_t lignes = 0;
        for (std::size_t debut = 0; debut < m.sortie.size(); ++lignes) {
            const std::size_t fin = m.sortie.find('\n', debut);
            const std::string l = m.sortie.substr(debut, fin - debut);
            debut = fin + 1;
            const std::size_t egal = l.find(" = ");
            QVERIFY2(egal != std::string::npos, l.c_str());
            const modele::Champ* c = modele::trouver(l.substr(0, egal));
            QVERIFY2(c != nullptr, l.c_str());
            // The other curves' bands are the equalizer page's when chosen, not the load's.
            if (c->sorte == modele::Sorte::bande && c->numero != 0) {
                continue;
            }
            QCOMPARE(QString::fromStdString(l.substr(egal + 3)), montre(f, *c));
        }
        if (refusee) {
            // Every field before the refusal, in the load's order, and no other.
            const auto nom = m.erreurs.substr(m.erreurs.find("2,226 : ") + 8);
            const std::size_t refuse = modele::position(nom.substr(0, nom.find(' ')));
            QVERIFY2(refuse < modele::champs().size(), m.erreurs.c_str());
            QCOMPARE(lignes, refuse);
        }

        QCOMPARE(cli(f.plateforme, "sauvegarder").code, 0);
        QCOMPARE(essai::lire(f.programme() + QStringLiteral("settings.dat")),
                 essai::octets(f.tampon()));
    }
    // Both kinds are met.
    QVERIFY(refus > 10 && refus < 190);
}

QTEST_MAIN(TestCliFenetre)
#include "gui_test_cli_fenetre.moc"
