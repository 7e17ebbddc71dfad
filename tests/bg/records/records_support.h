/*
 * Gives each test its own scratch file names and compares games record by record, with text fields
 * passed through a conversion that accepts null, so a mismatch shows up as readable strings.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/file_text.h"

#include "bg/records/bggame.h"

// Helpers shared by the record tests: scratch files and record comparison.
namespace records_test {

inline std::string ScratchPath(const std::string& name)
{
    // Null outside a running test, so call this only from within one. In the test
    // MatImport.HeaderNames, "names.mat" becomes MatImport_HeaderNames_names.mat.
    const testing::TestInfo* const info = testing::UnitTest::GetInstance()->current_test_info();
    std::string unique = std::string(info->test_suite_name()) + "_" + info->name() + "_" + name;
    // Parameterized tests have slashes in their names, which would otherwise be read as folders
    // that nobody created.
    for (char& c : unique)
        if (c == '/')
            c = '_';
    return testing::TempDir() + unique;
}

using test_support::ReadAll;
using test_support::WriteAll;

inline std::string Fixture(const char* name)
{
    return std::string(VARNLEY_TEST_DATA) + "/records/" + name;
}

inline std::string Str(const char* text)
{
    return text ? text : "(none)";
}

inline void ExpectSameRecord(const BgBoard& a, const BgBoard& b, int i)
{
    SCOPED_TRACE("record " + std::to_string(i));
    EXPECT_EQ(a.Type(), b.Type());
    EXPECT_EQ(Str(a.GetPointsString()), Str(b.GetPointsString()));
    EXPECT_EQ(Str(a.GetDiceString()), Str(b.GetDiceString()));
    EXPECT_EQ(Str(a.GetCubeString()), Str(b.GetCubeString()));
    EXPECT_EQ(Str(a.GetDominoesString()), Str(b.GetDominoesString()));
    EXPECT_EQ(Str(a.GetAnnotation()), Str(b.GetAnnotation()));
    EXPECT_EQ(Str(a.GetMoveText()), Str(b.GetMoveText()));
    EXPECT_EQ(Str(a.GetPlayerName()), Str(b.GetPlayerName()));
    EXPECT_EQ(a.GetValue(), b.GetValue());
}

inline void ExpectSameRecords(const BgGame& a, const BgGame& b)
{
    // Stops here when the lengths differ, since the loop could otherwise ask b for records past
    // its end.
    ASSERT_EQ(a.RecordCount(), b.RecordCount());
    for (int i = 0; i < a.RecordCount(); ++i)
        ExpectSameRecord(*a.GetRecord(i), *b.GetRecord(i), i);
}

} // namespace records_test
