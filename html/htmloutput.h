#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/fstring.h"
#include "html/htmllink.h"
#include "platform/gdi.h"

class FlexiViewPort;
class HTMLInput;
class HTMLToken;

namespace platform {
class Bitmap;
class DC;
} // namespace platform

// What the layout put where, for checking a page's layout without reading pixels.
// Positions are page coordinates after the line's alignment shift.
struct HTMLPlaced
{
    enum Kind
    {
        Word,
        Bullet,
        Number,
        Rule,
        Picture,
        Box,
        Board,
    };

    Kind kind = Word;
    std::string text; // the word, number, box text or picture name
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string face;
    int size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    platform::Color colour;
};

// Lays a page out and draws it in one pass over its tokens: each line into the view's
// work bitmap, then copied with its alignment shift into the back buffer; records the
// page's links and anchors for the view's mouse handling.
class HTMLOutput
{
public:
    static constexpr int kWorkHeight = 400;
    static constexpr int kFirstBufferHeight = 5000;
    static constexpr int kListIndent = 60;
    static constexpr int kSmallestSize = 6;
    static constexpr int kLargestSize = 400;
    static constexpr int kLargestPicture = 16384;
    static constexpr int kLowestLine = 1 << 28;

    // With deferDrawing, see SetDeferredDrawing.
    explicit HTMLOutput(FlexiViewPort* target, bool deferDrawing = false);
    ~HTMLOutput();
    HTMLOutput(const HTMLOutput&) = delete;
    HTMLOutput& operator=(const HTMLOutput&) = delete;

    void SetArea(int areaLeft, int areaTop, int areaRight, int areaBottom);
    void SetSource(const char* directory, int value);
    void SetInput(HTMLInput* pageInput) { input = pageInput; }

    void BeginLayout(bool resetScroll);
    void Tag(HTMLToken& token);
    void Text(HTMLToken& token);
    void EndLayout();
    bool PastBottom() const { return y >= bottom; }

    const HTMLLink* FindLink(int px, int py) const;
    const HTMLLink* FindAnchor(const char* name) const;
    void DeleteLinks();
    const std::list<std::unique_ptr<HTMLLink>>& GetLinks() const { return links; }

    // Null when the page has no title.
    const char* GetTitle() const { return title.length > 0 ? title.GetText() : nullptr; }
    int GetY() const { return y; }

    GraphicElement* FindGraphic(const char* name) const;
    void ImageArrived(const char* name);
    void DrawImage(const char* name, int px, int py, int width, int height);
    void AddGraphic(std::unique_ptr<GraphicElement> element);

    void CreateFonts();
    void SelectFont();
    void NewLine();
    void AddLink(int px, int py, int width, int height, const char* address);
    void AddAnchor(int px, int py, const char* name);

    // Tests: every placed word, rule and picture of the last pass goes here.
    void SetRecorder(std::vector<HTMLPlaced>* list) { recorder = list; }

    // With drawing deferred, a pass into a back buffer only measures and keeps what it
    // would have drawn; PaintRows then draws any rows of the back buffer from it, with
    // the pixels the pass would have given them.
    void SetDeferredDrawing(bool on) { deferRequested = on; }
    bool DrawsLater() const { return deferring; }
    void PaintRows(int top, int bottom);

    // Design state, read by the view and the tests.
    int listKind = 2;
    int savedListKind = 2;
    int itemNumber = 0;
    int savedItemNumber = 0;
    FlexiViewPort* view;
    int textCount = 0;
    int x = 0;
    int y = 0;
    int spaceWidth = 16;
    int lineHeight = 16;
    int size = 16;
    int savedFontSize = 16;
    int savedHeadingSize = 16;
    int headingLevel = 0;
    int appliedSize = 16;
    int textWidth = 0;
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
    platform::Font* currentFont = nullptr;
    HTMLInput* input = nullptr;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool underlineSpaces = false;
    bool drawSpace = false;
    bool spacePending = false;
    bool heading = false;
    bool hidden = false;
    bool inTitle = false;
    bool preformatted = false;
    bool inLink = false;
    bool cacheImages = true;
    const char* face = "Times";
    const char* const headingFace = "Arial";
    const char* const bodyFace = "Times";
    const char* const fixedFace = "Courier New";
    std::string baseDirectory;
    FString title;
    int alignment = 0;
    int savedAlignment = 0;
    int linkX = 0;
    int linkY = 0;
    std::optional<std::string> href;
    platform::Color colour = platform::Color::Black;
    platform::Color savedColour = platform::Color::Black;
    int sourceValue = 0;

private:
    enum TagId : int;
    struct PendingNumber
    {
        std::string text;
        int rightX = 0;
        int y = 0;
    };

