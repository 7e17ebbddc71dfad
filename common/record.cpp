/*
 * Record moves a header and fixed-size records between a file and one shared buffer: a read
 * overwrites it, and a write takes its bytes from it, so callers fill Buffer() first. Position
 * turns a record number into an offset, and Read and Write do the seek and the transfer.
 * RecentTextList is independent of it: a list of texts with a 1-based position that Add, Back and
 * Forward move.
 */
#include "common/record.h"

#include <algorithm>

#include "platform/files.h"

Record::Record(const char* fileName, int32_t header, int32_t length, bool create, int32_t group,
               int32_t stride)
    : headerLength(std::max(header, 0)), recordLength(std::max(length, 0)), perGroup(group),
      groupStride(stride)
{
    SizeBuffer();
    const char* name = fileName ? fileName : "";
    if (create) {
        file = platform::OpenFile(name, "r+b");
        // Creating truncates, but only a file that does not exist gets here: one that
        // exists and cannot be opened for writing cannot be truncated either.
        if (!file && !platform::FileExists(name))
            file = platform::OpenFile(name, "w+b");
        if (!file)
            status = CannotCreate;
    } else {
        file = platform::OpenFile(name, "rb");
        if (!file)
            status = CannotOpen;
    }
}

Record::~Record()
{
    if (file)
        std::fclose(file);
}

void Record::SizeBuffer()
{
    // Header and records share the buffer, so the larger decides. It only grows, and growing can
    // invalidate a pointer taken from Buffer() earlier.
    const size_t needed = size_t(std::max(headerLength, recordLength)) + 1;
    if (buffer.size() < needed)
        buffer.resize(needed, 0);
}

void Record::SetLayout(int32_t length, int32_t group, int32_t stride)
{
    recordLength = std::max(length, 0);
    perGroup = group;
    groupStride = stride;
    SizeBuffer();
}

int64_t Record::Position(int32_t i) const
{
    // With a header of 100, records of 20, 4 to a group and a stride of 100, record 6 is slot 2 of
    // group 1: 100 + 40 + 100 = 240.
    if (perGroup > 0)
        return int64_t(i / perGroup) * groupStride + int64_t(i % perGroup) * recordLength + headerLength;
    return int64_t(i) * recordLength + headerLength;
}

int32_t Record::Read(int64_t position, int32_t count)
{
    if (!file || position < 0 || std::fseek(file, long(position), SEEK_SET) != 0)
        return -1;
    const size_t moved = std::fread(buffer.data(), 1, size_t(count), file);
    // A short read at the end of the file is no error; its count is returned. Only a stream error
    // gives -1, with the buffer emptied.
    if (moved < size_t(count) && std::ferror(file)) {
        std::clearerr(file);
        buffer[0] = '\0';
        return -1;
    }
    buffer[moved] = '\0';
    return int32_t(moved);
}

int32_t Record::Write(int64_t position, int32_t count)
{
    if (!file || position < 0 || std::fseek(file, long(position), SEEK_SET) != 0)
        return -1;
    const size_t moved = std::fwrite(buffer.data(), 1, size_t(count), file);
    // Flushing at once lets a failure show in this call's result, not in a later one.
    if (std::fflush(file) != 0 || moved < size_t(count)) {
        std::clearerr(file);
        return -1;
    }
    return int32_t(moved);
}

int32_t Record::ReadRecord(int32_t i)
{
    return Read(Position(i), recordLength);
}

int32_t Record::WriteRecord(int32_t i)
{
    return Write(Position(i), recordLength);
}

int32_t Record::ReadHeader()
{
    return Read(0, headerLength);
}

int32_t Record::WriteHeader()
{
    return Write(0, headerLength);
}

Record::Count Record::RecordCount() const
{
    Count count;
    if (!file)
        return count;
    const long here = std::ftell(file);
    if (std::fseek(file, 0, SEEK_END) != 0)
        return count;
    const int64_t size = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    const int64_t body = size - headerLength;
    if (body <= 0)
        return count;
    // Without a usable length or stride the divisions below would be by zero, so the whole body
    // counts as extra.
    if (recordLength <= 0 || (perGroup > 0 && groupStride <= 0)) {
        count.extraBytes = int32_t(body);
        return count;
    }
    if (perGroup > 0) {
        const int64_t groups = body / groupStride;
        const int64_t rest = body % groupStride;
        // With the layout 4 records of 20 and stride 100, a body of 250 gives 2 groups and 50
        // left: 10 records, 10 extra bytes. With 90 left the last group is full, and its remaining
        // 10 bytes are padding, not extra.
        const int64_t inLast = std::min<int64_t>(rest / recordLength, perGroup);
        count.records = int32_t(groups * perGroup + inLast);
        count.extraBytes = int32_t(inLast < perGroup ? rest - inLast * recordLength : 0);
    } else {
        count.records = int32_t(body / recordLength);
        count.extraBytes = int32_t(body % recordLength);
    }
    return count;
}

// ---------------------------------------------------------------------------------

RecentTextList::RecentTextList(int32_t slots, uint32_t) : capacity(std::max(slots, 2))
{
    Clear();
}

void RecentTextList::Clear()
{
    entries.clear();
    position = 0;
}

void RecentTextList::Add(const char* text)
{
    // An empty text uses up the pending skip too.
    if (!text || !*text || skipNext) {
        skipNext = false;
        return;
    }
    // Texts ahead of the position go first: with five entries and position 3, the new text becomes
    // entry 4. One was added, so erasing one restores the limit.
    entries.resize(size_t(position));
    entries.emplace_back(text);
    if (int32_t(entries.size()) > capacity - 1)
        entries.erase(entries.begin());
    position = int32_t(entries.size());
}

const char* RecentTextList::Current() const
{
    return Entry(position);
}

const char* RecentTextList::Back()
{
    if (!CanGoBack())
        return nullptr;
    --position;
    return Entry(position);
}

const char* RecentTextList::Forward()
{
    if (!CanGoForward())
        return nullptr;
    ++position;
    return Entry(position);
}

const char* RecentTextList::Entry(int32_t number) const
{
    if (number < 1 || number > EntryCount())
        return nullptr;
    return entries[size_t(number - 1)].c_str();
}
