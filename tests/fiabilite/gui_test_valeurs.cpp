// Every value of every byte that a load reads or rewrites, loaded through the real window:
// either every control shows the file and the image holds it with the controls' rewrites,
// or the load stops at the first value that cannot be shown, with the controls before it
// updated, those after it as they were, "Ecrire i-bead" disabled and the message shown.
//
// The expectation is worked out by a small model of the load written from the file format:
// the order of the controls, which values each can show, and which rewrites its rule makes.

#include "fenetre.h"

#include "fm/frequence.h"

#include <QLocale>

#include <array>
#include <cmath>
#include <vector>

using namespace fiab;

class TestValeurs : public QObject {
    Q_OBJECT

private slots:
    void chaque_valeur_de_chaque_octet();
};

namespace {

constexpr int nb_groupes = 11;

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

ibead::GroupeOptions& groupe(ibead::Form1& f, int i) {
    switch (i) {
    case 0: return f.egaliseur->Option1();
    case 1: return f.page_fm->Option2();
    case 2: return f.parametre->Option3();
    case 3: return f.parametre->Option4();
    case 4: return f.parametre->Option5();
    case 5: return f.parametre->Option6();
    case 6: return f.parametre->Option7();
    case 7: return f.parametre->Option8();
    case 8: return f.srs->Option9();
    case 9: return f.srs->Option10();
    default: return f.generale->Option11();
    }
}

Affichage lire_affichage(ibead::Form1& f) {
    Affichage a;
    for (int i = 0; i < nb_groupes; ++i) {
        a.options[static_cast<std::size_t>(i)] = groupe(f, i).selection();
    }
    for (int k = 0; k < 15; ++k) {
        a.frequences[static_cast<std::size_t>(k)] = f.page_fm->Text1(k)->text();
    }
    a.contraste = f.generale->VScroll2()->value();
    a.true_bass = f.srs->VScroll3()->value();
    a.son_3d = f.srs->VScroll4()->value();
    for (int b = 0; b < 5; ++b) {
        a.bandes[static_cast<std::size_t>(b)] = f.egaliseur->VScroll1(b)->value();
        a.label2[static_cast<std::size_t>(b)] = f.egaliseur->Label2(b)->text();
    }
    a.label1 = f.generale->Label1()->text();
    a.label15 = f.srs->Label15()->text();
    a.label17 = f.srs->Label17()->text();
    return a;
}

QString decrire(const Affichage& a) {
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

int niveau(std::uint8_t haut) {
    for (int n = 0; n < 11; ++n) {
        if (hauts_niveaux[static_cast<std::size_t>(n)] == haut) {
            return n;
        }
    }
    return 5;
}

// The load of `img` over a window showing `aff`: true when it succeeds. Both are left as
// the load leaves them; the shown curve is curve 0.
bool modele(Tampon& img, Affichage& aff, const std::string& separateur) {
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

// Every byte that a load reads, and those that the rules rewrite around them.
std::vector<std::size_t> octets_essayes() {
    std::vector<std::size_t> o = {champs::freq_courante, champs::freq_courante + 1,
                                  champs::freq_courante + 2, champs::num_preset_fm};
    for (int k = 0; k < champs::nb_presets; ++k) {
        for (std::size_t i = 0; i < 3; ++i) {
            o.push_back(champs::freq_preset(k) + i);
        }
    }
    for (const Groupe& g : groupes) {
        if (g.champ != champs::num_preset_fm) {
            o.push_back(g.champ);
        }
    }
    for (std::size_t i = 0; i < 15; ++i) {
        o.push_back(champs::bande(0, 0) + i); // the shown curve, upper bytes included
    }
    for (int b = 0; b < 5; ++b) {
        o.push_back(champs::bande(1, b)); // another curve: never looked at by a load
    }
    for (std::size_t i = 0; i < 3; ++i) {
        o.push_back(champs::son_3d + i);
        o.push_back(champs::true_bass + i);
    }
    o.push_back(champs::contraste);
    return o;
}

} // namespace

void TestValeurs::chaque_valeur_de_chaque_octet() {
    Fenetre f;
    const QByteArray fichier_a = octets(image(valeurs_a));
    const QString racine = f.lecteur(QStringLiteral("d0"), &fichier_a);
    QVERIFY(f.demarrer());
    const QString joueur = racine + QStringLiteral("settings.dat");
    const std::string separateur = QLocale::system().decimalPoint().toStdString();
    const Tampon b = image(valeurs_b);
    // Tens of thousands of loads: clicks still go through the window, but nothing is
    // repainted in between.
    f.form->setUpdatesEnabled(false);

    QStringList fautes;
    int essais = 0;
    for (const std::size_t o : octets_essayes()) {
        for (int v = 0; v < 256; ++v) {
            // The window shows file A, "Ecrire i-bead" usable again.
            QVERIFY(remplacer(joueur, fichier_a));
            f.cliquer(f.form->Command1);
            QCOMPARE(f.statut(), charge);
            f.form->enreg_ibead->setEnabled(true);
            f.textes().clear();
            const QString statut_avant = f.statut();

            Tampon fichier = b;
            fichier[o] = static_cast<std::uint8_t>(v);
            Tampon attendu = fichier;
            Affichage affichage = lire_affichage(*f.form);
            const bool reussi = modele(attendu, affichage, separateur);

            QVERIFY(remplacer(joueur, octets(fichier)));
            f.cliquer(f.form->Command1);
            ++essais;

            QStringList ecarts;
            const Affichage vu = lire_affichage(*f.form);
            if (!(vu == affichage)) {
                ecarts << QStringLiteral("shown  %1\n      expected %2").arg(decrire(vu), decrire(affichage));
            }
            for (std::size_t k = 0; k < attendu.size(); ++k) {
                if (f.form->tampon[k] != attendu[k]) {
                    ecarts << QStringLiteral("image byte %1 is %2, expected %3")
                                  .arg(k)
                                  .arg(f.form->tampon[k])
                                  .arg(attendu[k]);
                }
            }
            if (f.form->enreg_ibead->isEnabled() != reussi) {
                ecarts << QStringLiteral("\"Ecrire i-bead\" %1").arg(reussi ? "disabled" : "enabled");
            }
            const QStringList messages = reussi ? QStringList() : QStringList{inconnu};
            if (f.textes() != messages) {
                ecarts << QStringLiteral("messages [%1]").arg(f.textes().join(QStringLiteral("; ")));
            }
            // A failed load leaves what the last rule posted; the first group posts, and
            // nothing runs before it.
            const QString statut = reussi ? charge
                                   : (o == champs::egal_actif && v >= 12) ? statut_avant
                                                                          : non_enregistre;
            if (f.statut() != statut) {
                ecarts << QStringLiteral("status \"%1\"").arg(f.statut());
            }
            if (!ecarts.isEmpty()) {
                fautes << QStringLiteral("offset %1 value %2 (%3): %4")
                              .arg(o)
                              .arg(v)
                              .arg(reussi ? "loads" : "fails")
                              .arg(ecarts.join(QStringLiteral("\n    ")));
            }
        }
    }
    qInfo("%d loads of a changed byte, %lld of them wrong", essais,
          static_cast<long long>(fautes.size()));
    QVERIFY2(fautes.isEmpty(), qPrintable(QStringList(fautes.mid(0, 20)).join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestValeurs)
#include "gui_test_valeurs.moc"
