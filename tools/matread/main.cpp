// matread FILE...: imports each text match file (*.mat) through the match record and
// prints one JSON line per file:
//   {"file": <path as given>, "ok": bool, "error": text or null, "length": n,
//    "players": [name1, name2], "games": [{"winner": 1|2|0, "points": n, "resigned": bool,
//    "turns": [{"player": 1|2, "dice": [a, b], "position": [26 integers]}]}]}
// Player 1 is the one named first in the game header. Every roll of a game is a turn,
// played or not; its position is the one before the roll, seen by the roller (points 1
// to 24 with the roller's checkers positive and the opponent's negative, the roller's
// bar, the opponent's bar), as bgplays prints positions. A file that cannot be read to
// its end gives "ok": false, the reason, and the games before the damage.

#include <cstdio>
#include <string>

#include "bg/board/board.h"
#include "bg/records/bggame.h"
#include "bg/records/bgmatch.h"
#include "platform/encoding.h"

namespace {

// JSON text of UTF-8 bytes.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The program's texts are Windows-1252.
std::string QuotedText(const char* text)
{
    return Quoted(platform::Cp1252ToUtf8(text ? text : ""));
}

std::string PositionText(const Board& board, PlayerId side)
{
    std::string out = "[";
    for (int k = 1; k <= 24; ++k) {
        const Point* point = board.GetPointByDistance(k, side);
        const int n = point->GetCount();
        out += std::to_string(n == 0 ? 0 : point->GetColour() == side ? n : -n) + ", ";
    }
    out += std::to_string(board.BarCount(side, side)) + ", " +
           std::to_string(board.BarCount(1 - side, 1 - side));
    return out + "]";
}

std::string TurnsText(const BgGame& game)
{
    std::string out = "[";
    bool first = true;
    for (int i = 0; i < game.RecordCount(); ++i) {
        const BgBoard& record = *game.GetRecord(i);
        Board board;
        if (record.IsEvent() || !record.ApplyTo(board))
            continue;
        int die1 = board.Die1Value();
        int die2 = board.Die2Value();
        if (die1 < 1 || die2 < 1)
            continue; // the final position, without a roll
        const PlayerId roller = game.PlayerToMoveAfter(i);
        // The import turns player 1's opening roll round; the file's order is shown.
        if (first && game.StartingPlayer() == 0)
            std::swap(die1, die2);
        out += std::string(first ? "" : ", ") + "{\"player\": " + std::to_string(roller + 1) +
               ", \"dice\": [" + std::to_string(die1) + ", " + std::to_string(die2) +
               "], \"position\": " + PositionText(board, roller) + "}";
        first = false;
    }
    return out + "]";
}

// path as the command line gives it (UTF-8).
std::string MatchText(const char* path)
{
    BgMatch match;
    const bool ok = match.ImportMat(platform::Utf8ToCp1252(path).c_str());
    std::string out = "{\"file\": " + Quoted(path) + ", \"ok\": " + (ok ? "true" : "false") +
                      ", \"error\": " + (ok ? std::string("null") : QuotedText(match.LastError().c_str())) +
                      ", \"length\": " + std::to_string(match.MatchLength()) + ", \"players\": [" +
                      QuotedText(match.Player1Name()) + ", " + QuotedText(match.Player2Name()) +
                      "], \"games\": [";
    for (int g = 0; g < match.GameCount(); ++g) {
        const BgGame& game = *match.GetGame(g);
        const BgGame::Result& result = game.GetResult();
        out += std::string(g ? ", " : "") + "{\"winner\": " + std::to_string(result.winner) +
               ", \"points\": " + std::to_string(result.points) +
               ", \"resigned\": " + (result.resigned ? "true" : "false") + ", \"turns\": " + TurnsText(game) +
               "}";
    }
    return out + "]}";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: matread FILE...\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i)
        std::printf("%s\n", MatchText(argv[i]).c_str());
    return 0;
}
