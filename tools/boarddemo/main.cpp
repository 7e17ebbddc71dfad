// Shows the board in a window: the start position, a roll and the cube. Keys: R rolls,
// F flips the board, O turns the orientation over, D doubles the cube, M plays the
// first legal step of the roll (animated), N shows point numbers, S shows where the
// first white checker that can move may go, W shows a message. --keys plays keys one
// by one at the start. Under Xvfb:
//   Xvfb :93 & DISPLAY=:93 ./boarddemo [--quit-after-ms N] [--flip] [--domino] [--keys MMD]

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "bg/board/board.h"
#include "bg/board/cube.h"
#include "bg/ui/boarddrawer.h"
#include "common/fellawaydialog.h"
#include "common/flexivp.h"
#include "common/graphics.h"
#include "platform/application.h"
#include "platform/dc.h"
#include "platform/image.h"
#include "platform/window.h"
#include "resources/atlas_table.h"

namespace {

// Decodes the picture from the source tree's data folder, so the program depends on that folder
// being there at run time. Gives null when decoding fails, which main turns into exit code 1.
std::unique_ptr<GraphicsLoader> LoadAtlas()
{
    auto atlas = std::make_unique<GraphicsLoader>();
    const std::string path = std::string(VARNLEY_SOURCE_DIR) + "/data/" + kAtlasFileName;
    std::optional<platform::Picture> picture = platform::DecodePicture(path, platform::ImageKind::Png);
    if (!picture)
        return nullptr;
    atlas->SetBitmap(std::make_shared<platform::Bitmap>(std::move(picture->bitmap)));
    // Each frame is added under its piece's one name, in frame order: a piece with 3 frames makes
    // three AddRect calls.
    for (const AtlasPiece& piece : MainAtlasPieces())
        for (int f = 0; f < piece.frameCount; ++f)
            atlas->AddRect(piece.name, piece.frames[f].x, piece.frames[f].y, piece.frames[f].width,
                           piece.frames[f].height);
    return atlas;
}

// Joins a Board to the BoardDrawer that shows it. Typed keys and the --keys script both end in
// EvKeyDown, so a script does exactly what typing would do.
class BoardWindow : public FlexiViewPort
{
public:
    BoardWindow(GraphicsLoader* atlas, bool flip, bool dominoes, std::string keys)
        : FlexiViewPort(nullptr, atlas, "Varnley Backgammon - board"), board(BoardAtlas),
          keys(std::move(keys))
    {
        SetBackgroundColour(platform::Color(0xC0, 0xC0, 0xC0));
        SetBkgndColor(platform::Color(0xC0, 0xC0, 0xC0));
        BoardRules rules;
        rules.reverseOrientation = true;
        rules.flipBoard = flip;
        rules.dominoes = dominoes;
        rules.highlightDefaultDie = true;
        // The rules go in before the drawer is built on the board, so BuildGraphics already meets
        // the chosen orientation, flip and domino setting.
        board.ApplyRules(rules);
        drawer = std::make_unique<BoardDrawer>(board, this, atlas);
        drawer->BuildGraphics();
        board.SetStartPosition();
        board.GetDice().SetDice(5, 3);
        board.GetDice().Place(0);
        if (dominoes)
            board.DealDominoes(false, false, nullptr);
    }

    void SetupWindow() override
    {
        FlexiViewPort::SetupWindow();
        // One key is played per tick: "MMD" acts at about 700, 1400 and 2100 ms, and the fourth
        // tick stops the timer.
        if (!keys.empty())
            SetTimer(kKeyTimer, 700);
    }

    void EvTimer(unsigned id) override
    {
        if (id != kKeyTimer)
            return;
        if (nextKey >= keys.size()) {
            KillTimer(kKeyTimer);
            return;
        }
        // The cast keeps a byte above 127 from turning into a huge key code through sign
        // extension. EvKeyDown compares with capitals, so a small letter in the script uses up a
        // tick and does nothing.
        EvKeyDown(static_cast<unsigned char>(keys[nextKey++]), 1, 0);
    }

    void EvSize(unsigned sizeType, const platform::Size& size) override
    {
        FlexiViewPort::EvSize(sizeType, size);
        drawer->FitToWindow(0, 0, size.cx, size.cy);
        Invalidate(true);
    }

    bool EraseBackground(platform::DC& dc) override
    {
        dc.FillRect(GetClientRect(), platform::Brush(platform::Color(0xC0, 0xC0, 0xC0)));
        return true;
    }

    void Paint(platform::DC& dc, bool, const platform::Rect&) override { drawer->Paint(dc); }

    void EvKeyDown(unsigned key, unsigned, unsigned) override
    {
        switch (key) {
        case 'R':
            board.RollDice();
            break;
        case 'F':
            drawer->SetFlipped(!board.IsFlipped());
            Repaint();
            break;
        case 'O':
            drawer->SetReverseOrientation(!board.IsReverseOrientation());
            Repaint();
            break;
        // Each point's label is toggled by its own state, not set from a shared flag.
        case 'N':
            for (int i = 0; i < kPlayingPoints; ++i)
                board.PointAt(i).SetLabel(!board.PointAt(i).HasLabel());
            Repaint();
            break;
        case 'D':
            // The cube is hidden before its state changes and drawn again afterwards. Double gets
            // kPlayer2 only when kPlayer1 is the owner; any other owner value gives kPlayer1.
            if (auto* cube = dynamic_cast<Cube*>(board.GetCube())) {
                drawer->HideCube();
                cube->Double(cube->GetOwner() == Cube::kPlayer1 ? Cube::kPlayer2 : Cube::kPlayer1);
                drawer->DrawCube();
            }
            break;
        case 'M':
            // Markers come down before the move changes the position they were shown for.
            HideMarkers();
            PlayOneStep();
            break;
        case 'S':
            ShowMarkers();
            break;
        case 'W':
            ShowMessageBox(this, "Varnley Backgammon", "Welcome to Varnley Backgammon!", GetGraphics(),
                           "Exclaim");
            break;
        default:
            break;
        }
    }

private:
    // Draws at once, outside a paint event. The background must be filled first, as it covers the
    // whole client area.
    void Repaint()
    {
        platform::ClientDC dc(*this);
        EraseBackground(dc);
        drawer->Redraw();
    }

