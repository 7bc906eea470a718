# SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
# SPDX-License-Identifier: GPL-3.0-or-later

# Text given at configure time, made into C++ source.

# Sets `sortie` to a C++ string literal of the UTF-8 bytes of `valeur`, every byte a \x
# escape: no quote, backslash, newline or other character of the value can end the
# literal or reach the code around it.
function(ibead_litteral_cpp sortie valeur)
  string(HEX "${valeur}" hex)
  string(REGEX REPLACE "(..)" "\\\\x\\1" echappe "${hex}")
  set(${sortie} "\"${echappe}\"" PARENT_SCOPE)
endfunction()
