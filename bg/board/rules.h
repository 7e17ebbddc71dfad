#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/idf.h"

struct BoardRules;

// Starting positions; the letters of the rules text follow the values.
enum StartVariant : int32_t
{
    Standard = 0,
    Mylis = 1,
    Fayles = 2,
    Snake = 3,
    Nackgammon = 4,
    Hypergammon = 5,
    ReverseSnake = 6,
    Longgammon = 7,
    CustomVariant = 8,
};

// Kind of match, as shown in the match description.
enum MatchKind : int32_t
{
    SocialMatch = 0,
    CompetitiveMatch = 1,
    LadderMatch = 2,
    CompetitionMatch = 3,
    CoachedMatch = 4,
    OtherMatch = 5,
};

// Strength a player is given; the engine behind each level is chosen by EngineManager.
enum EngineLevel : int32_t
{
    Hardest = 0,
    Hard = 1,
    Medium = 2,
    Easy = 3,
};

// What is fixed for the length of a game or a match, with its one-line text form.
class GameRules
{
public:
    GameRules() = default;
    GameRules(const GameRules&) = default;
    GameRules& operator=(const GameRules&) = default;
    virtual ~GameRules() = default;

    virtual const char* GetRulesString() const { return nullptr; }
    virtual const char* Describe() const { return nullptr; }
    virtual bool SetRulesString(const char*, bool) { return false; }

    bool generalOption = true; // letter 'o'
};

// The rules, display options and players of one backgammon match. Texts returned by
// GetRulesString, GetStyleString and Describe stay valid until the next such call.
class BackgammonRules : public GameRules
{
public:
    BackgammonRules();
    BackgammonRules(const BackgammonRules& other);
    BackgammonRules& operator=(const BackgammonRules& other);
    ~BackgammonRules() override;

    static BackgammonRules FromRulesString(const char* text);

    void SetDefaults();

    const char* GetRulesString() const override;
    bool SetRulesString(const char* text, bool withStyle) override;
    const char* Describe() const override;

    const char* GetStyleString() const;
    bool SetStyleString(const char* text);

    // Names may be null (no name); the rules keep their own copies.
    void SetPlayer1Name(const char* name);
    const char* GetPlayer1Name() const;
    void SetPlayer2Name(const char* name);
    const char* GetPlayer2Name() const;

    void SetStartVariant(int32_t variant, const char* name = nullptr);
    const char* GetCustomVariantName() const { return customVariantName; }
    void SetMatchLabel(const char* label);
    const char* GetMatchLabel() const;

    bool IsStandardRules() const;
    const char* GetVariantName() const;
    int CheckersPerSide() const;

    bool WriteRulesSection(IDF::Chunk* chunk) const;
    const char* GetRulesList() const;
    static const char* StandardRulesName() { return "standard"; }

    // The options a board takes over (Board::ApplyRules), and each for callers that hand them on.
    BoardRules GetBoardRules() const;
    int32_t GetStartVariant() const { return startVariant; }
    bool HasFiveCheckerLimit() const { return fiveCheckerLimit; }
    bool HasDoubling() const { return doubling; }
    bool IsDominoes() const { return dominoes; }
    bool IsSameDice() const { return sameDice; }
    bool IsJacoby() const { return jacoby; }
    bool IsManualDice() const { return manualDice; }
    bool IsHighlightDefaultDie() const { return highlightDefaultDie; }
    bool ShowsPointNumbers() const { return pointNumbers; }
    bool ShowsPlayerNames() const { return playerNames; }
    bool IsReverseOrientation() const { return !normalOrientation; }
    bool IsFlipBoard() const { return flipBoard; }

    int32_t points = 9;
    int32_t blitzMinutes = 1;
    int32_t player1Level = Hardest;
    int32_t player2Level = Hardest;
    bool dominoes = false;            // d
    bool doubling = true;             // c
    bool jacoby = false;              // j
    bool crawford = true;             // C
    bool analysis = true;             // i
    bool fiveCheckerLimit = false;    // 5
    bool sameDice = false;            // D
    bool normalOrientation = true;    // r
    bool flipBoard = false;           // f
    bool highlightDefaultDie = false; // F
    bool playerNames = true;          // P
    bool hints = true;                // H
    bool undo = true;                 // u
    bool flagR = false;               // R
    bool pointNumbers = false;        // p
    bool autoMove = true;             // a
    bool highlightDestination = true; // h
    bool singleClick = true;          // s
    bool soundEffects = true;         // E
    bool animation = true;            // A
    bool flag1 = false;               // 1
    bool blitz = false;               // B
    bool player1Computer = false;
    bool player2Computer = true;
    bool beavers = true;           // b
    bool challenge = false;        // Q
    bool noRollWhenBlocked = true; // e
    bool manualDice = false;       // m
    bool manualSeed = false;       // g
    char customVariantName[26] = {};
    int32_t startVariant = Standard;
    int32_t matchKind = SocialMatch;
    uint32_t seed = 0;

private:
    std::optional<std::string> player1Name_;
    std::optional<std::string> player2Name_;
    std::optional<std::string> matchLabel_;
    mutable std::string text_;      // result of GetRulesString, GetStyleString, Describe
    mutable std::string rulesList_; // result of GetRulesList

    void AppendStyle(std::string& out) const;
};
