#include "fm/stations.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace ibead {

// ---- Fields ----
// The same rules over UTF-32 and over valid UTF-8: the separators are ASCII, so a byte
// search finds them as a character search would.

namespace {

template <class V> V avant(V texte, typename V::value_type separateur) {
    const auto p = texte.find(separateur);
    return p == V::npos ? texte : texte.substr(0, p);
}

template <class V> V apres(V texte, typename V::value_type separateur) {
    const auto p = texte.find(separateur);
    return p == V::npos ? V{} : texte.substr(p + 1);
}

template <class V> V blancs_retires(V texte) {
    const auto debut = texte.find_first_not_of(typename V::value_type(' '));
    if (debut == V::npos)
        return {};
    const auto fin = texte.find_last_not_of(typename V::value_type(' '));
    return texte.substr(debut, fin - debut + 1);
}

// Without its last character; the text is not empty.
Vue sans_dernier(Vue texte) {
    return texte.substr(0, texte.size() - 1);
}
Vue8 sans_dernier(Vue8 texte) {
    std::size_t n = texte.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(texte[n]) & 0xC0) == 0x80)
        --n;
    return texte.substr(0, n);
}

template <class V, class T = std::basic_string<typename V::value_type>>
std::optional<T> element_de(V enregistrement) {
    using C = typename V::value_type;
    const V premier = blancs_retires(avant(enregistrement, C(';')));
    if (premier.empty())
        return std::nullopt;
    const V cle = sans_dernier(premier);
    const V second = blancs_retires(avant(apres(enregistrement, C(';')), C(';')));
    T element;
    element.reserve(cle.size() + second.size() + 3);
    element += cle;
    element += C(' ');
    element += C('(');
    element += second;
    element += C(')');
    return element;
}

template <class V, class T = std::basic_string<typename V::value_type>>
std::optional<T> cle_de(V element) {
    const auto p = element.rfind(typename V::value_type('('));
    if (p == V::npos || p < 1)
        return std::nullopt;
    return T(sans_dernier(element.substr(0, p)));
}

template <class V> bool correspond_a(V enregistrement, V cle) {
    const V premier = avant(enregistrement, typename V::value_type(';'));
    // Cheap refusal first: the key must begin the record.
    if (premier.size() <= cle.size() || premier.compare(0, cle.size(), cle) != 0)
        return false;
    return sans_dernier(premier).size() == cle.size();
}

template <class V, class T = std::basic_string<typename V::value_type>>
std::vector<T> lignes_de(V enregistrement) {
    using C = typename V::value_type;
    std::vector<T> lignes;
    V reste = apres(apres(enregistrement, C(';')), C(';'));
    do {
        const V frequence = avant(reste, C(';'));
        reste = apres(reste, C(';'));
        const V nom = avant(reste, C(';'));
        reste = apres(reste, C(';'));
        T ligne;
        ligne.reserve(frequence.size() + nom.size() + 1);
        ligne += frequence;
        ligne += C(' ');
        ligne += nom;
        lignes.push_back(std::move(ligne));
    } while (!reste.empty());
    return lignes;
}

} // namespace

Vue extrait1(Vue texte) {
    return avant(texte, U';');
}
Vue8 extrait1(Vue8 texte) {
    return avant(texte, ';');
}
Vue extrait2(Vue texte) {
    return avant(texte, U' ');
}
Vue8 extrait2(Vue8 texte) {
    return avant(texte, ' ');
}
Vue restex(Vue texte) {
    return apres(texte, U';');
}
Vue8 restex(Vue8 texte) {
    return apres(texte, ';');
}
Vue sans_blancs(Vue texte) {
    return blancs_retires(texte);
}
Vue8 sans_blancs(Vue8 texte) {
    return blancs_retires(texte);
}

