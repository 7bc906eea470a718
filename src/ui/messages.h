// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Every message box of the program goes through here, so tests answer them without a
// box on screen.

#include <QString>

#include <functional>
#include <string>
#include <system_error>

class QWidget;

namespace ibead {

class Messages {
public:
    // Modal, one OK button, no icon, the window caption as title, plain text.
    static void afficher(QWidget* parent, const QString& texte);

    // Tests: every message goes to `repondeur` instead of a box (nullptr restores boxes).
    // Gives the one it replaces. The program never calls it: this and the station readers'
    // count (LecteurStations::ouverts) are the only mutable globals of src/, both for tests.
    using Repondeur = std::function<void(const QString& texte)>;
    static Repondeur remplacer(Repondeur repondeur);
};

// The reason of a failure as every message names it.
QString raison_affichee(std::error_code code);
// A path of the platform as shown to the user; bytes that are no text show as U+FFFD.
QString chemin_affiche(const std::string& chemin);

} // namespace ibead
