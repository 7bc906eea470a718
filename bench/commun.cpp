// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commun.h"

#include "plateforme/montages.h"
#include "plateforme/plateforme_linux.h"
#include "settings/champs.h"
#include "settings/encodages.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace ibead::banc {

std::string dossier_temporaire(const std::string& base, const std::string& prefixe) {
    std::string modele = base;
    if (!modele.empty() && modele.back() != '/') {
        modele += '/';
    }
    modele += prefixe + "XXXXXX";
    std::vector<char> tampon(modele.begin(), modele.end());
    tampon.push_back('\0');
    if (::mkdtemp(tampon.data()) == nullptr) {
        throw std::runtime_error("mkdtemp " + modele);
    }
    return std::string(tampon.data()) + '/';
}

void supprimer_arbre(const std::string& chemin) {
    std::error_code ec;
    std::filesystem::remove_all(chemin, ec);
}

void ecrire_texte(const std::string& chemin, const std::string& texte) {
    std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
    f.write(texte.data(), static_cast<std::streamsize>(texte.size()));
    if (!f) {
        throw std::runtime_error("cannot write " + chemin);
    }
}

Tampon tampon_valide(int variante) {
    Tampon t{};
    const bool b = variante % 2 != 0;
    // Bytes of no field carry something, as on a real player.
    for (std::size_t i = 0; i < t.size(); ++i) {
        t[i] = static_cast<std::uint8_t>((i * 7 + 3) & 0x3f);
    }
    for (int k = 0; k < champs::nb_presets; ++k) {
        ecrire_frequence(
            t, champs::freq_preset(k),
            static_cast<std::uint32_t>((b ? 108000 : 87500) + (b ? -1 : 1) * 1300 * k));
    }
    ecrire_option(t, champs::num_preset_fm, b ? 14 : 3);
    copier_freq_courante(t, b ? 14 : 3);
    ecrire_option(t, champs::egal_actif, b ? 11 : 2);
    ecrire_option(t, champs::mode_repetition, b ? 5 : 1);
    ecrire_option(t, champs::extinction_auto, b ? 4 : 1);
    ecrire_option(t, champs::retroeclairage, b ? 5 : 1);
    ecrire_option(t, champs::mode_usb, b ? 1 : 0);
    ecrire_option(t, champs::qualite_enreg, b ? 6 : 1);
    ecrire_option(t, champs::vitesse_defil, b ? 5 : 1);
    ecrire_option(t, champs::touche_ab, b ? 4 : 1);
    ecrire_option(t, champs::focus, b ? 1 : 0);
    ecrire_option(t, champs::ecouteurs, b ? 5 : 1);
    for (int p = 0; p < champs::nb_courbes; ++p) {
        for (int bd = 0; bd < champs::nb_bandes; ++bd) {
            ecrire_bande(t, champs::bande(p, bd), b ? 20 - 3 * bd : -12 + 2 * bd + p % 3);
        }
    }
    ecrire_niveau(t, champs::son_3d, b ? 10 : 2);
    ecrire_niveau(t, champs::true_bass, b ? 9 : 1);
    ecrire_contraste(t, b ? 10 : 2);
    return t;
}

Stations generer_stations(int nb_villes, int index_grande, int nb_grande) {
    Stations s;
    s.nb_villes = nb_villes;
    s.index_grande = index_grande;
    s.nb_grande = nb_grande;
    std::string& texte = s.texte;
    texte.reserve(static_cast<std::size_t>(nb_villes) * 125);
    unsigned graine = 12345;
    auto hasard = [&graine](unsigned n) {
        graine = graine * 1103515245u + 12345u;
        return ((graine >> 16) & 0x7fff) % n;
    };
    // Names as French lists have them: accents, hyphens, saints and rivers.
    static const char* const debuts[] = {
        "Saint-", "Sainte-", "Le ", "La ", "Les ", "Villeneuve-", "Château-", "Mont-", "", "", "",
    };
    static const char* const racines[] = {
        "Étienne", "Hélène",   "Égrève",  "Rémy",   "Genès",  "Andéol",
        "Priest",  "Chély",    "Bénigne", "Brévin", "Pré",    "Crèvecœur",
        "Bourg",   "Fontaine", "Val",     "Roche",  "Pierre", "Forêt",
    };
    static const char* const suites[] = {
        "-sur-Loire", "-en-Forêt",  "-lès-Bains", "-du-Rhône", "-de-Bretagne",
        "-sous-Bois", "-d'Ardèche", "-la-Grève",  "",          "",
        "",           "",           "",
    };
    static const char* const departements[] = {
        "Hérault",     "Ardèche", "Puy-de-Dôme", "Isère", "Finistère", "Côte-d'Or",
        "Haute-Saône", "Sarthe",  "Vendée",      "Loire", "Orne",      "Bouches-du-Rhône",
    };
    static const char* const stations[] = {
        "France Inter", "ici Provence", "Fréquence Nord",  "Radio Évasion", "Chérie FM",
        "Nostalgie",    "RTL",          "Europe 1",        "Fun Radio",     "Radio Crème",
        "NRJ",          "Virgin",       "Rire & Chansons", "Skyrock",       "FIP",
    };
    char ligne[64];
    for (int v = 0; v < nb_villes; ++v) {
        // Field 1 is the name and one more character; field 2 the department.
        std::string nom;
        if (v == index_grande) {
            nom = "Grande-Ville-Centre";
        } else {
            nom = std::string(debuts[hasard(std::size(debuts))]) +
                  racines[hasard(std::size(racines))] + suites[hasard(std::size(suites))];
            std::snprintf(ligne, sizeof ligne, "-%d", v); // every town its own key
            nom += ligne;
        }
        const char* const departement = departements[v % std::size(departements)];
        texte += nom;
        texte += "*;";
        texte += departement;
        texte += ';';
        if (v == index_grande)
            s.item_grande = nom + " (" + departement + ")";
        const int n = v == index_grande ? nb_grande : static_cast<int>(1 + hasard(10));
        for (int k = 0; k < n; ++k) {
            const unsigned dixiemes = 875 + hasard(206); // 87.5 to 108.0 MHz
            std::snprintf(ligne, sizeof ligne, "%u.%u;", dixiemes / 10, dixiemes % 10);
            texte += ligne;
            texte += stations[hasard(std::size(stations))];
            texte += ';';
        }
        texte += "\r\n";
    }
    return s;
}

std::string dossier_executable() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return "./";
    }
    return p.parent_path().string() + '/';
}

std::unique_ptr<Plateforme> plateforme_de_la_machine(const std::string& dossier, int& ecartes) {
    std::ifstream table("/proc/self/mountinfo");
    std::stringstream texte;
    texte << table.rdbuf();
    PlateformeLinux machine;
    std::string gardees;
    ecartes = 0;
    for (std::string ligne; std::getline(texte, ligne);) {
        const auto montages = lire_montages(ligne);
        if (montages.size() == 1 && !systeme_pseudo(montages.front().type)) {
            const auto l = machine.lister(montages.front().point, "settings.dat", Lien::refuse);
            if (l && !l->empty()) {
                ++ecartes;
                continue;
            }
        }
        gardees += ligne + '\n';
    }
    const std::string chemin = dossier + "mountinfo";
    ecrire_texte(chemin, gardees);
    return std::make_unique<PlateformeLinux>(acces_fat_noyau(), chemin);
}

} // namespace ibead::banc
