#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the program asks of the system about its user and itself: the version, the
// country and language of the locale, the user's name, and a registry that keeps
// nothing (no part of the game reads back what it writes there).
namespace platform {

struct OsVersion
{
    int major = 0;
    int minor = 0;
};

// The kernel release's major and minor numbers.
OsVersion GetOsVersion();

// The telephone code of the locale's territory (LC_ALL, then LC_MESSAGES, then LANG;
// "en_GB.UTF-8" gives 44); 1 when the territory is unknown or there is no locale.
int32_t CountryCode();
// The same from a locale text, for tests.
int32_t CountryCodeOf(std::string_view locale);

// The locale's language letters upper-cased ("de_AT" gives "DE"); "ENU" without a locale.
std::string LanguageCode();
std::string LanguageCodeOf(std::string_view locale);

// The login name, cut at 199 characters; nothing when it is not known.
std::optional<std::string> UserName();

// The registry: writes report success and keep nothing; reads find nothing.
inline bool RegistryWrite(std::string_view /*key*/, std::string_view /*name*/, std::string_view /*value*/)
{
    return true;
}
inline std::optional<std::string> RegistryRead(std::string_view /*key*/, std::string_view /*name*/)
{
    return std::nullopt;
}

} // namespace platform
