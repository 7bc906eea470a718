// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The command line: its arguments read, one command run on the player's file through the
// same steps as the window's buttons, and the exit status that says how it went.

#include "cli/flux.h"
#include "plateforme/plateforme.h"

#include <span>
#include <string>

namespace ibead::cli {

// Exit statuses, each its own failure, as --help and the user's guide list them.
enum class Statut : int {
    succes = 0,
    usage = 2,            // arguments that no command takes
    introuvable = 3,      // no drive holds the player
    fichier_refuse = 4,   // the player's file (or the backup) cannot be read or shown
    valeur_refusee = 5,   // a name or a value refused, on the command line or in a profile
    ecriture = 6,         // the player's file, the backup or the profile could not be written
    profil_illisible = 7, // the profile to import cannot be read
    sortie = 8,           // the standard output could not be written
};

inline constexpr char nom_programme[] = "reglages-ibead-cli";

// Runs the command that `arguments` (without the program's name) give, on `plateforme`;
// what is asked for goes to `sortie`, every message to `erreurs`.
int executer(std::span<const std::string> arguments, Plateforme& plateforme, Flux& sortie,
             Flux& erreurs);

std::string texte_aide();
std::string texte_version();
// Every field's name and the values it accepts, one per line, in the table's order.
std::string texte_champs();

} // namespace ibead::cli
