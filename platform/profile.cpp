#include "platform/profile.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/files.h"

namespace platform {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char Lower(char c)
{
    // Only A to Z are folded, whatever the locale; accented letters must match byte for byte.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    a = Trim(a);
    b = Trim(b);
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// One line of a settings file: its text and the line end it had ("" for a last line
// without one). Lines the program does not write keep both, byte for byte.
struct ProfileLine
{
    std::string text;
    std::string end;
};

// The lines of a settings file and the line end it uses, which new lines take.
struct ProfileText
{
    std::vector<ProfileLine> lines;
    // Stays in force when the file is missing or has no line feed at all.
    std::string lineEnd = "\r\n";

    const std::string& Text(size_t i) const { return lines[i].text; }
    void Insert(size_t at, std::string text)
    {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), ProfileLine{std::move(text), lineEnd});
    }
};

// False only when the file exists but cannot be read; a missing file is empty.
bool Load(std::string_view path, ProfileText& text)
{
    std::string bytes;
    if (!ReadFile(path, bytes)) {
        if (FileExists(path))
            return false;
        return true;
    }
    const size_t firstLf = bytes.find('\n');
    if (firstLf != std::string::npos && (firstLf == 0 || bytes[firstLf - 1] != '\r'))
        text.lineEnd = "\n";
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        ProfileLine line;
        if (end == std::string::npos) {
            end = bytes.size();
        } else {
            line.end = "\n";
            // Only the CR of the line end itself: a stray one before it is the line's.
            if (end > pos && bytes[end - 1] == '\r') {
                line.end = "\r\n";
                --end;
            }
        }
        line.text = bytes.substr(pos, end - pos);
        pos = end + line.end.size();
        text.lines.push_back(std::move(line));
    }
    return true;
}

bool Save(std::string_view path, const ProfileText& text)
{
    std::string bytes;
    for (size_t i = 0; i < text.lines.size(); ++i) {
        const ProfileLine& line = text.lines[i];
        bytes += line.text;
        // A last line without an end gets one only when a line now follows it.
        bytes += line.end.empty() && i + 1 < text.lines.size() ? text.lineEnd : line.end;
    }
    return WriteFileReplacing(path, bytes);
}

// The section name of a header line ("[ name ]"), or nothing.
std::optional<std::string_view> SectionOf(std::string_view line)
{
    line = Trim(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    line.remove_prefix(1);
    // Text after the ']' is ignored, and without a ']' the rest of the line is the name, so "[abc"
    // opens section abc.
    const size_t close = line.find(']');
    if (close != std::string_view::npos)
        line = line.substr(0, close);
    return Trim(line);
}

// Splits a key line into key and raw value; false for comments and lines without '='.
bool KeyOf(std::string_view line, std::string_view& key, std::string_view& value)
{
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';')
        return false;
    // The first '=' splits the line, so "a=b=c" has key "a" and value "b=c".
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = Trim(line.substr(0, eq));
    value = line.substr(eq + 1);
    return true;
}

// Line range [first, last) of a section's body; first is npos when it is missing.
struct SectionRange
{
    // Index of the header line itself, needed when the whole section is removed.
    size_t header = std::string::npos;
    size_t first = std::string::npos;
    size_t last = std::string::npos;
};

SectionRange FindSection(const ProfileText& text, std::string_view section)
{
    SectionRange range;
    for (size_t i = 0; i < text.lines.size(); ++i) {
        const auto name = SectionOf(text.Text(i));
        if (!name)
            continue;
        if (range.header != std::string::npos) {
            range.last = i;
            return range;
        }
        if (SameName(*name, section)) {
            range.header = i;
            range.first = i + 1;
        }
    }
    if (range.header != std::string::npos)
        range.last = text.lines.size();
    return range;
}

size_t FindKey(const ProfileText& text, const SectionRange& range, std::string_view key)
{
    if (range.header == std::string::npos)
        return std::string::npos;
    for (size_t i = range.first; i < range.last; ++i) {
        std::string_view k, v;
        if (KeyOf(text.Text(i), k, v) && SameName(k, key))
            return i;
    }
    return std::string::npos;
}

