#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Runs the tool on the text and returns what it printed.
std::string RunTool(const std::string& input)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "varnley_bgplays_input.txt";
    std::ofstream(file, std::ios::binary) << input;
    const std::string command = std::string("\"") + VARNLEY_BGPLAYS + "\" < \"" + file.string() + "\"";
    std::string output;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
            output.append(chunk, n);
        pclose(pipe);
    }
    std::filesystem::remove(file);
    return output;
}

} // namespace

TEST(BgPlays, PrintsTheDistinctPlaysAndRefusesBadLines)
{
    // The standard start with 3-1 for the side to move: its checkers on 24, 13, 8 and 6.
    const std::string start = "-2 0 0 0 0 5 0 3 0 0 0 -5 5 0 0 0 -3 0 -5 0 0 0 0 2 0 0";
    const std::string output = RunTool(start + " 3 1\n\n  \t\nx" + std::string(54, ' ') + "\r\n1 2 3\n" +
                                       start + " 7 1\n" + start + " 6 6");
    // 16 distinct plays of 3-1, blank lines skipped, one answer per other line in order,
    // then the 11 distinct plays of 6-6.
    EXPECT_EQ(output.rfind("N 16\n", 0), 0u) << output.substr(0, 200);
    const size_t errors = output.find("ERR");
    ASSERT_NE(errors, std::string::npos);
    const std::string answers =
        "ERR not an integer: x\nERR expected 28 integers, got 3\nERR dice must be 1 to 6\nN 11\n";
    EXPECT_EQ(output.substr(errors, answers.size()), answers);
    // Making the 5 point with 8/5 6/5 is one of the 3-1 plays.
    EXPECT_NE(output.find("-2 0 0 0 2 4 0 2 0 0 0 -5 5 0 0 0 -3 0 -5 0 0 0 0 2 0 0\n"), std::string::npos);
}

TEST(BgPlays, NeedsNeitherQtNorSdl)
{
    // The libraries a program needs are named in its dynamic section.
    std::ifstream file(VARNLEY_BGPLAYS, std::ios::binary);
    const std::string image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(image.find("libQt6"), std::string::npos);
    EXPECT_EQ(image.find("libSDL2"), std::string::npos);
}
