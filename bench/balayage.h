#pragma once
// The drive scan of the start-up, without the window: the same platform calls in the same
// order, for the benchmarks that need no Qt.

#include "plateforme/plateforme.h"

#include <string>

namespace ibead::banc {

// The accepted root (empty when no root holds settings.dat).
std::string balayer(Plateforme& p);

} // namespace ibead::banc
