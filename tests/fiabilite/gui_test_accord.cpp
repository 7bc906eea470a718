// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// The window and the program's model of the settings agree on random files, impossible
// values among them: what the window shows of each field is the model's reading, in the
// model's text, up to the model's first refusal, where the window stops.

#include "modele.h"

#include <QLocale>

using namespace essai;
using namespace fiab;
using ibead::modele::Champ;
using ibead::modele::Sorte;

class TestAccord : public QObject {
    Q_OBJECT

private slots:
    void fichiers_aleatoires();
};

namespace {

constexpr std::uint32_t graine = 20270104;
constexpr int nb_fichiers = 400;

// A file whose every field shows otherwise than in `t`: after it, a field that the load of
// `t` does not reach keeps a text of its own.
Tampon autre(const Tampon& t) {
    Tampon p = image(valeurs_a);
    for (const Champ& c : ibead::modele::table) {
        const auto v = ibead::modele::lire(t, c).valeur;
        int w = c.min;
        if (c.sorte == Sorte::frequence) {
            w = v && *v >= 87000 && *v <= 100000 ? 104000 : 90000;
        } else if (v) {
            w = *v == c.max ? c.min : *v + 1;
        }
        ibead::modele::changer(p, c, w);
    }
    return p;
}

QString texte(const Champ& c, int v, const std::string& separateur) {
    return QString::fromStdString(ibead::modele::texte(c, v, separateur));
}

// What the window must show after loading `p` then `t`: the model's reading of `t` up to
// its first refusal, then what the load of `p` showed.
std::vector<ChampMontre> attendu(const Tampon& p, const Tampon& t, const std::string& sep) {
    const ibead::modele::Lecture lt = ibead::modele::lire(t, 0);
    const ibead::modele::Lecture lp = ibead::modele::lire(p, 0);
    std::vector<ChampMontre> l;
    for (std::size_t i = 0; i < lp.valeurs.size(); ++i) {
        const auto& v = i < lt.valeurs.size() ? lt.valeurs[i] : lp.valeurs[i];
        l.push_back({std::string(v.champ->nom()), texte(*v.champ, v.valeur, sep)});
    }
    return l;
}

QString decrire(const std::vector<ChampMontre>& l) {
    QStringList s;
    for (const ChampMontre& c : l) {
        s << QString::fromStdString(c.nom) + QLatin1Char('=') + c.texte;
    }
    return s.join(QLatin1Char(' '));
}

} // namespace

void TestAccord::fichiers_aleatoires() {
    Fenetre f;
    const QString racine =
        f.lecteur(QStringLiteral("d0"), QStringLiteral("settings.dat"), octets(image(valeurs_a)));
    QVERIFY(f.ouvrir());
    const QString baladeur = racine + QStringLiteral("settings.dat");
    const std::string sep = QLocale().decimalPoint().toStdString();
    f.form->setUpdatesEnabled(false);
    std::mt19937 alea(graine);
    int arrets = 0;
    for (int n = 0; n < nb_fichiers; ++n) {
        const Tampon t = aleatoire(alea);
        const Tampon p = autre(t);
        QVERIFY(!ibead::modele::lire(p, 0).refus);
        QVERIFY(remplacer(baladeur, octets(p)));
        f.cliquer(f.bouton("Command1"));
        QCOMPARE(f.statut(), charge);
        f.textes().clear();

        QVERIFY(remplacer(baladeur, octets(t)));
        f.cliquer(f.bouton("Command1"));
        const bool refus = ibead::modele::lire(t, 0).refus.has_value();
        arrets += refus;
        const std::vector<ChampMontre> vu = champs_montres(*f.form);
        const std::vector<ChampMontre> prevu = attendu(p, t, sep);
        QVERIFY2(vu == prevu, qPrintable(QStringLiteral("file %1\nshown    %2\nexpected %3")
                                             .arg(n)
                                             .arg(decrire(vu), decrire(prevu))));
        QCOMPARE(f.textes(), refus ? QStringList{inconnu} : QStringList());
        if (!refus) {
            QCOMPARE(f.statut(), charge);
        }
    }
    qInfo("%d files, %d of them stopped", nb_fichiers, arrets);
    // Both kinds are tried.
    QVERIFY(arrets > nb_fichiers / 10 && arrets < nb_fichiers * 9 / 10);
}

QTEST_MAIN(TestAccord)
#include "gui_test_accord.moc"