std::optional<Texte> element_ville(Vue enregistrement) {
    return element_de(enregistrement);
}
std::optional<std::string> element_ville(Vue8 enregistrement) {
    return element_de(enregistrement);
}
std::optional<Texte> cle_element(Vue element) {
    return cle_de(element);
}
std::optional<std::string> cle_element(Vue8 element) {
    return cle_de(element);
}
bool correspond(Vue enregistrement, Vue cle) {
    return correspond_a(enregistrement, cle);
}
bool correspond(Vue8 enregistrement, Vue8 cle) {
    return correspond_a(enregistrement, cle);
}
std::vector<Texte> lignes_stations(Vue enregistrement) {
    return lignes_de(enregistrement);
}
std::vector<std::string> lignes_stations(Vue8 enregistrement) {
    return lignes_de(enregistrement);
}

// ---- Characters ----

namespace {

constexpr char32_t remplacement = 0xFFFD;

// Decodes one UTF-8 character at `p` (before `fin`), moving `p` past it; -1 for an
// invalid sequence, of which the lead byte and the continuation bytes that fitted are
// consumed.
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
        return -1;
    }
    for (int k = 0; k < suite; ++k) {
        if (p == fin || *p < bas || *p > haut)
            return -1;
        cp = (cp << 6) | static_cast<char32_t>(*p++ & 0x3F);
        bas = 0x80;
        haut = 0xBF;
    }
    return static_cast<long>(cp);
}

