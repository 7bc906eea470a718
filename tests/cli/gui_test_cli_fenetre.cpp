// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The window and the command line on many random images, impossible values among them:
// a window just started and `montrer` show the same values up to the same refusal, and
// `sauvegarder` keeps the very bytes that the window's load leaves in its image.

#include "cli/commandes.h"
#include "fiabilite/modele.h"
#include "outils/fenetre.h"
#include "settings/modele.h"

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
        // The command line's lines, by name.
        std::map<std::string, QString> lignes;
        for (std::size_t debut = 0; debut < m.sortie.size();) {
            const std::size_t fin = m.sortie.find('\n', debut);
            const std::string l = m.sortie.substr(debut, fin - debut);
            debut = fin + 1;
            const std::size_t egal = l.find(" = ");
            QVERIFY2(egal != std::string::npos && modele::trouver(l.substr(0, egal)) != nullptr,
                     l.c_str());
            lignes[l.substr(0, egal)] = QString::fromStdString(l.substr(egal + 3));
        }
        // Each field the window shows (curve 0 among the curves) as the command line does,
        // up to where both stopped.
        std::size_t communs = 0;
        for (const auto& c : fiab::champs_montres(*f.form)) {
            const auto l = lignes.find(c.nom);
            if (l == lignes.end()) {
                QVERIFY2(refusee, c.nom.c_str());
                continue;
            }
            ++communs;
            QCOMPARE(l->second, QString(c.texte).replace(QLatin1Char(','), QLatin1Char('.')));
        }
        if (refusee) {
            // Every field before the refusal, in the load's order, and no other.
            const auto nom = m.erreurs.substr(m.erreurs.find("2,226 : ") + 8);
            const std::size_t refuse = modele::position(nom.substr(0, nom.find(' ')));
            QVERIFY2(refuse < modele::champs().size(), m.erreurs.c_str());
            QCOMPARE(lignes.size(), refuse);
            QCOMPARE(communs, refuse);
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
