// The picture tags of a page: images, etched rules and backgammon positions.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "bg/board/board.h"
#include "bg/board/rules.h"
#include "bg/ui/boarddrawer.h"
#include "common/flexivp.h"
#include "common/graphics.h"
#include "html/htmlinput.h"
#include "html/htmloutput.h"
#include "platform/bitmap.h"
#include "platform/dc.h"

using platform::Color;

namespace {

// An attribute's value cut to the most its reader takes; nothing when it is missing.
std::optional<std::string> AttributeText(HTMLToken& token, const char* name, size_t longest)
{
    // Missing and empty stay distinct: no attribute gives nothing, while an attribute with an
    // empty value gives an empty string.
    const char* const value = token.GetAttribute(name);
    if (!value)
        return std::nullopt;
    // The text is a copy, so cutting it leaves the token's own value as it was. A 200-character
    // value read with longest 127 keeps its first 127 characters.
    std::string text(value);
    if (text.size() > longest)
        text.resize(longest);
    return text;
}

// The pointer looks into the optional's own string, so it is good only while that optional lives
// unchanged. Null stands for a missing attribute.
const char* TextOrNull(const std::optional<std::string>& text)
{
    return text ? text->c_str() : nullptr;
}

} // namespace

// ---------------------------------------------------------------- IMG

void HTMLOutput::TagImage(HTMLToken& token, bool closing)
{
    // The whole picture comes from the opening tag; a closing one must not draw or move x again.
    if (closing)
        return;
    const std::optional<std::string> source = AttributeText(token, "src", HTMLToken::kAttributeSize);
    if (!source)
        return;
    int width = token.GetIntAttribute("width", 100);
    int height = token.GetIntAttribute("height", 100);
    const std::optional<std::string> alt = AttributeText(token, "alt", HTMLToken::kAttributeSize);
    // A page cannot ask for pictures larger than the page.
    const auto bound = [this](int& w, int& h) {
        w = std::min(w, std::max(textWidth, 0));
        h = std::min(h, kLargestPicture);
    };
    // Only upper limits are applied here, so a negative size stays negative and can still be
    // recognised below as "take the picture's own size".
    bound(width, height);

    bool drawnFromFile = false;
    // A leading '#' names a picture inside the atlas; anything else is looked up as a bitmap of
    // its own.
    if ((*source)[0] == '#') {
        const char* const name = source->c_str() + 1;
        GraphicsLoader* const atlas = view ? view->GetGraphics() : nullptr;
        if (atlas) {
            const platform::Rect r = atlas->GetRect(name, 0);
            // The gap goes in only when something already stands on the line, and before the wrap
            // test, so that the test sees the real start of the picture.
            if (x > left)
                x += spaceWidth;
            if (width < 0)
                width = r.Width();
            if (height < 0)
                height = r.Height();
            // The sizes may just have been replaced by the picture's own, which the first call has
            // not limited.
            bound(width, height);
            if (x + width > right)
                NewLine();
            if (width > 0 && height > 0) {
                // While deferring, nothing is drawn now: WorkCopy gets the shared atlas bitmap and
                // the picture's rectangle in it instead.
                if (!deferring)
                    view->DrawGraphic(name, x, y);
                else if (!r.IsEmpty() && atlas->GetBitmap())
                    WorkCopy(atlas->SharedBitmap(), x, y, r.Width(), r.Height(), r.left, r.top);
                Record(HTMLPlaced::Picture, name, x, y, r.Width(), r.Height(), true);
            }
        }
    } else {
        std::string file = *source;
        // One leading '$' is a prefix and not part of the file name; a source of "$" alone leaves
        // no name to load.
        if (!file.empty() && file[0] == '$')
            file.erase(0, 1);
        std::shared_ptr<platform::Bitmap> bitmap =
            view && !file.empty() ? view->GetSharedBitmap(file.c_str()) : nullptr;
        std::string shown = file;
        // A bitmap that cannot be had is replaced by the broken-picture one, and the record then
        // carries that name. If this fails too, the text box below is the last resort.
        if (!bitmap && view) {
            bitmap = view->GetSharedBitmap("broken.bmp");
            shown = "broken.bmp";
        }
        if (bitmap) {
            if (x > left)
                x += spaceWidth;
            if (width < 0)
                width = bitmap->Width();
            if (height < 0)
                height = bitmap->Height();
            bound(width, height);
            if (x + width > right)
                NewLine();
            if (width > 0 && height > 0) {
                // Never read beyond the picture itself.
                const int shownWidth = std::min(width, bitmap->Width());
                const int shownHeight = std::min(height, bitmap->Height());
                if (!deferring)
                    view->DrawBitmap(bitmap.get(), x, y, shownWidth, shownHeight);
                else if (!bitmap->IsNull())
                    WorkCopy(bitmap, x, y, shownWidth, shownHeight, 0, 0);
                // The record keeps the layout size, not the drawn one. A 50-pixel-wide bitmap with
                // width 80 is not stretched: 50 columns are drawn, while 80 are recorded and added
                // to x.
                Record(HTMLPlaced::Picture, shown, x, y, width, height, true);
                drawnFromFile = true;
            }
        }
        // The box is inset by 2 on each side and must still measure 11 by 11, so the smallest
        // picture area that gets one is 15 by 15. A size still negative gets none.
        if (!drawnFromFile && width - 4 >= 11 && height - 4 >= 11) {
            const std::string box = "[" + (alt ? *alt : file) + "]";
            if (view)
                WorkBox(box.c_str(), x + 2, y + 2, width - 4, height - 4);
            // Recorded without a view as well, so a pass that only lays out the page still lists
            // the box.
            Record(HTMLPlaced::Box, box, x + 2, y + 2, width - 4, height - 4, true);
        }
    }

    if (height > lineHeight)
        lineHeight = height;
    // A width that was never settled is still negative here and must not pull x back; it counts as
    // 0 and only the space is added.
    x += std::max(width, 0) + spaceWidth;
    if (x >= textWidth)
        NewLine();
}

