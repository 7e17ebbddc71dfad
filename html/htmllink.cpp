/*
 * Decides what a link address is and what a click on it does. The constructor copies the address
 * and stores the kind that Classify finds, and FollowLink later acts on that stored kind without
 * looking at the address form again, except to tell "#*" commands from plain anchors. Pages,
 * reports, commands, scrolling and error boxes go through the LinkHost, while web and mail
 * addresses go to the platform.
 */
#include "html/htmllink.h"

#include <cstring>

#include "common/fstring.h"
#include "html/htmloutput.h"
#include "html/linkhost.h"
#include "platform/shell.h"

namespace {

// Folds only the letters A to Z and ignores the locale; other characters must match exactly.
char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(const char* text, const char* prefix)
{
    if (!text || !prefix)
        return false;
    for (; *prefix; ++text, ++prefix)
        if (*text == 0 || Lower(*text) != Lower(*prefix))
            return false;
    return true;
}

// Two nulls are equal, and a null differs from any text. The last comparison catches a text that
// is only the beginning of the other.
bool EqualsNoCase(const char* a, const char* b)
{
    if (!a || !b)
        return a == b;
    for (; *a && *b; ++a, ++b)
        if (Lower(*a) != Lower(*b))
            return false;
    return *a == *b;
}

// Keeps a null text apart from an empty one, so that GetAddress and GetTarget can return null
// again.
std::optional<std::string> Copy(const char* text)
{
    if (!text)
        return std::nullopt;
    return std::string(text);
}

} // namespace

// ---------------------------------------------------------------- HTMLLink

HTMLLink::HTMLLink(int px, int py, int w, int h, const char* linkAddress, const char* linkTarget)
    : x(px), y(py), width(w), height(h), address(Copy(linkAddress)), target(Copy(linkTarget))
{
    // The kind is declared before the address, so in the initializer list it would be computed
    // before the address exists. In the body the address is ready.
    kind = Classify();
}

// The name goes where a link keeps its address, so the constructor classifies it like one: "top"
// would become Other. The kind must therefore be set afterwards.
HTMLLink HTMLLink::ForAnchor(int px, int py, const char* name, const char* linkTarget)
{
    HTMLLink anchor(px, py, 0, 0, name, linkTarget);
    anchor.kind = Anchor;
    return anchor;
}

// The order of the tests decides mixed cases: a web address with a '?' is Web, not Report, and
// "a?b.htm" is Report, not Page. A null address is Other, so the kinds with an action have an
// address to act on.
int HTMLLink::Classify() const
{
    if (!address)
        return Other;
    const char* const a = address->c_str();
    if (a[0] == '#')
        return Internal;
    if (a[0] == '*')
        return Star;
    if (StartsWithNoCase(a, "www.") || StartsWithNoCase(a, "http:") || StartsWithNoCase(a, "https:") ||
        StartsWithNoCase(a, "www2."))
        return Web;
    if (StartsWithNoCase(a, "mailto:"))
        return Mail;
    if (std::strchr(a, '?'))
        return Report;
    const size_t n = address->size();
    // At least one character must stand before the ending: "a.htm" is a Page, ".htm" alone is not.
    if (n >= 5 && EqualsNoCase(a + n - 4, ".htm"))
        return Page;
    return Other;
}

bool HTMLLink::StartsWith(const char* prefix) const
{
    return address && StartsWithNoCase(address->c_str(), prefix);
}

// The right and bottom edges are outside: x 10 with width 5 covers 10 to 14, so adjoining
// rectangles do not both claim a point.
bool HTMLLink::Contains(int px, int py) const
{
    if (kind == Anchor)
        return false;
    return px >= x && px < x + width && py >= y && py < y + height;
}

// Position, kind and target do not count, so the rectangles of one link that runs over several
// lines compare equal.
bool HTMLLink::operator==(const HTMLLink& other) const
{
    return EqualsNoCase(GetAddress(), other.GetAddress());
}

// ---------------------------------------------------------------- following

std::optional<LinkCommand> SplitLinkCommand(const char* text)
{
    // FString would read an empty text as its "<null>" marker.
    if (!text || !*text)
        return std::nullopt;
    FString words = FString::FromText(text);
    const char* const word = words.NextWord();
    if (!word)
        return std::nullopt;
    // For "open  my file" the command is "open" and the argument "my file"; blanks inside the
    // argument stay.
    LinkCommand result;
    result.command = word;
    const char* rest = words.Rest();
    while (rest && (*rest == ' ' || *rest == '\t'))
        ++rest;
    if (rest && *rest)
        result.argument = std::string(rest);
    return result;
}

std::string LinkErrorText(const char* message, const char* address)
{
    std::string text = message ? message : "";
    text += " (\"";
    text += address ? address : "<void>";
    text += "\")";
    return text;
}

void FollowLink(const HTMLLink& link, const HTMLOutput& output, LinkHost& host)
{
    const char* const address = link.GetAddress();
    const auto fail = [&](const char* message) {
        host.ShowHtmlError(LinkErrorText(message, address).c_str());
    };
    switch (link.kind) {
    case HTMLLink::Page:
        host.LoadPage(address, true);
        return;
    case HTMLLink::Report:
        host.LoadPage(address, false);
        return;
    case HTMLLink::Web:
    case HTMLLink::Mail:
        // One argument to the desktop's handler, never a shell; odd addresses are refused.
        if (!platform::OpenWebAddress(address))
            fail("Couldn't open address");
        return;
    case HTMLLink::Internal:
        // An Internal address starts with '#', so index 1 is at worst the closing zero, and index
        // 2 is read only after a '*'. A bare "#*" has no command and is looked up as an anchor
        // named "*".
        if (address[1] == '*' && address[2] != 0) {
            const std::optional<LinkCommand> command = SplitLinkCommand(address + 2);
            // Text without a command word counts as failed, so the click still gets an answer.
            const LinkHost::CommandResult result =
                command ? host.ExecuteCommand(command->command.c_str(),
                                              command->argument ? command->argument->c_str() : nullptr)
                        : LinkHost::CommandResult::Failed;
            // One box per click: the command's own, or this one.
            if (result == LinkHost::CommandResult::Failed)
                fail("Couldn't execute command");
            return;
        }
        if (const HTMLLink* anchor = output.FindAnchor(address + 1))
            host.ScrollTo(anchor->y);
        else
            fail("internal link not found");
        return;
    // Star, Anchor and Other have no action and end here.
    default:
        fail("Unknown link type");
        return;
    }
}

// ---------------------------------------------------------------- GraphicElement

GraphicElement::GraphicElement(int px, int py, int w, int h, const char* elementName,
                               const char* elementSource)
    : x(px), y(py), width(w), height(h), name(elementName ? elementName : ""),
      source(elementSource ? elementSource : "")
{}
