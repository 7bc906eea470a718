// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stations/stations.h"

#include "commun/utf8.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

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
    // Tens of thousands of towns at start-up: each field is looked for once, and the item
    // written in one go.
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
    const std::size_t avant = sortie.size();
    const std::size_t n = cle.size() + second.size() + 3;
    if (sortie.capacity() - avant < n)
        sortie.reserve(std::max(sortie.capacity() * 2, avant + n));
    sortie.resize(avant + n);
    char* p = sortie.data() + avant;
    std::memcpy(p, cle.data(), cle.size());
    p += cle.size();
    *p++ = ' ';
    *p++ = '(';
    if (!second.empty())
        std::memcpy(p, second.data(), second.size());
    p[second.size()] = ')';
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
    // Cheap refusal first, before the field is looked for: every record of the list is
    // asked, and the key must begin the record.
    if (enregistrement.size() <= cle.size() || (!cle.empty() && enregistrement[0] != cle[0]) ||
        enregistrement.compare(0, cle.size(), cle) != 0)
        return false;
    const Vue8 premier = extrait1(enregistrement);
    if (premier.size() <= cle.size())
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
// One pass over the bytes, a block at a time, so that a list of any size costs little
// memory: each block is checked as UTF-8 as it is turned into text, and the records are
// split there. A list without a byte-order mark is taken for UTF-8 until a byte says
// otherwise; it is then Windows-1252 as a whole, and is read again from its start in that
// encoding (the reader says so, so that what was read before is forgotten). In lists of
// that encoding the first accent usually says it within a few lines.

namespace {

// The longest incomplete UTF-8 sequence carried from a block to the next one.
constexpr std::size_t suite_max = 3;

// A list may be read on a thread of its own while the window is built.
std::atomic<int>& compte_ouverts() {
    static std::atomic<int> n = 0;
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

// Where the next `a`, CR or LF lies in `texte` from `i`; its size when there is none.
// Every record asks for it, over nearly every byte of the list.
std::size_t premier_arret(const std::string& texte, std::size_t i, char a) {
    const char* const base = texte.data();
    const char* p = base + i;
    const char* const fin = base + texte.size();
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a);
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const auto arrets = [&](const char* q) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, cr)), _mm_cmpeq_epi8(v, lf))));
    };
    // Thirty-two bytes a turn: a record is a hundred bytes or so, and the turn's own cost
    // is paid half as often.
    while (fin - p >= 32) {
        if (const unsigned m = arrets(p) | arrets(p + 16) << 16; m != 0)
            return static_cast<std::size_t>(p - base) + static_cast<std::size_t>(__builtin_ctz(m));
        p += 32;
    }
    if (fin - p >= 16) {
        if (const unsigned m = arrets(p); m != 0)
            return static_cast<std::size_t>(p - base) + static_cast<std::size_t>(__builtin_ctz(m));
        p += 16;
    }
#endif
    while (p != fin && *p != a && *p != '\r' && *p != '\n')
        ++p;
    return static_cast<std::size_t>(p - base);
}

// Appends `s`, meant as UTF-8, to `sortie` without its NULs, U+FFFD for what does not
// decode (`invalide` is then set). Returns how many bytes were used: all but an incomplete
// sequence at the end.
std::size_t ajouter_depuis_utf8(std::string_view s, std::string& sortie, bool& invalide) {
    const unsigned char* const base = octets_de(s);
    const unsigned char* p = base;
    const unsigned char* const fin = p + s.size();
    while (p != fin) {
        // A run of valid characters other than NUL, copied at once.
        const unsigned char* const suite = p;
        for (;;) {
#if defined(__SSE2__)
            // Names dense in accents: sixteen bytes taken at once when they hold no NUL and
            // their only bytes above ASCII are whole two-byte characters (a lead byte last
            // gives the continuations' mask a seventeenth bit, and fails the comparison).
            // One branch per stride: whether a stride holds an accent is too irregular to be
            // foretold. The stride stays sixteen bytes, so that the next load never waits
            // for this one's masks.
            while (fin - p >= 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                const unsigned hauts = static_cast<unsigned>(_mm_movemask_epi8(v));
                const unsigned nuls = static_cast<unsigned>(
                    _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
                const __m128i t = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(0xC2)));
                const unsigned tetes = static_cast<unsigned>(_mm_movemask_epi8(
                    _mm_cmpeq_epi8(_mm_min_epu8(t, _mm_set1_epi8(0xDF - 0xC2)), t)));
                const unsigned suites = static_cast<unsigned>(_mm_movemask_epi8(
                    _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xC0))),
                                   _mm_set1_epi8(static_cast<char>(0x80)))));
                if ((nuls | (suites ^ (tetes << 1)) | (hauts ^ (tetes | suites))) != 0)
                    break;
                p += 16;
            }
