// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stations/stations.h"

#include "commun/utf8.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ibead {

// ---- Fields ----
// The separators are ASCII: in valid UTF-8 a byte search finds them as a character
// search would.

namespace {

Vue8 avant(Vue8 texte, char separateur) {
    const auto p = texte.find(separateur);
    return p == Vue8::npos ? texte : texte.substr(0, p);
}

Vue8 apres(Vue8 texte, char separateur) {
    const auto p = texte.find(separateur);
    return p == Vue8::npos ? Vue8{} : texte.substr(p + 1);
}

// Without its last character, all of its bytes; the text is not empty.
Vue8 sans_dernier(Vue8 texte) {
    std::size_t n = texte.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(texte[n]) & 0xC0) == 0x80)
        --n;
    return texte.substr(0, n);
}

} // namespace

Vue8 extrait1(Vue8 texte) {
    return avant(texte, ';');
}
Vue8 extrait2(Vue8 texte) {
    return avant(texte, ' ');
}
Vue8 restex(Vue8 texte) {
    return apres(texte, ';');
}
Vue8 sans_blancs(Vue8 texte) {
    std::size_t debut = 0;
    std::size_t fin = texte.size();
    while (debut < fin && texte[debut] == ' ')
        ++debut;
    while (fin > debut && texte[fin - 1] == ' ')
        --fin;
    return texte.substr(debut, fin - debut);
}

bool ajouter_element_ville(Vue8 enregistrement, std::string& sortie) {
    // Tens of thousands of towns at start-up: each field is looked for once.
    const auto p1 = enregistrement.find(';');
    const Vue8 premier = sans_blancs(enregistrement.substr(0, p1));
    if (premier.empty())
        return false;
    const Vue8 cle = sans_dernier(premier);
    Vue8 second;
    if (p1 != Vue8::npos) {
        const Vue8 reste = enregistrement.substr(p1 + 1);
        second = sans_blancs(reste.substr(0, reste.find(';')));
    }
    const std::size_t n = cle.size() + second.size() + 3;
    if (sortie.capacity() - sortie.size() < n)
        sortie.reserve(std::max(sortie.capacity() * 2, sortie.size() + n));
    sortie.append(cle);
    sortie.append(" (", 2);
    sortie.append(second);
    sortie.push_back(')');
    return true;
}

std::optional<std::string> element_ville(Vue8 enregistrement) {
    std::string element;
    if (!ajouter_element_ville(enregistrement, element))
        return std::nullopt;
    return element;
}

std::optional<std::string> cle_element(Vue8 element) {
    const auto p = element.rfind('(');
    if (p == Vue8::npos || p < 1)
        return std::nullopt;
    return std::string(sans_dernier(element.substr(0, p)));
}

bool correspond(Vue8 enregistrement, Vue8 cle) {
    const Vue8 premier = extrait1(enregistrement);
    // Cheap refusal first: the key must begin the record.
    if (premier.size() <= cle.size() || premier.compare(0, cle.size(), cle) != 0)
        return false;
    return sans_dernier(premier).size() == cle.size();
}

std::vector<std::string> lignes_stations(Vue8 enregistrement) {
    std::vector<std::string> lignes;
    Vue8 reste = restex(restex(enregistrement));
    do {
        const Vue8 frequence = extrait1(reste);
        reste = restex(reste);
        const Vue8 nom = extrait1(reste);
        reste = restex(reste);
        std::string ligne;
        ligne.reserve(frequence.size() + nom.size() + 1);
        ligne += frequence;
        ligne += ' ';
        ligne += nom;
        lignes.push_back(std::move(ligne));
    } while (!reste.empty());
    return lignes;
}

// ---- Characters ----

