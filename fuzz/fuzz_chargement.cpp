// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes as a settings file, read by the program's file reader and decoded field by
// field in the order of the load, each shown value written back by its control's rule.

#include "memoire.h"

#include "baladeur/chargement.h"
#include "plateforme/fichier.h"
#include "settings/encodages.h"
#include "settings/frequence.h"
#include "settings/modele.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace ibead;
using modele::Sorte;

// Whether a control can show the field, from its bytes alone.
bool lisible(const Tampon& t, const modele::Champ& c) {
    switch (c.sorte) {
    case Sorte::option:
    case Sorte::preset_choisi:
        return t[c.place] <= c.max;
    case Sorte::contraste:
        return t[c.place] <= 105;
    case Sorte::bande:
        return t[c.place] <= 20 || t[c.place] >= 244;
    default:
        return true;
    }
}

// Each field shown by the load: read as its bytes say, in the table's order, and written
// back by its control's rule to what reads the same.
class Decodage final : public EtapesChargement {
public:
    Decodage(const Tampon& t, int courbe) : t_(t), courbe_(courbe) {}

    void courbes_defaut() override { FUZZ_VERIFIER(montres_.empty()); }
    int courbe() override { return courbe_; }
    void montrer(const modele::Valeur& v) override {
        const modele::Champ& c = *v.champ;
        FUZZ_VERIFIER(montres_.empty() || montres_.back() < &c);
        FUZZ_VERIFIER(c.sorte != Sorte::bande || c.numero == courbe_);
        FUZZ_VERIFIER(lisible(t_, c));
        FUZZ_VERIFIER(v.valeur >= (c.sorte == Sorte::frequence ? 0 : c.min));
        FUZZ_VERIFIER(v.valeur <= (c.sorte == Sorte::frequence ? (1 << 24) - 1 : c.max));
        montres_.push_back(&c);
        if (c.sorte == Sorte::frequence) {
            for (const char* sep : {".", ","}) {
                const auto relu = texte_freq(modele::texte(c, v.valeur, sep));
                FUZZ_VERIFIER(relu.has_value() && *relu >= 0 && *relu + 50 >= v.valeur &&
                              *relu <= v.valeur + 50);
            }
            return;
        }
        Tampon apres = t_;
        FUZZ_VERIFIER(modele::changer(apres, c, v.valeur));
        FUZZ_VERIFIER(modele::lire(apres, c).valeur == v.valeur);
        if (c.sorte == Sorte::option)
            FUZZ_VERIFIER(apres == t_);
        if (c.sorte == Sorte::preset_choisi)
            FUZZ_VERIFIER(lire_frequence(apres, champs::freq_courante) ==
                          lire_frequence(apres, champs::freq_preset(v.valeur)));
        const auto analyse = modele::analyser(c, modele::texte(c, v.valeur));
        FUZZ_VERIFIER(analyse.ok() && *analyse == v.valeur);
    }
    void fin() override { fini_ = true; }

    // The load ran every field up to the first one that cannot be shown.
    void verifier(bool charge) const {
        FUZZ_VERIFIER(charge == fini_);
        std::size_t i = 0;
        for (const modele::Champ& c : modele::table) {
            if (c.sorte == Sorte::bande && c.numero != courbe_)
                continue;
            if (i == montres_.size()) {
                FUZZ_VERIFIER(!charge && !lisible(t_, c));
                return;
            }
            FUZZ_VERIFIER(montres_[i++] == &c);
        }
        FUZZ_VERIFIER(charge);
    }

private:
    const Tampon& t_;
    int courbe_;
    std::vector<const modele::Champ*> montres_;
    bool fini_ = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    static fuzz::FichierMemoire fichier;
    fichier.remplir(donnees, taille);

    // Cells past a short file keep what they held.
    Tampon t;
    t.fill(0xA5);
    const auto lus = lire_fichier(fichier.chemin(), t);
    FUZZ_VERIFIER(lus.ok());
    const std::size_t n = std::min(taille, t.size());
    FUZZ_VERIFIER(*lus == n);
    FUZZ_VERIFIER(n == 0 || std::memcmp(t.data(), donnees, n) == 0);
    FUZZ_VERIFIER(std::all_of(t.begin() + static_cast<std::ptrdiff_t>(n), t.end(),
                              [](std::uint8_t c) { return c == 0xA5; }));

    // Any curve may be the one shown, or none.
    const int courbe = static_cast<int>(taille % (champs::nb_courbes + 1)) - 1;
    Decodage d(t, courbe);
    d.verifier(charger(t, d));
    return 0;
}
