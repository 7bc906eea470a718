// SPDX-FileCopyrightText: 2026 Les développeurs de Réglages i-bead
// SPDX-License-Identifier: GPL-3.0-or-later

// Win32 error codes as the error_code of an Echec.

#include "commun/erreurs_windows.h"

#include <gtest/gtest.h>

#include <system_error>
#include <utility>
#include <vector>

namespace ibead {
namespace {

TEST(ErreursWin32, LesCasCourantsDeviennentGeneriques) {
    // Those that a test cannot bring about on a real file: full disk, device failures.
    const std::vector<std::pair<DWORD, std::errc>> cas = {
        {ERROR_WRITE_PROTECT, std::errc::read_only_file_system},
        {ERROR_DISK_FULL, std::errc::no_space_on_device},
        {ERROR_HANDLE_DISK_FULL, std::errc::no_space_on_device},
        {ERROR_NOT_READY, std::errc::io_error},
        {ERROR_CRC, std::errc::io_error},
        {ERROR_GEN_FAILURE, std::errc::io_error},
        {ERROR_DEVICE_NOT_CONNECTED, std::errc::io_error},
    };
    for (const auto& [err, attendu] : cas) {
        SCOPED_TRACE(err);
        const auto code = win32::code_erreur(err);
        EXPECT_EQ(code.category(), std::generic_category());
        EXPECT_EQ(code, attendu);
    }
}

} // namespace
} // namespace ibead