// ---------------------------------------------------------------- HR

void HTMLOutput::TagRule(HTMLToken& token)
{
    // This ends a line that has content; the second NewLine is unconditional and makes the
    // vertical room the rule stands in.
    if (x > left)
        NewLine();
    NewLine();
    // Half a line above the new y: with y 100 and lineHeight 16 the rule starts at 92.
    const int y0 = y - lineHeight / 2;
    const int areaWidth = right - left;
    const int viewWidth = view ? ClientWidth() - view->scrollerWidth : areaWidth;
    int width = token.GetIntAttribute("width", viewWidth);
    // A width outside 1 to 1000 becomes the full area less 4 pixels at each side. In an area of
    // 400 that is 392, and a given 500 is cut to the same 392 below.
    if (width < 1 || width > 1000)
        width = areaWidth - 8;
    width = std::min(width, areaWidth - 8);
    int thickness = token.GetIntAttribute("size", 100);
    if (thickness < 1 || thickness > 100)
        thickness = 2;
    const char* const align = token.GetAttribute("align");
    // Centred unless align says otherwise. For a width of 200 in an area of 400 the offset is 100,
    // with "left" it is 4 and with "right" 196; the left margin is added afterwards.
    int px = (areaWidth - width) / 2;
    if (align && FString::FromText(align).Equals("left"))
        px = 4;
    else if (align && FString::FromText(align).Equals("right"))
        px = areaWidth - 4 - width;
    px += left;
    // An area of 8 pixels or less leaves no rule to draw or record, but the line breaks above have
    // already taken effect.
    if (width < 1)
        return;
    if (view) {
        const Color dark(127, 127, 127);
        const Color light(255, 255, 255);
        // Dark top and left edges against light bottom and right ones make the rule look sunken.
        // The corners are inclusive, hence the - 1: thickness 2 at y0 92 ends at 93.
        const int bottomY = y0 + thickness - 1;
        const int rightX = px + width - 1;
        BackLine(px, y0, rightX, y0, dark);
        BackLine(px, y0, px, bottomY, dark);
        BackLine(px + 1, bottomY, rightX, bottomY, light);
        BackLine(rightX, bottomY, rightX, y0, light);
    }
    Record(HTMLPlaced::Rule, "", px, y0, width, thickness, false);
}

// ---------------------------------------------------------------- BOARD

