/*
 * Tests the two classes of the record header. Record reads and writes fixed-length records behind
 * an optional header, and its tests work on real files in a folder that the fixture creates before
 * and removes after the test. RecentTextList is a history with a current position, tested in
 * memory only: Add appends behind the current entry, and Back and Forward move the position and
 * return the text found there, or null at an end.
 */
#include "common/record.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class RecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Process id and test name together keep test processes that run at the same time out of
        // each other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("varnley_record_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string PathOf(const char* name) const { return (folder / name).string(); }
    std::string WriteFile(size_t size, const char* name = "data.bin") const
    {
        // The content repeats the alphabet, so a test can tell what it should read: ten bytes give
        // "abcdefghij". A size of 0 still creates the file, and an existing file of that name is
        // replaced.
        const std::string path = PathOf(name);
        std::ofstream out(path, std::ios::binary);
        for (size_t i = 0; i < size; ++i)
            out.put(char('a' + i % 26));
        return path;
    }

    std::filesystem::path folder;
};

TEST_F(RecordTest, PositionWithAndWithoutGroups)
{
    const std::string path = WriteFile(0);
    Record grouped(path.c_str(), 16, 10, false, 3, 40);
    // With three records to a group, record 7 is the second record (index 1) of the third group
    // (index 2): 2 * 40 + 1 * 10 + 16 = 106. The stride of 40 is larger than the 30 bytes the
    // records fill.
    EXPECT_EQ(grouped.Position(7), 2 * 40 + 1 * 10 + 16);
    EXPECT_EQ(grouped.Position(0), 16);
    Record flat(path.c_str(), 16, 10, false);
    EXPECT_EQ(flat.Position(7), 7 * 10 + 16);
    // Large files stay exact: the position is computed in 64 bits.
    Record big(path.c_str(), 0, 2000000, false);
    // The product is 6,000,000,000, more than 32 bits can hold; the cast makes the expected value
    // a 64-bit product as well.
    EXPECT_EQ(big.Position(3000), int64_t(3000) * 2000000);
}

TEST_F(RecordTest, RecordCount)
{
    struct Case
    {
        const char* what;
        size_t fileSize;
        int32_t header, length, perGroup, stride;
        int32_t records, extra;
    };
    // In "groups", 65 bytes follow the header: one stride of 40 holds 3 records, and the other 25
    // bytes hold 2 more with 5 left over. In "group gap after its records", the last 35 bytes hold
    // 3 records and 5 bytes of the gap, which do not count as extra. A length or stride of 0 must
    // give no records instead of a division by zero.
    const Case cases[] = {
        {"whole records", 16 + 30, 16, 10, 0, 0, 3, 0},
        {"incomplete last record", 16 + 34, 16, 10, 0, 0, 3, 4},
        {"groups", 16 + 40 + 25, 16, 10, 3, 40, 5, 5},
        {"group gap after its records", 16 + 40 + 35, 16, 10, 3, 40, 6, 0},
        {"shorter than the header", 10, 16, 10, 0, 0, 0, 0},
        {"record length 0", 16 + 30, 16, 0, 0, 0, 0, 30},
        {"stride 0", 16 + 30, 16, 10, 3, 0, 0, 30},
    };
    for (const Case& c : cases) {
        const std::string path = WriteFile(c.fileSize);
        Record record(path.c_str(), c.header, 10, false);
        // Replaces the layout given to the constructor, so the count has to follow the new length,
        // group size and stride.
        record.SetLayout(c.length, c.perGroup, c.stride);
        const Record::Count count = record.RecordCount();
        EXPECT_EQ(count.records, c.records) << c.what;
        EXPECT_EQ(count.extraBytes, c.extra) << c.what;
    }
}

TEST_F(RecordTest, OpeningMissingFiles)
{
    Record reading(PathOf("absent.bin").c_str(), 0, 10, false);
    EXPECT_EQ(reading.GetStatus(), Record::CannotOpen);
    // A file that could not be opened gives -1, unlike a read past the end of an open file, which
    // gives 0.
    EXPECT_EQ(reading.ReadRecord(0), -1);
    EXPECT_EQ(reading.RecordCount().records, 0);

    Record creating(PathOf("made.bin").c_str(), 0, 10, true);
    EXPECT_EQ(creating.GetStatus(), Record::Open);
    EXPECT_TRUE(std::filesystem::exists(PathOf("made.bin")));
    EXPECT_EQ(std::filesystem::file_size(PathOf("made.bin")), 0u);

    // Creating makes the file but not the folders above it, so a path through an absent folder
    // fails with its own status.
    Record nowhere(PathOf("no/folder/x.bin").c_str(), 0, 10, true);
    EXPECT_EQ(nowhere.GetStatus(), Record::CannotCreate);
}

TEST_F(RecordTest, CreateKeepsAnExistingFile)
{
    const std::string path = WriteFile(30);
    Record record(path.c_str(), 0, 10, true);
    EXPECT_EQ(record.GetStatus(), Record::Open);
    // Three records of 10 bytes show that the 30 bytes survived; truncating on opening would give
    // 0.
    EXPECT_EQ(record.RecordCount().records, 3);
}

