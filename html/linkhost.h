#pragma once

// What following a link asks of the browser view and the root window above it. The
// view implements it; the root window runs the "#*" commands through it.
class LinkHost
{
public:
    enum class CommandResult
    {
        Done,
        // Failed, and the command told the user itself.
        FailedReported,
        Failed,
    };

    virtual ~LinkHost() = default;

    // Loads a page (added to the history, not forced, the base directory taken from
    // the page); relative addresses join the current base directory.
    virtual bool LoadPage(const char* address, bool relative) = 0;
    // Scrolls so that page coordinate y is at the top.
    virtual void ScrollTo(int y) = 0;
    // A program command: the word and its argument (null when none).
    virtual CommandResult ExecuteCommand(const char* command, const char* argument) = 0;
    // The "HTML Error" box with that text.
    virtual void ShowHtmlError(const char* text) = 0;
};
