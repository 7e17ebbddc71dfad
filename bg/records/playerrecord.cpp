/*
 * Turns a player's identity, score and engine into the attributes of a player chunk and back. Save
 * writes the words that TypeName, ColourName and EngineName return, and Load hands them to
 * SetTypeText, SetColourText and SetEngineText, so both sides must agree on the spelling.
 * CopyRecordFrom carries the same six values from one record to another in memory. Side and player
 * id come from the constructor and are neither saved, loaded nor copied here.
 */
#include "bg/records/playerrecord.h"

#include "bg/board/rules.h"
#include "bg/engine/enginemanager.h"
#include "bg/records/records_chunks.h"

PlayerRecord::PlayerRecord(const char* name, bool human, PlayerId playerId, int32_t side, int32_t level)
    : name(name ? name : ""), type(human ? kHuman : kComputer),
      engine(std::make_unique<EngineManager>(level)), side(side), playerId(playerId)
{}

PlayerRecord::~PlayerRecord() = default;

void PlayerRecord::SetName(const char* text)
{
    name = text ? text : "";
}

const char* PlayerRecord::TypeName() const
{
    if (type == kComputer)
        return "Bot";
    if (type == kHuman)
        return "Human";
    return "Unknown";
}

const char* PlayerRecord::ColourName() const
{
    return local ? "red" : "white";
}

const char* PlayerRecord::EngineName() const
{
    return engine ? engine->GetEngine().GetName() : "none";
}

bool PlayerRecord::HasSameName(const PlayerRecord& other) const
{
    return records::EqualsNoCase(name.c_str(), other.name.c_str());
}

bool PlayerRecord::SetTypeText(const char* text)
{
    if (records::EqualsNoCase(text, "human")) {
        type = kHuman;
        return true;
    }
    if (records::EqualsNoCase(text, "bot")) {
        type = kComputer;
        return true;
    }
    return false;
}

bool PlayerRecord::SetColourText(const char* text)
{
    // An unknown colour leaves the flag as it was and still counts as success, so a bad colour
    // does not make a load fail.
    if (records::EqualsNoCase(text, "red"))
        local = true;
    else if (records::EqualsNoCase(text, "white"))
        local = false;
    return true;
}

bool PlayerRecord::SetEngineText(const char* text)
{
    if (!engine)
        engine = std::make_unique<EngineManager>(Medium);
    // A player saved without an engine keeps the one it has.
    if (!text || records::EqualsNoCase(text, "none"))
        return true;
    return engine->SetEngine(text);
}

bool PlayerRecord::Save(IDF::Chunk* chunk, const char* tag) const
{
    if (!chunk)
        return false;
    IDF::Chunk* target = chunk;
    if (tag) {
        chunk->allowDuplicates = true;
        target = chunk->PlaceholderChild("player");
        if (!target)
            return false;
        target->isAttribute = true;
        target->xmlSelfClose = true;
    }
    target->SetStringAttribute("type", TypeName());
    target->SetStringAttribute("name", name.c_str());
    target->SetStringAttribute("colour", ColourName());
    target->SetLongAttribute("rating", rating);
    target->SetLongAttribute("points", points);
    target->SetStringAttribute("engine", EngineName());
    return true;
}

bool PlayerRecord::Load(const IDF::Chunk* chunk)
{
    if (!chunk)
        return false;
    bool ok = true;
    const char* text = nullptr;
    // Values are stored as they are read. When the name turns out missing, the type has already
    // changed, and colour, rating and points are still taken.
    ok = records::ReadText(chunk, "type", text) == records::Read::Ok && SetTypeText(text);
    if (ok && records::ReadText(chunk, "name", text) == records::Read::Ok)
        SetName(text);
    else
        ok = false;
    if (records::ReadText(chunk, "colour", text) == records::Read::Ok)
        SetColourText(text);
    int32_t value = -1;
    // A missing or damaged number becomes -1 rather than a failure, and the old rating or points
    // do not survive the load.
    rating = records::ReadNumber(chunk, "rating", value) == records::Read::Ok ? value : -1;
    value = -1;
    points = records::ReadNumber(chunk, "points", value) == records::Read::Ok ? value : -1;
    if (ok) {
        // A missing engine is accepted and keeps the present one; a damaged value or a name the
        // manager rejects fails the load.
        const records::Read engineRead = records::ReadText(chunk, "engine", text);
        if (engineRead == records::Read::Damaged)
            ok = false;
        else if (engineRead == records::Read::Ok)
            ok = SetEngineText(text);
    }
    return ok;
}

void PlayerRecord::CopyRecordFrom(const PlayerRecord& other)
{
    name = other.name;
    type = other.type;
    local = other.local;
    rating = other.rating;
    points = other.points;
    if (other.engine) {
        if (!engine)
            engine = std::make_unique<EngineManager>(Medium);
        // The engine is passed on by name, so each record keeps a manager of its own. Without an
        // engine in the other record, this one stays.
        engine->SetEngine(other.engine->GetEngine().GetName());
    }
}