TEST_F(RecordTest, WritesAndReadsRecordsAndHeader)
{
    const std::string path = PathOf("records.bin");
    {
        Record record(path.c_str(), 4, 6, true);
        std::memcpy(record.Buffer(), "HEAD", 4);
        EXPECT_EQ(record.WriteHeader(), 4);
        std::memcpy(record.Buffer(), "second", 6);
        // Record 1 goes first, to offset 4 + 6 = 10, so the file is extended past a place that is
        // filled only by the next write.
        EXPECT_EQ(record.WriteRecord(1), 6);
        std::memcpy(record.Buffer(), "first!", 6);
        EXPECT_EQ(record.WriteRecord(0), 6);
    }
    // The writing object has gone out of scope by now, so the content is read back from the file
    // by a new object with the same layout.
    Record record(path.c_str(), 4, 6, false);
    EXPECT_EQ(record.ReadRecord(1), 6);
    EXPECT_STREQ(record.Buffer(), "second");
    EXPECT_EQ(record.ReadHeader(), 4);
    // The header is shorter than the "second" read before it, so this also shows that the
    // terminator follows the bytes just read and no older text remains behind them.
    EXPECT_STREQ(record.Buffer(), "HEAD");
    EXPECT_EQ(record.ReadRecord(0), 6);
    EXPECT_STREQ(record.Buffer(), "first!");
    // Record 5 would begin at 4 + 5 * 6 = 34, behind the 16 bytes of the file. The read gives 0
    // and leaves an empty text, not the previous record.
    EXPECT_EQ(record.ReadRecord(5), 0);
    EXPECT_STREQ(record.Buffer(), "");
    // Opened for reading only, writes fail.
    EXPECT_EQ(record.WriteRecord(2), -1);
}

TEST_F(RecordTest, WholeFileAsOneRecordIsTerminated)
{
    // A page of exactly the record length: the terminator goes behind it.
    const std::string path = WriteFile(1000);
    Record record(path.c_str(), 0, 1000, false);
    ASSERT_EQ(record.ReadRecord(0), 1000);
    EXPECT_EQ(std::strlen(record.Buffer()), 1000u);
    // A shorter file reads what it has.
    const std::string shorter = WriteFile(10, "short.bin");
    Record small(shorter.c_str(), 0, 1000, false);
    EXPECT_EQ(small.ReadRecord(0), 10);
    EXPECT_STREQ(small.Buffer(), "abcdefghij");
    // A larger layout grows the buffer.
    small.SetLayout(5000, 0, 0);
    EXPECT_EQ(small.ReadRecord(0), 10);
}

class RecentTextListTest : public ::testing::Test
{
protected:
    RecentTextList list{50, 100};
};

TEST_F(RecentTextListTest, BackAndForward)
{
    EXPECT_EQ(list.Current(), nullptr);
    EXPECT_FALSE(list.CanGoBack());
    for (const char* page : {"a", "b", "c"})
        list.Add(page);
    EXPECT_STREQ(list.Current(), "c");
    EXPECT_STREQ(list.Back(), "b");
    EXPECT_STREQ(list.Back(), "a");
    // At the oldest entry Back returns null and stays there, so Current still gives "a".
    EXPECT_EQ(list.Back(), nullptr);
    EXPECT_STREQ(list.Current(), "a");
    EXPECT_STREQ(list.Forward(), "b");
    EXPECT_TRUE(list.CanGoForward());
    EXPECT_EQ(list.EntryCount(), 3);
}

TEST_F(RecentTextListTest, AddAfterBackDropsWhatFollowed)
{
    list.Add("a");
    list.Add("b");
    list.Back();
    // The position is on "a" here, so "b" is cut off before "x" is appended, which leaves two
    // entries.
    list.Add("x");
    EXPECT_STREQ(list.Current(), "x");
    EXPECT_EQ(list.Forward(), nullptr);
    EXPECT_STREQ(list.Back(), "a");
    EXPECT_EQ(list.EntryCount(), 2);
}

TEST_F(RecentTextListTest, EmptyTextsAreIgnoredAndLongOnesKeptWhole)
{
    list.Add("");
    list.Add(nullptr);
    EXPECT_EQ(list.EntryCount(), 0);
    const std::string longPath = "/home/user/games/" + std::string(150, 'p') + ".htm";
    list.Add(longPath.c_str());
    // The path has 171 characters, more than the 100 given to the list, and still comes back
    // whole.
    EXPECT_EQ(list.Current(), longPath);

    // The skip covers one Add only: "skipped" is dropped and "kept" is stored again.
    list.SkipNextAdd();
    list.Add("skipped");
    list.Add("kept");
    EXPECT_STREQ(list.Current(), "kept");
    EXPECT_EQ(list.EntryCount(), 2);

    list.Clear();
    EXPECT_EQ(list.EntryCount(), 0);
    EXPECT_EQ(list.Current(), nullptr);
}

TEST_F(RecentTextListTest, FullListDropsTheOldest)
{
    RecentTextList small(5, 100);
    for (int i = 0; i < 12; ++i)
        small.Add(std::to_string(i).c_str());
    // A list made with 5 keeps four entries. After 0 to 11 these are "8" to "11", and Entry counts
    // from 1 with the oldest first, so 0 and 5 are both out of range.
    ASSERT_EQ(small.EntryCount(), 4);
    EXPECT_STREQ(small.Current(), "11");
    EXPECT_STREQ(small.Entry(1), "8");
    EXPECT_EQ(small.Entry(0), nullptr);
    EXPECT_EQ(small.Entry(5), nullptr);
    EXPECT_STREQ(small.Back(), "10");
    EXPECT_STREQ(small.Back(), "9");
    EXPECT_STREQ(small.Back(), "8");
    EXPECT_EQ(small.Back(), nullptr);
    // The position is on "8", so "9", "10" and "11" go and only "8" and "new" remain.
    small.Add("new");
    EXPECT_EQ(small.EntryCount(), 2);
    EXPECT_STREQ(small.Back(), "8");
}

} // namespace