    // Picture tags.
    void TagImage(HTMLToken& token, bool closing);
    void TagRule(HTMLToken& token);
    void TagBoard(HTMLToken& token);
    void TagListItem();

    int ClientWidth() const;
    int ClientHeight() const;
    int FontIndex() const;
    void SetSize(int value);
    void SetLeft(int value);
    void DrawWord(const char* word, int px);

    // The drawing of a pass: at once through the view, or kept for PaintRows.
    struct WorkOp;
    struct BackOp;
    struct LineCopy;
    struct RowState
    {
        int clearOp = 0; // the last work op that filled the whole row
        platform::Color colour;
        bool dirty = false; // drawn on since
        int stamp = -1;     // the line copy whose ops last changed it
    };
    void StartDeferring();
    void WorkText(const char* text, int px, int py);
    void WorkClear(int rows);
    void WorkCopy(std::shared_ptr<platform::Bitmap> source, int px, int py, int width, int height,
                  int sourceX, int sourceY);
    void WorkBox(const char* text, int px, int py, int width, int height);
    void WorkPaint(std::function<void(platform::DC&)> paint, int topRow, int rows);
    void BackClear();
    void BackLine(int x1, int y1, int x2, int y2, platform::Color lineColour);
    void BackCircle(int px, int py, int diameter, platform::Color fill);
    void BackText(const char* text, int px, int py);
    void CopyLine(int px, int py, int height);
    // Work ops change rows: their state before this line's ops is kept for the copy.
    void TouchRows(int first, int end, bool clear, platform::Color fill);
    void RunWorkOp(const WorkOp& op, platform::Bitmap& work);
    void PaintLine(const LineCopy& line, platform::Bitmap& work);
    void DrawNumber(const PendingNumber& number, int shift);
    void Record(HTMLPlaced::Kind kind, const std::string& text, int px, int py, int width, int height,
                bool onLine);

    std::list<std::unique_ptr<HTMLLink>> links;
    std::vector<HTMLLink*> lineLinks;
    std::list<std::unique_ptr<GraphicElement>> graphics;
    GraphicElement* pendingGraphic = nullptr;
    std::array<std::unique_ptr<platform::Font>, 8> fonts;
    std::string fontsFace;
    int fontsSize = 0;
    int areaLeft = 0;
    // Rows of the work bitmap drawn on the current line, beyond lineHeight.
    int drawnHeight = 0;
    std::optional<PendingNumber> pendingNumber;
    std::vector<HTMLPlaced>* recorder = nullptr;
    std::vector<HTMLPlaced> lineItems;

    bool deferRequested = false;
    bool deferring = false;
    int workWidth = 0;
    int workHeight = 0;
    std::vector<WorkOp> workOps;
    std::vector<BackOp> backOps;
    std::vector<LineCopy> lineCopies;
    std::vector<RowState> rows;
    std::vector<RowState> rowsBefore; // the rows' state when the current line began
    std::unique_ptr<platform::Bitmap> spareWork;
};

// One drawing step into the work bitmap, in its own coordinates.
struct HTMLOutput::WorkOp
{
    enum Kind
    {
        Text,  // text in font and colour, transparent
        Fill,  // a rectangle in colour
        Copy,  // a part of bitmap, copied
        Box,   // a picture's alternative text box
        Paint, // a board picture
    };

    Kind kind = Fill;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int sourceX = 0;
    int sourceY = 0;
    platform::Color colour;
    std::string text;
    std::optional<platform::Font> font;
    std::shared_ptr<platform::Bitmap> bitmap;
    std::function<void(platform::DC&)> paint;
};

// One drawing step into the back buffer, in page coordinates.
struct HTMLOutput::BackOp
{
    enum Kind
    {
        Clear,  // the whole buffer in colour
        Line,   // from (x, y) to (x2, y2), without the end point
        Circle, // filled, diameter width
        Text,   // text in font and colour, transparent
        Copy,   // a finished line of the work bitmap (lineCopies[line])
        Bitmap, // a picture that arrived after the pass
    };

    Kind kind = Clear;
    platform::Rect rows; // the part of the page it can change (only its rows count)
    int x = 0;
    int y = 0;
    int x2 = 0;
    int y2 = 0;
    int width = 0;
    int height = 0;
    int line = 0;
    platform::Color colour;
    std::string text;
    std::optional<platform::Font> font;
    std::shared_ptr<platform::Bitmap> bitmap;
};

// A finished line: the work ops from first to end drawn over rows filled as the pass
// left them, then copied to (x, y).
struct HTMLOutput::LineCopy
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int first = 0;
    int end = 0;
    // Rows up to each end filled in each colour before the ops run.
    std::vector<std::pair<int, platform::Color>> fills;
};

// A colour value of a page: "#RRGGBB" or one of five names; anything else is red.
platform::Color ParseColour(const char* value);
