/*
 * Reads the locale variables, the kernel release and the password database afresh on each call,
 * and reduces them to small values with fixed fallbacks. The country and language functions
 * without an argument pass the environment's locale to the ones that parse text.
 */
#include "platform/system.h"

#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "platform/encoding.h"

namespace platform {
namespace {

constexpr size_t kUserNameLimit = 199;

std::string_view Locale()
{
    // The first variable with text wins; one set to nothing counts as unset, so an empty LC_ALL
    // lets LANG decide.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return {};
}

bool NoLocale(std::string_view locale)
{
    return locale.empty() || locale == "C" || locale == "POSIX";
}

std::string Upper(std::string_view text)
{
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

} // namespace

OsVersion GetOsVersion()
{
    OsVersion version;
    utsname name;
    // Whatever is not read stays 0; a release "6.8.0-generic" gives 6 and 8.
    if (::uname(&name) == 0)
        std::sscanf(name.release, "%d.%d", &version.major, &version.minor);
    return version;
}

int32_t CountryCodeOf(std::string_view locale)
{
    if (NoLocale(locale))
        return 1;
    const size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos)
        return 1;
    // Two characters are enough: "de_AT.UTF-8" yields "AT", hence 43. An underscore at the very
    // end yields an empty territory, which matches no entry and falls through to 1.
    const std::string territory = Upper(locale.substr(underscore + 1, 2));
    static const struct
    {
        const char* territory;
        int32_t code;
    } codes[] = {{"GB", 44}, {"IE", 353}, {"AT", 43}, {"AU", 61}, {"NZ", 64},
                 {"BE", 32}, {"BR", 55},  {"US", 1},  {"DK", 45}, {"FR", 33},
                 {"DE", 49}, {"IT", 39},  {"NL", 31}, {"ES", 34}, {"PT", 351}};
    for (const auto& c : codes)
        if (territory == c.territory)
            return c.code;
    return 1;
}

int32_t CountryCode()
{
    return CountryCodeOf(Locale());
}

std::string LanguageCodeOf(std::string_view locale)
{
    if (NoLocale(locale))
        return "ENU";
    // Counting stops at the first non-letter, so "_GB" has no letters and gives "ENU".
    size_t letters = 0;
    while (letters < locale.size() && ((locale[letters] >= 'a' && locale[letters] <= 'z') ||
                                       (locale[letters] >= 'A' && locale[letters] <= 'Z')))
        ++letters;
    return letters == 0 ? std::string("ENU") : Upper(locale.substr(0, letters));
}

std::string LanguageCode()
{
    return LanguageCodeOf(Locale());
}

std::optional<std::string> UserName()
{
    std::string name;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_name != nullptr)
        name = entry->pw_name;
    else if (const char* user = std::getenv("USER"); user != nullptr)
        name = user;
    if (name.empty())
        return std::nullopt;
    // Converting before cutting makes the limit count single-byte characters, so the cut cannot
    // split a UTF-8 sequence.
    name = Utf8ToCp1252(name);
    if (name.size() > kUserNameLimit)
        name.resize(kUserNameLimit);
    return name;
}

} // namespace platform