const unsigned char* octets_de(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Whether the whole text is valid UTF-8. ASCII, nearly all of a station list, is passed
// eight bytes at a time.
bool utf8_valide(std::string_view s) {
    const unsigned char* p = octets_de(s);
    const unsigned char* const fin = p + s.size();
    while (p != fin) {
        while (fin - p >= 8) {
            std::uint64_t huit;
            std::memcpy(&huit, p, 8);
            if ((huit & 0x8080808080808080u) != 0)
                break;
            p += 8;
        }
        if (p == fin)
            break;
        if (*p < 0x80) {
            ++p;
        } else if (decoder_utf8(p, fin) < 0) {
            return false;
        }
    }
    return true;
}

void ajouter_utf8(std::string& s, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = remplacement;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Valid UTF-8 of text read as Windows-1252, without its NULs.
std::string depuis_1252_tout(std::string_view s) {
    std::string r;
    r.reserve(s.size() + s.size() / 8);
    for (const char o : s) {
        const auto b = static_cast<unsigned char>(o);
        if (b == 0)
            continue;
        if (b < 0x80)
            r += o;
        else
            ajouter_utf8(r, depuis_1252(b));
    }
    return r;
}

// Valid UTF-8 of text meant as UTF-8, without its NULs: what does not decode is U+FFFD.
std::string assainir_utf8(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    const unsigned char* p = octets_de(s);
    const unsigned char* const fin = p + s.size();
    while (p != fin) {
        const long c = decoder_utf8(p, fin);
        if (c != 0)
            ajouter_utf8(r, c < 0 ? remplacement : static_cast<char32_t>(c));
    }
    return r;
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

std::string en_utf8(Vue texte) {
    std::string s;
    s.reserve(texte.size());
    for (char32_t c : texte)
        ajouter_utf8(s, c);
    return s;
}

Texte depuis_utf8(std::string_view octets) {
    Texte t;
    t.reserve(octets.size());
    const unsigned char* p = octets_de(octets);
    const unsigned char* const fin = p + octets.size();
    while (p != fin) {
        const long c = decoder_utf8(p, fin);
        t += c < 0 ? remplacement : static_cast<char32_t>(c);
    }
    return t;
}

// ---- Reading the file ----

namespace {
int& compte_ouverts() {
    static int n = 0;
    return n;
}

#ifdef _WIN32
std::wstring chemin_large(const std::string& chemin) {
    std::wstring w;
    for (char32_t c : depuis_utf8(chemin)) {
        if (c >= 0x10000) {
            c -= 0x10000;
            w += static_cast<wchar_t>(0xD800 + (c >> 10));
            w += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
        } else {
            w += static_cast<wchar_t>(c);
        }
    }
    return w;
}
#endif

// The size of an open plain file, or -1 when it is something else or unknown.
long long taille_fichier(std::FILE* f) {
#ifdef _WIN32
    struct _stat64 st {};
    if (_fstat64(_fileno(f), &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG)
        return -1;
#else
    struct stat st {};
    if (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
#endif
    return static_cast<long long>(st.st_size);
}

// Reads the file from its current position to its end, at most taille_max bytes.
std::optional<Echec> lire_tout(std::FILE* f, std::string& octets) {
    const long long annoncee = taille_fichier(f);
    if (annoncee > static_cast<long long>(LecteurStations::taille_max))
        return echec_errno(Etape::lecture, EFBIG);
    // One byte more than announced, so that the end is seen by the first read.
    octets.resize(annoncee >= 0 ? static_cast<std::size_t>(annoncee) + 1 : std::size_t{1} << 16);
    std::size_t lus = 0;
    for (;;) {
        if (lus == octets.size()) {
            if (lus > LecteurStations::taille_max) {
                std::string().swap(octets); // gives the memory back, which assigning may not
                return echec_errno(Etape::lecture, EFBIG);
            }
            octets.resize(std::min(octets.size() * 2, LecteurStations::taille_max + 1));
        }
        errno = 0;
        const std::size_t n = std::fread(octets.data() + lus, 1, octets.size() - lus, f);
        lus += n;
        if (n == 0) {
            if (std::ferror(f)) {
                std::string().swap(octets); // gives the memory back, which assigning may not
                return echec_errno(Etape::lecture, errno != 0 ? errno : EIO);
            }
            break;
        }
    }
    octets.resize(lus);
    return std::nullopt;
}

// The first of `a`, `b`, `c` in `d` from `i` (before `n`), else `n`. Eight bytes at a
// time: a byte equal to one of them is a zero byte of the word xored with it.
std::size_t chercher(const char* d, std::size_t i, std::size_t n, char a, char b, char c) {
    constexpr std::uint64_t uns = 0x0101010101010101u;
    constexpr std::uint64_t hauts = 0x8080808080808080u;
    const auto motif = [](char x) { return uns * static_cast<unsigned char>(x); };
    const auto zero = [](std::uint64_t x) { return (x - uns) & ~x & hauts; };
    const std::uint64_t ma = motif(a), mb = motif(b), mc = motif(c);
    while (n - i >= 8) {
        std::uint64_t huit;
        std::memcpy(&huit, d + i, 8);
        if ((zero(huit ^ ma) | zero(huit ^ mb) | zero(huit ^ mc)) != 0)
            break;
        i += 8;
    }
    while (i < n && d[i] != a && d[i] != b && d[i] != c)
        ++i;
    return i;
}

// At most longueur_max characters of valid UTF-8.
Vue8 plafonner(Vue8 r) {
    if (r.size() <= LecteurStations::longueur_max)
        return r;
    std::size_t caracteres = 0;
    for (std::size_t k = 0; k < r.size(); ++k) {
        if ((static_cast<unsigned char>(r[k]) & 0xC0) != 0x80 &&
            ++caracteres > LecteurStations::longueur_max)
            return r.substr(0, k);
    }
    return r;
}

} // namespace

// The whole text, as valid UTF-8 without NUL, and the reading position in it.
struct LecteurStations::Source {
    std::FILE* fichier = nullptr;
    std::string octets;
    std::size_t i = 0;

    Source() = default;
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    ~Source() { fermer(); }

    void fermer() {
        if (fichier) {
            std::fclose(fichier);
            fichier = nullptr;
            --compte_ouverts();
        }
        std::string().swap(octets); // gives the memory back, which assigning may not
        i = 0;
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

Resultat<LecteurStations> LecteurStations::ouvrir(const std::string& chemin) {
    auto source = std::make_unique<Source>();
    errno = 0;
#ifdef _WIN32
    source->fichier = _wfopen(chemin_large(chemin).c_str(), L"rb");
#else
    source->fichier = std::fopen(chemin.c_str(), "rb");
#endif
    if (!source->fichier) {
        const int err = errno != 0 ? errno : ENOENT;
        // Windows refuses to open a folder as "access denied": say what it is.
        std::error_code ec;
        const std::filesystem::path p(std::u8string(chemin.begin(), chemin.end()));
        if (err == EACCES && std::filesystem::is_directory(p, ec))
            return echec_errno(Etape::ouverture, EISDIR);
        return echec_errno(Etape::ouverture, err);
    }
    ++compte_ouverts();
    if (auto e = lire_tout(source->fichier, source->octets))
        return *e;
    LecteurStations lecteur(std::move(source));
    lecteur.preparer();
    return lecteur;
}

LecteurStations LecteurStations::depuis_octets(std::string octets) {
    auto source = std::make_unique<Source>();
    source->octets = std::move(octets);
    LecteurStations lecteur(std::move(source));
    lecteur.preparer();
    return lecteur;
}

void LecteurStations::preparer() {
    // The whole text decides the encoding; then it becomes valid UTF-8 without NUL, once.
    std::string& s = source_->octets;
    const bool marque = s.size() >= 3 && s.compare(0, 3, "\xEF\xBB\xBF") == 0;
    const std::size_t debut = marque ? 3 : 0;
    const bool valide = utf8_valide(std::string_view(s).substr(debut));
    codage_ = marque || valide ? Codage::utf8 : Codage::windows1252;
    if (!valide) {
        s = marque ? assainir_utf8(std::string_view(s).substr(debut)) : depuis_1252_tout(s);
        source_->i = 0;
        return;
    }
    if (std::memchr(s.data() + debut, 0, s.size() - debut))
        s.erase(std::remove(s.begin() + static_cast<std::ptrdiff_t>(debut), s.end(), '\0'),
                s.end());
    source_->i = debut;
}

void LecteurStations::fin_de_ligne() {
    // At a CR or LF: past it, and past the LF of a CR LF.
    const std::string& s = source_->octets;
    std::size_t& i = source_->i;
    if (s[i++] == '\r' && i < s.size() && s[i] == '\n')
        ++i;
}

std::optional<Vue8> LecteurStations::suivant_utf8() {
    const std::string& s = source_->octets;
    const char* const d = s.data();
    const std::size_t n = s.size();
    std::size_t& i = source_->i;
    for (;;) {
        while (i < n && d[i] == ' ')
            ++i;
        if (i >= n) {
            if (apres_virgule_) {
                apres_virgule_ = false;
                return Vue8{};
            }
            return std::nullopt;
        }
        if (d[i] != '\r' && d[i] != '\n')
            break;
        fin_de_ligne();
        if (apres_virgule_) { // "a," at the end of a line: an empty record after the comma
            apres_virgule_ = false;
            return Vue8{};
        }
        // an empty line: no record
    }
    apres_virgule_ = false;
    std::size_t fin;
    Vue8 r;
    if (d[i] == '"') {
        const std::size_t debut = i + 1;
        fin = chercher(d, debut, n, '"', '\r', '\n');
        r = plafonner(Vue8(d + debut, fin - debut));
        // After the closing quote, dropped up to the next comma or line end.
        if (fin < n && d[fin] == '"')
            fin = chercher(d, fin + 1, n, ',', '\r', '\n');
    } else {
        fin = chercher(d, i, n, ',', '\r', '\n');
        r = plafonner(Vue8(d + i, fin - i));
    }
    i = fin;
    if (i < n) {
        if (d[i] == ',') {
            ++i;
            apres_virgule_ = true;
        } else {
            fin_de_ligne();
        }
    }
    return r;
}

std::optional<Texte> LecteurStations::suivant() {
    const auto r = suivant_utf8();
    if (!r)
        return std::nullopt;
    return depuis_utf8(*r);
}

} // namespace ibead
