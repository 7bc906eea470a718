#include "fm/stations.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>

namespace ibead {

// ---- Fields ----

Vue extrait1(Vue texte) {
    const auto p = texte.find(U';');
    return p == Vue::npos ? texte : texte.substr(0, p);
}

Vue extrait2(Vue texte) {
    const auto p = texte.find(U' ');
    return p == Vue::npos ? texte : texte.substr(0, p);
}

Vue restex(Vue texte) {
    const auto p = texte.find(U';');
    return p == Vue::npos ? Vue{} : texte.substr(p + 1);
}

Vue sans_blancs(Vue texte) {
    const auto debut = texte.find_first_not_of(U' ');
    if (debut == Vue::npos)
        return {};
    const auto fin = texte.find_last_not_of(U' ');
    return texte.substr(debut, fin - debut + 1);
}

std::optional<Texte> element_ville(Vue enregistrement) {
    const Vue premier = sans_blancs(extrait1(enregistrement));
    if (premier.empty())
        return std::nullopt;
    Texte element(premier.substr(0, premier.size() - 1));
    element += U" (";
    element += sans_blancs(extrait1(restex(enregistrement)));
    element += U")";
    return element;
}

std::optional<Texte> cle_element(Vue element) {
    const auto p = element.rfind(U'(');
    if (p == Vue::npos || p < 1)
        return std::nullopt;
    return Texte(element.substr(0, p - 1));
}

bool correspond(Vue enregistrement, Vue cle) {
    const Vue premier = extrait1(enregistrement);
    return !premier.empty() && premier.substr(0, premier.size() - 1) == cle;
}

std::vector<Texte> lignes_stations(Vue enregistrement) {
    std::vector<Texte> lignes;
    Vue reste = restex(restex(enregistrement));
    do {
        const Vue frequence = extrait1(reste);
        reste = restex(reste);
        const Vue nom = extrait1(reste);
        reste = restex(reste);
        Texte ligne(frequence);
        ligne += U' ';
        ligne += nom;
        lignes.push_back(std::move(ligne));
    } while (!reste.empty());
    return lignes;
}

// ---- Characters ----

namespace {

constexpr char32_t remplacement = 0xFFFD;

// Decodes one UTF-8 character from `s` (regarder() / avancer()); -1 for an invalid
// sequence, of which the lead byte and the continuation bytes that fitted are consumed.
template <class S> long decoder_utf8(S& s) {
    const int b0 = s.regarder();
    s.avancer();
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
        const int c = s.regarder();
        if (c < bas || c > haut)
            return -1;
        s.avancer();
        cp = (cp << 6) | static_cast<char32_t>(c & 0x3F);
        bas = 0x80;
        haut = 0xBF;
    }
    return static_cast<long>(cp);
}

struct SourceVue {
    std::string_view octets;
    std::size_t i = 0;
    int regarder() const { return i < octets.size() ? static_cast<unsigned char>(octets[i]) : -1; }
    void avancer() { ++i; }
};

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
    for (char32_t c : texte) {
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
    return s;
}

Texte depuis_utf8(std::string_view octets) {
    Texte t;
    t.reserve(octets.size());
    SourceVue s{octets};
    while (s.regarder() >= 0) {
        const long c = decoder_utf8(s);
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
constexpr char32_t fin = 0xFFFFFFFF;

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
} // namespace

// Bytes of the file (or of memory), buffered, with one byte of look-ahead.
struct LecteurStations::Source {
    std::FILE* fichier = nullptr;
    std::string memoire;
    std::array<unsigned char, 65536> tampon{};
    const unsigned char* donnees = nullptr;
    std::size_t n = 0;
    std::size_t i = 0;
    std::size_t total = 0;
    bool epuise = false;
    std::optional<Echec> echec;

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
        epuise = true;
        n = i = 0;
    }

    bool remplir() {
        if (epuise)
            return false;
        if (!fichier) { // memory: one block
            epuise = true;
            return false;
        }
        n = std::fread(tampon.data(), 1, tampon.size(), fichier);
        i = 0;
        donnees = tampon.data();
        if (n == 0) {
            if (std::ferror(fichier))
                echec = echec_errno(Etape::lecture, errno != 0 ? errno : EIO);
            epuise = true;
            return false;
        }
        total += n;
        if (total > taille_max) {
            echec = echec_errno(Etape::lecture, EFBIG);
            epuise = true;
            n = i = 0;
            return false;
        }
        return true;
    }

    int regarder() {
        if (i >= n && !remplir())
            return -1;
        return donnees[i];
    }
    void avancer() { ++i; }

    bool rembobiner() {
        if (!fichier) {
            if (echec)
                return false;
            donnees = reinterpret_cast<const unsigned char*>(memoire.data());
            n = memoire.size();
            i = 0;
            epuise = false;
            return true;
        }
        errno = 0;
        if (std::fseek(fichier, 0, SEEK_SET) != 0) {
            echec = echec_errno(Etape::lecture, errno != 0 ? errno : EIO);
            return false;
        }
        std::clearerr(fichier);
        n = i = total = 0;
        epuise = false;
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
    LecteurStations lecteur(std::move(source));
    if (auto e = lecteur.preparer())
        return *e;
    return lecteur;
}

LecteurStations LecteurStations::depuis_octets(std::string octets) {
    auto source = std::make_unique<Source>();
    source->memoire = std::move(octets);
    LecteurStations lecteur(std::move(source));
    auto e = lecteur.preparer();
    (void)e; // memory cannot fail
    return lecteur;
}

std::optional<Echec> LecteurStations::preparer() {
    Source& s = *source_;
    if (!s.fichier)
        s.rembobiner();
    // The whole file decides the encoding.
    bool marque = false;
    if (s.regarder() == 0xEF) {
        s.avancer();
        if (s.regarder() == 0xBB) {
            s.avancer();
            marque = s.regarder() == 0xBF;
        }
    }
    bool valide = true;
    if (!marque) {
        if (!s.rembobiner())
            return s.echec;
        while (s.regarder() >= 0) {
            if (decoder_utf8(s) < 0) {
                valide = false;
                break;
            }
        }
        if (s.echec)
            return s.echec;
    }
    if (!s.rembobiner())
        return s.echec;
    if (marque) {
        // After a rewind a file's buffer is empty until looked at: look before each step.
        for (int k = 0; k < 3; ++k) {
            s.regarder();
            s.avancer();
        }
    }
    codage_ = valide ? Codage::utf8 : Codage::windows1252;
    return std::nullopt;
}

char32_t LecteurStations::caractere() {
    Source& s = *source_;
    for (;;) {
        const int b = s.regarder();
        if (b < 0) {
            if (s.echec && !echec_)
                echec_ = s.echec;
            return fin;
        }
        char32_t c;
        if (codage_ == Codage::utf8) {
            const long r = decoder_utf8(s);
            c = r < 0 ? remplacement : static_cast<char32_t>(r);
        } else {
            s.avancer();
            c = depuis_1252(static_cast<unsigned char>(b));
        }
        if (c != 0)
            return c;
    }
}

char32_t LecteurStations::prendre() {
    if (a_remis_) {
        a_remis_ = false;
        return remis_;
    }
    return caractere();
}

void LecteurStations::fin_de_ligne(char32_t c) {
    if (c != U'\r')
        return;
    const char32_t suite = prendre();
    if (suite != U'\n') {
        remis_ = suite;
        a_remis_ = true;
    }
}

std::optional<Texte> LecteurStations::suivant() {
    auto ligne = [](char32_t c) { return c == U'\r' || c == U'\n'; };
    char32_t c;
    for (;;) {
        c = prendre();
        while (c == U' ')
            c = prendre();
        if (c == fin) {
            if (apres_virgule_) {
                apres_virgule_ = false;
                return Texte{};
            }
            return std::nullopt;
        }
        if (!ligne(c))
            break;
        fin_de_ligne(c);
        if (apres_virgule_) { // "a," at the end of a line: an empty record after the comma
            apres_virgule_ = false;
            return Texte{};
        }
        // an empty line: no record
    }
    apres_virgule_ = false;
    Texte r;
    auto ajouter = [&r](char32_t x) {
        if (r.size() < longueur_max)
            r += x;
    };
    if (c == U'"') {
        for (;;) {
            c = prendre();
            if (c == fin)
                return r;
            if (c == U'"')
                break;
            if (ligne(c)) {
                fin_de_ligne(c);
                return r;
            }
            ajouter(c);
        }
        // Dropped up to the next comma or line end.
        for (;;) {
            c = prendre();
            if (c == fin)
                return r;
            if (c == U',') {
                apres_virgule_ = true;
                return r;
            }
            if (ligne(c)) {
                fin_de_ligne(c);
                return r;
            }
        }
    }
    for (;;) {
        if (c == U',') {
            apres_virgule_ = true;
            return r;
        }
        if (ligne(c)) {
            fin_de_ligne(c);
            return r;
        }
        ajouter(c);
        c = prendre();
        if (c == fin)
            return r;
    }
}

} // namespace ibead
