// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A platform whose drive probes give up: a hung network mount or a drive that spins up
// must not freeze the start-up. Asking a drive for its folder and listing that folder run
// on a helper thread; when they have not answered within the delay the drive is taken as
// not ready and the thread is left behind, never joined (a call stuck in the kernel cannot
// be cancelled). The scan asks every drive within one delay for all, so that dead drives
// cost one delay together, and a dead drive holds up no other. Every other call goes
// straight to the platform underneath.

#include "plateforme/plateforme.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ibead {

class PlateformeDelai final : public Plateforme {
public:
    static constexpr std::chrono::milliseconds delai_standard{3000};
    // A scan asks its drives one after the other on one helper thread, and adds a helper
    // whenever no drive has answered for this long: far beyond what a drive that answers
    // takes, far within the delay.
    static constexpr std::chrono::milliseconds patience_standard{25};

    // `interne` is shared with the helper threads, so it outlives any of them left behind.
    explicit PlateformeDelai(std::shared_ptr<Plateforme> interne,
                             std::chrono::milliseconds delai = delai_standard,
                             std::chrono::milliseconds patience = patience_standard);
    ~PlateformeDelai() override;

    std::vector<std::string> lecteurs() override;
    // Starts the drive's time: the listing of the folder it gives shares the same delay.
    Resultat<std::string> dossier_courant(const std::string& lecteur) override;
    bool est_racine(const std::string& dossier) override;
    // The drives in order on one helper thread, with another started whenever none has
    // answered for the patience; what has not answered when the delay runs out is a drive
    // not ready (a folder given in time still counts).
    void sonder(const std::vector<std::string>& lecteurs, const std::string& nom,
                const std::function<void(std::size_t, Sondage)>& reponse) override;
    using Plateforme::ecrire_fichier;
    using Plateforme::lire_fichier;
    using Plateforme::lister;
    Resultat<std::vector<std::string>> lister(const std::string& dossier, const std::string& nom,
                                              Lien lien) override;
    Resultat<std::uint64_t> taille(const std::string& chemin) override;
    Resultat<void> fixer_attributs(const std::string& chemin, Attributs a) override;
    Resultat<Attributs> lire_attributs(const std::string& chemin) override;
    Resultat<std::size_t> lire_fichier(const std::string& chemin, std::span<std::uint8_t> octets,
                                       Lien lien) override;
    Resultat<void> ecrire_fichier(const std::string& chemin, std::span<const std::uint8_t> octets,
                                  bool* cree, Lien lien) override;
    Resultat<void> supprimer(const std::string& chemin) override;
    Resultat<std::unique_ptr<FichierLecture>> ouvrir_lecture(const std::string& chemin) override;
    std::string dossier_programme() override;
    char separateur() const override;

    // Probes given up on that have not answered yet.
    int en_attente() const;

    struct Attente; // probes still running after being given up on, shared with their threads

private:
    std::shared_ptr<Plateforme> interne_;
    std::chrono::milliseconds delai_;
    std::chrono::milliseconds patience_;
    std::shared_ptr<Attente> attente_;
    // The folder the last drive gave, and when that drive's time runs out.
    std::string dossier_sonde_;
    std::chrono::steady_clock::time_point echeance_sonde_{};
};

} // namespace ibead
