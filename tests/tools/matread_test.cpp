#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/file_text.h"

namespace {

const std::string kRecords = std::string(VARNLEY_TEST_DATA) + "/records";

// Runs matread in the fixtures' folder; its standard output, and its exit status.
std::string RunMatread(const std::string& arguments, int* status = nullptr)
{
    const std::string command =
        "cd '" + kRecords + "' && '" MATREAD_PROGRAM "' " + arguments + " 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    size_t got = 0;
    while (pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    const int result = pipe ? ::pclose(pipe) : -1;
    if (status)
        *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return output;
}

// Every game of every fixture, turn by turn, as worked out apart from the program: the
// position before each roll from the roller's side, who won, how and how much. The
// damaged file keeps the game before its damage and says where.
TEST(Matread, PrintsEveryGameTurnByTurn)
{
    int status = -1;
    const std::string output = RunMatread("server.mat export.mat damaged.mat match25.mat", &status);
    EXPECT_EQ(status, 0);
    size_t at = 0;
    for (const char* name : {"server", "export", "damaged", "match25"}) {
        const std::string line = test_support::ReadAll(kRecords + "/" + name + ".json");
        EXPECT_EQ(output.substr(at, line.size()), line) << name;
        at += line.size();
    }
    EXPECT_EQ(at, output.size()) << "one line per file";
}

TEST(Matread, FilesItCannotReadAndNoArguments)
{
    EXPECT_EQ(
        RunMatread("'no such file.mat'"),
        "{\"file\": \"no such file.mat\", \"ok\": false, \"error\": \"The match file cannot be read.\", "
        "\"length\": 9, \"players\": [\"\", \"\"], \"games\": []}\n");
    int status = 0;
    EXPECT_EQ(RunMatread("", &status), "");
    EXPECT_EQ(status, 2);
}

} // namespace