std::optional<std::string> Lookup(std::string_view section, std::string_view key, std::string_view path)
{
    ProfileText text;
    if (!Load(path, text))
        return std::nullopt;
    const size_t at = FindKey(text, FindSection(text, section), key);
    if (at == std::string::npos)
        return std::nullopt;
    std::string_view k, value;
    KeyOf(text.Text(at), k, value);
    value = Trim(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

} // namespace

std::string GetProfileString(std::string_view section, std::string_view key, const char* defaultValue,
                             std::string_view path)
{
    // A key that is present with an empty value gives an empty string; the default is for a
    // missing key or an unreadable file.
    if (auto value = Lookup(section, key, path))
        return *value;
    return defaultValue ? std::string(defaultValue) : std::string();
}

size_t GetProfileString(std::string_view section, std::string_view key, const char* defaultValue,
                        char* buffer, size_t size, std::string_view path)
{
    if (buffer == nullptr || size == 0)
        return 0;
    const std::string value = GetProfileString(section, key, defaultValue, path);
    // One byte is kept for the terminator, which the result does not count: "abcdef" with size 4
    // stores "abc" and returns 3.
    const size_t n = std::min(value.size(), size - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return n;
}

int32_t GetProfileInt(std::string_view section, std::string_view key, int32_t defaultValue,
                      std::string_view path)
{
    const auto value = Lookup(section, key, path);
    if (!value)
        return defaultValue;
    std::string_view s = *value;
    // Lookup has trimmed the raw value, but blanks from inside quotes can still be here.
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Digits are read up to the first other character, so "12abc" gives 12, and text without
    // leading digits gives 0, not the default. Unsigned arithmetic wraps instead of overflowing:
    // "4294967295" comes back as -1.
    uint32_t number = 0;
    while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
        number = number * 10u + static_cast<uint32_t>(s.front() - '0');
        s.remove_prefix(1);
    }
    if (negative)
        number = 0u - number;
    return static_cast<int32_t>(number);
}

namespace {

// A name that would break its line, or end early, cannot be stored.
bool IsStorableName(const char* section, const char* key)
{
    return section != nullptr && std::strpbrk(section, "\r\n]") == nullptr &&
           (key == nullptr || std::strpbrk(key, "\r\n=") == nullptr);
}

// Applies one write to the lines of the file; false when nothing changed.
bool Apply(ProfileText& text, const char* section, const char* key, const char* value)
{
    const SectionRange range = FindSection(text, section);
    if (key == nullptr) {
        if (range.header == std::string::npos)
            return false;
        text.lines.erase(text.lines.begin() + static_cast<std::ptrdiff_t>(range.header),
                         text.lines.begin() + static_cast<std::ptrdiff_t>(range.last));
        return true;
    }

    const size_t at = FindKey(text, range, key);
    if (value == nullptr) {
        if (at == std::string::npos)
            return false;
        text.lines.erase(text.lines.begin() + static_cast<std::ptrdiff_t>(at));
        return true;
    }

    // A value stays on its line: a line break in it would start new keys or sections.
    std::string line = std::string(Trim(key)) + "=" + value;
    std::replace(line.begin(), line.end(), '\r', ' ');
    std::replace(line.begin(), line.end(), '\n', ' ');
    if (at != std::string::npos) {
        // The key's own line keeps its line end.
        text.lines[at].text = line;
    } else if (range.header != std::string::npos) {
        // After the section's last non-blank line, so blank separators stay below it.
        size_t insert = range.last;
        while (insert > range.first && Trim(text.Text(insert - 1)).empty())
            --insert;
        text.Insert(insert, line);
    } else {
        if (!text.lines.empty() && !Trim(text.lines.back().text).empty())
            text.Insert(text.lines.size(), std::string());
        text.Insert(text.lines.size(), "[" + std::string(Trim(section)) + "]");
        text.Insert(text.lines.size(), line);
    }
    return true;
}

} // namespace

bool WriteProfileString(const char* section, const char* key, const char* value, std::string_view path)
{
    if (!IsStorableName(section, key))
        return false;
    ProfileText text;
    if (!Load(path, text))
        return false;
    if (!Apply(text, section, key, value))
        return true;
    return Save(path, text);
}

bool WriteProfileStrings(const std::vector<ProfileEntry>& entries, std::string_view path)
{
    for (const ProfileEntry& entry : entries)
        if (!IsStorableName(entry.section.c_str(), entry.key.c_str()))
            return false;
    ProfileText text;
    if (!Load(path, text))
        return false;
    for (const ProfileEntry& entry : entries)
        Apply(text, entry.section.c_str(), entry.key.c_str(), entry.value.c_str());
    return Save(path, text);
}

} // namespace platform
