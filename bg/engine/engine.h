#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bg/board/board.h"
#include "bg/board/cube.h"

// What an engine asks of the player it plays for: the side it moves (side and colour
// alike) and the game's position before the play being rated. The player class implements it.
class EnginePlayer
{
public:
    virtual ~EnginePlayer() = default;
    virtual PlayerId EngineSide() const = 0;
    virtual const Board& CurrentBoard() const = 0;
};

// The terms of one decision taken from the game's position before the play: the same for
// every candidate play, so worked out once.
struct DecisionTerms
{
    explicit DecisionTerms(const EnginePlayer& player);
    const EnginePlayer& player;
    int32_t race = 0;        // the opponent's pips less the mover's
    int32_t opponentBar = 0; // the opponent's checkers on the bar
    bool notBehind = false;  // the mover's pips are not above the opponent's
};

// A fixed buffer of C-library random values, refilled when used up.
class BufferedRandomNumberGenerator
{
public:
    // Reseeds the C library generator from the time of day, then from its first value.
    BufferedRandomNumberGenerator();
    int32_t Next();
    void Refill();
    int32_t LastSeed() const { return lastSeed_; }

private:
    static constexpr int32_t kSize = 1000;
    int32_t lastSeed_ = 0;
    std::vector<int32_t> values_;
    int32_t position_ = 0;
};

// The judgement of a computer player: scores positions for the move search, plays the
// opening book, decides on the cube and makes remarks in place of standard messages.
class BackgammonEngine
{
public:
    explicit BackgammonEngine(const char* name);
    BackgammonEngine(const BackgammonEngine&) = delete;
    BackgammonEngine& operator=(const BackgammonEngine&) = delete;
    virtual ~BackgammonEngine();

    // A signed score; the move search compares scores as unsigned values.
    virtual int32_t Evaluate(const Board& /*candidate*/, const EnginePlayer& /*player*/) { return 0; }
    // The same for the move search's candidate; engines that read the compact position
    // spare the search the board.
    virtual int32_t EvaluateCandidate(const SearchCandidate& candidate, const DecisionTerms& terms)
    {
        return Evaluate(candidate.GetBoard(), terms.player);
    }
    virtual void SetPersonality(uint32_t /*word*/) {}
    virtual ::CubeResponse CubeResponse(const Board& /*board*/, const EnginePlayer& /*player*/)
    {
        return CubePass;
    }
    virtual bool ShouldDouble(const Board& /*board*/, const EnginePlayer& /*player*/) { return false; }
    // The book play for the board's roll, or null when there is none or it is not legal here.
    virtual const MoveSearchResult* OpeningMove(const Board& /*board*/, PlayerId /*colour*/,
                                                PlayerId /*side*/)
    {
        return nullptr;
    }
    // A remark in place of the string-table message id; '%' stands for the player's name.
    virtual const char* Comment(int32_t /*messageId*/) { return nullptr; }
    // A sound file to play in place of a standard sound; no engine has one.
    virtual const char* SoundFor(int32_t /*soundId*/) { return nullptr; }
    virtual const char* LevelName() const { return nullptr; }

    const char* GetName() const { return name_.c_str(); }

protected:
    // Plays the book entry for the roll if the whole play is legal.
    const MoveSearchResult* BookMove(const uint32_t (&book)[36], const Board& board, PlayerId colour,
                                     PlayerId side);

private:
    std::string name_;
    MoveSearchResult bookResult_;
};

// Weights derived from the personality word.
struct EngineWeights
{
    int32_t p1 = 0;
    int32_t p2 = 0;
    int32_t p3 = 0;
    int32_t p4 = 0;
    int32_t p5 = 0;
};

// The level "Easy" engine.
class BasicBackgammonEngine : public BackgammonEngine
{
public:
    static constexpr const char* kName = "BasicEngine";
    BasicBackgammonEngine();
    ~BasicBackgammonEngine() override;

    int32_t Evaluate(const Board& candidate, const EnginePlayer& player) override;
    int32_t EvaluateCandidate(const SearchCandidate& candidate, const DecisionTerms& terms) override;
    void SetPersonality(uint32_t word) override;
    ::CubeResponse CubeResponse(const Board& board, const EnginePlayer& player) override;
    bool ShouldDouble(const Board& board, const EnginePlayer& player) override;
    const MoveSearchResult* OpeningMove(const Board& board, PlayerId colour, PlayerId side) override;
    const char* Comment(int32_t messageId) override;
    const char* LevelName() const override { return "Easy"; }

    const EngineWeights& Weights() const { return weights_; }

private:
    EngineWeights weights_;
};

// The level "Medium" engine: its own weights and tables, and remarks.
class RefinedBasicBackgammonEngine : public BackgammonEngine
{
public:
    static constexpr const char* kName = "RefinedBasicEngine";
    RefinedBasicBackgammonEngine();
    ~RefinedBasicBackgammonEngine() override;

    int32_t Evaluate(const Board& candidate, const EnginePlayer& player) override;
    int32_t EvaluateCandidate(const SearchCandidate& candidate, const DecisionTerms& terms) override;
    void SetPersonality(uint32_t word) override;
    ::CubeResponse CubeResponse(const Board& board, const EnginePlayer& player) override;
    bool ShouldDouble(const Board& board, const EnginePlayer& player) override;
    const MoveSearchResult* OpeningMove(const Board& board, PlayerId colour, PlayerId side) override;
    const char* Comment(int32_t messageId) override;
    const char* LevelName() const override { return "Medium"; }

    const EngineWeights& Weights() const { return weights_; }

private:
    EngineWeights weights_;
    BufferedRandomNumberGenerator random_;
};

// The personality word every engine is built with.
constexpr uint32_t kDefaultPersonality = 295;

// Cube decisions from the race chance (both engines): pass at 25 or less, double at 65-74.
CubeResponse RaceCubeResponse(int raceChance);
bool RaceShouldDouble(int raceChance);
