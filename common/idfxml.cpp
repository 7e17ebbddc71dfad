// The XML form of an IDF tree. There is no XML reader.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/idf.h"
#include "platform/files.h"

namespace {

// Unicode code points of Windows-1252 bytes 0x80-0x9F; 0 where the code page has none.
const uint16_t kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The declaration names ISO-8859-1, whose 0x80-0x9F are control characters: the
// Windows-1252 characters there go out as character references. Tab, line feed and
// carriage return go out as references too, so that a parser keeps them as they were
// (in attributes, too); the other control characters have no place in XML 1.0 at all.
void AppendEscaped(std::string& out, const char* text, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case 0:
            break;
        case '\t':
        case '\n':
        case '\r':
            out += "&#" + std::to_string(int(c)) + ";";
            break;
        default:
            if (c < 0x20) {
                out += '?';
                break;
            }
            // Byte 0x80 takes entry 0, 0x20AC, and goes out as "&#8364;"; byte 0x81 has a 0 entry
            // and becomes '?'. Bytes from 0xA0 up mean the same in both code pages and pass
            // unchanged.
            if (c >= 0x80 && c <= 0x9F) {
                const uint16_t code = kHighControls[c - 0x80];
                if (code)
                    out += "&#" + std::to_string(code) + ";";
                else
                    out += '?';
            } else {
                out += char(c);
            }
        }
    }
}

// True for the string "...", which the writer treats as no value. The length is tested first, so
// the scan stays inside the text.
bool IsPlaceholder(const IDF::Chunk& chunk)
{
    const char* text = chunk.GetType() == IDF::String ? chunk.GetString() : nullptr;
    if (!text || std::strlen(text) != 3)
        return false;
    return std::all_of(text, text + 3, [](char c) { return c == '.'; });
}

// Looks at the first child alone, so attributes count here only when they head the child list.
bool OpensWithAttribute(const IDF::Chunk& chunk)
{
    return chunk.FirstChild() && chunk.FirstChild()->isAttribute;
}

void AppendHex4(std::string& out, uint16_t value)
{
    static const char digits[] = "0123456789abcdef";
    out += "0x";
    out += digits[(value >> 12) & 15];
    out += digits[(value >> 8) & 15];
    out += digits[(value >> 4) & 15];
    out += digits[value & 15];
}

// The XML is built with bare line feeds and gets its carriage returns here, in one pass. Line ends
// inside string values are references by then and stay untouched.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

// Writes the value alone, without tags. Counts are whole elements within the bytes held, so a
// Longs value of 10 bytes gives two numbers and its last two bytes are left out. WriteXml returns
// before calling this for a section.
void IDF::Chunk::WriteValueXml(std::string& out, int indent) const
{
    const auto* bytes = data.data();
    int count = 0;
    int period = 0;
    const char* separator = ",";
    switch (type) {
    case String:
        // The last byte is taken as the terminator, hence length - 1. The test for length > 0 must
        // come first: length is unsigned, and 0 - 1 would wrap to a huge count.
        if (!IsPlaceholder(*this) && length > 0)
            AppendEscaped(out, reinterpret_cast<const char*>(bytes),
                          std::min<size_t>(length - 1, data.size()));
        return;
    case Bools:
        for (uint32_t i = 0; i < length && i < data.size(); ++i) {
            if (i > 0)
                out += ',';
            out += bytes[i] ? 't' : 'f';
        }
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
        count = int(std::min<size_t>(length, data.size()));
        period = 20;
        separator = ", ";
        break;
    default:
        out += "*** Unknown data type ***";
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (type == Shorts) {
            uint16_t v;
            std::memcpy(&v, bytes + 2 * i, 2);
            AppendHex4(out, v);
        } else if (type == Longs) {
            int32_t v;
            std::memcpy(&v, bytes + 4 * i, 4);
            out += std::to_string(v);
        } else {
            // Through signed char, byte 0xFF reads as -1, not 255.
            out += std::to_string(int(static_cast<signed char>(bytes[i])));
        }
        const int written = i + 1;
        // The line break takes the place of the separator. It falls after element period + 1 and
        // then every period elements: ten Longs put nine numbers on the first line and one on the
        // second.
        if (written > 1 && (written - 1) % period == 0) {
            out += '\n';
            out.append(size_t(indent), ' ');
        } else if (written < count) {
            out += separator;
        }
    }
}

