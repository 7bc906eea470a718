// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The station list: its records, the fields inside them, the town items and the station
// lines. No Qt. Text is valid UTF-8 and is handled as characters, never as bytes: ";",
// " ", "(" are single bytes that no other character contains, and dropping the last
// character drops all of its bytes.

#include "commun/resultat.h"
#include "plateforme/plateforme.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ibead {

// Valid UTF-8 text, as the reader hands its records out.
using Vue8 = std::string_view;

// Before the first ";": the whole text when there is none.
Vue8 extrait1(Vue8 texte);
// Before the first blank: the whole text when there is none.
Vue8 extrait2(Vue8 texte);
// After the first ";": empty when there is none.
Vue8 restex(Vue8 texte);
// Without the blanks (spaces only) at both ends.
Vue8 sans_blancs(Vue8 texte);

// The town selector's item for a record: key (first field trimmed, its last character
// dropped), " (", the second field trimmed, ")". Nothing when the trimmed first field is
// empty, since no town can be named by it.
std::optional<std::string> element_ville(Vue8 enregistrement);
// The same item appended to `sortie`, which then keeps its memory from one town to the
// next; false, and nothing appended, when there is none.
bool ajouter_element_ville(Vue8 enregistrement, std::string& sortie);
// The town key of a selector item: the text before the " (" of its last "(". Nothing
// when the text holds no "(" at position 2 or later.
std::optional<std::string> cle_element(Vue8 element);
// Whether a record is the town of `cle`: its first field, untrimmed, without its last
// character, equals the key exactly. A record with an empty first field names no town.
bool correspond(Vue8 enregistrement, Vue8 cle);
// The station lines of a record (empty when none matched): "frequency name" pairs after
// the first two fields; always at least one line.
std::vector<std::string> lignes_stations(Vue8 enregistrement);

// A Windows-1252 byte as a character (a code point).
char32_t depuis_1252(unsigned char octet);

enum class Codage { utf8, windows1252 };

// Reads a station list record by record, a block of the file at a time, in one pass: each
// block is checked as UTF-8 as it is turned into text. Valid UTF-8 (with or without a
// byte-order mark; a mark always means UTF-8) is read as UTF-8, anything else as
// Windows-1252. A list without a mark is taken for UTF-8 until a byte says otherwise; its
// records are then read again from the first one, in Windows-1252, and reprise() says so.
//
// Records: a record ends at a comma or a line end (CR LF, LF or CR). Blanks before a
// record are skipped; a line holding nothing else gives no record. A record beginning
// with a double quote runs to the next double quote, commas included; what follows the
// closing quote up to the next comma or line end is dropped. A quote still open at the
// line end is closed there, so one stray quote never swallows the rest of the file. NUL
// characters are dropped. A record keeps at most `longueur_max` characters; the rest of
// it is skipped.
//
// `taille_bloc` is how many bytes are read at a time; any size gives the same records
// (the tests read with tiny blocks, so that every rule meets the end of a block).
class LecteurStations {
public:
    static constexpr std::size_t longueur_max = 65536;
    // Larger files are refused: no station list comes near it.
    static constexpr std::size_t taille_max = 64u << 20;
    static constexpr std::size_t bloc_defaut = 64u << 10;

    // Opened through the platform. Fails when the file cannot be opened, is not a plain
    // file that can be read to its end, or is larger than taille_max.
    static Resultat<LecteurStations> ouvrir(Plateforme& plateforme, const std::string& chemin,
                                            std::size_t taille_bloc = bloc_defaut);
    // The same reading over bytes in memory.
    static LecteurStations depuis_octets(std::string octets, std::size_t taille_bloc = bloc_defaut);

    LecteurStations(LecteurStations&&) noexcept;
    LecteurStations& operator=(LecteurStations&&) noexcept;
    ~LecteurStations();

    // The next record, as valid UTF-8 without NUL; nothing at the end of the file or
    // after a read error. The view lives until the next call.
    std::optional<Vue8> suivant_utf8();
    // True, once, when the list turned out not to be UTF-8 and the record just given (or
    // the end, after a read error) comes from a new reading from its start: what was read
    // before is to be forgotten.
    bool reprise();
    // The read error that ended the records, if any.
    const std::optional<Echec>& echec() const { return echec_; }
    // The list's encoding: certain once its records have all been read.
    Codage codage() const;
    // The size of the list in bytes, as the file gave it at the open (0 when it could not).
    std::size_t taille() const;
    // Closes the file and frees its text (also done on destruction).
    void fermer();

    // Readers whose file is open right now, in this process. For the tests, which check
    // that no list is left open; the program never reads it.
    static int ouverts();

private:
    struct Source;
    explicit LecteurStations(std::unique_ptr<Source> source);
    std::optional<Echec> preparer();
    std::optional<Vue8> lire_enregistrement();
    int regarder(std::size_t& garder); // the byte at the position, -1 at the end
    void fin_de_ligne(std::size_t& garder);

    std::unique_ptr<Source> source_;
    std::optional<Echec> echec_;
    bool apres_virgule_ = false;
    bool reprise_ = false;
};

} // namespace ibead
