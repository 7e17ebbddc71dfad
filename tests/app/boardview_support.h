#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <QTimer>
#include <gtest/gtest.h>

#include "app/boardview.h"
#include "app/shell_support.h"
#include "bg/board/board.h"
#include "bg/board/rules.h"
#include "bg/play/backgammongame.h"
#include "bg/play/character.h"
#include "bg/records/bggame.h"
#include "common/modal_support.h"
#include "platform/bitmap.h"
#include "platform/clock.h"
#include "platform/frame.h"

// The whole program in a folder of its own with a match on the board view; the user's
// clicks reach the view as the window system delivers them, and dialogs are answered
// by posted clicks. Busy delays run on the virtual clock.
class BoardViewTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        platform::UseVirtualClock(true);
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        platform::UseVirtualClock(false);
    }

    static BackgammonRules QuietRules(const char* player1 = "Bashful", int points = 3)
    {
        BackgammonRules rules;
        rules.soundEffects = false;
        rules.animation = false;
        rules.SetPlayer1Name(player1);
        rules.SetPlayer2Name("Automaton");
        rules.points = points;
        rules.manualSeed = true;
        rules.seed = 11;
        return rules;
    }
    static std::string Rules(const char* player1 = "Bashful", int points = 3)
    {
        return QuietRules(player1, points).GetRulesString();
    }

    // Starts the program first unless it runs.
    void StartMatch(const std::string& rules = Rules())
    {
        if (!app)
            Start();
        game()->NewMatch(rules.c_str());
        Pump();
        view = game()->GetBoardView();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->GetCurrentGame(), nullptr);
    }

    BackgammonGame* Match() const { return view ? view->GetCurrentGame() : nullptr; }
    Board* GameBoard() const { return Match() ? Match()->GetBoard() : nullptr; }

    void Click(int x, int y)
    {
        view->EvLButtonDown(platform::mk::LButton, platform::Point(x, y));
        view->EvLButtonUp(0, platform::Point(x, y));
        Pump();
    }

    void ClickDice()
    {
        const Die& die = GameBoard()->GetDice().GetDie1();
        Click(die.X() + die.Width() / 2, die.Y() + die.Height() / 2);
    }

    // The middle of the newest checker of the stack with that absolute index (of its
    // first place when it is empty).
    platform::Point TopChecker(int index) const
    {
        const Point& point = GameBoard()->PointAt(index);
        const int slot = std::max(0, point.GetCount() - 1);
        return platform::Point(point.CheckerX(slot) + point.CheckerWidth() / 2,
                               point.CheckerY(slot) + point.CheckerHeight() / 2);
    }
    void ClickTopChecker(int index)
    {
        const platform::Point at = TopChecker(index);
        Click(at.x, at.y);
    }

    // A position to play on from here, as a board file of it loads: the points text, the
    // dice text and the cube text; the human to move unless the computer is, who then
    // plays at once.
    void LoadPosition(const char* points, const char* dice, bool computerToMove = false,
                      const char* cube = "0?")
    {
        Board position;
        ASSERT_TRUE(position.SetFromStrings(points, dice, cube, nullptr));
        const std::string path = (folder / "position.brd").string();
        ASSERT_TRUE(SaveBoardFile(path.c_str(), position, computerToMove));
        ASSERT_TRUE(view->LoadBoard(path.c_str()));
        Pump();
    }

    // A step of the human as the records name it: the board's own point numbers.
    static std::string PlaceName(int index)
    {
        if (index < 24)
            return std::to_string(index + 1);
        return index == 24 || index == 25 ? "bar" : "off";
    }

    // Plays a human's roll (player 1's by default) by single clicks on its checkers,
    // rolling first when the dice are not rolled yet. Each step that moved is returned
    // as "from to to"; the last one only while no computer has played its turn at once
    // after it.
    std::vector<std::string> PlayHumanTurn(Character* human = nullptr)
    {
        std::vector<std::string> steps;
        if (!human)
            human = Match()->Player1();
        if (Match()->PlayerToMove() != human)
            return steps;
        if (GameBoard()->GetDice().MovesLeft() == 0)
            ClickDice();
        for (int guard = 0; guard < 8 && Match()->PlayerToMove() == human &&
                            GameBoard()->GetDice().MovesLeft() > 0 && !Match()->IsGameOver();
             ++guard) {
            bool moved = false;
            // From the bar first, then from the farthest point of the mover's path.
            for (int position = -1; position < 24; ++position) {
                const int from = int(GameBoard()->GetPoint(position, human->GetSide())->GetIndex());
                Board* board = GameBoard();
                const Point& source = board->PointAt(from);
                if (source.GetCount() == 0 || source.GetColour() != human->GetPlayerId())
                    continue;
                std::array<int, kPointCount> before{};
                for (int i = 0; i < kPointCount; ++i) {
                    const Point& point = board->PointAt(i);
                    before[size_t(i)] = point.GetColour() == human->GetPlayerId() ? point.GetCount() : 0;
                }
                const int movesBefore = board->GetDice().MovesLeft();
                ClickTopChecker(from);
                if (Match()->GetBoard() != board)
                    return steps;
                if (board->GetDice().MovesLeft() == movesBefore && Match()->PlayerToMove() == human)
                    continue;
                for (int i = 0; i < kPointCount; ++i) {
                    const Point& point = board->PointAt(i);
                    const int now = point.GetColour() == human->GetPlayerId() ? point.GetCount() : 0;
                    if (i != from && now > before[size_t(i)])
                        steps.push_back(PlaceName(from) + " to " + PlaceName(i));
                }
                moved = true;
                break;
            }
            if (!moved)
                break;
        }
        return steps;
    }

    // Game > Resign game, conceding a single game in the dialog.
    dialogtest::Step ConcedeGame()
    {
        return [this](platform::Dialog& dialog) {
            opened.push_back(dialog.GetResourceId());
            dialogtest::Click(dialog, platform::IDOK);
        };
    }
    // Closes whatever box is open with its OK, noting its template and text.
    dialogtest::Step Acknowledge()
    {
        return [this](platform::Dialog& dialog) {
            opened.push_back(dialog.GetResourceId());
            texts.push_back(dialogtest::TextOf(dialog, 220));
            dialogtest::Click(dialog, platform::IDOK);
        };
    }

    std::string Pips() const { return frame()->GetStatusBar().GetIndicatorText(); }

    std::vector<uint32_t> Pixels() const
    {
        const platform::Bitmap& surface = view->GetSurface();
        std::vector<uint32_t> pixels(size_t(surface.Width()) * size_t(surface.Height()));
        surface.GetBitmapBits(pixels.size() * 4, pixels.data());
        return pixels;
    }

    // What a repaint of the whole view changes: none, or how many pixels and where. The
    // repaint draws everything from the model, so whatever differs was left behind by
    // the drawing of play (or is missing from it).
    std::string LeftBehind()
    {
        const std::vector<uint32_t> shown = Pixels();
        view->Invalidate(true);
        view->UpdateWindow();
        const std::vector<uint32_t> repainted = Pixels();
        const int width = view->GetSurface().Width();
        int differing = 0;
        platform::Rect where;
        for (size_t i = 0; i < shown.size() && i < repainted.size(); ++i) {
            if (shown[i] == repainted[i])
                continue;
            const platform::Point p(int(i) % width, int(i) / width);
            ++differing;
            where = where.Union(platform::Rect(p.x, p.y, p.x + 1, p.y + 1));
        }
        if (differing == 0)
            return std::string();
        return std::to_string(differing) + " pixels in (" + std::to_string(where.left) + ", " +
               std::to_string(where.top) + ") - (" + std::to_string(where.right) + ", " +
               std::to_string(where.bottom) + ")";
    }

    BoardView* view = nullptr;
    // Templates and texts of the dialogs the steps answered.
    std::vector<int> opened;
    std::vector<std::string> texts;
};

// Answers every dialog that opens while it lives with its default button, as a user who
// reads and presses Enter (or cancels the dialogs named); first it may look at the board
// behind.
class PressEnterOnDialogs
{
public:
    PressEnterOnDialogs()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (platform::Dialog* dialog = modaltest::RunningDialog()) {
                captions.push_back(dialog->GetCaption());
                if (look)
                    look(*dialog);
                if (std::find(cancelled.begin(), cancelled.end(), dialog->GetResourceId()) != cancelled.end())
                    dialog->CmCancel();
                else
                    dialog->PressEnter();
            }
        });
        timer.start(5);
    }
    std::vector<std::string> captions;
    std::function<void(platform::Dialog&)> look;
    // Templates of the dialogs answered with Cancel instead.
    std::vector<int> cancelled;

private:
    QTimer timer;
};
