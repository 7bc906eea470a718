// SPDX-FileCopyrightText: 2027 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plateforme/fil.h"

#ifdef __linux__
#include <sched.h>
#endif

namespace ibead {

#ifdef __linux__

int processeur_courant() {
    return sched_getcpu();
}

void quitter_processeur(int processeur) {
    if (processeur < 0 || processeur >= CPU_SETSIZE)
        return;
    cpu_set_t permis;
    CPU_ZERO(&permis);
    // More processors than a cpu_set_t holds: the call fails, and the thread stays put.
    if (sched_getaffinity(0, sizeof permis, &permis) != 0 || !CPU_ISSET(processeur, &permis) ||
        CPU_COUNT(&permis) < 2)
        return;
    CPU_CLR(processeur, &permis);
    sched_setaffinity(0, sizeof permis, &permis);
}

#else

int processeur_courant() {
    return -1;
}

void quitter_processeur(int) {}

#endif

} // namespace ibead
