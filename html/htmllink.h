#pragma once

#include <cstdint>
#include <optional>
#include <string>

class HTMLOutput;
class LinkHost;

// One link rectangle of a laid-out page (one per line the link's text covers), or a
// named anchor (no area). The kind is decided from the address when it is made.
class HTMLLink
{
public:
    enum Kind
    {
        Page = 0,
        Web = 1,
        Mail = 2,
        Internal = 3,
        Anchor = 4,
        Report = 5,
        Star = 6,
        Other = 7,
    };

    HTMLLink(int x, int y, int width, int height, const char* address, const char* target = nullptr);
    static HTMLLink ForAnchor(int x, int y, const char* name, const char* target = nullptr);

    int Classify() const;
    bool StartsWith(const char* prefix) const;
    bool Contains(int px, int py) const;
    // Equal addresses, ignoring case.
    bool operator==(const HTMLLink& other) const;

    const char* GetAddress() const { return address ? address->c_str() : nullptr; }
    const char* GetTarget() const { return target ? target->c_str() : nullptr; }

    int32_t kind = Other;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::optional<std::string> address;
    std::optional<std::string> target;
};

// A "#*" address split into its command word and the rest (no rest: nothing).
struct LinkCommand
{
    std::string command;
    std::optional<std::string> argument;
};
// The text after "#*": the first word (a word in double quotes may hold blanks) and
// the rest without its leading blanks. Nothing when there is no word.
std::optional<LinkCommand> SplitLinkCommand(const char* text);

// The text of the "HTML Error" box: the message, then the address in quotes.
std::string LinkErrorText(const char* message, const char* address);

// Follows a link as its kind says: pages and reports through the host, web and mail
// addresses with the desktop's handler, anchors of the page by scrolling, "#*"
// commands through the host; anything else reports "Unknown link type".
void FollowLink(const HTMLLink& link, const HTMLOutput& output, LinkHost& host);

// A picture placed on a page before it was available.
class GraphicElement
{
public:
    GraphicElement(int x, int y, int width, int height, const char* name, const char* source);

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::string name;
    std::string source;
    bool arrived = false;
};
