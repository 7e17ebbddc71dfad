#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "app/boardview.h"
#include "app/boardview_support.h"
#include "bg/board/cube.h"
#include "bg/board/rules.h"
#include "bg/records/bggame.h"
#include "bg/records/bgmatch.h"
#include "bg/ui/staticboard.h"
#include "common/graphics.h"
#include "common/staticbitmap.h"
#include "common/staticgraph.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"

// The board view's dialogs as the user sees them over a match: every text readable and
// inside its frame.
namespace {

class BoardDialogsTest : public BoardViewTest
{
protected:
    // Runs the command of the board's menu and looks at the dialog it opens.
    void WithDialogOf(int command, const dialogtest::Step& look)
    {
        dialogtest::Script script(*game(), {[&](platform::Dialog& dialog) {
            look(dialog);
            dialog.EndDialog(platform::IDCANCEL);
        }});
        ASSERT_TRUE(frame()->ChooseMenuItem(command));
    }

    static int Lightness(QRgb pixel) { return qGray(pixel); }
};

TEST_F(BoardDialogsTest, TheRulesOfTheMatchShowEveryOptionReadableWhileNoneCanChange)
{
    StartMatch();
    int disabledTexts = 0;
    WithDialogOf(501, [&](platform::Dialog&) {
        QWidget* shell = QApplication::activeModalWidget();
        ASSERT_NE(shell, nullptr);
        const QImage seen = shell->grab().toImage();
        for (QAbstractButton* box : shell->findChildren<QAbstractButton*>()) {
            if (box->isEnabled() || box->text().isEmpty() ||
                (!qobject_cast<QCheckBox*>(box) && !qobject_cast<QRadioButton*>(box)))
                continue;
            ++disabledTexts;
            // The text beside the indicator: greyed, yet well apart from the face.
            const QRect text = box->geometry().adjusted(20, 0, 0, 0) & seen.rect();
            int ink = 0;
            for (int y = text.top(); y <= text.bottom(); ++y)
                for (int x = text.left(); x <= text.right(); ++x)
                    ink += Lightness(seen.pixel(x, y)) < 140;
            EXPECT_GT(ink, 15) << box->text().toStdString();
        }
    });
    EXPECT_GT(disabledTexts, 10) << "the options and the start positions are shown, not changeable";
}

// Each dialog's board picture stands in the middle of its frame, with the dialog's face
// on both sides of it.
TEST_F(BoardDialogsTest, TheBoardPicturesAreCentredInTheirFrames)
{
    StartMatch();
    const platform::Color face = platform::GetSysColor(platform::SysColor::BtnFace);
    for (const int command : {501, 400, 401, 103}) {
        SCOPED_TRACE(command);
        int pictures = 0;
        WithDialogOf(command, [&](platform::Dialog& dialog) {
            for (platform::Window* child : dialog.GetChildren()) {
                auto* board = dynamic_cast<StaticBoard*>(child);
                if (board == nullptr)
                    continue;
                ++pictures;
                board->UpdateWindow();
                const platform::Bitmap& surface = board->GetSurface();
                const int y = surface.Height() / 2;
                int left = 0;
                while (left < surface.Width() && surface.GetPixel(left, y) == face)
                    ++left;
                int right = 0;
                while (right < surface.Width() && surface.GetPixel(surface.Width() - 1 - right, y) == face)
                    ++right;
                ASSERT_LT(left, surface.Width()) << "the board is drawn";
                EXPECT_GT(left, 0) << "the face shows on the left";
                EXPECT_GT(right, 0) << "the face shows on the right";
                EXPECT_LE(std::abs(left - right), 1) << left << " beside, " << right << " after";
                EXPECT_LE(left + right, surface.Width() / 8) << "whole columns leave little over";
            }
        });
        EXPECT_EQ(pictures, 1);
    }
}

TEST_F(BoardDialogsTest, TheDiceAnalysisChartsShowTheirWholeScaleInInk)
{
    // Player 1 has rolled 1-1 ten times: the scale's top number stands at the chart's top.
    std::string player1 = "45 10";
    for (int i = 1; i < 36; ++i)
        player1 += " 1";
    WriteIni("[Stats]\nPlayer1=" + player1 + "\n");
    StartMatch();
    int charts = 0;
    WithDialogOf(405, [&](platform::Dialog& dialog) {
        for (platform::Window* child : dialog.GetChildren()) {
            auto* chart = dynamic_cast<StaticGraph*>(child);
            if (chart == nullptr || chart->GetMaximum() != 10)
                continue;
            ++charts;
            chart->UpdateWindow(); // its first paint, as the loop would deliver it
            const platform::Bitmap& surface = chart->GetSurface();
            const platform::Rect area = chart->ChartRect();
            // The numbers right of the axis, in dark ink on the light face.
            int top = surface.Height();
            int ink = 0;
            for (int y = 0; y < surface.Height(); ++y)
                for (int x = area.right + 8; x < surface.Width(); ++x) {
                    const platform::Color c = surface.GetPixel(x, y);
                    if ((c.Red() * 299 + c.Green() * 587 + c.Blue() * 114) / 1000 < 100) {
                        ++ink;
                        top = std::min(top, y);
                    }
                }
            EXPECT_GT(ink, 20);
            // The "10" at the top is whole: it begins below the window's edge.
            EXPECT_GT(top, 0);
            EXPECT_LT(top, area.top + 2);
        }
    });
    EXPECT_EQ(charts, 1);
}

// Help > About shows the maker's mark that the welcome page credits, at its own size:
// the finch in its ring on the board's green, not an older maker's letter on a red disc.
TEST_F(BoardDialogsTest, TheAboutBoxShowsTheMakersMarkWhole)
{
    StartMatch();
    GraphicsLoader* atlas = game()->GetMainAtlas();
    ASSERT_NE(atlas, nullptr);
    const platform::Rect piece = atlas->GetRect("MirelLogo");
    const platform::Bitmap& atlasBitmap = *atlas->GetBitmap();
    int pictures = 0;
    WithDialogOf(601, [&](platform::Dialog& dialog) {
        for (platform::Window* child : dialog.GetChildren()) {
            auto* picture = dynamic_cast<StaticBitmap*>(child);
            if (picture == nullptr)
                continue;
            ++pictures;
            const platform::Rect shown =
                picture->Destination(picture->GetClientRect().Width(), picture->GetClientRect().Height());
            EXPECT_EQ(shown.Width(), piece.Width());
            EXPECT_EQ(shown.Height(), piece.Height());
            picture->UpdateWindow();
            const platform::Bitmap& surface = picture->GetSurface();
            int same = 0, drawn = 0, green = 0, red = 0;
            for (int y = 0; y < piece.Height(); ++y)
                for (int x = 0; x < piece.Width(); ++x) {
                    const platform::Color c = atlasBitmap.GetPixel(piece.left + x, piece.top + y);
                    if (c == platform::Color::Black)
                        continue; // transparent
                    ++drawn;
                    same += surface.GetPixel(shown.left + x, shown.top + y) == c;
                    green += c.Green() > c.Red() + 30 && c.Green() > c.Blue();
                    red += c.Red() > 150 && c.Green() < 60 && c.Blue() < 60;
                }
            EXPECT_GT(drawn, 1000);
            EXPECT_EQ(same, drawn) << "shown pixel for pixel";
            EXPECT_GT(green, 500) << "the finch's ring holds the board's green";
            EXPECT_EQ(red, 0);
        }
    });
    EXPECT_EQ(pictures, 1);
}

// Which half of its board each die that shows stands in: 'L' left of the bar, 'R'
// right of it, die 1 first.
std::string DiceHalves(const Board& board)
{
    const Point& bar = board.PointAt(24);
    const int middle = bar.X() + bar.Width() / 2;
    std::string halves;
    for (const Die* die : {&board.GetDice().GetDie1(), &board.GetDice().GetDie2()})
        if (!die->IsHidden())
            halves += die->X() + die->Width() / 2 < middle ? 'L' : 'R';
    return halves;
}

// The small board of Analyse > Board..., Cube... and the game browser shows the dice
// where the main board shows them: the human's own roll in its half, the opening roll
// one die in each, also on a flipped board.
TEST_F(BoardDialogsTest, ThePreviewBoardsShowTheDiceInTheHalvesOfTheMainBoard)
{
    struct Case
    {
        const char* what;
        int32_t seed;
        bool flipped;
    };
    const Case cases[] = {
        {"the human's roll", 11, false},
        {"the human's roll, flipped", 11, true},
        {"the opening roll the human won", 2, false},
        {"the opening roll the human won, flipped", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BackgammonRules rules = QuietRules();
        rules.seed = c.seed;
        rules.flipBoard = c.flipped;
        if (!app)
            Start();
        game()->SetRulesStyle(rules.GetStyleString());
        StartMatch(rules.GetRulesString());
        ASSERT_EQ(Match()->PlayerToMove(), Match()->Player1());
        if (GameBoard()->GetDice().MovesLeft() == 0)
            ClickDice();
        const std::string main = DiceHalves(*GameBoard());
        ASSERT_EQ(main.size(), 2u);
        // The browser at the game's last position, then at its first: the opening roll.
        const struct
        {
            int command;
            std::vector<int> clicks;
            std::string halves;
        } previews[] = {{400, {}, main}, {401, {}, main}, {103, {175}, main}, {103, {170}, ""}};
        for (const auto& preview : previews) {
            std::string shown;
            WithDialogOf(preview.command, [&](platform::Dialog& dialog) {
                for (int id : preview.clicks)
                    dialogtest::Click(dialog, id);
                for (platform::Window* child : dialog.GetChildren())
                    if (auto* board = dynamic_cast<StaticBoard*>(child)) {
                        board->UpdateWindow(); // its paint lays the copy out
                        shown = DiceHalves(board->GetBoard());
                    }
            });
            if (preview.halves.empty()) {
                ASSERT_EQ(shown.size(), 2u) << preview.command;
                EXPECT_NE(shown[0], shown[1]) << "the opening roll has a die in each half";
            } else {
                EXPECT_EQ(shown, preview.halves) << preview.command;
            }
        }
    }
}

// The analysis texts of the real dialogs, in positions whose reports are as long as
// reports get: every line of a text is laid out at the dialog's own font, and can be
// seen inside the text's frame, at once or by scrolling it.
class AnalysisTextsTest : public BoardDialogsTest
{
protected:
    static constexpr const char* kLongName = "Bartholomew Fitzwilliam Montgomery";

    void StartWith(const char* player1, const char* player2, int points = 9)
    {
        BackgammonRules rules = QuietRules(player1, points);
        rules.SetPlayer2Name(player2);
        StartMatch(rules.GetRulesString());
    }

    // A busy position: checkers of both sides on the bar, blots to hit; the human has
    // rolled 6-5.
    void LoadBusyPosition(const char* dice = "6520L")
    {
        LoadPosition("00W1,03B1,05B4,07B3,11W4,12B4,16W3,17W1,18W4,20B1,24B1,25W1", dice);
    }

    // The same before the roll, doubled by the human: the computer holds the cube at 2.
    void DoubleInTheBusyPosition()
    {
        LoadBusyPosition("7700L");
        dialogtest::Script script(*game(), {Acknowledge()});
        ASSERT_TRUE(frame()->ChooseMenuItem(106));
        Pump();
        ASSERT_EQ(GameBoard()->GetCube()->GetValue(), 2);
    }

    struct Seen
    {
        std::string text;
        bool whole = false;     // every line is laid out at the dialog's font
        bool fits = false;      // and all of it can be seen in the frame as it opens
        bool reachable = false; // and, scrolled to its end, the last line shows
        bool framed = false;    // a frame is drawn round it
    };

    // Looks at the text of control id in the dialog that is open.
    static Seen Look(platform::Dialog& dialog, int id)
    {
        Seen seen;
        seen.text = dialogtest::TextOf(dialog, id);
        QWidget* shell = QApplication::activeModalWidget();
        if (shell == nullptr || seen.text.empty())
            return seen;
        QLabel* label = nullptr;
        for (QLabel* candidate : shell->findChildren<QLabel*>())
            if (candidate->text() == QString::fromStdString(seen.text))
                label = candidate;
        if (label == nullptr)
            return seen;
        QWidget* viewport = label->parentWidget();
        auto* area = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
        if (area == nullptr)
            return seen; // a text that cannot scroll has no place for what does not fit
        seen.framed = area->frameWidth() > 0;
        seen.whole = label->font().pixelSize() >= shell->font().pixelSize() &&
                     label->width() <= viewport->width() &&
                     label->height() >= label->heightForWidth(label->width());
        // The lowest row of ink of the text, where the frame shows it.
        const auto lowestInk = [&] {
            const QImage drawn = label->grab().toImage();
            for (int y = drawn.height() - 1; y >= 0; --y)
                for (int x = 0; x < drawn.width(); ++x)
                    if (qGray(drawn.pixel(x, y)) < 100)
                        return label->y() + y;
            return -1;
        };
        QScrollBar* bar = area->verticalScrollBar();
        seen.fits =
            !bar->isVisible() && lowestInk() >= 0 && lowestInk() < viewport->height() && label->y() == 0;
        bar->setValue(bar->maximum());
        seen.reachable = lowestInk() >= 0 && lowestInk() < viewport->height();
        bar->setValue(0);
        return seen;
    }

    // Runs the command; in its dialog, first the clicks, then a look at each text.
    std::vector<Seen> Open(int command, std::vector<int> texts, std::vector<int> clicks = {})
    {
        std::vector<Seen> seen;
        WithDialogOf(command, [&](platform::Dialog& dialog) {
            for (int id : clicks)
                dialogtest::Click(dialog, id);
            for (int id : texts)
                seen.push_back(Look(dialog, id));
        });
        return seen;
    }

    // Game > Resign game: the game is conceded and its summary closed.
    void ConcedeTheGame()
    {
        dialogtest::Script script(*game(), {ConcedeGame(), Acknowledge()});
        ASSERT_TRUE(frame()->ChooseMenuItem(107));
        Pump();
        ASSERT_EQ(Match()->GetMatch()->GameCount(), 1);
    }
};

TEST_F(AnalysisTextsTest, EveryLineOfTheAnalysisTextsShowsInItsFrame)
{
    StartWith("Bashful", "Automaton");
    LoadBusyPosition();
    const struct
    {
        const char* what;
        int command;
        std::vector<int> clicks;
        const char* lastLine;
        bool framed;
    } cases[] = {
        {"board", 400, {}, " to play 6,5", true},
        {"browser at the last position", 103, {175}, " to play 6,5", true},
        {"match summary", 402, {}, "Match equity: ", false},
        {"dice", 405, {}, nullptr, false},
        {"cube", 401, {}, "probability required=", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.command == 401)
            DoubleInTheBusyPosition();
        const std::vector<Seen> seen = Open(c.command, {220}, c.clicks);
        ASSERT_EQ(seen.size(), 1u);
        if (c.lastLine != nullptr) {
            EXPECT_NE(seen[0].text.rfind(c.lastLine), std::string::npos) << seen[0].text;
        }
        EXPECT_TRUE(seen[0].whole) << seen[0].text;
        EXPECT_TRUE(seen[0].fits) << seen[0].text;
        EXPECT_EQ(seen[0].framed, c.framed);
    }
    // The match browser after a game: its summary of both players and the match's.
    ConcedeTheGame();
    const std::vector<Seen> match = Open(203, {220, 221});
    ASSERT_EQ(match.size(), 2u);
    for (const Seen& seen : match) {
        EXPECT_TRUE(seen.whole) << seen.text;
        EXPECT_TRUE(seen.fits) << seen.text;
    }
    // The game's summary stands on the dialog's face; the match's has its border.
    EXPECT_FALSE(match[0].framed);
    EXPECT_TRUE(match[1].framed);
}

// Edit > Load board from clipboard leaves the turn with the human: the game browser's
// last position names the player that the board analysis names, and so it goes on
// after the pasted roll is played, whenever in the turn the board was pasted.
TEST_F(AnalysisTextsTest, AfterAPasteTheBrowserNamesThePlayerToPlayAsTheAnalysisDoes)
{
    struct Case
    {
        const char* what;
        int32_t seed;
        bool rolledBefore;
        const char* dice;
    };
    const Case cases[] = {
        {"before the human's roll", 11, false, "6520L"},
        {"after the human's roll", 11, true, "6520L"},
        {"over the opening roll the human won", 2, false, "6520L"},
        {"a board without dice over the human's roll", 11, true, "7700L"},
    };
    const auto lastLine = [](const Seen& seen) { return seen.text.substr(seen.text.rfind('\n') + 1); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BackgammonRules rules = QuietRules();
        rules.seed = c.seed;
        rules.doubling = false; // no offer of the computer's waits for an answer
        StartMatch(rules.GetRulesString());
        ASSERT_EQ(Match()->PlayerToMove(), Match()->Player1());
        if (c.rolledBefore && GameBoard()->GetDice().MovesLeft() == 0)
            ClickDice();
        Board position;
        ASSERT_TRUE(position.SetFromStrings("00W1,03B1,05B4,07B3,11W4,12B4,16W3,17W1,18W4,20B1,24B1,25W1",
                                            c.dice, "0?", nullptr));
        char text[1024] = {};
        position.WriteText(text, sizeof text);
        ASSERT_TRUE(platform::SetClipboardText(text));
        ASSERT_TRUE(frame()->ChooseMenuItem(306));
        Pump();
        for (int turn = 0; turn < 2; ++turn) {
            if (GameBoard()->GetDice().MovesLeft() == 0)
                ClickDice();
            ASSERT_EQ(Match()->PlayerToMove(), Match()->Player1());
            const std::string analysed = lastLine(Open(400, {220}).at(0));
            EXPECT_EQ(analysed.rfind("Bashful to play ", 0), 0u) << analysed;
            EXPECT_EQ(lastLine(Open(103, {220}, {175}).at(0)), analysed) << "turn " << turn;
            // Each position of the record is a turn with its roll: none stands for a
            // turn that never was.
            const BgGame& record = *Match()->GetGameRecord();
            for (int i = 0; i < record.RecordCount(); ++i) {
                const BgBoard& position = *record.GetRecord(i);
                const char* const dice = position.GetDiceString();
                const char die = position.IsEvent() ? '1' : dice ? dice[0] : '?';
                EXPECT_TRUE(die >= '1' && die <= '6') << "record " << i << " of " << record.RecordCount();
            }
            // The pasted roll played, the computer's turn after it.
            PlayHumanTurn();
        }
    }
}

TEST_F(AnalysisTextsTest, TextsOfLongNamesScrollToTheirLastLine)
{
    StartWith(kLongName, "Automaton Fitzgerald Montgomery");
    LoadBusyPosition();
    std::vector<Seen> seen = Open(400, {220});
    const std::vector<Seen> browsed = Open(103, {220});
    seen.insert(seen.end(), browsed.begin(), browsed.end());
    DoubleInTheBusyPosition();
    const std::vector<Seen> cube = Open(401, {220});
    seen.insert(seen.end(), cube.begin(), cube.end());
    ConcedeTheGame();
    const std::vector<Seen> match = Open(203, {220, 221});
    seen.insert(seen.end(), match.begin(), match.end());
    ASSERT_EQ(seen.size(), 5u);
    for (const Seen& text : seen) {
        EXPECT_NE(text.text.find("Montgomery"), std::string::npos) << text.text;
        EXPECT_TRUE(text.whole) << text.text;
        EXPECT_TRUE(text.reachable) << text.text;
    }
    EXPECT_FALSE(seen[2].fits) << "the cube's text needs more lines than its frame has";
}

} // namespace
