#pragma once
// UTF-8 text turned into the UTF-16 of the W functions and back.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <climits>
#include <optional>
#include <string>
#include <string_view>

namespace ibead::win32 {

// Strict: a path that is not valid UTF-8 names no file, rather than a file with
// replacement characters in its name.
inline std::optional<std::wstring> en_utf16(std::string_view texte) {
    if (texte.empty()) {
        return std::wstring();
    }
    if (texte.size() > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    const int n_octets = static_cast<int>(texte.size());
    const int n =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, texte.data(), n_octets, nullptr, 0);
    if (n <= 0) {
        return std::nullopt;
    }
    std::wstring large(static_cast<std::size_t>(n), L'\0');
    if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, texte.data(), n_octets, large.data(),
                              n) != n) {
        return std::nullopt;
    }
    return large;
}

// Names on disk are UTF-16 that may hold a lone surrogate; it comes out as U+FFFD.
inline std::string en_utf8(std::wstring_view large) {
    if (large.empty() || large.size() > static_cast<std::size_t>(INT_MAX)) {
        return std::string();
    }
    const int n_car = static_cast<int>(large.size());
    const int n =
        ::WideCharToMultiByte(CP_UTF8, 0, large.data(), n_car, nullptr, 0, nullptr, nullptr);
    if (n <= 0) {
        return std::string();
    }
    std::string texte(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, large.data(), n_car, texte.data(), n, nullptr, nullptr);
    return texte;
}

} // namespace ibead::win32
