#include "common/idf.h"

#include <algorithm>
#include <cstring>

#include "common/inputstream.h"
#include "platform/files.h"

namespace {

// Stands as the value of every Section chunk. WriteValueText prints nothing for it, yet its 8
// bytes count in the totals, so Read has to subtract the same 8.
const unsigned char kSectionBlock[8] = {0x00, 0x00, 0x00, 0x01, 0x00, 0x5F, 0x00, 0x0B};

// Bytes outside A-Z pass unchanged, so name matching does not depend on the locale.
char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool SameName(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (LowerAscii(*a) != LowerAscii(*b))
            return false;
    // At least one text has ended here; they match only if both have, so "ab" differs from "abc".
    return *a == *b;
}

// Fixed width with leading zeros: 31 gives "001f". A 32-bit value takes two calls, high half
// first.
void AppendHex4(std::string& out, uint16_t value)
{
    static const char digits[] = "0123456789abcdef";
    out += digits[(value >> 12) & 15];
    out += digits[(value >> 8) & 15];
    out += digits[(value >> 4) & 15];
    out += digits[value & 15];
}

// Names and texts are written between double quotes that nothing escapes, so a '"'
// inside would end the value early and make the file unreadable.
void AppendQuotable(std::string& out, const char* text, size_t n)
{
    // One byte goes out for each byte in, because the total written ahead of the text was computed
    // from the stored length.
    for (size_t i = 0; i < n; ++i)
        out += text[i] == '"' ? '\'' : text[i];
}

std::string WithCrLf(const std::string& text)
{
    std::string out;
    // The extra sixteenth is only an estimate of the line count; the string still grows if there
    // are more.
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------
// IDF::Chunk

IDF::Chunk::Chunk(const char* chunkName, int32_t valueType, const void* value, uint32_t valueLength,
                  bool copy)
    : name(chunkName ? chunkName : "")
{
    SetValue(valueType, value, valueLength, copy);
}

// Deletes the children, whose own destructors go on downwards. The parent and siblings are not
// told, so a linked chunk needs Unlink before it is deleted.
IDF::Chunk::~Chunk()
{
    Chunk* child = firstChild;
    while (child) {
        // Fetched before the delete, which takes the link away with the node.
        Chunk* const following = child->next;
        delete child;
        child = following;
    }
}

void IDF::Chunk::SetName(const char* newName)
{
    name = newName ? newName : "";
}

// Replaces type, length and data together and leaves name, children and flags alone. The value is
// copied whatever the last argument says, so callers may pass the address of a local. An unknown
// type keeps the given length but stores no data.
void IDF::Chunk::SetValue(int32_t valueType, const void* value, uint32_t valueLength, bool /*copy*/)
{
    // Built aside first: the new value may be this chunk's own data.
    std::vector<unsigned char> fresh;
    const auto* bytes = static_cast<const unsigned char*>(value);
    // Needs size to be at least valueLength. Bytes not supplied stay 0, and a null value gives all
    // zeros.
    auto copyBytes = [&](size_t size) {
        fresh.assign(size, 0);
        if (bytes && valueLength > 0)
            std::memcpy(fresh.data(), bytes, valueLength);
    };
    switch (valueType) {
    case Section:
        fresh.assign(kSectionBlock, kSectionBlock + 8);
        valueLength = 8;
        break;
    case String: {
        // The caller's length is ignored for texts: "abc" gets length 4, terminator included, and
        // a null text is stored as "<null>".
        const char* text = value ? static_cast<const char*>(value) : "<null>";
        const size_t n = std::strlen(text);
        fresh.assign(text, text + n + 1);
        valueLength = uint32_t(n + 1);
        break;
    }
    case Bytes:
    case Bools:
        copyBytes(valueLength);
        break;
    case Shorts:
        // Length 0 means one element, so a non-null value must then point to at least 2 bytes;
        // Longs do the same with 4.
        if (valueLength == 0)
            valueLength = 2;
        copyBytes(valueLength);
        break;
    case Longs:
        if (valueLength == 0)
            valueLength = 4;
        // Storage is rounded up to whole 32-bit values while length keeps the caller's figure:
        // length 5 stores 8 bytes.
        copyBytes((size_t(valueLength) + 3) / 4 * 4);
        break;
    default:
        break;
    }
    type = valueType;
    length = valueLength;
    data.swap(fresh);
}

// Copies name, type and value only. Children are left out; Graft adds them.
std::unique_ptr<IDF::Chunk> IDF::Chunk::FromChunk(const Chunk& other)
{
    return std::make_unique<Chunk>(other.GetName(), other.type, other.GetData(), other.length, true);
}

// Overwrites the first child of that name, or appends a new one. An overwritten child keeps its
// place, its own children and its attribute flag, so the attribute argument counts only on
// creation. With allowDuplicates no search is made and a new child is appended each time.
IDF::Chunk* IDF::Chunk::SetChild(const char* childName, int32_t valueType, const void* value,
                                 uint32_t valueLength, bool attribute)
{
    if (!allowDuplicates) {
        // A null name is searched as "", since Find(nullptr) would return the first child and its
        // value would be overwritten.
        if (Chunk* const existing = Find(childName ? childName : "")) {
            existing->SetValue(valueType, value, valueLength);
            return existing;
        }
    }
    auto child = std::make_unique<Chunk>(childName, valueType, value, valueLength);
    // Passed down so that children later set below the new chunk follow the same rules.
    child->allowDuplicates = allowDuplicates;
    child->closeTagFirstWord = closeTagFirstWord;
    child->isAttribute = attribute;
    Chunk* const made = child.get();
    Add(std::move(child));
    return made;
}

int IDF::Chunk::Set(const char* childName, int32_t valueType, const void* value, uint32_t valueLength,
                    bool /*copy*/)
{
    SetChild(childName, valueType, value, valueLength, false);
    return 0;
}

bool IDF::Chunk::SetInt(const char* childName, int32_t value)
{
    Set(childName, Longs, &value, 4);
    return true;
}

bool IDF::Chunk::SetLong(const char* childName, int32_t value)
{
    return SetInt(childName, value);
}

bool IDF::Chunk::SetUnsigned(const char* childName, uint32_t value)
{
    // Shares the Longs type with signed values, and the sign is not recorded: 4294967295 reads
    // back from GetInt as -1.
    Set(childName, Longs, &value, 4);
    return true;
}

bool IDF::Chunk::SetBool(const char* childName, bool value)
{
    const unsigned char byte = value ? 1 : 0;
    Set(childName, Bools, &byte, 1);
    return true;
}

bool IDF::Chunk::SetString(const char* childName, const char* text)
{
    // Length 0 is enough, as SetValue measures a String itself.
    Set(childName, String, text, 0);
    return true;
}

void IDF::Chunk::SetPlaceholder(const char* childName)
{
    Set(childName, String, "...", 0);
}

IDF::Chunk* IDF::Chunk::PlaceholderChild(const char* childName)
{
    // Returns the chunk so that children can be put below it. Being a String, it can have children
    // and still be read back, unlike the numeric types.
    return SetChild(childName, String, "...", 0, false);
}

int IDF::Chunk::SetAttribute(const char* childName, int32_t valueType, const void* value,
                             uint32_t valueLength, bool /*copy*/)
{
    SetChild(childName, valueType, value, valueLength, true);
    return 0;
}

bool IDF::Chunk::SetIntAttribute(const char* childName, int32_t value)
{
    SetAttribute(childName, Longs, &value, 4);
    return true;
}

bool IDF::Chunk::SetUnsignedAttribute(const char* childName, uint32_t value)
{
    SetAttribute(childName, Longs, &value, 4);
    return true;
}

bool IDF::Chunk::SetLongAttribute(const char* childName, int32_t value)
{
    return SetIntAttribute(childName, value);
}

bool IDF::Chunk::SetBoolAttribute(const char* childName, bool value)
{
    const unsigned char byte = value ? 1 : 0;
    SetAttribute(childName, Bools, &byte, 1);
    return true;
}

bool IDF::Chunk::SetStringAttribute(const char* childName, const char* text)
{
    SetAttribute(childName, String, text, 0);
    return true;
}

void IDF::Chunk::SetPlaceholderAttribute(const char* childName)
{
    SetAttribute(childName, String, "...", 0);
}

// Takes ownership and appends at the end without looking for an equal name. The child must not be
// null and must not be linked elsewhere, because its links are overwritten.
int IDF::Chunk::Add(std::unique_ptr<Chunk> child)
{
    Chunk* const c = child.release();
    c->parent = this;
    c->previous = lastChild;
    c->next = nullptr;
    if (lastChild)
        lastChild->next = c;
    else
        firstChild = c;
    lastChild = c;
    lastAdded = c;
    return 0;
}

IDF::Chunk* IDF::Chunk::InsertAfter(const char* childName, int32_t valueType, const void* value,
                                    uint32_t valueLength, bool copy)
{
    return LinkAfter(std::make_unique<Chunk>(childName, valueType, value, valueLength, copy));
}

// Places the new chunk directly behind this one in the parent's list. When refused, the chunk is
// still held by the argument and is destroyed on return. Neither lastAdded nor the inherited flags
// are touched.
IDF::Chunk* IDF::Chunk::LinkAfter(std::unique_ptr<Chunk> other)
{
    // A sibling must belong to a parent; the root has none to keep it.
    if (!parent || !other)
        return nullptr;
    Chunk* const c = other.release();
    c->parent = parent;
    c->previous = this;
    c->next = next;
    if (next)
        next->previous = c;
    else
        parent->lastChild = c;
    next = c;
    return c;
}

// Deep copy: each level copies its own value, then grafts the children into the copy under their
// old names. The result is appended even if a child of that name exists.
int IDF::Chunk::Graft(const char* newName, const Chunk& other)
{
    auto copy = FromChunk(other);
    copy->SetName(newName);
    for (const Chunk* child = other.firstChild; child; child = child->next)
        if (copy->Graft(child->GetName(), *child) != 0)
            break;
    // Attached only once the copy is complete. Added earlier, a chunk grafted into itself would
    // meet its own copy in the loop above and never finish.
    Add(std::move(copy));
    return 0;
}

int IDF::Chunk::GraftDocument(const char* newName, const IDF& other)
{
    if (!other.root)
        return 1;
    return Graft(newName, *other.root);
}

// Takes the chunk out of its parent's list with its subtree intact. Nobody owns it afterwards, so
// the caller must delete it or link it again.
void IDF::Chunk::Unlink()
{
    if (previous)
        previous->next = next;
    else if (parent)
        parent->firstChild = next;
    if (next)
        next->previous = previous;
    else if (parent)
        parent->lastChild = previous;
    // Otherwise lastAdded would still point at the chunk after the caller deletes it.
    if (parent && parent->lastAdded == this)
        parent->lastAdded = nullptr;
    parent = next = previous = nullptr;
}

// Searches depth first by address, so a pointer from elsewhere just gives false. A bad chunk
// refuses, which also shields everything below it.
bool IDF::Chunk::RemoveDescendant(Chunk* chunk)
{
    if (bad || !chunk)
        return false;
    for (Chunk* child = firstChild; child; child = child->next) {
        if (child == chunk) {
            child->Unlink();
            // The return must follow at once, as the loop would otherwise read next from the
            // deleted child.
            delete child;
            return true;
        }
        if (child->RemoveDescendant(chunk))
            return true;
    }
    return false;
}

// Looks at direct children only, ignoring ASCII case; the earliest of several equal names wins. A
// null name gives the first child.
IDF::Chunk* IDF::Chunk::Find(const char* childName) const
{
    if (!childName)
        return firstChild;
    for (Chunk* child = firstChild; child; child = child->next)
        if (SameName(child->GetName(), childName))
            return child;
    return nullptr;
}

// Counts nodes inside the first child of that name, not among several children sharing the name.
IDF::Chunk* IDF::Chunk::FindNth(const char* childName, int n) const
{
    const Chunk* const found = Find(childName);
    return found ? found->NthNode(n + 1) : nullptr;
}

IDF::Chunk* IDF::Chunk::NthNode(int n) const
{
    if (n < 0)
        return nullptr;
    if (n == 0)
        return const_cast<Chunk*>(this);
    if (n == 1)
        return firstChild;
    // Pre-order walk over the descendants, without recursion.
    int left = n - 2;
    const Chunk* c = firstChild;
    while (c) {
        if (left-- == 0)
            return const_cast<Chunk*>(c);
        if (c->firstChild) {
            c = c->firstChild;
            continue;
        }
        // A leaf was reached: climb until a node has a following sibling. Stopping at this chunk
        // keeps the walk from running on into its own siblings.
        while (c && c != this && !c->next)
            c = c->parent;
        if (!c || c == this)
            return nullptr;
        c = c->next;
    }
    return nullptr;
}

IDF::Chunk* IDF::Chunk::NthChild(int n) const
{
    if (n < 0)
        return nullptr;
    Chunk* child = firstChild;
    while (child && n-- > 0)
        child = child->next;
    return child;
}

// Zero-based, so 0 is the direct neighbour; null when the list ends first.
IDF::Chunk* IDF::Chunk::FollowingSibling(int n) const
{
    if (n < 0)
        return nullptr;
    Chunk* sibling = next;
    while (sibling && n-- > 0)
        sibling = sibling->next;
    return sibling;
}

// Includes the chunk itself, so a leaf gives 1.
int IDF::Chunk::NodeCount() const
{
    int count = 1;
    for (const Chunk* child = firstChild; child; child = child->next)
        count += child->NodeCount();
    return count;
}

int IDF::Chunk::ChildCount() const
{
    int count = 0;
    for (const Chunk* child = firstChild; child; child = child->next)
        ++count;
    return count;
}

// Own length plus that of all descendants: a Section (8) holding the text "abc" (4) gives 12. Read
// checks these sums, so whatever changes a length also changes the totals of its ancestors.
uint64_t IDF::Chunk::TotalSize() const
{
    uint64_t total = length;
    for (const Chunk* child = firstChild; child; child = child->next)
        total += child->TotalSize();
    return total;
}

// Incomplete elements are dropped: Shorts of length 5 count as 2.
uint32_t IDF::Chunk::ElementCount() const
{
    if (type == Shorts)
        return length / 2;
    if (type == Longs)
        return length / 4;
    return length;
}

// Takes the first 4 bytes whatever the type is, with missing ones as 0 and no sign extension: on a
// little-endian machine a single short of -1 gives 65535. An empty value gives 0.
int32_t IDF::Chunk::GetInt() const
{
    uint32_t value = 0;
    // Bounded by both sizes, since length can differ from the number of bytes stored, as with an
    // unknown type.
    const size_t n = std::min<size_t>({length, data.size(), 4});
    if (n > 0)
        std::memcpy(&value, data.data(), n);
    return int32_t(value);
}

int16_t IDF::Chunk::GetShort() const
{
    uint16_t value = 0;
    const size_t n = std::min<size_t>({length, data.size(), 2});
    if (n > 0)
        std::memcpy(&value, data.data(), n);
    return int16_t(value);
}

int IDF::Chunk::GetBool() const
{
    if (length == 0 || data.empty())
        return 0;
    // The raw first byte, not reduced to 0 or 1.
    return data[0];
}

// The pointer leads into the chunk's own data and ends with it, so it must not be kept across a
// SetValue or a removal.
const char* IDF::Chunk::GetString() const
{
    if (length == 0 || data.empty())
        return nullptr;
    // Only a value that holds its own terminator can be handed out as a text.
    if (!std::memchr(data.data(), 0, data.size()))
        return nullptr;
    return reinterpret_cast<const char*>(data.data());
}

const void* IDF::Chunk::GetChildData(const char* childName) const
{
    const Chunk* const c = Find(childName);
    return c ? c->GetData() : nullptr;
}

const char* IDF::Chunk::GetChildString(const char* childName) const
{
    const Chunk* const c = Find(childName);
    return c ? c->GetString() : nullptr;
}

// A missing child gives -1, which a stored -1 cannot be told from; a child that is there but empty
// gives 0. IDF::GetInt differs, giving 0 for a missing chunk.
int32_t IDF::Chunk::GetChildInt(const char* childName) const
{
    const Chunk* const c = Find(childName);
    return c ? c->GetInt() : -1;
}

int IDF::Chunk::GetChildBool(const char* childName) const
{
    const Chunk* const c = Find(childName);
    return c ? c->GetBool() : 0;
}

// ---------------------------------------------------------------------------------
// Text form

void IDF::Chunk::WriteValueText(std::string& out, int indent) const
{
    int count = 0;
    int period = 0;
    switch (type) {
    case Section:
        return;
    case String:
        out += '"';
        if (length > 0)
            AppendQuotable(out, reinterpret_cast<const char*>(data.data()),
                           std::min<size_t>(length - 1, data.size()));
        out += '"';
        return;
    case Bools:
        for (uint32_t i = 0; i < length && i < data.size(); ++i)
            out += data[i] ? 't' : 'f';
        return;
    case Shorts:
        count = int(std::min<size_t>(length, data.size()) / 2);
        period = 16;
        break;
    case Longs:
        count = int(std::min<size_t>(length, data.size()) / 4);
        period = 8;
        break;
    case Bytes:
        // Every byte is written: the reader takes as many values as the total says.
        count = int(std::min<size_t>(length, data.size()));
        period = 20;
        break;
    default:
        out += "*** Unknown data type ***";
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (type == Shorts) {
            uint16_t v;
            std::memcpy(&v, data.data() + 2 * i, 2);
            out += "0x";
            AppendHex4(out, v);
        } else if (type == Longs) {
            uint32_t v;
            std::memcpy(&v, data.data() + 4 * i, 4);
            out += "0x";
            AppendHex4(out, uint16_t(v >> 16));
            AppendHex4(out, uint16_t(v & 0xFFFF));
        } else {
            // As 0-255: the reader takes no sign, so a negative byte would come back
            // as its magnitude.
            out += std::to_string(unsigned(data[i]));
        }
        // A break after the (period + 1)-th value, then after every further period.
        const int written = i + 1;
        if (written > 1 && (written - 1) % period == 0) {
            out += '\n';
            out.append(size_t(indent), ' ');
        } else {
            out += ", ";
        }
    }
}

// Writes name, total, type and value, then the children in braces, indented by 3 more. The order
// of these fields must match the order in which Read takes them.
void IDF::Chunk::WriteText(std::string& out, int indent) const
{
    out.append(size_t(indent), ' ');
    out += '"';
    AppendQuotable(out, name.c_str(), name.size());
    out += "\" ";
    out += std::to_string(TotalSize());
    out += ' ';
    out += std::to_string(type);
    out += ' ';
    WriteValueText(out, indent);
    if (firstChild) {
        out += " {\n";
        for (const Chunk* child = firstChild; child; child = child->next)
            child->WriteText(out, indent + 3);
        out.append(size_t(indent), ' ');
        out += '}';
    }
    out += '\n';
}

// ---------------------------------------------------------------------------------
// Reading

std::unique_ptr<IDF::Chunk> IDF::Chunk::FromStream(InputStream& stream, int depth)
{
    // Only needed to satisfy Read. The caller gets a chunk in any case, marked bad when none began
    // here.
    bool endOfList = false;
    auto chunk = Read(stream, depth, stream.Size(), endOfList);
    return chunk;
}

// Reads one chunk whose total may not exceed `limit` (what its parent has left, or the
// file's size). endOfList tells that no chunk began here ('{', '}' or the end), which
// is how a child list ends; the token is put back.
std::unique_ptr<IDF::Chunk> IDF::Chunk::Read(InputStream& stream, int depth, int64_t limit, bool& endOfList)
{
    std::unique_ptr<Chunk> chunk(new Chunk());
    endOfList = false;
    // Stays set until the chunk's own value has been read whole; the parent uses it to decide
    // whether a bad child is kept.
    chunk->partial = true;
    chunk->bad = stream.AtEnd();
    if (chunk->bad)
        return chunk;

    const char* token = stream.GetToken();
    // Compared as signed, so an empty token and one starting with a byte from 128 up also count as
    // no name.
    const signed char first = static_cast<signed char>(token[0]);
    if (first < '!' || first == '{' || first == '}') {
        stream.PutBack(token);
        chunk->bad = true;
        endOfList = true;
        return chunk;
    }
    chunk->name = token;
    const int64_t total = stream.GetLong();
    int64_t remaining = total;
    chunk->type = stream.GetShort();
    // A total beyond what the file can hold cannot be genuine, and nesting is bounded
    // so that a hostile file cannot exhaust the stack.
    if (stream.AtEnd() || total > limit || depth > maxDepth) {
        // The end of the stream is a fault already here, since a complete file still has a value
        // and a closing brace to come.
        chunk->bad = true;
        return chunk;
    }

    bool wellFormed = true;
    std::vector<unsigned char>& value = chunk->data;
    switch (chunk->type) {
    case Section:
        value.assign(kSectionBlock, kSectionBlock + 8);
        // The block is not in the text, so it is filled in and charged to the total; what remains
        // belongs to the children.
        remaining -= 8;
        break;
    case String: {
        // The opening quote follows the type's separator directly; a string of total 0
        // has no room even for its terminator.
        if (total == 0 || stream.GetChar() != '"') {
            chunk->bad = true;
            return chunk;
        }
        // "abc" with total 12 takes 3 characters, stops at the quote and charges 1 more for the
        // terminator, which leaves 8 for the children.
        while (remaining > 0) {
            const int c = stream.GetChar();
            if (c < 0 || c == '"')
                break;
            value.push_back(static_cast<unsigned char>(c));
            --remaining;
        }
        value.push_back(0);
        --remaining;
        break;
    }
    case Bytes:
        // Bytes, Shorts and Longs claim the entire total as their own value, leaving nothing for
        // children.
        for (int64_t i = 0; i < total && !stream.AtEnd(); ++i)
            value.push_back(static_cast<unsigned char>(stream.GetShort()));
        remaining -= total;
        break;
    case Shorts:
        for (int64_t i = 0; i < total / 2 && !stream.AtEnd(); ++i) {
            const uint16_t v = stream.GetHex16(&wellFormed);
            const size_t at = value.size();
            value.resize(at + 2);
            std::memcpy(value.data() + at, &v, 2);
        }
        remaining -= total;
        break;
    case Longs:
        for (int64_t i = 0; i < total / 4 && !stream.AtEnd(); ++i) {
            const uint32_t v = stream.GetHex32(&wellFormed);
            const size_t at = value.size();
            value.resize(at + 4);
            std::memcpy(value.data() + at, &v, 4);
        }
        remaining -= total;
        break;
    case Bools:
        while (remaining > 0) {
            const int c = stream.GetChar();
            if (c < 0)
                break;
            value.push_back((c == 't' || c == 'T') ? 1 : 0);
            --remaining;
            if (c == '"')
                break;
        }
        break;
    default:
        chunk->bad = true;
        return chunk;
    }
    // Provisional, so that a chunk returned as bad still matches its data; a good one gets its
    // final length at the end.
    chunk->length = uint32_t(value.size());
    if (!wellFormed || stream.AtEnd() || remaining < 0) {
        chunk->bad = true;
        return chunk;
    }
    chunk->partial = false;

    int64_t sum = 0;
    const char* next = stream.GetToken();
    if (next[0] == '{') {
        // Ends as soon as the children fill the total, without reading this list's own '}'. A
        // Section of total 20 with children of 4 and 8 has remaining 12 and stops at sum 12. The
        // brace is left for the parent, whose next Read reports an end of list.
        while (remaining > sum) {
            if (stream.AtEnd()) {
                chunk->bad = true;
                break;
            }
            bool childEnd = false;
            // A child may claim only what its siblings have left over, so no nested total can
            // exceed its parent's.
            auto child = Read(stream, depth + 1, remaining - sum, childEnd);
            if (childEnd) {
                // The '}' that closed an earlier sibling's list; anything else ends ours.
                const char* closing = stream.GetToken();
                if (closing[0] == '}')
                    continue;
                stream.PutBack(closing);
                break;
            }
            // A damaged child makes its parent bad. It stays in the tree, marked, when
            // its own value was read whole; a half-read chunk is dropped.
            const bool childBad = child->bad;
            if (!childBad)
                sum += int64_t(child->TotalSize());
            if (!child->partial)
                chunk->Add(std::move(child));
            if (childBad) {
                chunk->bad = true;
                break;
            }
        }
    } else {
        // No child list follows; the token belongs to whoever reads next, such as the following
        // sibling's name.
        stream.PutBack(next);
    }
    // Totals that do not add up mean a damaged file, even where the reading itself
    // went through.
    if (!chunk->bad && sum != remaining)
        chunk->bad = true;
    if (!chunk->bad) {
        // What the children did not use is the chunk's own part. The padding covers lengths that
        // are not whole elements: Longs of length 5 are written as one number, so 4 bytes are read
        // and one 0 is added.
        chunk->length = uint32_t(total - sum);
        if (value.size() < chunk->length)
            value.resize(chunk->length, 0);
    }
    return chunk;
}

// ---------------------------------------------------------------------------------
// IDF

IDF::IDF() : root(std::make_unique<Chunk>("Header", Section, nullptr, 0)) {}

// The result is dropped here; bad keeps it.
IDF::IDF(const char* name)
{
    FromFile(name);
}

IDF::~IDF() = default;

// The root can be missing after Remove(root) or after a file whose opening tokens did not match,
// so the setters go through here.
IDF::Chunk& IDF::EnsureRoot()
{
    if (!root)
        root = std::make_unique<Chunk>("Header", Section, nullptr, 0);
    return *root;
}

// Discards the old tree first, so chunk pointers obtained earlier are dead even if loading fails.
// True means a usable tree, which includes a new empty one.
bool IDF::FromFile(const char* name)
{
    fileName = name ? name : "";
    bad = false;
    root.reset();
    // A missing file is a normal start: the tree is an empty header, and the name is kept for a
    // later WriteText(nullptr).
    if (!name || !platform::FileExists(name)) {
        EnsureRoot();
        return true;
    }
    InputStream stream(name);
    if (!stream.IsOpen() || platform::IsFolder(name)) {
        bad = true;
        EnsureRoot();
        return false;
    }
    const std::string magic = stream.GetToken();
    const std::string brace = stream.GetToken();
    if (!SameName(magic.c_str(), "IDF") || brace != "{") {
        bad = true;
        return false;
    }
    bool endOfList = false;
    // A damaged tree is kept, with the faulty chunks marked; the value getters then test the mark
    // of the chunk they find.
    root = Chunk::Read(stream, 0, stream.Size(), endOfList);
    if (endOfList)
        root = std::make_unique<Chunk>("Header", Section, nullptr, 0);
    if (endOfList)
        root->bad = true;
    bad = root->bad;
    return !bad;
}

int IDF::Set(const char* name, int32_t type, const void* data, uint32_t length)
{
    return EnsureRoot().Set(name, type, data, length, copyValues);
}

// A null section means the root itself. A missing section is created as a String chunk whose text
// is its own name.
int IDF::SetInSection(const char* section, const char* name, int32_t type, const void* data, uint32_t length)
{
    Chunk& top = EnsureRoot();
    Chunk* target = section ? top.Find(section) : &top;
    if (!target)
        target = top.SetChild(section, String, section, 0, false);
    return target->Set(name, type, data, length, copyValues);
}

int IDF::SetBool(const char* name, bool value)
{
    EnsureRoot().SetBool(name, value);
    return 0;
}

// Unlike SetInSection, does not create the chunk: 4 tells that it is missing. A null chunkName
// picks the root's first child.
int IDF::SetInChunk(const char* chunkName, const char* name, int32_t type, const void* data, uint32_t length)
{
    Chunk* const target = EnsureRoot().Find(chunkName);
    if (!target)
        return 4;
    return target->Set(name, type, data, length, false);
}

// A null name gives the root, whereas Chunk::Find gives the first child for it.
IDF::Chunk* IDF::Find(const char* name) const
{
    if (!root)
        return nullptr;
    return name ? root->Find(name) : root.get();
}

IDF::Chunk* IDF::FindInSection(const char* section, const char* name) const
{
    const Chunk* const s = root && section ? root->Find(section) : nullptr;
    return s ? s->Find(name) : nullptr;
}

IDF::Chunk* IDF::NthNode(int n) const
{
    return root ? root->NthNode(n) : nullptr;
}

IDF::Chunk* IDF::FindNth(const char* name, int n) const
{
    return root ? root->FindNth(name, n) : nullptr;
}

// A chunk marked bad is treated as missing, here and in the getters below; callers who need its
// remains can use Find.
const void* IDF::GetData(const char* name) const
{
    const Chunk* const c = Find(name);
    return c && !c->IsBad() ? c->GetData() : nullptr;
}

const void* IDF::GetDataInSection(const char* section, const char* name) const
{
    const Chunk* const c = FindInSection(section, name);
    return c && !c->IsBad() ? c->GetData() : nullptr;
}

// 0 also stands for a missing or bad chunk; use Find where that differs from a stored 0.
int32_t IDF::GetInt(const char* name) const
{
    const Chunk* const c = Find(name);
    return c && !c->IsBad() ? c->GetInt() : 0;
}

int32_t IDF::GetIntInSection(const char* section, const char* name) const
{
    const Chunk* const c = FindInSection(section, name);
    return c && !c->IsBad() ? c->GetInt() : 0;
}

int16_t IDF::GetShort(const char* name) const
{
    const Chunk* const c = Find(name);
    return c && !c->IsBad() ? c->GetShort() : 0;
}

int16_t IDF::GetShortInSection(const char* section, const char* name) const
{
    const Chunk* const c = FindInSection(section, name);
    return c && !c->IsBad() ? c->GetShort() : 0;
}

// After true the pointer is dead, along with those to its descendants. Removing the root empties
// the tree, and the next setter makes a new header. Under a bad root nothing but the root itself
// can be removed.
bool IDF::Remove(Chunk* chunk)
{
    if (!chunk || !root)
        return false;
    if (chunk == root.get()) {
        root.reset();
        return true;
    }
    return root->RemoveDescendant(chunk);
}

// Reaches only direct children of the root. The new name is not checked against the others, and a
// duplicate hides the later chunk from Find; UniqueName gives a free one.
const char* IDF::Rename(const char* oldName, const char* newName)
{
    Chunk* const c = root && oldName ? root->Find(oldName) : nullptr;
    if (!c)
        return nullptr;
    c->SetName(newName);
    return c->GetName();
}

namespace {

// Returns the name itself if free, else the first free one with a number: "Item" becomes "Item0",
// then "Item1". Nothing is reserved, so a second call before the chunk is added gives the same
// name.
std::string FreeName(const IDF::Chunk* parent, const char* name)
{
    const std::string base = name ? name : "";
    if (!parent || !parent->Find(base.c_str()))
        return base;
    for (unsigned number = 0;; ++number) {
        std::string candidate = base + std::to_string(number);
        if (!parent->Find(candidate.c_str()))
            return candidate;
    }
}

} // namespace

std::string IDF::UniqueName(const char* name) const
{
    return FreeName(root.get(), name);
}

std::string IDF::UniqueNameInSection(const char* section, const char* name) const
{
    return FreeName(root && section ? root->Find(section) : nullptr, name);
}

// The frame written here is what FromFile expects as its first two tokens. Line ends are converted
// once at the end, so the chunk writers use a plain '\n'.
std::string IDF::TextForm() const
{
    std::string text = "IDF {\n";
    if (root) {
        root->WriteText(text, 3);
    } else {
        // Without a root an empty header keeps the file readable.
        const Chunk header("Header", Section, nullptr, 0);
        header.WriteText(text, 3);
    }
    text += "}\n";
    return WithCrLf(text);
}

bool IDF::WriteText(const char* target) const
{
    // A null target means the file last given to FromFile; with neither name there is nowhere to
    // write and the result is false.
    const std::string path = target ? target : fileName;
    if (path.empty())
        return false;
    return platform::WriteFileReplacing(path, TextForm());
}
