#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bg/board/rules.h"

namespace platform {
class Window;
}
class BackgammonChallengeManager;
class GraphicsLoader;

// One match of a challenge: bits 0-2 pick the starting position, bit 3 dominoes,
// bits 4-5 the computer opponent's level.
using ChallengeMatchCode = int32_t;

// What the challenges need from the program around them: the folder of the automatic
// save, the progress boxes and the choice of a series. The shell implements it.
class ChallengeHost
{
public:
    virtual ~ChallengeHost() = default;

    // The "Temp" folder, where "CurrentGame.bgm" is saved at exit.
    virtual std::string TempFolder() const = 0;
    // A progress or announcement box; by default the program's message box with the
    // picture "exclaim".
    virtual void ShowChallengeMessage(platform::Window* parent, GraphicsLoader* loader, const char* caption,
                                      const char* text);
    // The "Start Backgammon Challenge" dialog over the manager's series: the chosen
    // position, or -1 when cancelled.
    virtual int32_t ChooseChallenge(platform::Window* parent, const BackgammonChallengeManager& manager) = 0;
};

// A fixed series of one-point matches against the computer, with its progress.
class BackgammonChallenge
{
public:
    static constexpr ChallengeMatchCode kLastCode = 63;

    // A stepped series runs from the first code in steps; a list series plays the codes
    // of the list (step 0).
    BackgammonChallenge(int32_t index, const char* name, ChallengeMatchCode firstCode, int32_t step,
                        std::vector<ChallengeMatchCode> codeList, ChallengeHost* host);
    BackgammonChallenge(const BackgammonChallenge&) = delete;
    BackgammonChallenge& operator=(const BackgammonChallenge&) = delete;

    // New rules of a one-point challenge match for the code (-1: the current code).
    std::unique_ptr<BackgammonRules> RulesForCode(ChallengeMatchCode code = -1) const;
    bool IsDomino(ChallengeMatchCode code = -1) const;
    int32_t StartVariantOf(ChallengeMatchCode code = -1) const;
    int32_t OpponentLevel(ChallengeMatchCode code = -1) const;

    // Back to the first match with nothing scored; the best result stays.
    void Reset();

    // Scores a finished match and shows the progress box. True while matches remain;
    // false when the series has just been completed (and reset).
    bool MatchFinished(int32_t localPoints, int32_t opponentPoints, platform::Window* parent,
                       GraphicsLoader* loader);
    // The scoring alone: the text the progress box shows goes to message.
    bool RecordMatch(int32_t localPoints, int32_t opponentPoints, std::string& message);

    void AnnounceMatch(platform::Window* parent, GraphicsLoader* loader) const;
    void ShowProgress(platform::Window* parent, GraphicsLoader* loader) const;
    std::string AnnouncementText() const;
    std::string ProgressText() const;
    // The frame caption's line for the match under way.
    std::string StatusText() const;
    // The welcome page's line to continue; empty when the saved game is this challenge's.
    std::string ContinueHtml() const;
    std::string StartLinkHtml() const;
    // The choice dialog's description.
    std::string Summary() const;

    // Whether the automatic save in the "Temp" folder is a challenge match.
    bool CurrentGameIsChallenge() const;

    // The entry of the settings text: name and five numbers joined by '*'.
    std::string SaveText() const;

    const char* GetName() const { return name.c_str(); }
    int32_t Index() const { return index; }
    ChallengeMatchCode CurrentCode() const { return currentCode; }
    ChallengeMatchCode FirstCode() const { return firstCode; }
    int32_t MatchCount() const { return matchCount; }
    int32_t MatchesPlayed() const { return matchesPlayed; }
    int32_t PointsWon() const { return pointsWon; }
    int32_t PointsLost() const { return pointsLost; }
    int32_t Points() const;
    int32_t BestResult() const { return bestResult; }

private:
    friend class BackgammonChallengeManager;

    // Values of one entry of the settings text.
    struct Progress
    {
        std::string name;
        ChallengeMatchCode currentCode = 0;
        int32_t pointsWon = 0;
        int32_t pointsLost = 0;
        int32_t bestResult = 0;
        int32_t matchesPlayed = 0;
    };
    // Reads an entry (already decoded); false when it is damaged or does not fit this series.
    bool ParseEntry(const char* entry, Progress& progress) const;
    void Apply(const Progress& progress);

    ChallengeMatchCode Resolve(ChallengeMatchCode code) const { return code == -1 ? currentCode : code; }
    void ShowMessage(platform::Window* parent, GraphicsLoader* loader, const std::string& text) const;

    ChallengeMatchCode currentCode;
    int32_t matchCount;
    int32_t pointsWon = 0;
    int32_t pointsLost = 0;
    int32_t bestResult = 0;
    int32_t index;
    int32_t matchesPlayed = 0;
    ChallengeMatchCode firstCode;
    int32_t step;
    std::vector<ChallengeMatchCode> codeList;
    std::string name;
    ChallengeHost* host; // not owned
};

// The five challenge series, the one being played, and the progress text kept in the
// settings ("Challenge"/"Description").
class BackgammonChallengeManager
{
public:
    static constexpr int32_t kSeriesCount = 5;

    explicit BackgammonChallengeManager(ChallengeHost* host);
    BackgammonChallengeManager(const BackgammonChallengeManager&) = delete;
    BackgammonChallengeManager& operator=(const BackgammonChallengeManager&) = delete;

    // By name ignoring case; null when none has it.
    BackgammonChallenge* FindByName(const char* name) const;
    BackgammonChallenge* Nth(int32_t position) const;
    BackgammonChallenge* Current() const { return current; }

    // Makes the named series current from its first match; its first match's rules, or
    // null (and nothing changes) when no series has the name.
    std::unique_ptr<BackgammonRules> StartChallenge(const char* name);
    // The choice dialog: the chosen series becomes current with its progress; null when
    // cancelled.
    BackgammonChallenge* ChooseChallenge(platform::Window* parent);
    bool IsRunning() const;
    void Abandon();
    std::unique_ptr<BackgammonRules> RulesForMatch(ChallengeMatchCode code = -1) const;

    bool MatchFinished(int32_t localPoints, int32_t opponentPoints, platform::Window* parent,
                       GraphicsLoader* loader);
    void AnnounceMatch(platform::Window* parent, GraphicsLoader* loader) const;
    void ShowProgress(platform::Window* parent, GraphicsLoader* loader) const;
    // Empty without a current series.
    std::string StatusText() const;
    // The welcome page's challenge block; empty for none.
    std::string StartPageHtml() const;

    std::string SaveText() const;
    // Reads the settings text. It comes from the settings file, so it is taken whole or
    // not at all: a damaged text (an unknown current series, a missing, malformed or
    // impossible entry, words left over) is refused with false and nothing changes. An
    // empty text is accepted and changes nothing.
    bool LoadText(const char* text);

    // The current series' values; -1 without one.
    ChallengeMatchCode CurrentCode() const;
    int32_t PointsWon() const;
    int32_t PointsLost() const;
    int32_t Points() const;
    int32_t BestResult() const;
    bool CurrentGameIsChallenge() const;

private:
    std::vector<std::unique_ptr<BackgammonChallenge>> series;
    BackgammonChallenge* current = nullptr; // one of series
    ChallengeHost* host;                    // not owned
    int32_t seriesCounter = 0;
};
