// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the program loads before its window: Qt's own texts in French (context menus,
// standard buttons), and the font that every caption is measured in, shipped beside the
// program for the systems that lack it.

#include <QString>

namespace ibead {

// The window's font family; its captions are sized to fit it at 10 px.
inline const QString famille_fenetre = QStringLiteral("DejaVu Sans");

// Where the font of the window comes from.
enum class Police {
    systeme, // the system has it
    livree,  // loaded from the file shipped beside the program
    absente, // neither: the system substitutes another, with other widths
};

struct LangueEtPolice {
    bool traduction = false; // qtbase_fr.qm loaded and installed
    Police police = Police::absente;
    int id_police = -1; // the application font's id when it was loaded, -1 otherwise
};

// Where the files are looked for.
struct Emplacements {
    QString traductions; // the folder of qtbase_fr.qm
    QString polices;     // the folder of DejaVuSans.ttf
};

// Qt's translations folder on Linux, `translations` beside the executable on Windows; the
// font in `polices` beside the executable.
Emplacements emplacements_du_programme();

// Needs the QApplication; runs before any window is built. A missing or unreadable file is
// no error: Qt's texts stay English, or the system substitutes a font.
LangueEtPolice charger_langue_et_police(const Emplacements& ou = emplacements_du_programme());

} // namespace ibead
