// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "outils/messages_enregistres.h"

#include <utility>

namespace ibead {

MessagesEnregistres::MessagesEnregistres()
    : precedent_(Messages::remplacer([this](const QString& t) {
          textes << t;
          if (pendant) {
              pendant(t);
          }
      })) {}

MessagesEnregistres::~MessagesEnregistres() {
    Messages::remplacer(std::move(precedent_));
}

} // namespace ibead
