/*
 * Collects markup in two growing texts, head and body, and joins them into a whole document only
 * when asked. The tag operations funnel into one element helper or append to the body piece by
 * piece, so call order is page order. SaveAs and GetDocument both wrap the same two texts and
 * leave them unchanged, but only GetDocument writes the background into the BODY tag.
 */
#include "html/htmlcreator.h"

#include <cctype>
#include <cstring>

#include "platform/files.h"

namespace {

bool IsBr(const char* name)
{
    // The length test comes first, so name[1] exists; the casts keep tolower defined for
    // characters above 127.
    return name && std::strlen(name) == 2 && std::tolower(static_cast<unsigned char>(name[0])) == 'b' &&
           std::tolower(static_cast<unsigned char>(name[1])) == 'r';
}

void AppendElement(FString& target, const char* tag, const char* text, bool close)
{
    target.PushChar('<').Append(tag).PushChar('>').Append(text);
    if (close)
        target.Append("</").Append(tag).PushChar('>');
}

void AppendHexPair(std::string& out, int value)
{
    static const char digits[] = "0123456789ABCDEF";
    // High digit first and always two digits: 200 gives "C8" and 5 gives "05". Bits above the low
    // eight are dropped.
    out += digits[(value >> 4) & 0xF];
    out += digits[value & 0xF];
}

} // namespace

void HTMLCreator::AddHeadElement(const char* tag, const char* text, bool close)
{
    AppendElement(head, tag, text, close);
}

void HTMLCreator::AddElement(const char* tag, const char* text, bool close)
{
    AppendElement(body, tag, text, close);
}

void HTMLCreator::AddParagraph(const char* text, int align)
{
    const char* const tag = align == 1 ? "P align=right" : align == 2 ? "P align=center" : "P";
    AddElement(tag, text, true);
}

void HTMLCreator::AddHeading(const char* text, int level)
{
    // The level becomes one character, so 3 gives "H3"; only 0 to 9 yield a digit.
    const char tag[3] = {'H', static_cast<char>('0' + level), 0};
    AddElement(tag, text, true);
}

void HTMLCreator::AddTag(const char* name, bool closing)
{
    body.PushChar('<');
    if (closing)
        body.PushChar('/');
    body.Append(name).PushChar('>');
    if (IsBr(name))
        body.PushChar('\n');
}

void HTMLCreator::AddRule(int size, int width, int align)
{
    body.Append("<HR");
    if (size != 2)
        body.Append(" size=").PushInt(size);
    if (width != 100)
        body.Append(" width=").PushInt(width).PushChar('%');
    if (align == 1)
        body.Append(" align=right");
    else if (align == 2)
        body.Append(" align=center");
    body.Append(">\n");
}

bool HTMLCreator::AppendFile(const char* path)
{
    if (!path)
        return false;
    // The size is asked before reading so that an overlong file is never loaded; the bytes are
    // measured again below because the file may change in between.
    const int64_t size = platform::FileSize(path);
    if (size <= 0 || size > kMaxFileLength)
        return false;
    std::string bytes;
    if (!platform::ReadFile(path, bytes) || bytes.empty() || bytes.size() > size_t(kMaxFileLength))
        return false;
    // The body is a C text: a NUL in the file ends what is appended, as it ends the page.
    body.Append(bytes.c_str());
    return true;
}

void HTMLCreator::SetBackgroundImage(const char* name)
{
    // The flag is kept apart from the text, so null removes the image while an empty name still
    // counts as one.
    hasBackgroundImage = name != nullptr;
    backgroundImage = name ? name : "";
}

void HTMLCreator::SetBackgroundColour(platform::Color colour)
{
    backgroundColour = colour;
    hasBackgroundColour = true;
}

bool HTMLCreator::SaveAs(const char* path) const
{
    if (!path || !*path)
        return false;
    std::string document = "<HTML><HEAD>\n";
    // The text may be null, which must not be appended to a std::string.
    if (head.GetText())
        document += head.GetText();
    document += "</HEAD><BODY>\n";
    if (body.GetText())
        document += body.GetText();
    document += "\n</BODY></HTML>";
    // Generated pages are written afresh whenever they are shown: nothing waits for the disk.
    return platform::WriteFileReplacing(path, document, platform::Durability::Unsynced);
}

const char* HTMLCreator::GetDocument() const
{
    static std::string document;
    document = "<HTML><HEAD>\n";
    if (head.GetText())
        document += head.GetText();
    document += "</HEAD><BODY";
    // A colour wins over an image, and once set it stays set for this writer.
    if (hasBackgroundColour) {
        document += " bgcolor=#";
        AppendHexPair(document, backgroundColour.Red());
        AppendHexPair(document, backgroundColour.Green());
        AppendHexPair(document, backgroundColour.Blue());
    } else if (hasBackgroundImage) {
        document += " background=\"" + backgroundImage + "\"";
    }
    document += ">\n";
    if (body.GetText())
        document += body.GetText();
    document += "\n</BODY></HTML>";
    return document.c_str();
}
