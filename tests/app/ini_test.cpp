/*
 * Drives the INI settings object through real files: each binding ties a section and key to a
 * caller's variable, the constructor reads into those variables and the destructor writes them
 * back. The fixture gives each test an empty folder that holds bg.ini. Tests about writing let the
 * INI go out of scope before they look at the file, and the bound variables have to outlive it.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/ini.h"
#include "platform/profile.h"

namespace {

class IniTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps runs at the same time apart; clearing first removes what an earlier
        // process with the same id left.
        folder = std::filesystem::temp_directory_path() / ("varnley_ini_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Path() const { return (folder / "bg.ini").string(); }
    void Write(const std::string& text) const
    {
        std::ofstream out(folder / "bg.ini", std::ios::binary);
        out << text;
    }

    std::filesystem::path folder;
};

TEST_F(IniTest, ReadsOverDefaultsAndLeavesMissingKeysAlone)
{
    Write("[Window]\r\nX=17\r\nWidth=-3\r\n[General]\r\nPlayerName=Grumpy\r\n");
    int32_t x = 1, width = 640, height = 480;
    std::string name = "Bashful", style = "PN";
    // Height and the whole Rules section are absent from the file, so 480 and PN must survive.
    INI ini("bg.ini", folder.string().c_str(),
            {IniBinding::ForInt("Window", "X", &x), IniBinding::ForInt("Window", "Width", &width),
             IniBinding::ForInt("Window", "Height", &height),
             IniBinding::ForText("General", "PlayerName", &name),
             IniBinding::ForText("Rules", "Style", &style)});
    EXPECT_EQ(x, 17);
    EXPECT_EQ(width, -3);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(name, "Grumpy");
    EXPECT_EQ(style, "PN");
}

TEST_F(IniTest, WritesEveryBindingBackWhenItGoes)
{
    // Declared outside the inner block because the INI's destructor still reads them.
    int32_t y = 144;
    std::string data = "/opt/varnley";
    {
        INI ini("bg.ini", folder.string().c_str(),
                {IniBinding::ForText("Paths", "Data", &data), IniBinding::ForInt("Window", "Y", &y)});
        // A change made between reading and the end reaches the file.
        y = -20;
    }
    // The defaults 0 and "" differ from the expected values, so a key that was never written fails
    // here.
    EXPECT_EQ(platform::GetProfileInt("Window", "Y", 0, Path()), -20);
    EXPECT_EQ(platform::GetProfileString("Paths", "Data", "", Path()), "/opt/varnley");
}

TEST_F(IniTest, LongTextsAreKeptWhole)
{
    // The challenges' progress and long player names pass the old fixed sizes.
    const std::string longText(700, 'q');
    std::string value = longText;
    {
        INI ini("bg.ini", folder.string().c_str(), {IniBinding::ForText("Challenge", "Description", &value)});
    }
    // Starts empty, so the 700 letters can only have come from the file.
    std::string back;
    INI again("bg.ini", folder.string().c_str(), {IniBinding::ForText("Challenge", "Description", &back)});
    EXPECT_EQ(back, longText);
}

TEST_F(IniTest, PathJoinsDirectoryAndName)
{
    struct Case
    {
        const char* directory;
        const char* expected;
    };
    // A backslash is added only when a directory is given without a closing separator; a closing
    // slash is kept as it is.
    const Case cases[] = {
        {nullptr, "bg.ini"},
        {"", "bg.ini"},
        {"C:\\Games", "C:\\Games\\bg.ini"},
        {"/opt/varnley/", "/opt/varnley/bg.ini"},
    };
    for (const Case& c : cases) {
        const INI ini("bg.ini", c.directory, {});
        EXPECT_EQ(ini.GetPath(), c.expected) << (c.directory ? c.directory : "(null)");
    }
}

} // namespace
