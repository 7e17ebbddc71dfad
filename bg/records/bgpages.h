#pragma once

#include <string>

class BgGame;
class BgMatch;
class FString;

// What a game or match page is written into: the page's head and body. The HTML
// writer of the browser implements it; the records know only this.
class HTMLPageWriter
{
public:
    virtual ~HTMLPageWriter() = default;

    virtual void AddHeadElement(const char* tag, const char* text, bool close) = 0;
    virtual void AddTag(const char* name, bool closing = false) = 0;
    virtual void AddHeading(const char* text, int level) = 0;
    virtual void AddRule(int size = 2, int width = 100, int align = 0) = 0;
    // The body text, for direct appends.
    virtual FString& Body() = 0;
};

// Outside text (names, file names, annotations) made harmless inside a page: '&', '<',
// '>' and '"' become entities, so the text adds no tag, no link and no attribute. A
// null text gives "<void>" as FString writes it, escaped.
std::string EscapeHtml(const char* text);
void AppendEscaped(FString& target, const char* text);

// True when a path can be written encoded inside a quoted link: no '"', no '>', no
// control character and no 0xA3 (which the decoder would read back as '*').
bool IsLinkablePath(const char* path);

// True when the record texts may go unquoted into a BOARD tag: each is one that its
// reader accepts and holds no blank or markup character. dice, cube and dominoes may be
// null (absent).
bool IsDrawablePosition(const char* points, const char* dice, const char* cube, const char* dominoes);

// The pages live beside the records rather than in them, so the records hold no page code.
// The index page of a match: a link to every game and to the game in progress.
void WriteHtml(const BgMatch& match, HTMLPageWriter& creator);
// The transcript of a game with a board picture after every position; percent -1
// shows every record, otherwise the first percent x count / 100.
void WriteHtml(const BgGame& game, HTMLPageWriter& creator, int percent);