// Writes the chunk and its descendants in one of three shapes: a section gives only its children,
// an attribute gives name="value" or a tag of its own, and other chunks become elements. A Longs
// chunk n with value 5 and no children gives "<n>5</n>" behind the indent.
void IDF::Chunk::WriteXml(std::string& out, int indent) const
{
    const std::string blanks(size_t(indent), ' ');

    if (type == Section) {
        if (!firstChild)
            return;
        for (const Chunk* child = firstChild; child; child = child->next) {
            // Attributes sit in a start tag that is still open, so the '>' goes out before the
            // first element that follows them.
            if (!child->isAttribute && child->previous && child->previous->isAttribute) {
                out += ">\n";
                out += blanks;
            }
            child->WriteXml(out, indent);
        }
        out += blanks;
        return;
    }

    const bool attributeChildren = OpensWithAttribute(*this);
    const bool noValue = GetData() == nullptr || IsPlaceholder(*this);

    if (isAttribute) {
        // An attribute whose own children open with an attribute becomes a tag: img with value
        // "...", a child attribute src of value a and xmlSelfClose set gives <img src="a"  />.
        if (attributeChildren)
            out += '<';
        out += name;
        // An attribute with nothing to say still gets an empty value, so that the
        // file stays well-formed.
        out += (noValue && attributeChildren) ? " " : "=\"";
    } else {
        out += blanks;
        out += '<';
        out += name;
        out += attributeChildren ? ' ' : '>';
        // Strings and Longs go out unmarked; other types state their number, so a Bools element
        // without attributes has "<Type>6</Type>" ahead of its value.
        if (type != String && type != Longs)
            out += "<Type>" + std::to_string(type) + "</Type>";
    }

    WriteValueXml(out, indent);

    if (firstChild) {
        if (!isAttribute && !attributeChildren)
            out += '\n';
        for (const Chunk* child = firstChild; child; child = child->next) {
            const Chunk* const before = child->previous;
            if (xmlTagRun && OpensWithAttribute(*child) && !(before && before->xmlSelfClose))
                out += '>';
            child->WriteXml(out, indent + 3);
            if (before && before->xmlTagRun && !child->xmlTagRun)
                out += ">\n";
        }
        if (isAttribute)
            out += ' ';
        else
            out += blanks;
    }

    if (isAttribute) {
        if (attributeChildren) {
            if (xmlSelfClose)
                out += '/';
            out += ">\n";
        } else {
            out += "\" ";
        }
    } else {
        out += "</";
        // A name may carry more text after a blank: "font size=2" needs the end tag "</font>".
        // Without a blank, find gives npos and substr returns the whole name.
        if (closeTagFirstWord)
            out += name.substr(0, name.find(' '));
        else
            out += name;
        out += ">\n";
    }
}

std::string IDF::XmlForm(const char* rootElement, const char* doctype) const
{
    std::string text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
    if (doctype) {
        text += "<!DOCTYPE ";
        text += rootElement ? rootElement : "";
        text += ' ';
        text += doctype;
        text += ">\n";
    }
    if (rootElement) {
        text += '<';
        text += rootElement;
        text += ">\n";
    }
    if (root)
        root->WriteXml(text, 3);
    if (rootElement) {
        text += "</";
        text += rootElement;
        text += '>';
    }
    return WithCrLf(text);
}

// A null target means the name the document was read from. The whole text is built in memory
// before the file is written.
bool IDF::WriteXml(const char* target, const char* rootElement, const char* doctype) const
{
    const std::string path = target ? target : fileName;
    if (path.empty())
        return false;
    return platform::WriteFileReplacing(path, XmlForm(rootElement, doctype));
}
