#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "bg/board/board.h"
#include "platform/gdi.h"

namespace platform {
class DC;
}
class BitmapDraw;
class Cube;
class FlexiViewPort;
class GraphicsLoader;

// A player's name label beside the board, marked while that player is to move. The
// players implement it; the board only switches the mark.
class PlayerLabel
{
public:
    virtual ~PlayerLabel() = default;
    virtual bool HasLabel() const = 0;
    virtual void SetActive(bool active) = 0;
    virtual void DrawLabel() = 0;
};

// Lays a drawn board out on its window and draws it: points, bars, trays, strips,
// dice, dominoes and cube, plus the marks of play (destination markers, hint lines,
// the travelling checker). Pictures come from the sprite atlas, or are plain shapes
// for a board of shapes. The board must outlive its drawer.
class BoardDrawer : public BoardPainter
{
public:
    // Extra height under the board for the players' names.
    static constexpr int32_t kNamesHeight = 24;
    static constexpr int kMarkerCount = 5;

    // window may be null: the board then paints only into device contexts (a preview).
    BoardDrawer(Board& board, FlexiViewPort* window, GraphicsLoader* atlas);
    ~BoardDrawer() override;
    BoardDrawer(const BoardDrawer&) = delete;
    BoardDrawer& operator=(const BoardDrawer&) = delete;

    Board& GetBoard() const { return board; }
    FlexiViewPort* GetWindow() const { return window; }

    // Makes the pictures and rebuilds the points for the orientation drawn, then sets
    // the stack offsets.
    void BuildGraphics();
    void CreatePictures();
    void ReleasePictures();
    bool HasPictures() const { return picturesMade; }

    // Store the flag, make the pictures again and lay the board out again.
    void SetReverseOrientation(bool value);
    void SetFlipped(bool value);

    void SetCounterStackOffsets();
    void CentreCounterStacks();

    // Whether the players' names stand under the board: the rules in force show them
    // and the board is drawn on a window.
    bool ShowsNames() const;

    // Places everything for that size; 0 keeps the stored side, the same size does nothing.
    void Layout(int32_t width, int32_t height);
    void SetX(int32_t x);
    void FitToWindow(int32_t left, int32_t top, int32_t right, int32_t bottom);
    int32_t FullWidth() const;
    int32_t NamesHeight() const;

    // The whole board on the window, or into a device context. A paint of the window
    // itself names the area it repaints, so that the drawer knows what shows there.
    void Redraw();
    void Paint(platform::DC& dc, const platform::Rect* windowArea = nullptr);

    // The first stack in index order whose rectangle holds the position, or null.
    Point* PointAt(int32_t px, int32_t py) const;

    // Markers on the points that a checker lifted from `from` may reach.
    void ShowDestinations(const Point* from, PlayerId side, PlayerId colour, bool erase);
    void MarkDestination(const Point& point, BitmapDraw& picture, bool erase);
    // An inverted line between two checker slots; drawing it again removes it.
    void DrawHintLine(PlayerId side, int fromPosition, int fromSlot, int toPosition, int toSlot);
    void SetActivePlayer(PlayerLabel* player);
    PlayerLabel* GetActivePlayer() const { return activePlayer; }

    // The cube on the window (its face again after a double) and its removal.
    void DrawCube();
    void HideCube();
    void PaintCube(platform::DC& dc);
    // The dice and the dominoes into a device context.
    void PaintDice(platform::DC& dc);
    void PaintDominoes(platform::DC& dc);

    BitmapDraw* Counter1Picture() const { return counters[0]; }
    BitmapDraw* Counter2Picture() const { return counters[1]; }
    // The checker that moves over the board (lifted, or animated to its point): a picture
    // of its own, which the drawing of the stacks never moves.
    BitmapDraw* CounterPicture(PlayerId colour) const { return movers[colour == 1 ? 1 : 0]; }

    // What the position model asks of its painter.
    void RedrawPoint(const Point& point) override;
    void DrawTopChecker(const Point& point) override;
    void AnimateChecker(const Point& from, const Point& to, PlayerId colour, BitmapDraw* picture) override;
    void DrawDie(const Die& die) override;
    void DrawDomino(int row, int index) override;

