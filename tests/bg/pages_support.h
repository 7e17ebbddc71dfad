/*
 * Gives page tests their input files, a private folder to write in and a substring counter.
 * ScratchFolder derives its path from the running test's name, empties it on construction and
 * deletes it on destruction, so files last only as long as the object.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/file_text.h"

// Fixture files and scratch folders shared by the page tests.
namespace pages_test {

inline std::string Fixture(const char* name)
{
    return std::string(VARNLEY_TEST_DATA) + "/pages/" + name;
}

using test_support::ReadAll;
using test_support::WriteAll;

// A fresh folder for the running test, removed again at the end.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        // There is no current test outside a running one, so construct this inside a test or its
        // fixture.
        const testing::TestInfo* const info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("pages_") + info->test_suite_name() + "_" + info->name();
        // Parameterised tests have '/' in their names, which would otherwise create nested
        // folders.
        for (char& c : name)
            if (c == '/')
                c = '_';
        path = std::filesystem::path(testing::TempDir()) / name;
        // Clears what an interrupted run may have left behind.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    // A copy's destructor would delete the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string Path() const { return path.string(); }
    std::string File(const std::string& name) const { return (path / name).string(); }
    std::string Copy(const char* fixture, const std::string& name) const
    {
        std::filesystem::copy_file(Fixture(fixture), path / name,
                                   std::filesystem::copy_options::overwrite_existing);
        return File(name);
    }

private:
    std::filesystem::path path;
};

// Counts matches that do not overlap: "aa" occurs once in "aaa". The search text must not be
// empty, since its length moves the search on.
inline int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

} // namespace pages_test