namespace {

constexpr char32_t remplacement = 0xFFFD;

constexpr long invalide_utf8 = -1;
constexpr long incomplet = -2;

// Decodes one UTF-8 character at `p` (before `fin`), moving `p` past it; invalide_utf8
// for an invalid sequence, of which the lead byte and the continuation bytes that fitted
// are consumed; incomplet when `fin` comes before the end of a sequence that fits so far.
long decoder_utf8(const unsigned char*& p, const unsigned char* fin) {
    const int b0 = *p++;
    if (b0 < 0x80)
        return b0;
    int suite = 0;
    char32_t cp = 0;
    int bas = 0x80;
    int haut = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        suite = 1;
        cp = static_cast<char32_t>(b0 & 0x1F);
    } else if (b0 == 0xE0) {
        suite = 2;
        bas = 0xA0;
    } else if ((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE || b0 == 0xEF) {
        suite = 2;
        cp = static_cast<char32_t>(b0 & 0x0F);
    } else if (b0 == 0xED) { // no surrogates
        suite = 2;
        cp = 0xD;
        haut = 0x9F;
    } else if (b0 == 0xF0) {
        suite = 3;
        bas = 0x90;
    } else if (b0 >= 0xF1 && b0 <= 0xF3) {
        suite = 3;
        cp = static_cast<char32_t>(b0 & 0x07);
    } else if (b0 == 0xF4) {
        suite = 3;
        cp = 4;
        haut = 0x8F;
    } else {
        return invalide_utf8;
    }
    for (int k = 0; k < suite; ++k) {
        if (p == fin)
            return incomplet;
        if (*p < bas || *p > haut)
            return invalide_utf8;
        cp = (cp << 6) | static_cast<char32_t>(*p++ & 0x3F);
        bas = 0x80;
        haut = 0xBF;
    }
    return static_cast<long>(cp);
}

const unsigned char* octets_de(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

} // namespace

char32_t depuis_1252(unsigned char octet) {
    // 0x80 to 0x9F; the five unassigned bytes keep their C1 code points.
    static constexpr std::array<char32_t, 32> table = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    if (octet >= 0x80 && octet <= 0x9F)
        return table[octet - 0x80];
    return octet;
}

// ---- Reading the file ----
// One pass over the bytes: the file is read a block at a time and each block is checked
// as UTF-8 as soon as it arrives, so the encoding is known when the last block is in. The
// records are then cut from those bytes; valid UTF-8 without NUL, by far the common case,
// is handed out as it lies, neither decoded nor copied again.

namespace {

int& compte_ouverts() {
    static int n = 0;
    return n;
}

// The first byte from `p` that is not plain ASCII (with `nul`, or is NUL, which is dropped),
// or `fin`. Lists are mostly ASCII between their accents: sixteen bytes are looked at a
// time where the processor has SSE2 (every x86-64), eight elsewhere.
template <bool nul>
const unsigned char* hors_ascii(const unsigned char* p, const unsigned char* fin) {
#if defined(__SSE2__)
    const __m128i zeros = _mm_setzero_si128();
    while (fin - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        int arrets = _mm_movemask_epi8(v);
        if constexpr (nul)
            arrets |= _mm_movemask_epi8(_mm_cmpeq_epi8(v, zeros));
        if (arrets != 0)
            return p + __builtin_ctz(static_cast<unsigned>(arrets));
        p += 16;
    }
#endif
    constexpr std::uint64_t uns = 0x0101010101010101u;
    constexpr std::uint64_t hauts = 0x8080808080808080u;
    while (fin - p >= 8) {
        std::uint64_t mot;
        std::memcpy(&mot, p, sizeof mot);
        std::uint64_t arrets = mot & hauts;
        if constexpr (nul)
            arrets |= (mot - uns) & ~mot & hauts; // a byte 0 somewhere
        if (arrets != 0)
            break;
        p += 8;
    }
    while (p != fin && *p < 0x80 && (!nul || *p != 0))
        ++p;
    return p;
}

// Checks the bytes from `p` as UTF-8 and returns where the check stopped: `fin`, an
// incomplete sequence at the end (to be checked again with the next block), or an invalid
// one (`invalide` is then set). `nul` is set at the first NUL.
const unsigned char* valider(const unsigned char* p, const unsigned char* fin, bool& invalide,
                             bool& nul) {
    for (;;) {
        p = nul ? hors_ascii<false>(p, fin) : hors_ascii<true>(p, fin);
        if (p == fin)
            return p;
        if (*p == 0) {
            nul = true;
            ++p;
            continue;
        }
        // The accents of French names: two bytes, checked here without the full decoder.
        if (*p >= 0xC2 && *p <= 0xDF && fin - p >= 2 && (p[1] & 0xC0) == 0x80) {
            p += 2;
            continue;
        }
        const unsigned char* const debut = p;
        const long c = decoder_utf8(p, fin);
        if (c == incomplet)
            return debut;
        if (c < 0) {
            invalide = true;
            return debut;
        }
    }
}

// Appends `s`, meant as UTF-8, to `sortie` without its NULs, U+FFFD for what does not
// decode, a sequence cut by the end of `s` included.
void ajouter_depuis_utf8(std::string_view s, std::string& sortie) {
    const unsigned char* p = octets_de(s);
    const unsigned char* const fin = p + s.size();
    while (p != fin) {
        // A run of valid characters other than NUL, copied at once.
        const unsigned char* const suite = p;
        for (;;) {
            p = hors_ascii<true>(p, fin);
            if (p == fin || *p == 0)
                break;
            const unsigned char* q = p;
            if (decoder_utf8(q, fin) < 0)
                break;
            p = q;
        }
        sortie.append(reinterpret_cast<const char*>(suite), static_cast<std::size_t>(p - suite));
        if (p == fin)
            break;
        const long c = decoder_utf8(p, fin);
        if (c == incomplet) {
            ajouter_utf8(sortie, remplacement);
            break;
        }
        if (c < 0)
            ajouter_utf8(sortie, remplacement);
        // else a NUL, dropped
    }
}

// Appends `s`, read as Windows-1252, to `sortie` as UTF-8 without its NULs.
void ajouter_depuis_1252(std::string_view s, std::string& sortie) {
    for (const char o : s) {
        const auto b = static_cast<unsigned char>(o);
        if (b == 0)
            continue;
        if (b < 0x80)
            sortie += o;
        else
            ajouter_utf8(sortie, depuis_1252(b));
    }
}

// At most longueur_max characters of valid UTF-8.
Vue8 plafonner(Vue8 r) {
    if (r.size() <= LecteurStations::longueur_max)
        return r;
    std::size_t n = 0;
    for (std::size_t k = 0; k < r.size(); ++k) {
        if ((static_cast<unsigned char>(r[k]) & 0xC0) != 0x80 &&
            ++n > LecteurStations::longueur_max)
            return r.substr(0, k);
    }
    return r;
}

} // namespace

// The bytes of the list, after its byte-order mark, and a NUL past them that ends every
// scan; the position of the next record.
struct LecteurStations::Source {
    std::unique_ptr<char[]> octets;
    std::size_t taille = 0;
    std::size_t i = 0;
    bool compte = false; // counted in ouverts()
    // The records need more than cutting: NULs to drop, or bytes to turn into UTF-8.
    bool a_convertir = false;
    std::string a_part; // the record so converted

