// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A small model of the load written from the file format: the order in which the controls
// are set, which values each can show, and what each control's rule rewrites. Tests work
// out from it what the window must show and what the image must hold.

#include "outils/fenetre.h"

#include "settings/frequence.h"
#include "settings/modele.h"

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace fiab {

using namespace essai;

// A page of the window, found as any test would.
template <class T> T* page(ibead::Form1& f) {
    return f.findChild<T*>();
}

constexpr int nb_groupes = 11;

// Random bytes, most fields then given a value their control can show: a file whose load
// goes far, and stops now and then.
inline Tampon aleatoire(std::mt19937& alea) {
    Tampon t;
    for (auto& o : t) {
        o = static_cast<std::uint8_t>(alea());
    }
    for (const ibead::modele::Champ& c : ibead::modele::table) {
        if (alea() % 50 != 0) {
            std::uniform_int_distribution<int> d(c.min, c.max);
            ibead::modele::changer(t, c, d(alea));
        }
    }
    return t;
}

// What the controls show, in the order the load sets them.
struct Affichage {
    std::array<int, nb_groupes> options{}; // Option1, Option2, Option3 ... Option11
    std::array<QString, 15> frequences;
    int contraste = 0, true_bass = 0, son_3d = 0;
    std::array<int, 5> bandes{};
    std::array<QString, 5> label2;
    QString label1, label15, label17;
    bool operator==(const Affichage&) const = default;
};

// The option groups in the load's order: field offset and number of buttons.
struct Groupe {
    std::size_t champ;
    int nb;
};
constexpr std::array<Groupe, nb_groupes> groupes = {{
    {champs::egal_actif, 12},
    {champs::num_preset_fm, 15},
    {champs::mode_repetition, 6},
    {champs::qualite_enreg, 7},
    {champs::vitesse_defil, 6},
    {champs::extinction_auto, 5},
    {champs::retroeclairage, 6},
    {champs::mode_usb, 2},
    {champs::ecouteurs, 6},
    {champs::focus, 2},
    {champs::touche_ab, 5},
}};

inline ibead::GroupeOptions& groupe(ibead::Form1& f, int i) {
    switch (i) {
    case 0:
        return page<ibead::PageEgaliseur>(f)->Option1();
    case 1:
        return page<ibead::PageFm>(f)->Option2();
    case 2:
        return page<ibead::PageParametre>(f)->Option3();
    case 3:
        return page<ibead::PageParametre>(f)->Option4();
    case 4:
        return page<ibead::PageParametre>(f)->Option5();
    case 5:
        return page<ibead::PageParametre>(f)->Option6();
    case 6:
        return page<ibead::PageParametre>(f)->Option7();
    case 7:
        return page<ibead::PageParametre>(f)->Option8();
    case 8:
        return page<ibead::PageSrs>(f)->Option9();
    case 9:
        return page<ibead::PageSrs>(f)->Option10();
    default:
        return page<ibead::PageGenerale>(f)->Option11();
    }
}

inline Affichage lire_affichage(ibead::Form1& f) {
    Affichage a;
    for (int i = 0; i < nb_groupes; ++i) {
        a.options[static_cast<std::size_t>(i)] = groupe(f, i).selection();
    }
    for (int k = 0; k < 15; ++k) {
        a.frequences[static_cast<std::size_t>(k)] = page<ibead::PageFm>(f)->Text1(k)->text();
    }
    a.contraste = page<ibead::PageGenerale>(f)->VScroll2()->value();
    a.true_bass = page<ibead::PageSrs>(f)->VScroll3()->value();
    a.son_3d = page<ibead::PageSrs>(f)->VScroll4()->value();
    for (int b = 0; b < 5; ++b) {
        a.bandes[static_cast<std::size_t>(b)] = page<ibead::PageEgaliseur>(f)->VScroll1(b)->value();
        a.label2[static_cast<std::size_t>(b)] = page<ibead::PageEgaliseur>(f)->Label2(b)->text();
    }
    a.label1 = page<ibead::PageGenerale>(f)->Label1()->text();
    a.label15 = page<ibead::PageSrs>(f)->Label15()->text();
    a.label17 = page<ibead::PageSrs>(f)->Label17()->text();
    return a;
}

// What the window shows for each field of the program's table that a load shows (curve 0
// being the one shown), by name, as a user reads it: an option's caption ("" when none is
// chosen), the preset in use from 1, a box's text, a slider's value. Read from the window
// through the controls above, so that a command line or any other view can be compared
// with the window field by field.
struct ChampMontre {
    std::string nom;
    QString texte;
    bool operator==(const ChampMontre&) const = default;
};
inline std::vector<ChampMontre> champs_montres(ibead::Form1& f) {
    using ibead::modele::Sorte;
    const Affichage a = lire_affichage(f);
    std::vector<ChampMontre> l;
    for (const ibead::modele::Champ& c : ibead::modele::table) {
        QString texte;
        switch (c.sorte) {
        case Sorte::option:
        case Sorte::preset_choisi: {
            int i = 0;
            while (i < nb_groupes && groupes[static_cast<std::size_t>(i)].champ != c.place) {
                ++i;
            }
            if (i == nb_groupes) {
                qFatal("no group of the model shows %s", std::string(c.nom()).c_str());
            }
            const int k = a.options[static_cast<std::size_t>(i)];
            if (k >= 0) {
                texte = c.sorte == Sorte::preset_choisi ? QString::number(k + 1)
                                                        : groupe(f, i).bouton(k)->text();
            }
            break;
        }
        case Sorte::frequence:
            texte = a.frequences[static_cast<std::size_t>(c.numero)];
            break;
        case Sorte::contraste:
            texte = QString::number(a.contraste);
            break;
        case Sorte::niveau:
            texte = QString::number(c.place == champs::true_bass ? a.true_bass : a.son_3d);
            break;
        case Sorte::bande:
            if (c.numero != 0) {
                continue;
            }
            texte = QString::number(a.bandes[static_cast<std::size_t>(c.bande)]);
            break;
        }
        l.push_back({std::string(c.nom()), texte});
    }
    return l;
}

inline QString decrire(const Affichage& a) {
    QStringList l;
    for (int v : a.options) {
        l << QString::number(v);
    }
    QStringList b;
    for (std::size_t i = 0; i < 5; ++i) {
        b << QStringLiteral("%1/%2").arg(a.bandes[i]).arg(a.label2[i]);
    }
    return QStringLiteral("options %1 | freq %2..%3 | contraste %4 (%5) | basses %6 (%7) | 3D %8 "
                          "(%9) | bandes %10")
        .arg(l.join(QLatin1Char(',')), a.frequences[0], a.frequences[14])
        .arg(a.contraste)
        .arg(a.label1)
        .arg(a.true_bass)
        .arg(a.label15)
        .arg(a.son_3d)
        .arg(a.label17)
        .arg(b.join(QLatin1Char(',')));
}

constexpr std::array<int, 11> hauts_niveaux = {0, 12, 25, 38, 51, 64, 76, 89, 102, 115, 127};

inline int niveau(std::uint8_t haut) {
    for (int n = 0; n < 11; ++n) {
        if (hauts_niveaux[static_cast<std::size_t>(n)] == haut) {
            return n;
        }
    }
    return 5;
}

// The load of `img` over a window showing `aff`: true when it succeeds. Both are left as
// the load leaves them; the shown curve is curve 0.
inline bool modele(Tampon& img, Affichage& aff, const std::string& separateur) {
    auto option = [&](int i) {
        const Groupe& g = groupes[static_cast<std::size_t>(i)];
        const int v = img[g.champ];
        if (v >= g.nb) {
            return false;
        }
        aff.options[static_cast<std::size_t>(i)] = v; // its rule stores v again
        if (g.champ == champs::num_preset_fm) {
            ibead::copier_freq_courante(img, v);
        }
        return true;
    };
    if (!option(0)) {
        return false;
    }
    for (int k = 0; k < 15; ++k) {
        aff.frequences[static_cast<std::size_t>(k)] = QString::fromStdString(
            ibead::freq_texte(ibead::lire_frequence(img, champs::freq_preset(k)), separateur));
    }
    for (int i = 1; i < nb_groupes; ++i) {
        if (!option(i)) {
            return false;
        }
    }
    // Half-way tenths go to the even neighbour: 0.5, 1.5 and 2.5 are exact in binary.
    const int contraste = static_cast<int>(std::nearbyint(img[champs::contraste] / 10.0));
    if (contraste > 10) {
        return false;
    }
    // A slider's rule runs only when its value changes.
    if (contraste != aff.contraste) {
        aff.contraste = contraste;
        aff.label1 = QString::number(contraste);
        img[champs::contraste] = static_cast<std::uint8_t>(10 * contraste);
    }
    const auto niveau_lu = [&](std::size_t champ, int& curseur, QString& label) {
        const int n = niveau(img[champ + 2]);
        if (n != curseur) {
            curseur = n;
            label = QString::number(n);
            ibead::ecrire_niveau(img, champ, n);
        }
    };
    niveau_lu(champs::true_bass, aff.true_bass, aff.label15);
    niveau_lu(champs::son_3d, aff.son_3d, aff.label17);
    for (int b = 0; b < 5; ++b) {
        const std::size_t o = champs::bande(0, b);
        const int v = img[o] <= 80 ? img[o] : img[o] - 256;
        if (v < -12 || v > 20) {
            return false;
        }
        if (v != aff.bandes[static_cast<std::size_t>(b)]) {
            aff.bandes[static_cast<std::size_t>(b)] = v;
            ibead::ecrire_bande(img, o, v);
        }
        aff.label2[static_cast<std::size_t>(b)] = QString::number(v);
    }
    aff.label1 = QString::number(aff.contraste);
    return true;
}

} // namespace fiab