void HTMLOutput::TagBoard(HTMLToken& token)
{
    int width = token.GetIntAttribute("width", ClientWidth());
    int height = token.GetIntAttribute("height", ClientHeight());
    // Sizes outside 11 to 999 are replaced, not clamped: a width of 1200 becomes 200, not 999.
    if (width < 11 || width > 999)
        width = 200;
    if (height < 11 || height > 999)
        height = 160;
    // The wrap must come before the board's place is worked out from x and y further down. It
    // tests the full width, even when only a part will be shown.
    if (x + width > right)
        NewLine();

    int displayWidth = token.GetIntAttribute("displaywidth", 100);
    int displayHeight = token.GetIntAttribute("displayheight", 100);
    if (displayWidth < 1 || displayWidth > width)
        displayWidth = width;
    if (displayHeight < 1 || displayHeight > height)
        displayHeight = height;
    const int displayX = token.GetIntAttribute("displayx", displayWidth);
    const int displayY = token.GetIntAttribute("displayy", displayHeight);
    // Giving displayx or displayy as 0 already makes this false, even at full display size, and
    // the board then goes through the partial drawing below.
    const bool whole = displayWidth == width && displayHeight == height && displayX == -1 && displayY == -1;
    int shownWidth = width;
    int shownHeight = height;
    int fromX = 0;
    int fromY = 0;
    if (!whole) {
        // The display size is measured from the board's corner, not from the offset: displaywidth
        // 120 with displayx 40 shows 80 columns, from 40 to 119.
        fromX = std::max(displayX, 0);
        fromY = std::max(displayY, 0);
        // A part that starts beyond the display is empty, never of negative size.
        shownWidth = std::max(displayWidth - fromX, 0);
        shownHeight = std::max(displayHeight - fromY, 0);
        // A part empty in one direction is empty in both, so it adds neither width nor line
        // height.
        if (shownWidth == 0 || shownHeight == 0)
            shownWidth = shownHeight = 0;
    }

    // The half-size atlas wins when the view has one; the same choice later decides whether the
    // counter stacks are centred.
    GraphicsLoader* const atlas = view ? (view->halfSizeAtlas ? view->halfSizeAtlas : view->atlas) : nullptr;
    if (atlas && view && view->GetWorkBitmap()) {
        const std::optional<std::string> points = AttributeText(token, "points", 127);
        const std::optional<std::string> dice = AttributeText(token, "dice", 7);
        const std::optional<std::string> cube = AttributeText(token, "cube", 7);
        const std::optional<std::string> dominoes = AttributeText(token, "dominoes", 63);
        const std::optional<std::string> style = AttributeText(token, "style", HTMLToken::kAttributeSize);
        const std::optional<std::string> rules = AttributeText(token, "rules", 63);

        // Kept with its drawing: the picture may be painted after the pass.
        struct Picture
        {
            // The drawer is built on the board, so board must stay declared before it: members are
            // made in that order and destroyed in reverse.
            explicit Picture(GraphicsLoader* atlas) : board(BoardAtlas), drawer(board, nullptr, atlas) {}
            Board board;
            // No window: the board paints only into the device contexts given to it.
            BoardDrawer drawer;
        };
        // The paint closures hold this shared pointer, which keeps board and drawer alive until
        // the last closure is gone.
        const auto picture = std::make_shared<Picture>(atlas);
        Board& board = picture->board;
        BoardDrawer& drawer = picture->drawer;
        drawer.BuildGraphics();
        board.x = x - view->workOriginX;
        board.y = y - view->workOriginY;
        // Missing texts leave their part as it is; a text its reader refuses leaves
        // the position unread, and then no picture is drawn.
        const bool readable = board.SetFromStrings(points ? points->c_str() : "", TextOrNull(dice),
                                                   TextOrNull(cube), TextOrNull(dominoes));
        if (style) {
            BackgammonRules styleRules;
            styleRules.SetStyleString(style->c_str());
            board.ApplyRules(styleRules.GetBoardRules());
        }
        if (rules)
            board.ApplyRules(BackgammonRules::FromRulesString(rules->c_str()).GetBoardRules());
        // Without points the position comes from the reset, which runs after the style and rules
        // have been applied to the board.
        if (!points)
            board.ResetPosition();
        // An unreadable position skips drawing and recording only; the board's space on the line
        // is still taken at the end.
        if (readable) {
            // Built a second time because the position and rules were put on the board after the
            // first build.
            drawer.BuildGraphics();
            if (atlas == view->halfSizeAtlas)
                drawer.CentreCounterStacks();
            drawer.SetX(10);
            drawer.Layout(width, height);
            if (whole) {
                // The names may go below the board's own height.
                WorkPaint([picture](platform::DC& dc) { picture->drawer.Paint(dc); }, board.y,
                          height + BoardDrawer::kNamesHeight);
                Record(HTMLPlaced::Board, points ? *points : "", left + 10, y, width, height, true);
            } else if (shownWidth > 0 && shownHeight > 0) {
                const int copyWidth = std::min(shownWidth, width - std::min(fromX, width));
                const int copyHeight = std::min(shownHeight, height - std::min(fromY, height));
                const platform::Color background = view->backgroundColour;
                // The closure copies x, width and height as they are now, since all three may
                // change below before it is run.
                const int atX = x;
                WorkPaint(
                    [=](platform::DC& target) {
                        platform::Bitmap shown(width, height);
                        {
                            // The inner block ends this device context before another one selects
                            // the same bitmap as the source of the copy.
                            platform::MemoryDC dc(shown);
                            dc.FillRect(platform::Rect(0, 0, width, height),
                                        platform::Brush(background.PaletteRelative()));
                            picture->drawer.Paint(dc);
                        }
                        platform::MemoryDC source(shown);
                        if (copyWidth > 0 && copyHeight > 0)
                            target.BitBlt(atX, 0, copyWidth, copyHeight, source, fromX, fromY,
                                          platform::rop::SrcCopy);
                    },
                    0, copyHeight);
                Record(HTMLPlaced::Board, points ? *points : "", left + x, y, copyWidth, copyHeight, true);
            }
        }
    }
    // Layout runs on with the visible part only, and does so even when there was no view or atlas
    // to draw with.
    if (!whole) {
        width = shownWidth;
        height = shownHeight;
    }
    x += width;
    if (height > lineHeight)
        lineHeight = height;
}