    // The first white checker that can move with die 1.
    Point* FirstMovable()
    {
        const PlayerId who = 1;
        // Positions count from the mover's side: -1 is the bar, 0 to 23 are the points and 24
        // holds checkers borne off. With a die of 5, the bar leads to 4 and position 19 leads to
        // 24. Larger sums are possible, so both pointers are tested before use.
        for (int position = -1; position < 24; ++position) {
            Point* from = board.GetPoint(position, who);
            Point* to = board.GetPoint(position + board.Die1Value(), who);
            if (from && to && from->GetCount() > 0 && from->GetColour() == who &&
                board.CanMove(from, to, who, who, true))
                return from;
        }
        return nullptr;
    }

    void ShowMarkers()
    {
        // Clears the earlier markers first, since marked remembers just one point.
        HideMarkers();
        marked = FirstMovable();
        if (marked)
            drawer->ShowDestinations(marked, 1, 1, false);
    }

    void HideMarkers()
    {
        // Repeats the call of ShowMarkers with the last argument turned to true, to take the
        // markers away. Resetting marked makes a second call harmless.
        if (marked)
            drawer->ShowDestinations(marked, 1, 1, true);
        marked = nullptr;
    }

    // The first legal single step of player 2 (white) with either die.
    void PlayOneStep()
    {
        const PlayerId who = 1;
        // The first die is tried over the whole board before the second, so a 5 from a far point
        // is preferred to a 3 from the bar. If neither die has a legal step, nothing changes.
        for (const int die : {board.Die1Value(), board.Die2Value()}) {
            // A die of 0 would make from and to the same point.
            if (die < 1 || die > 6)
                continue;
            for (int position = -1; position < 24; ++position) {
                Point* from = board.GetPoint(position, who);
                Point* to = board.GetPoint(position + die, who);
                if (from && to && from->GetCount() > 0 && from->GetColour() == who &&
                    board.CanMove(from, to, who, who, true)) {
                    board.MoveChecker(from, to, who, who, true);
                    return;
                }
            }
        }
    }

    static constexpr unsigned kKeyTimer = 7;

    // Declared before drawer, which refers to it, so the board is built first and destroyed last.
    Board board;
    std::unique_ptr<BoardDrawer> drawer;
    std::string keys;
    size_t nextKey = 0;
    // Points into board and is not owned; null while no markers are shown.
    Point* marked = nullptr;
};

// Keeps the command-line options until InitMainWindow builds the window from them.
class DemoApp : public platform::Application
{
public:
    DemoApp(int& argc, char** argv, bool flip, bool dominoes, std::string keys)
        : platform::Application(argc, argv, "boarddemo"), flip(flip), dominoes(dominoes),
          keys(std::move(keys))
    {}

    // Must be called before Run, because InitMainWindow hands this pointer to the window. The
    // caller keeps ownership.
    void SetAtlas(GraphicsLoader* value) { atlas = value; }

    void InitMainWindow() override
    {
        auto window = std::make_unique<BoardWindow>(atlas, flip, dominoes, keys);
        window->SetClientSize(dominoes ? 720 : 640, 480);
        SetMainWindow(std::move(window));
    }

private:
    GraphicsLoader* atlas = nullptr;
    bool flip;
    bool dominoes;
    std::string keys;
};

// A window used just for its timer, whose first tick ends the process with exit code 0, without
// running the destructors of main's objects.
class Quitter : public platform::Window
{
public:
    // A modal dialog may be open: leave at once rather than wait for its loop.
    void EvTimer(unsigned) override { std::quick_exit(0); }
};

} // namespace

int main(int argc, char** argv)
{
    int quitAfter = 0;
    bool flip = false;
    bool dominoes = false;
    std::string keys;
    for (int i = 1; i < argc; ++i) {
        // An option that takes a value counts only if another argument follows; otherwise it is
        // ignored, like an unknown one. Text that is not a number gives 0, which leaves the quit
        // timer off.
        if (std::strcmp(argv[i], "--quit-after-ms") == 0 && i + 1 < argc)
            quitAfter = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--flip") == 0)
            flip = true;
        else if (std::strcmp(argv[i], "--domino") == 0)
            dominoes = true;
        else if (std::strcmp(argv[i], "--keys") == 0 && i + 1 < argc)
            keys = argv[++i];
    }
    // The picture readers need the application object.
    DemoApp app(argc, argv, flip, dominoes, keys);
    const std::unique_ptr<GraphicsLoader> atlas = LoadAtlas();
    if (!atlas)
        return 1;
    Quitter quitter;
    if (quitAfter > 0) {
        quitter.Create();
        quitter.SetTimer(1, static_cast<uint32_t>(quitAfter));
    }
    app.SetAtlas(atlas.get());
    return app.Run();
}