    // Geometry of the last layout, for tests and the board view.
    struct Geometry
    {
        int32_t border = 0;
        int32_t pointHeight = 0;
        int32_t halfHeight = 0;
        int32_t gap = 0;
        int32_t top = 0;
        int32_t column = 0;
        int32_t left = 0;
        platform::Rect playingArea;
        platform::Rect trayPlaces[2];
        platform::Rect centre[2];
        platform::Rect topStrip[2];
        platform::Rect bottomStrip[2];
    };
    const Geometry& GetGeometry() const { return geometry; }
    // Which point shows in screen slot 0-23 for the present orientation.
    int PointInSlot(int slot) const;

private:
    enum Strip
    {
        kCentre1,
        kCentre2,
        kTop1,
        kTop2,
        kBottom1,
        kBottom2,
        kStripCount,
    };

    void DoLayout();
    void RebuildPoints();
    BitmapDraw* Picture(const char* name, int variant, bool masked);
    BitmapDraw* Shape(platform::Color face, platform::Color background, platform::Color pen, int kind,
                      bool masked);
    BitmapDraw* PointPicture(const Point& point) const;
    BitmapDraw* CheckerPicture(const Point& point) const;
    Cube* DrawnCube() const;
    // Composes the point in a bitmap of its size and copies it at its rectangle.
    void ComposePoint(const Point& point, platform::DC& target);
    void DrawPieceOn(platform::DC& dc, BitmapDraw* picture, const platform::Rect& rect);
    // The board without its dice and cube, as far as it meets the area.
    void PaintStill(platform::DC& dc, const platform::Rect& area);
    // Paints the board again on the window where a die or the cube has gone.
    void RestoreBoardUnder(const platform::Rect& area);
    // Where the die shows with its frame; empty when it shows nothing.
    platform::Rect DieArea(const Die& die) const;
    static bool DieFramed(const Die& die);
    platform::Rect CubeArea() const;
    // The marks and the moving checkers that a paint of the area has covered keep nothing
    // to put back.
    void ForgetMarksUnder(const platform::Rect& area);
    void RenderDie(const Die& die, platform::DC& dc, bool withFrame = false);
    void RenderDomino(platform::DC& dc, int row, int index);
    platform::Rect DominoRect(int row, int index) const;
    bool OnWindow() const;

    Board& board;
    FlexiViewPort* window;
    GraphicsLoader* atlas;
    bool picturesMade = false;
    // The orientation the pictures were made for.
    bool picturesReversed = false;
    bool picturesFlipped = false;
    Geometry geometry;

    // Every picture made; the role pointers below point into it. A role whose atlas
    // piece is missing stays null and draws nothing.
    std::vector<std::unique_ptr<BitmapDraw>> pictures;
    std::array<BitmapDraw*, kPlayingPoints> pointPictures = {};
    std::array<BitmapDraw*, 2> bars = {};  // bar 24, bar 25
    std::array<BitmapDraw*, 2> trays = {}; // tray 26, tray 27
    std::array<BitmapDraw*, 2> trayPlaces = {};
    std::array<BitmapDraw*, kStripCount> strips = {};
    std::array<BitmapDraw*, 2> counters = {};
    std::array<BitmapDraw*, 2> movers = {};
    std::array<BitmapDraw*, 2> trayCounters = {};
    // Per colour: two checker markers, then three shadow markers for combined moves.
    BitmapDraw* markers[2][kMarkerCount] = {};
    std::array<BitmapDraw*, 7> diceFaces = {};
    BitmapDraw* domino = nullptr;
    std::array<BitmapDraw*, 6> dominoFaces = {};
    std::array<BitmapDraw*, 6> cubeFaces = {};
    // Where the dice and the cube show on the window now (empty: nowhere), whatever the
    // model says of them: the model's flags are reset by every new value or place.
    std::array<platform::Rect, 2> diceOnScreen = {};
    std::array<bool, 2> diceFramed = {};
    platform::Rect cubeOnScreen;
    PlayerLabel* activePlayer = nullptr;
};
