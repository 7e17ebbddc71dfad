#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "bg/board/board_painter.h"
#include "common/idf.h"

class EngineManager;

// What the records keep of a player: its identity, its score and rating, its engine and
// the player chunk of the files. The game's players (Character) are built on it, so that
// game and match records can hold, save and load players without knowing how they play.
class PlayerRecord
{
public:
    static constexpr int32_t kComputer = 0;
    static constexpr int32_t kHuman = 1;

    // Level 1 gets the Basic engine, every other level the Refined one.
    PlayerRecord(const char* name, bool human, PlayerId playerId, int32_t side, int32_t level);
    virtual ~PlayerRecord();
    PlayerRecord(const PlayerRecord&) = delete;
    PlayerRecord& operator=(const PlayerRecord&) = delete;

    const char* GetName() const { return name.c_str(); }
    void SetName(const char* text);
    int32_t GetType() const { return type; }
    bool IsHuman() const { return type == kHuman; }
    bool IsLocal() const { return local; }
    void SetLocal(bool value) { local = value; }
    PlayerId GetPlayerId() const { return playerId; }
    int32_t GetSide() const { return side; }
    int32_t GetRating() const { return rating; }
    void SetRating(int32_t value) { rating = value; }
    int32_t GetPoints() const { return points; }
    void SetPoints(int32_t value) { points = value; }
    EngineManager* GetEngineManager() const { return engine.get(); }

    const char* TypeName() const;
    const char* ColourName() const;
    const char* EngineName() const;
    bool HasSameName(const PlayerRecord& other) const;

    // "human" or "bot" in any letter case; false for anything else.
    bool SetTypeText(const char* text);
    // Accepts anything; "red" and "white" say whether this is the local player.
    bool SetColourText(const char* text);
    // Installs the engine of that name, making a manager first when there is none.
    bool SetEngineText(const char* text);

    // With a tag the values go into a new child "player" (the chunk then allows
    // duplicate names); without one into the chunk itself.
    bool Save(IDF::Chunk* chunk, const char* tag) const;
    // Reads the values Save writes; false when the type or the name is wrong.
    bool Load(const IDF::Chunk* chunk);

    // Takes over what the player chunk carries (name, type, colour, rating, points,
    // engine) from another player, as a load that succeeded elsewhere.
    void CopyRecordFrom(const PlayerRecord& other);

protected:
    std::string name;
    int32_t type = kComputer;
    bool local = false;
    std::unique_ptr<EngineManager> engine;
    int32_t side = 0;
    PlayerId playerId = 0;
    int32_t points = 0;
    int32_t rating = 1500;
};
