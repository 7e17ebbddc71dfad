/*
 * Stores a position as a keyed document and reads it back. Writing makes one entry for each
 * occupied point, one for the dice and, where the board has them, one for the cube and one for the
 * dominoes. Point-by-point loading fills temporaries first and changes the board only after every
 * check has passed.
 */
#include <cstdio>

#include "bg/board/board.h"
#include "common/idf.h"

namespace {

void PointKey(int index, char (&key)[16])
{
    std::snprintf(key, sizeof key, "Point %02d", index);
}

} // namespace

void Board::WritePointsDocument(IDF& document)
{
    IDF::Chunk* root = document.Find(nullptr);
    if (!root)
        return;
    for (int i = 0; i < kPointCount; ++i) {
        if (points[i].GetCount() == 0)
            continue;
        char key[16];
        PointKey(i, key);
        root->SetString(key, points[i].ToString());
    }
    root->SetString("Dice", dice.ToString());
    if (cube)
        root->SetString("Cube", cube->ToString());
    if (dominoMode)
        root->SetString("Dominoes", GetDominoesString());
}

bool Board::SavePointsDocument(const char* path)
{
    if (!path)
        return false;
    IDF document;
    WritePointsDocument(document);
    return document.WriteText(path);
}

bool Board::LoadPointsDocument(const char* path)
{
    if (!path)
        return false;
    IDF document(path);
    const IDF::Chunk* root = document.Find(nullptr);
    // A damaged file, or one that holds nothing (a missing file reads as empty), is no board.
    if (document.IsBad() || !root || !root->FirstChild())
        return false;
    const auto text = [&](const char* name) -> const char* {
        const IDF::Chunk* chunk = document.Find(name);
        return chunk ? chunk->GetString() : nullptr;
    };
    // A document with a single "Points" entry goes whole to SetFromStrings, whose answer is
    // returned.
    if (const char* pointsText = text("Points"))
        return SetFromStrings(pointsText, text("Dice"), text("Cube"), nullptr);

    Board parsed(*this, BoardLogical);
    for (int i = 0; i < kPointCount; ++i) {
        char key[16];
        PointKey(i, key);
        const char* value = text(key);
        // The copy starts with this board's checkers, so a point without an entry must be emptied
        // here.
        parsed.points[i].Set(kNoColour, 0);
        if (value && !parsed.points[i].FromString(value))
            return false;
    }
    if (parsed.CheckersInPlay(0) > FullCount() || parsed.CheckersInPlay(1) > FullCount())
        return false;
    // Starting from the present dice keeps them when the document has no entry.
    Dice newDice = dice;
    const char* diceText = text("Dice");
    if (diceText && !newDice.FromString(diceText))
        return false;
    const char* cubeText = text("Cube");
    std::unique_ptr<BoardCube> newCube;
    if (cube && cubeText) {
        newCube = cube->CloneLogical();
        if (!newCube->FromString(cubeText))
            return false;
    }
    // No step from here on returns false, so a refused document never leaves the board half
    // loaded.
    for (int i = 0; i < kPointCount; ++i)
        points[i].Set(parsed.points[i].GetColour(), parsed.points[i].GetCount());
    dice = newDice;
    if (newCube)
        cube->CopyValuesFrom(*newCube);
    return true;
}
