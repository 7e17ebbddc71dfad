#pragma once

#include <optional>
#include <string>
#include <vector>

class HTMLCreator;

// What the generated pages ask of the program around them: folders, the player's name,
// whether a game is under way and the challenge block of the welcome page.
class ReportHost
{
public:
    virtual ~ReportHost() = default;

    // The program directory; none without a repository.
    virtual std::optional<std::string> ProgramDirectory() const = 0;
    // The program's "Temp" folder: the automatic save and the report file live there.
    virtual std::string TempDirectory() const = 0;
    virtual std::string PlayerName() const = 0;
    // The board view exists, can be shown and its game is being played.
    virtual bool IsGameUnderway() const = 0;
    // The name of the current challenge; empty when there is none.
    virtual std::string CurrentChallengeName() const = 0;
    // The challenge block of the welcome page, ready markup; empty for none.
    virtual std::string ChallengeBlockHtml() = 0;
    // The folders whose files the folder listing may show, with everything below them.
    virtual std::vector<std::string> BrowsableFolders() const { return {}; }
};

// The pages the browser writes itself for a "?" address: the welcome page, a folder's
// saved games and matches, a game or match of a file, the page about the maker and the
// analysis frame. Every outside text is escaped and every path in a link encoded.
class GeneratedPages
{
public:
    static constexpr const char* kReportFileName = "temp.htm";
    static constexpr const char* kCurrentGameFileName = "CurrentGame.bgm";

    explicit GeneratedPages(ReportHost* host) : host(host) {}

    // Where the report pages go: "temp.htm" in the program's "Temp" folder.
    std::string ReportFilePath() const;

    // Builds the named report (name ignoring case) and writes it to the file. False when
    // the file could not be written: the caller must not show what an earlier report left.
    bool GenerateReport(const char* name, const char* file, const char* arguments);

    void BrowseDirectoryReport(HTMLCreator& creator, const char* arguments);
    void BrowseGameReport(HTMLCreator& creator, const char* arguments);
    void BrowseMatchReport(HTMLCreator& creator, const char* arguments);
    void GenerateWelcomeReport(HTMLCreator& creator);
    void MirelReport(HTMLCreator& creator);
    void AnalysisReport(HTMLCreator& creator, const char* text);

    // "%program\rest" names a folder under the program directory; an unknown "%name"
    // gives "Unknown directory\rest". Other texts stay as they are.
    std::string ResolveDirectory(const char* text) const;

private:
    ReportHost* host; // not owned
};
