#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// A file of fixed-size records behind a header, optionally laid out in groups. The
// browser and the HTML writer use it to read a whole file as one record.
class Record
{
public:
    enum Status : int32_t
    {
        Open = 0,
        CannotCreate = 1,
        CannotOpen = 2
    };

    struct Count
    {
        int32_t records = 0;    // whole records
        int32_t extraBytes = 0; // bytes of an incomplete last record
    };

    // With create the file is opened for reading and writing, and made empty when it
    // does not exist; without, it is opened for reading only. perGroup 0: no groups.
    Record(const char* fileName, int32_t headerLength, int32_t recordLength, bool create,
           int32_t perGroup = 0, int32_t groupStride = 0);
    virtual ~Record();
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    int32_t GetStatus() const { return status; }

    void SetLayout(int32_t recordLength, int32_t perGroup, int32_t groupStride);
    int32_t RecordLength() const { return recordLength; }

    // Byte position of record i.
    int64_t Position(int32_t i) const;

    // Move recordLength (or headerLength) bytes between the file and the buffer; the
    // number of bytes moved, -1 on error. After a read the buffer holds a NUL behind
    // the bytes read.
    int32_t ReadRecord(int32_t i);
    int32_t WriteRecord(int32_t i);
    int32_t ReadHeader();
    int32_t WriteHeader();

    Count RecordCount() const;

    // max(headerLength, recordLength) bytes and one more for the terminator.
    char* Buffer() { return buffer.data(); }
    const char* Buffer() const { return buffer.data(); }

private:
    int32_t Read(int64_t position, int32_t count);
    int32_t Write(int64_t position, int32_t count);
    void SizeBuffer();

    std::FILE* file = nullptr;
    std::vector<char> buffer;
    int32_t status = Open;
    int32_t headerLength = 0;
    int32_t recordLength = 0;
    int32_t perGroup = 0;
    int32_t groupStride = 0;
};

// The browser's history: the texts visited, a current position that moves back and
// forward, and an Add after going back that drops the texts ahead. It holds at most
// capacity - 1 texts; when full, the oldest drops out.
class RecentTextList
{
public:
    // entrySize is kept for its callers; texts are kept whole, since a cut page path
    // would name a file that does not exist.
    RecentTextList(int32_t capacity, uint32_t entrySize);

    void Clear();
    void Add(const char* text);
    // The next Add is ignored.
    void SkipNextAdd() { skipNext = true; }

    const char* Current() const;
    const char* Back();
    const char* Forward();
    bool CanGoBack() const { return position >= 2; }
    bool CanGoForward() const { return position < EntryCount(); }
    int32_t EntryCount() const { return int32_t(entries.size()); }
    // Entry number 1 to EntryCount; null otherwise.
    const char* Entry(int32_t number) const;
    int32_t Position() const { return position; }

private:
    int32_t position = 0; // 1-based; 0 for none
    int32_t capacity;
    bool skipNext = false;
    std::vector<std::string> entries;
};
