#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bg/board/board.h"
#include "bg/records/bggame.h"
#include "bg/ui/analysisdialog.h"
#include "common/fstring.h"

// A stand-in for the game controller behind the analysis dialogs: it records what
// was asked and answers with texts of the form the analysis writes.
namespace analysistest {

struct Request
{
    int32_t kind;
    int32_t index;
    BgGame* record;
};

inline std::string OrVoid(const char* text)
{
    return text ? text : "<void>";
}

// The browsed-position text: the readable word, the marker ("e" for an event), and
// the four position words of a position record.
inline std::string PositionText(const BgGame& game, int index, const char* readable)
{
    FString text;
    text.AppendEncoded(readable);
    const BgBoard* const record = game.GetRecord(index);
    if (record == nullptr || record->IsEvent()) {
        text.Append(" e");
        return text.GetText();
    }
    text.Append(" p ");
    text.Append(OrVoid(record->GetPointsString()).c_str());
    text.Append(" ");
    text.Append(OrVoid(record->GetDiceString()).c_str());
    text.Append(" ");
    text.Append(OrVoid(record->GetCubeString()).c_str());
    text.Append(" ");
    text.Append(OrVoid(record->GetDominoesString()).c_str());
    return text.GetText();
}

class FakeSource : public AnalysisSource
{
public:
    std::string AnalysisText(int32_t kind, int32_t index, BgGame* record) override
    {
        requests.push_back({kind, index, record});
        return answer ? answer(kind, index, record) : std::string();
    }
    BgGame* CurrentGameRecord() const override { return current; }
    Board* GameBoard() const override { return board; }
    int32_t StepCount() const override { return steps; }
    bool CanPlayFromHere() const override { return playable; }
    bool PlayFromHere(int32_t index) override
    {
        played.push_back(index);
        return playSucceeds;
    }

    std::function<std::string(int32_t, int32_t, BgGame*)> answer;
    BgGame* current = nullptr;
    Board* board = nullptr;
    int32_t steps = 0;
    bool playable = true;
    bool playSucceeds = true;
    std::vector<Request> requests;
    std::vector<int32_t> played;
};

// A board in the start position of a variant (0 standard ... 7 longgammon), 3-1 rolled.
inline std::unique_ptr<Board> StartBoard(int variant)
{
    auto board = std::make_unique<Board>(BoardLogical);
    board->SetStartVariant(variant);
    board->SetStartPosition();
    board->SetDiceString("3120L"); // a roll of 3 and 1, both to play
    return board;
}

// The points text of a board the caller may not change.
inline std::string PointsOf(const Board& board)
{
    return Board::FromBoard(board, BoardLogical)->GetPointsString();
}

} // namespace analysistest
