// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/profil.h"

#include <map>

namespace ibead::cli {

namespace {

// Converts profile text to settings changes and back. lire_profil walks the text line by line,
// checks the encoding, trims, skips what a_ignorer names and passes the rest to lire_affectation,
// which finds the field and has modele::analyser check the value. Refused lines are gathered with
// their numbers instead of ending the reading, and a single one empties the list of changes. ligne
// and texte_profil go the other way, giving lines in the form that lire_affectation splits.
std::string_view sans_blancs(std::string_view s) {
    const auto debut = s.find_first_not_of(" \t");
    // An empty or all-blank view has no first character to keep; going on with npos would make
    // substr throw.
    if (debut == std::string_view::npos) {
        return {};
    }
    return s.substr(debut, s.find_last_not_of(" \t") - debut + 1);
}

// Strict UTF-8: no overlong form, no surrogate, nothing past U+10FFFF.
bool utf8_valide(std::string_view s) {
    std::size_t k = 0;
    while (k < s.size()) {
        const auto o = static_cast<unsigned char>(s[k]);
        std::size_t n = 0;
        char32_t c = 0;
        char32_t min = 0;
        if (o < 0x80) {
            ++k;
            continue;
        }
        // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only start overlong
        // forms, so two-byte leads begin at 0xC2.
        if (o >= 0xC2 && o < 0xE0) {
            n = 2, c = o & 0x1F, min = 0x80;
        } else if (o >= 0xE0 && o < 0xF0) {
            n = 3, c = o & 0x0F, min = 0x800;
        } else if (o >= 0xF0 && o < 0xF5) {
            n = 4, c = o & 0x07, min = 0x10000;
        } else {
            return false;
        }
        // Must come before the loop, which reads up to s[k + n - 1]: a sequence cut short by the
        // end of the text is refused here.
        if (s.size() - k < n) {
            return false;
        }
        for (std::size_t j = 1; j < n; ++j) {
            const auto suite = static_cast<unsigned char>(s[k + j]);
            if ((suite & 0xC0) != 0x80) {
                return false;
            }
            c = (c << 6) | (suite & 0x3F);
        }
        // E0 80 AF decodes to 0x2F, under the 0x800 minimum for three bytes, so it is overlong; ED
        // A0 80 decodes to 0xD800, a surrogate.
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
            return false;
        }
        k += n;
    }
    return true;
}

// Expects a line already trimmed, or blanks alone would not count as empty. The empty test comes
// first because front() needs a character.
bool a_ignorer(std::string_view ligne) {
    return ligne.empty() || ligne.front() == '#';
}

} // namespace

Resultat<Changement, std::string> lire_affectation(std::string_view texte) {
    // Only the first '=' separates; a later one stays in the value, for modele::analyser to judge.
    const auto egal = texte.find('=');
    if (egal == std::string_view::npos) {
        return std::string("« nom = valeur » attendu, pas \"") + std::string(texte) + "\"";
    }
    const std::string_view nom = sans_blancs(texte.substr(0, egal));
    const modele::Champ* c = modele::trouver(nom);
    if (c == nullptr) {
        return std::string("aucun réglage ne s'appelle \"") + std::string(nom) +
               "\" ; « reglages-ibead-cli champs » donne les noms et leurs valeurs";
    }
    const auto v = modele::analyser(*c, sans_blancs(texte.substr(egal + 1)));
    if (!v) {
        return v.echec();
    }
    // ligne keeps its default 0 here; lire_profil sets it for lines of a profile.
    return Changement{c, *v};
}

Profil lire_profil(std::string_view texte) {
    Profil p;
    // A byte order mark, as some editors of Windows write it.
    if (texte.substr(0, 3) == "\xEF\xBB\xBF") {
        texte.remove_prefix(3);
    }
    // Keyed by the field found, not by the text of the line, with the number of the line that
    // first gave it.
    std::map<const modele::Champ*, int> deja;
    int numero = 0;
    while (!texte.empty()) {
        ++numero;
        const auto fin = texte.find('\n');
        std::string_view ligne = texte.substr(0, fin);
        // A last line without '\n' takes all that remains, so the loop ends; otherwise the newline
        // is dropped too, and "a\nb" leaves "b".
        texte.remove_prefix(fin == std::string_view::npos ? texte.size() : fin + 1);
        if (!ligne.empty() && ligne.back() == '\r') {
            ligne.remove_suffix(1);
        }
        // Checked before parsing, since the messages of lire_affectation quote the line's own
        // text.
        if (!utf8_valide(ligne)) {
            p.fautes.push_back({numero, "ce n'est pas du texte UTF-8"});
            continue;
        }
        ligne = sans_blancs(ligne);
        if (a_ignorer(ligne)) {
            continue;
        }
        auto a = lire_affectation(ligne);
        if (!a) {
            p.fautes.push_back({numero, a.echec()});
            continue;
        }
        Changement c = *a;
        c.ligne = numero;
        // try_emplace leaves an existing entry alone, so a third mention still points to the first
        // line, not the second.
        if (const auto [avant, neuf] = deja.try_emplace(c.champ, numero); !neuf) {
            p.fautes.push_back({numero, std::string(c.champ->nom()) + " est déjà donné ligne " +
                                            std::to_string(avant->second)});
            continue;
        }
        p.changements.push_back(c);
    }
    if (!p.fautes.empty()) {
        p.changements.clear();
    }
    return p;
}

std::string ligne(const modele::Champ& c, int valeur) {
    std::string l(c.nom());
    l += " = ";
    l += modele::texte(c, valeur);
    l += '\n';
    return l;
}

std::string texte_profil(const std::vector<modele::Valeur>& valeurs) {
    std::string t = "# Réglages i-bead : un profil, une ligne « nom = valeur » par réglage.\n"
                    "# reglages-ibead-cli importer FICHIER l'applique au baladeur.\n";
    for (const auto& v : valeurs) {
        t += ligne(*v.champ, v.valeur);
    }
    return t;
}

} // namespace ibead::cli
