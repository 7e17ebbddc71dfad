/*
 * Runs a table of locale names through the country and language look-ups, then makes a few system
 * queries.
 */
#include "platform/system.h"

#include <gtest/gtest.h>

namespace {

TEST(Locale, CountryAndLanguage)
{
    // The part after the underscore sets the country and the part before it the language: "de_AT"
    // gives 43 and "DE". "nl" has no country part and gets 1; "C", "POSIX" and an empty name get 1
    // and "ENU".
    const struct
    {
        const char* locale;
        int32_t country;
        const char* language;
    } cases[] = {
        {"en_GB.UTF-8", 44, "EN"}, {"de_AT", 43, "DE"}, {"pt_PT.ISO-8859-1", 351, "PT"},
        {"fr_CA.UTF-8", 1, "FR"},  {"en_us", 1, "EN"},  {"C", 1, "ENU"},
        {"POSIX", 1, "ENU"},       {"", 1, "ENU"},      {"ga_IE@euro", 353, "GA"},
        {"nl", 1, "NL"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::CountryCodeOf(c.locale), c.country) << c.locale;
        EXPECT_EQ(platform::LanguageCodeOf(c.locale), c.language) << c.locale;
    }
}

TEST(System, VersionAndUser)
{
    EXPECT_GT(platform::GetOsVersion().major, 0);
    const auto user = platform::UserName();
    if (user) {
        EXPECT_LE(user->size(), 199u);
    }
    // The write reports success, yet reading the same value back finds nothing.
    EXPECT_TRUE(platform::RegistryWrite("Software\\Mirel Software\\Varnley", "Path", "/x"));
    EXPECT_FALSE(platform::RegistryRead("Software\\Mirel Software\\Varnley", "Path").has_value());
}

} // namespace