#endif
            p = hors_ascii<true>(p, fin);
            if (p == fin || *p == 0)
                break;
            // The accents of French names: two bytes, checked without the full decoder.
            if (*p >= 0xC2 && *p <= 0xDF && fin - p >= 2 && (p[1] & 0xC0) == 0x80) {
                p += 2;
                continue;
            }
            const unsigned char* q = p;
            if (decoder_utf8(q, fin) < 0)
                break;
            p = q;
        }
        sortie.append(reinterpret_cast<const char*>(suite), static_cast<std::size_t>(p - suite));
        if (p == fin)
            break;
        const unsigned char* const debut = p;
        const long c = decoder_utf8(p, fin);
        if (c == incomplet)
            return static_cast<std::size_t>(debut - base);
        if (c < 0) {
            invalide = true;
            ajouter_utf8(sortie, remplacement);
        }
        // else a NUL, dropped
    }
    return s.size();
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

// Characters of valid UTF-8: the bytes that are not continuation bytes.
std::size_t caracteres(Vue8 r) {
    return static_cast<std::size_t>(std::count_if(
        r.begin(), r.end(), [](char o) { return (static_cast<unsigned char>(o) & 0xC0) != 0x80; }));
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

// The bytes of the file (or of memory), and the text made of them: valid UTF-8 without
// NUL, from the start of the record being read to the end of the last block.
struct LecteurStations::Source {
    std::unique_ptr<FichierLecture> fichier;
    std::string memoire;
    std::size_t lu_memoire = 0;
    std::size_t total = 0;  // bytes read since the start
    std::size_t taille = 0; // the size the file gave at the open
    std::optional<Echec> echec;
    std::size_t taille_bloc = LecteurStations::bloc_defaut;

    Codage codage = Codage::utf8;
    bool sur = false;      // the encoding is known: a mark, or a byte that is not UTF-8
    bool repris = false;   // the reading has just gone back to the start in Windows-1252
    std::string brut;      // a block of bytes, after an incomplete sequence kept
    std::size_t reste = 0; // the bytes of that sequence
    bool fini = false;     // no bytes left
    std::string texte;     // text not yet read, and the record being read; no NUL
    std::size_t i = 0;     // reading position in it
    std::string a_part;    // a record set aside, so that the text can move on

    Source() = default;
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    ~Source() { fermer(); }

    void fermer() {
        if (fichier) {
            fichier.reset();
            --compte_ouverts();
        }
        fini = true;
        // Swapped rather than assigned, which may keep the memory.
        std::string().swap(memoire);
        std::string().swap(brut);
        std::string().swap(texte);
        std::string().swap(a_part);
        i = reste = 0;
    }

    // Up to n bytes at p; 0 at the end or after an error.
    std::size_t lire(char* p, std::size_t n) {
        if (echec)
            return 0;
        std::size_t k;
        if (fichier) {
            auto lu = fichier->lire(p, n);
            if (!lu) {
                echec = lu.echec();
                return 0;
            }
            k = *lu;
        } else {
            k = std::min(n, memoire.size() - lu_memoire);
            std::memcpy(p, memoire.data() + lu_memoire, k);
            lu_memoire += k;
        }
        total += k;
        if (fichier && total > taille_max) {
            echec = echec_errno(Etape::lecture, EFBIG);
            return 0;
        }
        return k;
    }
    // Exactly n bytes, unless the bytes end first.
    std::size_t lire_n(char* p, std::size_t n) {
        std::size_t lus = 0;
        while (lus < n) {
            const std::size_t k = lire(p + lus, n - lus);
            if (k == 0)
                break;
            lus += k;
        }
        return lus;
    }

    // The list is not UTF-8: back to its first byte, as Windows-1252. False when the file
    // cannot go back.
    bool reprendre() {
        sur = true;
        codage = Codage::windows1252;
        repris = true;
        texte.clear();
        a_part.clear();
        i = reste = 0;
        total = 0;
        lu_memoire = 0;
        if (fichier) {
            if (auto r = fichier->rembobiner(); !r) {
                echec = r.echec();
                fini = true;
                return false;
            }
        }
        return true;
    }

    // Drops the text before `garder` (which becomes 0; `i` moves with it) and adds the
    // next block. False when no bytes are left, or when the reading went back to the start
    // (`repris`): the text is then empty, and the record being read is to be dropped.
    bool remplir(std::size_t& garder) {
        if (repris)
            return false;
        texte.erase(0, garder);
        i -= garder;
        garder = 0;
        if (fini)
            return false;
        const std::size_t k = lire(brut.data() + reste, taille_bloc);
        if (k == 0) {
            fini = true;
            if (reste == 0)
                return false;
            // The bytes carried: the first ones of a short list, or a sequence that the
            // end of the file cuts.
            bool invalide = false;
            const std::size_t pris =
                ajouter_depuis_utf8(std::string_view(brut.data(), reste), texte, invalide);
            if ((invalide || pris < reste) && !sur) {
                fini = false;
                reprendre();
                return false;
            }
            if (pris < reste)
                ajouter_utf8(texte, remplacement);
            reste = 0;
            return true;
        }
        const std::size_t n = reste + k;
        if (codage == Codage::utf8) {
            bool invalide = false;
            const std::size_t pris =
                ajouter_depuis_utf8(std::string_view(brut.data(), n), texte, invalide);
            if (invalide && !sur) {
                reprendre();
                return false;
            }
            reste = n - pris;
            std::memmove(brut.data(), brut.data() + pris, reste);
        } else {
            ajouter_depuis_1252(std::string_view(brut.data(), n), texte);
        }
        return true;
    }
};

LecteurStations::LecteurStations(std::unique_ptr<Source> source) : source_(std::move(source)) {}
LecteurStations::LecteurStations(LecteurStations&&) noexcept = default;
LecteurStations& LecteurStations::operator=(LecteurStations&&) noexcept = default;
LecteurStations::~LecteurStations() = default;

int LecteurStations::ouverts() {
    return compte_ouverts();
}

void LecteurStations::fermer() {
    if (source_)
        source_->fermer();
    apres_virgule_ = false;
}

Resultat<LecteurStations> LecteurStations::ouvrir(Plateforme& plateforme, const std::string& chemin,
                                                  std::size_t taille_bloc) {
    auto ouvert = plateforme.ouvrir_lecture(chemin);
    if (!ouvert)
        return ouvert.echec();
    auto source = std::make_unique<Source>();
    source->taille_bloc = std::max<std::size_t>(taille_bloc, 1);
    source->fichier = std::move(ouvert).valeur();
    ++compte_ouverts();
    // A plain file says its size: one too large is refused before it is read.
    const auto t = source->fichier->taille();
    if (t && *t > taille_max)
        return echec_errno(Etape::lecture, EFBIG);
    source->taille = t ? static_cast<std::size_t>(*t) : 0;
    LecteurStations lecteur(std::move(source));
    if (auto e = lecteur.preparer())
        return *e;
    return lecteur;
}

LecteurStations LecteurStations::depuis_octets(std::string octets, std::size_t taille_bloc) {
    auto source = std::make_unique<Source>();
    source->taille_bloc = std::max<std::size_t>(taille_bloc, 1);
    source->memoire = std::move(octets);
    source->taille = source->memoire.size();
    LecteurStations lecteur(std::move(source));
    auto e = lecteur.preparer();
    (void)e; // memory cannot fail
    return lecteur;
}

std::optional<Echec> LecteurStations::preparer() {
    // A mark means UTF-8 whatever follows; without one the first bytes are kept, to be
    // read as the start of the text.
    Source& s = *source_;
    s.brut.resize(s.taille_bloc + suite_max);
    s.reste = s.lire_n(s.brut.data(), 3);
    if (s.reste == 3 && std::memcmp(s.brut.data(), "\xEF\xBB\xBF", 3) == 0) {
        s.reste = 0;
        s.sur = true;
    }
    return s.echec;
}

int LecteurStations::regarder(std::size_t& garder) {
    Source& s = *source_;
    while (s.i >= s.texte.size())
        if (!s.remplir(garder))
            return -1;
    return static_cast<unsigned char>(s.texte[s.i]);
}

void LecteurStations::fin_de_ligne(std::size_t& garder) {
    // At a CR or LF: past it, and past the LF of a CR LF.
    Source& s = *source_;
    if (s.texte[s.i++] == '\r' && regarder(garder) == '\n')
        ++s.i;
}

std::optional<Vue8> LecteurStations::suivant_utf8() {
    for (;;) {
        auto enregistrement = lire_enregistrement();
        Source& s = *source_;
        if (!s.repris)
            return enregistrement;
        // Not UTF-8 after all: the records again from the first one, in Windows-1252.
        s.repris = false;
        reprise_ = true;
        apres_virgule_ = false;
    }
}

bool LecteurStations::reprise() {
    return std::exchange(reprise_, false);
}

Codage LecteurStations::codage() const {
    return source_->codage;
}

std::size_t LecteurStations::taille() const {
    return source_->taille;
}

std::optional<Vue8> LecteurStations::lire_enregistrement() {
    Source& s = *source_;
    int c;
    for (;;) {
        std::size_t garder = s.i;
        while ((c = regarder(garder)) == ' ')
            garder = ++s.i;
        if (c < 0) {
            if (s.echec && !echec_)
                echec_ = s.echec;
            if (apres_virgule_) {
                apres_virgule_ = false;
                return Vue8{};
            }
            return std::nullopt;
        }
        if (c != '\r' && c != '\n')
            break;
        fin_de_ligne(garder);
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
    // The record is the text from `debut` to `fin`, or, once it has been found too long or
    // has to outlive the text around it, the copy set aside.
    std::size_t debut = s.i;
    std::size_t fin = 0;
    bool mis_a_part = false;
    // The characters of the record's first `comptes` bytes, so that a long record is
    // counted once, not again with each block.
    std::size_t comptes = 0;
    std::size_t nb_caracteres = 0;
    auto mettre_a_part = [&] {
        if (!mis_a_part)
            s.a_part.assign(plafonner(Vue8(s.texte).substr(debut, fin - debut)));
        mis_a_part = true;
    };
    // Moves `s.i` to the first `arret` (a separator), CR or LF; -1 when the bytes end
    // first.
    auto aller_a = [&](char arret, bool partie_gardee) {
        for (;;) {
            s.i = premier_arret(s.texte, s.i, arret);
            if (s.i < s.texte.size())
                return static_cast<int>(static_cast<unsigned char>(s.texte[s.i]));
            if (partie_gardee && !mis_a_part) {
                fin = s.i;
                if (fin - debut > longueur_max) {
                    nb_caracteres +=
                        caracteres(Vue8(s.texte).substr(debut + comptes, fin - debut - comptes));
                    comptes = fin - debut;
                    if (nb_caracteres > longueur_max)
                        mettre_a_part(); // the rest is skipped, not kept
                }
            }
            std::size_t garder = mis_a_part ? s.i : debut;
            const bool encore = s.remplir(garder);
            if (!mis_a_part) {
                fin -= debut;
                debut = 0;
            }
            if (!encore)
                return -1;
        }
    };
    c = aller_a(guillemet ? '"' : ',', true);
    fin = s.i;
    if (c == '"') { // dropped up to the next comma or line end
        ++s.i;
        c = aller_a(',', false);
    }
    if (c == ',') {
        ++s.i;
        apres_virgule_ = true;
    } else if (c >= 0) {
        // A CR at the end of the text looks into the next block: the record stays.
        std::size_t garder = mis_a_part ? s.i : debut;
        const std::size_t avant = garder;
        fin_de_ligne(garder);
        if (!mis_a_part) {
            debut -= avant - garder;
            fin -= avant - garder;
        }
    }
    if (c < 0 && s.echec && !echec_)
        echec_ = s.echec;
    if (mis_a_part)
        return Vue8(s.a_part);
    return plafonner(Vue8(s.texte).substr(debut, fin - debut));
}

} // namespace ibead
