// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The Linux platform: drives are mount points, written with a trailing "/" as roots; the
// path separator "/" stands for the backslash of drive roots. Listing the drives reads the
// mount table only: no mount point is opened until its current folder is asked for.

#include "plateforme/systeme.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ibead {

// What the attribute code asks of a FAT filesystem, kept apart so that tests can play a
// FAT drive without mounting one.
class AccesFat {
public:
    virtual ~AccesFat() = default;
    // Whether the file lies on a FAT filesystem (vfat, msdos); fd may be of O_PATH.
    virtual Resultat<bool> est_fat(int fd) = 0;
    virtual Resultat<std::uint32_t> lire(int fd) = 0;
    virtual Resultat<void> ecrire(int fd, std::uint32_t octet) = 0;

protected:
    // Never copied through this interface: that would slice.
    AccesFat() = default;
    AccesFat(const AccesFat&) = default;
    AccesFat& operator=(const AccesFat&) = default;
};

// statfs and the FAT ioctls of the kernel.
std::unique_ptr<AccesFat> acces_fat_noyau();

// Its calls keep no state between them, so a probe that hangs in the kernel can be left
// behind on a thread of its own while the others go on.
class PlateformeLinux : public PlateformeSysteme {
public:
    explicit PlateformeLinux(std::unique_ptr<AccesFat> fat = acces_fat_noyau(),
                             std::string mountinfo = "/proc/self/mountinfo");

    std::vector<std::string> lecteurs() override;
    Resultat<std::string> dossier_courant(const std::string& lecteur) override;
    bool est_racine(const std::string& dossier) override;
    using Plateforme::lister;
    Resultat<std::vector<std::string>> lister(const std::string& dossier, const std::string& nom,
                                              Lien lien) override;
    Resultat<std::uint64_t> taille(const std::string& chemin) override;
    Resultat<void> fixer_attributs(const std::string& chemin, Attributs a) override;
    Resultat<Attributs> lire_attributs(const std::string& chemin) override;
    std::string dossier_programme() override;
    char separateur() const override { return '/'; }

private:
    std::unique_ptr<AccesFat> fat_;
    std::string mountinfo_;
};

} // namespace ibead
