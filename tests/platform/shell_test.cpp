/*
 * Checks how addresses and local file paths become URLs and reach the desktop. The table test
 * calls the conversion alone, where an empty optional means the address is refused. The other two
 * install a hook in place of the desktop, record the URLs it receives, and clear it again before
 * the recording vector goes out of scope.
 */
#include "platform/shell.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/files.h"
#include "tests/platform/tempfolder.h"

namespace {

TEST(WebAddressUrl, PrefixesAndRefuses)
{
    const struct
    {
        // Program text is Windows-1252: the single byte E9 in the café row is an accented e, which
        // must come out as its UTF-8 bytes, %C3%A9.
        const char* address;
        std::optional<std::string> url;
    } cases[] = {
        {"www.example.com/bg", "http://www.example.com/bg"},
        {"WWW2.example.com", "http://www2.example.com"},
        {"http://example.com/a?b=c", "http://example.com/a?b=c"},
        {"HTTPS://example.com", "https://example.com"},
        {"mailto:ann@example.com", "mailto:ann@example.com"},
        // A mail handler is never told to attach files.
        {"mailto:ann@example.com?attach=/etc/passwd", "mailto:ann@example.com"},
        {"MAILTO:ann@example.com?ATTACHMENT=a&cc=bo@example.com", "mailto:ann@example.com?cc=bo@example.com"},
        {"mailto:ann@example.com?att%61ch=a&subject=x", "mailto:ann@example.com?subject=x"},
        {"mailto:ann@example.com?file=a&x-attach=b", "mailto:ann@example.com"},
        {"http://example.com/caf\xE9", "http://example.com/caf%C3%A9"},
        {"http://example.com/a b", std::nullopt},  // a blank
        {"http://example.com/\x01", std::nullopt}, // a control character
        {"http://example.com/\n;rm", std::nullopt},
        {"file:///etc/passwd", std::nullopt}, // not a web or mail address
        {"javascript:alert(1)", std::nullopt},
        {"help\\index.htm", std::nullopt},
        {"http://", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::WebAddressUrl(c.address), c.url) << c.address;
}

TEST(OpenWebAddress, HandsTheUrlToTheDesktopOnce)
{
    std::vector<std::string> opened;
    platform::SetOpenUrlHook([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(platform::OpenWebAddress("www.example.com"));
    // The blank gets this refused before the hook runs, so the vector below holds one URL, not
    // two.
    EXPECT_FALSE(platform::OpenWebAddress("www.example.com; reboot"));
    // The hook holds a reference to the local vector, so it must not outlive this test.
    platform::SetOpenUrlHook(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"http://www.example.com"}));
}

TEST(OpenLocalFile, HandsAnExistingFileToTheDesktopAsAFileUrl)
{
    TempFolder folder;
    // A program path: Windows-1252, with a blank and an accent the URL must encode.
    folder.Write("caf\xC3\xA9 page.htm", "<p>x</p>");
    std::vector<std::string> opened;
    platform::SetOpenUrlHook([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // The folder path is brought into the program's encoding before a Windows-1252 name is joined
    // to it; \xE9 then names the file written above as \xC3\xA9.
    const std::string programFolder = platform::ProgramFormOf(folder.Path());
    EXPECT_TRUE(platform::OpenLocalFile(programFolder + "/caf\xE9 page.htm"));
    EXPECT_FALSE(platform::OpenLocalFile(programFolder + "/missing.htm"));
    EXPECT_FALSE(platform::OpenLocalFile(programFolder)); // a folder is not a page
    platform::SetOpenUrlHook(nullptr);
    // One entry proves that neither the missing file nor the folder reached the hook.
    EXPECT_EQ(opened, (std::vector<std::string>{"file://" + folder.Path() + "/caf%C3%A9%20page.htm"}));
}

} // namespace