    Source() = default;
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    ~Source() { fermer(); }

    void fermer() {
        if (compte) {
            compte = false;
            --compte_ouverts();
        }
        octets.reset();
        taille = i = 0;
        std::string().swap(a_part);
    }
};

LecteurStations::LecteurStations(std::unique_ptr<Source> source) : source_(std::move(source)) {}
LecteurStations::LecteurStations(LecteurStations&&) noexcept = default;
LecteurStations& LecteurStations::operator=(LecteurStations&&) noexcept = default;
LecteurStations::~LecteurStations() = default;

std::size_t LecteurStations::taille() const {
    return source_->taille;
}

int LecteurStations::ouverts() {
    return compte_ouverts();
}

void LecteurStations::fermer() {
    if (source_)
        source_->fermer();
    apres_virgule_ = false;
}

// Where the bytes come from: a file or memory, `taille_bloc` at a time.
struct LecteurStations::Origine {
    FichierLecture* fichier = nullptr;
    std::string_view memoire;
    std::size_t taille_bloc = LecteurStations::bloc_defaut;
    std::size_t total = 0;

    // Up to taille_bloc bytes at p, at most n; 0 at the end.
    Resultat<std::size_t> lire(char* p, std::size_t n) {
        n = std::min(n, taille_bloc);
        std::size_t k;
        if (fichier) {
            auto lu = fichier->lire(p, n);
            if (!lu)
                return lu.echec();
            k = *lu;
        } else {
            k = std::min(n, memoire.size() - total);
            std::memcpy(p, memoire.data() + total, k);
        }
        total += k;
        if (fichier && total > LecteurStations::taille_max)
            return echec_errno(Etape::lecture, EFBIG);
        return k;
    }
};

Resultat<LecteurStations> LecteurStations::ouvrir(Plateforme& plateforme, const std::string& chemin,
                                                  std::size_t taille_bloc) {
    auto ouvert = plateforme.ouvrir_lecture(chemin);
    if (!ouvert)
        return ouvert.echec();
    const std::unique_ptr<FichierLecture> fichier = std::move(ouvert).valeur();
    // A plain file says its size: one too large is refused before it is read.
    const auto t = fichier->taille();
    if (t && *t > taille_max)
        return echec_errno(Etape::lecture, EFBIG);
    LecteurStations lecteur(std::make_unique<Source>());
    Origine origine{fichier.get(), {}, std::max<std::size_t>(taille_bloc, 1)};
    if (auto e = lecteur.lire_tout(origine, t ? static_cast<std::size_t>(*t) : bloc_defaut))
        return *e;
    // The descriptor is let go at once; the reader counts as open until it is closed.
    lecteur.source_->compte = true;
    ++compte_ouverts();
    return lecteur;
}

LecteurStations LecteurStations::depuis_octets(std::string octets, std::size_t taille_bloc) {
    LecteurStations lecteur(std::make_unique<Source>());
    Origine origine{nullptr, octets, std::max<std::size_t>(taille_bloc, 1)};
    auto e = lecteur.lire_tout(origine, octets.size());
    (void)e; // memory cannot fail
    return lecteur;
}

std::optional<Echec> LecteurStations::lire_tout(Origine& origine, std::size_t attendu) {
    // The whole file decides the encoding: valid UTF-8 after an optional mark, else
    // Windows-1252. A mark always means UTF-8.
    Source& s = *source_;
    std::size_t capacite = attendu + 2; // the read that finds the end, the end NUL
    std::unique_ptr<char[]> octets(new char[capacite]);
    std::size_t n = 0;
    std::size_t verifie = 0; // the bytes before it are complete valid UTF-8
    bool invalide = false;
    bool nul = false;
    bool marque_vue = false;
    bool marque = false;
    for (;;) {
        if (capacite - n < 2) { // a file that grew while read; one byte stays for the end NUL
            capacite = std::max<std::size_t>(capacite * 2, bloc_defaut);
            std::unique_ptr<char[]> plus(new char[capacite]);
            std::memcpy(plus.get(), octets.get(), n);
            octets = std::move(plus);
        }
        auto lu = origine.lire(octets.get() + n, capacite - 1 - n);
        if (!lu)
            return lu.echec();
        const std::size_t k = *lu;
        n += k;
        if (!marque_vue && (n >= 3 || k == 0)) {
            marque_vue = true;
            marque = n >= 3 && std::memcmp(octets.get(), "\xEF\xBB\xBF", 3) == 0;
            if (marque)
                verifie = 3;
        }
        if (marque_vue && !invalide) {
            const auto* base = reinterpret_cast<const unsigned char*>(octets.get());
            verifie =
                static_cast<std::size_t>(valider(base + verifie, base + n, invalide, nul) - base);
        }
        if (k == 0)
            break;
    }
    if (verifie < n)
        invalide = true; // the end cuts a sequence
    codage_ = marque || !invalide ? Codage::utf8 : Codage::windows1252;
    // Past a NUL or an invalid byte the rest was not looked at: converting drops what must be.
    s.a_convertir = invalide || nul;
    octets[n] = '\0';
    s.octets = std::move(octets);
    s.taille = n;
    s.i = marque ? 3 : 0;
    return std::nullopt;
}

void LecteurStations::fin_de_ligne() {
    // At a CR or LF: past it, and past the LF of a CR LF (NULs between are dropped).
    Source& s = *source_;
    if (s.octets[s.i++] != '\r')
        return;
    std::size_t j = s.i;
    while (j < s.taille && s.octets[j] == '\0')
        ++j;
    if (j < s.taille && s.octets[j] == '\n')
        s.i = j + 1;
}

std::optional<Vue8> LecteurStations::suivant_utf8() {
    Source& s = *source_;
    const char* const t = s.octets.get();
    char c;
    for (;;) {
        while (s.i < s.taille && (t[s.i] == ' ' || t[s.i] == '\0'))
            ++s.i;
        if (s.i >= s.taille) {
            if (apres_virgule_) {
                apres_virgule_ = false;
                return Vue8{};
            }
            return std::nullopt;
        }
        c = t[s.i];
        if (c != '\r' && c != '\n')
            break;
        fin_de_ligne();
        if (apres_virgule_) { // "a," at the end of a line: an empty record after the comma
            apres_virgule_ = false;
            return Vue8{};
        }
        // an empty line: no record
    }
    apres_virgule_ = false;
    const bool guillemet = c == '"';
    if (guillemet)
        ++s.i;
    // Moves `s.i` to the first of `arrets` (a separator, CR, LF), or to the end. The bytes
    // end with a NUL, so the scan stops there at the latest; a NUL inside is dropped.
    auto aller_a = [&](const char* arrets) {
        for (;;) {
            s.i += std::strcspn(t + s.i, arrets);
            if (s.i >= s.taille)
                return '\0';
            if (t[s.i] != '\0')
                return t[s.i];
            ++s.i;
        }
    };
    const std::size_t debut = s.i;
    c = aller_a(guillemet ? "\"\r\n" : ",\r\n");
    const std::size_t fin = s.i;
    if (c == '"') { // dropped up to the next comma or line end
        ++s.i;
        c = aller_a(",\r\n");
    }
    if (c == ',') {
        ++s.i;
        apres_virgule_ = true;
    } else if (c != '\0') {
        fin_de_ligne();
    }
    const Vue8 brut(t + debut, fin - debut);
    if (!s.a_convertir)
        return plafonner(brut);
    s.a_part.clear();
    if (codage_ == Codage::utf8)
        ajouter_depuis_utf8(brut, s.a_part);
    else
        ajouter_depuis_1252(brut, s.a_part);
    return plafonner(Vue8(s.a_part));
}

} // namespace ibead
