/*
 * Turns a stream of page tokens into placed and drawn lines. BeginLayout resets the pen, styles
 * and buffers, then Tag and Text are called token by token, and EndLayout flushes the last line.
 * Words go to the view's work bitmap at the pen (x, y), and NewLine works out the alignment shift,
 * moves the line's links and recorded items by it and copies the line into the page. Tag changes
 * the shared style and margin fields that the next Text call reads, so tokens must arrive in page
 * order. Pictures that turn up after the pass are drawn at the place kept for them.
 */
#include "html/htmloutput.h"

#include <algorithm>
#include <cstring>

#include "common/flexivp.h"
#include "html/htmlinput.h"
#include "platform/bitmap.h"

using platform::Color;

namespace {

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool EqualsNoCase(const char* a, const char* b)
{
    // Null equals nothing, not even another null, so a missing attribute falls through to the
    // caller's default.
    if (!a || !b)
        return false;
    for (; *a && *b; ++a, ++b)
        if (Lower(*a) != Lower(*b))
            return false;
    // The loop stops at the shorter string's end, so "H1" against "H" compares '1' with the
    // terminator and fails.
    return *a == *b;
}

// The tag table, in the dialect's order.
constexpr const char* kTagNames[] = {"B",   "STRONG", "I",      "EM",     "VAR",  "BIG",   "P",   "BR",
                                     "A",   "HR",     "H1",     "H2",     "H3",   "H4",    "H5",  "H6",
                                     "!--", "TITLE",  "IMG",    "CENTER", "U",    "FONT",  "PRE", "UL",
                                     "OL",  "LI",     "SCRIPT", "BODY",   "SVAR", "BOARD", "X",   "Y"};

int AlignmentOf(const char* value, int otherwise)
{
    if (EqualsNoCase(value, "left"))
        return 0;
    if (EqualsNoCase(value, "right"))
        return 1;
    if (EqualsNoCase(value, "center"))
        return 2;
    return otherwise;
}

} // namespace

// Each value is the index of its name in kTagNames, and Tag uses the index it finds as the id. A
// new tag has to go into both lists at the same position; kTagCount bounds the search and must
// stay last.
enum HTMLOutput::TagId : int
{
    kB,
    kStrong,
    kI,
    kEm,
    kVar,
    kBig,
    kP,
    kBr,
    kA,
    kHr,
    kH1,
    kH2,
    kH3,
    kH4,
    kH5,
    kH6,
    kComment,
    kTitle,
    kImg,
    kCenter,
    kU,
    kFont,
    kPre,
    kUl,
    kOl,
    kLi,
    kScript,
    kBody,
    kSvar,
    kBoard,
    kX,
    kY,
    kTagCount,
};

// Hex digits are shifted in until the first character that is not one, and the lowest 24 bits
// count. "#FF8000" gives 255, 128, 0; the short "#F80" is read as 0x000F80 and gives 0, 15, 128. A
// null value ends up as red like an unknown name.
Color ParseColour(const char* value)
{
    if (value && value[0] == '#') {
        uint32_t rgb = 0;
        for (const char* p = value + 1; *p; ++p) {
            const int digit = FString::HexDigitValue(*p);
            if (digit < 0)
                break;
            rgb = (rgb << 4) | uint32_t(digit);
        }
        return Color(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
    }
    if (EqualsNoCase(value, "black"))
        return Color(0, 0, 0);
    if (EqualsNoCase(value, "white"))
        return Color(255, 255, 255);
    if (EqualsNoCase(value, "blue"))
        return Color(0, 0, 255);
    if (EqualsNoCase(value, "green"))
        return Color(0, 255, 0);
    return Color(255, 0, 0);
}

// ---------------------------------------------------------------- set-up

HTMLOutput::HTMLOutput(FlexiViewPort* target, bool deferDrawing)
    : view(target), face("Times"), deferRequested(deferDrawing)
{
    CreateFonts();
    // The area has to be set before BeginLayout, which places the pen from areaLeft and top.
    SetArea(10, 10, 200, 200);
    BeginLayout(true);
    inLink = false;
}

HTMLOutput::~HTMLOutput()
{
    // The view must not keep a font that goes with this object.
    if (view && currentFont && view->font == currentFont)
        view->SetFont(nullptr, false);
}

// Takes effect on the pen only at the next BeginLayout. Text compares the pen, which includes the
// left margin, with textWidth, so the right margin equals the left one: for 10 to 200 words wrap
// beyond x = 190. List indents move left but not areaLeft or textWidth.
void HTMLOutput::SetArea(int newLeft, int newTop, int newRight, int newBottom)
{
    left = areaLeft = newLeft;
    top = newTop;
    right = newRight;
    bottom = newBottom;
    textWidth = right - left;
}

void HTMLOutput::SetSource(const char* directory, int value)
{
    cacheImages = true;
    sourceValue = value;
    baseDirectory = directory ? directory : "";
}

int HTMLOutput::ClientWidth() const
{
    return view ? view->GetClientRect().Width() : 0;
}

int HTMLOutput::ClientHeight() const
{
    return view ? view->GetClientRect().Height() : 0;
}

// Must run before the first token of a pass, since nearly all layout state is carried from token
// to token. With resetScroll false the scroll position and the list of awaited pictures survive,
// which suits laying out the same page again.
void HTMLOutput::BeginLayout(bool resetScroll)
{
    if (view) {
        view->SetBackgroundColour(Color(192, 192, 192));
        view->SetTextColour(Color(0, 0, 0));
    }
    colour = savedColour = Color(0, 0, 0);
    // List tags may have left the margin indented, so it starts again from the area's own edge.
    left = areaLeft;
    x = left;
    y = top;
    spacePending = false;
    // A link or heading left open by the last page does not reach into this pass.
    inLink = false;
    face = bodyFace;
    href.reset();
    title.Clear();
    // The view lets go of the font before currentFont is forgotten; the SelectFont at the end
    // gives it one again.
    if (view && currentFont && view->font == currentFont)
        view->SetFont(nullptr, false);
    currentFont = nullptr;
    pendingGraphic = nullptr;
    pendingNumber.reset();
    lineItems.clear();
    // The recorder holds what the last pass placed.
    if (recorder)
        recorder->clear();
    drawnHeight = 0;
    bold = italic = underline = underlineSpaces = heading = hidden = inTitle = preformatted = false;
    if (input)
        input->SetPreformatted(false);
    // The saved values get the defaults too, so a closing tag without its opening one restores 16
    // rather than something from the last page.
    size = savedFontSize = savedHeadingSize = appliedSize = lineHeight = 16;
    // List kinds are 0 for numbered, 1 for bulleted and 2 for outside a list.
    listKind = savedListKind = 2;
    itemNumber = savedItemNumber = 0;
    alignment = savedAlignment = 0;
    textCount = 0;
    lineLinks.clear();
    DeleteLinks();
    if (view) {
        const int width = std::max(1, ClientWidth());
        // Buffers as wide as the view are wide enough: the scroll bar's strip is never shown
        // from them, and those the view made for its size are kept.
        const int shown = view->viewWidth > 0 ? std::min(width, view->viewWidth) : width;
        platform::Bitmap* const buffer = view->GetBackBuffer();
        bool made = false;
        if (!buffer || buffer->Width() < shown) {
            // First pass, or the window grew wider than the buffers made for it.
            view->CreateWorkBitmap(width, kWorkHeight);
            // A replaced buffer never gets shorter: the old height is read for the argument before
            // the call swaps the buffer, and 5000 rows is the least.
            view->CreateBackBuffer(
                width, buffer ? std::max(buffer->Height(), kFirstBufferHeight) : kFirstBufferHeight, false);
            made = true;
        } else if (!view->GetWorkBitmap() || view->GetWorkBitmap()->Width() < shown) {
            view->CreateWorkBitmap(width, kWorkHeight);
        }
        // Has to come before the clears below, whose condition reads deferring. A deferred pass
        // needs them even for new buffers, because the rows are later painted from the kept steps.
        StartDeferring();
        // New buffers start cleared.
        if (!made || deferring) {
            BackClear();
            if (view->GetWorkBitmap())
                WorkClear(view->GetWorkBitmap()->Height());
        }
        // The work bitmap's corner now stands for the pen's place on the page; NewLine moves it
        // along with each line.
        view->SetWorkOrigin(x, y);
        if (resetScroll)
            view->SetScrollY(0);
    }
    if (resetScroll)
        graphics.clear();
    // The body font from the start: pictures before the first word get its blank, and
    // every pass lays the page out alike.
    SelectFont();
}

// The last line exists only in the work bitmap until NewLine copies it, so without this call its
// text, its links' shift and a waiting list number would be lost.
void HTMLOutput::EndLayout()
{
    NewLine();
}

// ---------------------------------------------------------------- fonts

int HTMLOutput::FontIndex() const
{
    return (underline ? 4 : 0) + (bold ? 2 : 0) + (italic ? 1 : 0);
}

// Drops the cached variants and notes the face and size the next ones belong to. The view is
// detached first because the font it points to is destroyed here, and currentFont stays null until
// SelectFont runs.
void HTMLOutput::CreateFonts()
{
    if (view && currentFont && view->font == currentFont)
        view->SetFont(nullptr, false);
    currentFont = nullptr;
    // Each variant is made when first selected at this size and face.
    for (auto& font : fonts)
        font.reset();
    fontsFace = face;
    fontsSize = size;
}

// Makes the font for the current face, size and style on first use and hands it to the view.
// Changing the style fields alone has no effect on drawing until this is called.
void HTMLOutput::SelectFont()
{
    if (fontsSize != size || fontsFace != face)
        CreateFonts();
    const int index = FontIndex();
    auto& variant = fonts[size_t(index)];
    if (!variant)
        variant = std::make_unique<platform::Font>(face, size, 0,
                                                   bold ? platform::Font::kBold : platform::Font::kNormal,
                                                   italic, underline, false, platform::Font::kDefaultCharset);
    currentFont = variant.get();
    if (view) {
        view->SetFont(currentFont, false);
        // Measured after SetFont, because the width of a blank depends on the font just selected.
        spaceWidth = view->TextWidth(" ");
    }
    if (spaceWidth < 1 || spaceWidth > 100)
        spaceWidth = 16;
    appliedSize = size;
    if (x == left || lineHeight < appliedSize)
        lineHeight = appliedSize;
}

void HTMLOutput::SetSize(int value)
{
    // Stray closing tags and repeated small sizes never give an unusable font.
    size = std::clamp(value, kSmallestSize, kLargestSize);
}

// In an area from 10 to 200 the margin stays between 10 and 140, so at least one indent's width of
// 60 remains for text.
void HTMLOutput::SetLeft(int value)
{
    // Unbalanced list tags never push the text off either edge.
    left = std::max(areaLeft, std::min(value, right - kListIndent));
    if (left < areaLeft)
        left = areaLeft;
}

// ---------------------------------------------------------------- lines

void HTMLOutput::Record(HTMLPlaced::Kind kind, const std::string& text, int px, int py, int width, int height,
                        bool onLine)
{
    if (!recorder)
        return;
    HTMLPlaced item;
    item.kind = kind;
    item.text = text;
    item.x = px;
    item.y = py;
    item.width = width;
    item.height = height;
    // The face the fonts were made with, which can differ from face while a tag is being handled.
    item.face = fontsFace;
    item.size = appliedSize;
    item.bold = bold;
    item.italic = italic;
    item.underline = underline;
    item.colour = view ? view->textColour : colour;
    // Items of the unfinished line wait in lineItems until NewLine knows the shift; the others
    // already have their final position.
    if (onLine)
        lineItems.push_back(std::move(item));
    else
        recorder->push_back(std::move(item));
}

// Finishes the current line and moves the pen to the next. An empty line copies nothing but still
// advances y by lineHeight, which is how blank lines arise. Callers that change alignment or left
// must call this first, as both are read here for the line being finished.
void HTMLOutput::NewLine()
{
    // With left 10, right 200 and 50 used, right alignment shifts by 200 - 50 - 20 = 130, so the
    // line ends at 190. Centring shifts by (190 - 50) / 2 = 70.
    const int used = x - left;
    int shift = 0;
    if (alignment == 1)
        shift = right - used - 2 * left;
    else if (alignment == 2)
        shift = (right - left - used) >> 1;

    if (shift != 0 && pendingGraphic) {
        pendingGraphic->x += shift;
        pendingGraphic = nullptr;
    }
    // The finished line's part of an open link takes this line's shift.
    if (inLink && used > 0)
        AddLink(linkX, linkY, x - linkX, lineHeight, href ? href->c_str() : nullptr);
    // Runs after the AddLink above, so the open link's last part is in lineLinks and is moved with
    // the others.
    if (used > 0) {
        for (HTMLLink* link : lineLinks)
            link->x += shift;
        lineLinks.clear();
        if (view)
            CopyLine(left + shift, y, lineHeight);
    }
    // A list number is drawn only now because it must take the same shift as its item's first
    // line.
    if (pendingNumber) {
        DrawNumber(*pendingNumber, shift);
        pendingNumber.reset();
    }
    if (recorder) {
        for (HTMLPlaced& item : lineItems) {
            item.x += shift;
            recorder->push_back(std::move(item));
        }
    }
    lineItems.clear();
    // Needed for an empty line as well: an anchor placed on it stays unshifted and must not move
    // with the next line.
    lineLinks.clear();

    // Only the rows this line drew need their background again.
    if (view && view->GetWorkBitmap()) {
        platform::Bitmap* const work = view->GetWorkBitmap();
        const int rows = std::min(std::max(drawnHeight, lineHeight), work->Height());
        if (rows > 0)
            WorkClear(rows);
    }
    drawnHeight = 0;
    x = left;
    // However long a page, the pen stays far inside the integers.
    y = std::min(y + lineHeight, kLowestLine);
    if (view)
        view->SetWorkOrigin(x, y);
    // Starts from the selected font's real height, so a tall word on the finished line does not
    // stretch this one.
    lineHeight = view && view->font ? view->TextHeight() : appliedSize;
    if (lineHeight <= 0)
        lineHeight = appliedSize;
    spacePending = false;
    // An open link goes on as a new rectangle from the start of this line, giving one rectangle
    // per line.
    if (inLink) {
        linkX = x;
        linkY = y;
    }
}

// Numbers are aligned at their right edge. With left 70 the edge is 50, so a 15 wide "1." starts
// at 35 and a wider "10." further left.
void HTMLOutput::DrawNumber(const PendingNumber& number, int shift)
{
    if (!view)
        return;
    const int width = view->TextWidth(number.text.c_str());
    const int px = number.rightX - width + shift;
    // Left of the work bitmap's origin: drawn straight into the page.
    BackText(number.text.c_str(), px, number.y);
    Record(HTMLPlaced::Number, number.text, px, number.y, width, lineHeight, false);
}

// ---------------------------------------------------------------- links

void HTMLOutput::AddLink(int px, int py, int width, int height, const char* address)
{
    links.push_back(std::make_unique<HTMLLink>(px, py, width, height, address));
    lineLinks.push_back(links.back().get());
}

void HTMLOutput::AddAnchor(int px, int py, const char* name)
{
    links.push_back(std::make_unique<HTMLLink>(HTMLLink::ForAnchor(px, py, name)));
    lineLinks.push_back(links.back().get());
}

void HTMLOutput::DeleteLinks()
{
    lineLinks.clear();
    links.clear();
}

// Searches in page order, so the first link wins where rectangles overlap. The result is owned
// here and is gone after the next BeginLayout or DeleteLinks.
const HTMLLink* HTMLOutput::FindLink(int px, int py) const
{
    for (const auto& link : links)
        if (link->Contains(px, py))
            return link.get();
    return nullptr;
}

// Ignores case and returns the first match in page order; a null name finds nothing.
const HTMLLink* HTMLOutput::FindAnchor(const char* name) const
{
    for (const auto& link : links)
        if (EqualsNoCase(link->GetAddress(), name))
            return link.get();
    return nullptr;
}

// ---------------------------------------------------------------- pictures that arrive later

GraphicElement* HTMLOutput::FindGraphic(const char* name) const
{
    for (const auto& element : graphics)
        if (EqualsNoCase(element->name.c_str(), name))
            return element.get();
    return nullptr;
}

// Takes ownership; the element must not be null, since FindGraphic dereferences each entry. It is
// also remembered as the picture NewLine moves when the line is shifted.
void HTMLOutput::AddGraphic(std::unique_ptr<GraphicElement> element)
{
    graphics.push_back(std::move(element));
    pendingGraphic = graphics.back().get();
}

void HTMLOutput::DrawImage(const char* name, int px, int py, int width, int height)
{
    if (!view)
        return;
    // The position is in page coordinates, not those of the current line, so both modes are
    // switched off for this one call and then put back as they were.
    const bool wasActive = view->workActive;
    const bool hadShadow = view->shadowOn;
    view->workActive = false;
    view->shadowOn = false;
    view->DrawNamedBitmap(name, px, py, width, height);
    view->workActive = wasActive;
    view->shadowOn = hadShadow;
    if (!deferring)
        return;
    // Kept too, for rows not drawn yet.
    std::shared_ptr<platform::Bitmap> bitmap = view->GetSharedBitmap(name);
    if (!bitmap || bitmap->IsNull())
        return;
    BackOp op;
    op.kind = BackOp::Bitmap;
    op.x = px;
    op.y = py;
    // Zero means the bitmap's own size. Both sizes are read before the bitmap is moved into the op
    // on the lines below.
    op.width = width == 0 ? bitmap->Width() : width;
    op.height = height == 0 ? bitmap->Height() : height;
    op.bitmap = std::move(bitmap);
    // Only the vertical span matters here, so the rectangle is simply one pixel wide.
    op.rows = platform::Rect(0, py, 1, py + op.height);
    backOps.push_back(std::move(op));
}

// Draws a late picture at the place the layout kept for it, without laying the page out again. A
// name that no element of this page carries, with or without the cache prefix, is ignored.
void HTMLOutput::ImageArrived(const char* name)
{
    if (!name || !view)
        return;
    GraphicElement* element = FindGraphic(name);
    if (!element)
        element = FindGraphic((std::string("cache\\") + name).c_str());
    if (!element)
        return;
    element->arrived = true;
    // Only a missing dimension is taken from the bitmap, without keeping proportions: 100 by 0
    // with a bitmap of 200 by 80 becomes 100 by 80.
    if (element->width <= 0 || element->height <= 0) {
        platform::Bitmap* const bitmap = view->GetBitmap(name);
        if (!bitmap)
            return;
        if (element->width <= 0)
            element->width = bitmap->Width();
        if (element->height <= 0)
            element->height = bitmap->Height();
    }
    DrawImage(name, element->x, element->y, element->width, element->height);
    view->Invalidate(false);
}

// ---------------------------------------------------------------- text

void HTMLOutput::DrawWord(const char* word, int px)
{
    if (view) {
        WorkText(word, px, y);
        // Lets NewLine clear the full height of this text even where it is taller than lineHeight;
        // otherwise its lower rows would remain in the work bitmap.
        drawnHeight = std::max(drawnHeight, view->TextHeight());
    }
    Record(HTMLPlaced::Word, word, px, y, view ? view->TextWidth(word) : 0, lineHeight, true);
}

// Places one word or entity at the pen, wrapping first if it does not fit. The blank after a word
// is only noted in spacePending and added when the next word comes, so a line never ends with one.
void HTMLOutput::Text(HTMLToken& token)
{
    if (!currentFont)
        SelectFont();
    const char* const word = token.GetText();
    if (preformatted && word && std::strcmp(word, "\n") == 0) {
        NewLine();
        return;
    }
    // Comes before the hidden check because TITLE sets both flags: its words are gathered here,
    // joined by single blanks, but not drawn.
    if (inTitle && word && *word) {
        if (title.length > 0)
            title.AppendChar(' ');
        title.AppendText(word);
    }
    if (hidden)
        return;
    ++textCount;

    // An entity is drawn as one character without a wrap test, and leaves no blank pending, so the
    // following word joins it. A zero character still uses up the blank before it.
    if (word && token.IsEntity()) {
        const char c = token.EntityChar();
        if (spacePending) {
            if (underlineSpaces && drawSpace)
                DrawWord(" ", x);
            x += spaceWidth;
        }
        if (c != 0) {
            const char one[2] = {c, 0};
            DrawWord(one, x);
            x += view ? view->TextWidth(one) : 0;
        }
        spacePending = false;
        return;
    }
    if (preformatted)
        spacePending = false;
    if (!word || !*word)
        return;
    const int width = view ? view->TextWidth(word) : 0;
    // With textWidth 190, a 45 wide word at x = 150 would reach 195 and goes to the next line.
    // NewLine also clears spacePending, so the new line does not begin with a blank. A word wider
    // than the area is not split.
    if (x + width > textWidth)
        NewLine();
    // The pen moves over the blank in either case; it is drawn only when it should show an
    // underline. The first blank after an opening tag follows drawSpace as the tag left it, and
    // later ones are underlined.
    if (spacePending) {
        if (underlineSpaces) {
            if (drawSpace)
                DrawWord(" ", x);
            drawSpace = true;
        }
        x += spaceWidth;
    }
    DrawWord(word, x);
    x += width;
    spacePending = token.spaceAfter;
}

// ---------------------------------------------------------------- tags

void HTMLOutput::TagListItem()
{
    NewLine();
    if (listKind == 0) {
        ++itemNumber;
        PendingNumber number;
        number.text = std::to_string(itemNumber) + ".";
        number.rightX = left - 20;
        number.y = y;
        pendingNumber = number;
        return;
    }
    if (view)
        BackCircle(left - 20, y + lineHeight / 2, 5, Color(0, 0, 0));
    Record(HTMLPlaced::Bullet, "", left - 20, y + lineHeight / 2, 5, 5, false);
}

// Applies one opening or closing tag, then refreshes the font if size, face or style changed. An
// unknown tag returns early and changes nothing, not even the pending blank.
void HTMLOutput::Tag(HTMLToken& token)
{
    const char* text = token.GetText();
    if (!text)
        return;
    bool closing = false;
    if (*text == '/') {
        closing = true;
        ++text;
    }
    FString words = FString::FromText(text);
    const char* const name = words.NextWord();
    if (!name)
        return;
    int id = -1;
    for (int i = 0; i < kTagCount; ++i)
        if (EqualsNoCase(name, kTagNames[i])) {
            id = i;
            break;
        }
    if (id < 0)
        return;

    const int oldSize = size;
    const std::string oldFace = face;
    const int oldStyle = FontIndex();
    bool keepFont = false;
    const bool open = !closing;

    switch (id) {
    case kB:
    case kStrong:
        // Styles are flags, not counters, so the first closing tag of a kind ends the style
        // however often it was opened.
        bold = open;
        break;
    case kI:
    case kEm:
    case kVar:
        italic = open;
        break;
    case kU:
        underline = underlineSpaces = open;
        drawSpace = false;
        break;
    case kBig:
        SetSize(size + (open ? 2 : -2));
        break;
    case kP:
        // Ends a started line and then adds an empty one; a closing tag does the same. The
        // alignment changes only afterwards, so the earlier line keeps its own.
        if (x > left)
            NewLine();
        NewLine();
        if (open) {
            savedAlignment = alignment;
            // A paragraph without align goes back to left, whereas a heading without it keeps the
            // current alignment.
            alignment = AlignmentOf(token.GetAttribute("align"), 0);
        } else {
            alignment = savedAlignment;
        }
        break;
    case kBr:
        NewLine();
        break;
    case kA:
        // A tag with a name only marks a place: no link is opened, and the font stays as it is.
        if (const char* anchor = token.GetAttribute("name")) {
            AddAnchor(x, y, anchor);
            keepFont = true;
            break;
        }
        // A blank already waiting belongs to the text before the link, so it is not underlined.
        drawSpace = !spacePending;
        if (open) {
            underline = underlineSpaces = inLink = true;
            linkX = x;
            linkY = y;
            const char* const address = token.GetAttribute("href");
            href = address ? std::optional<std::string>(address) : std::nullopt;
        } else {
            // Adds the part on the current line; parts on earlier lines were added by NewLine. The
            // check matters for the closing tag of a named anchor, which opened no link.
            if (inLink)
                AddLink(linkX, linkY, x - linkX, lineHeight, href ? href->c_str() : nullptr);
            underline = underlineSpaces = inLink = false;
        }
        break;
    case kH1:
    case kH2:
    case kH3:
    case kH4:
    case kH5:
    case kH6:
        headingLevel = id - kH1;
        heading = open;
        if (open) {
            savedHeadingSize = size;
            // Gives 25 for H1 down to 20 for H6.
            SetSize(25 - headingLevel);
            if (x > left) {
                NewLine();
                NewLine();
            }
            savedAlignment = alignment;
            alignment = AlignmentOf(token.GetAttribute("align"), alignment);
        } else {
            SetSize(savedHeadingSize);
            // The heading's line has to be finished while its alignment still holds, because
            // NewLine reads it.
            if (x > left)
                NewLine();
            alignment = savedAlignment;
        }
        face = heading ? headingFace : bodyFace;
        break;
    case kTitle:
        inTitle = hidden = open;
        break;
    case kCenter:
        if (x > left)
            NewLine();
        alignment = open ? 2 : 0;
        break;
    case kFont:
        if (open) {
            savedFontSize = size;
            if (token.GetAttribute("size")) {
                const int value = token.GetIntAttribute("size", 100);
                if (value == -1)
                    SetSize(appliedSize - 2);
                else if (value >= 1 && value <= 7)
                    SetSize(2 * value + 10);
            }
            if (const char* value = token.GetAttribute("color")) {
                savedColour = colour;
                colour = ParseColour(value);
                if (view)
                    view->SetTextColour(colour);
            }
        } else {
            if (size != savedFontSize)
                SetSize(savedFontSize);
            if (view && !(view->textColour == savedColour)) {
                view->SetTextColour(savedColour);
                colour = savedColour;
            }
        }
        break;
    case kPre:
        preformatted = open;
        if (input)
            input->SetPreformatted(open);
        face = open ? fixedFace : bodyFace;
        break;
    case kUl:
    case kOl:
        if (open) {
            // One outer level is kept. In a numbered list inside a bulleted one, the inner closing
            // tag restores kind 1 and sets the saved kind to 2, so the outer closing tag ends at
            // 2, outside a list.
            savedItemNumber = itemNumber;
            itemNumber = 0;
            savedListKind = listKind;
            listKind = id == kUl ? 1 : 0;
        } else {
            listKind = savedListKind;
            itemNumber = savedItemNumber;
            savedListKind = 2;
        }
        // The old line must be finished before the margin moves, since its width and shift are
        // measured from left.
        NewLine();
        SetLeft(left + (open ? kListIndent : -kListIndent));
        // The empty line starts at the new margin.
        x = left;
        if (view)
            view->SetWorkOrigin(x, y);
        break;
    case kLi:
        if (open)
            TagListItem();
        break;
    case kScript:
        hidden = open;
        break;
    case kBody:
        if (open) {
            if (const char* value = token.GetAttribute("bgcolor")) {
                if (view) {
                    view->SetBackgroundColour(ParseColour(value));
                    // The new background fills the whole page and work bitmap, so drawing done
                    // before this tag is covered.
                    BackClear();
                    if (view->GetWorkBitmap())
                        WorkClear(view->GetWorkBitmap()->Height());
                }
            }
            if (const char* value = token.GetAttribute("text")) {
                colour = ParseColour(value);
                if (view)
                    view->SetTextColour(colour);
            }
        }
        break;
    case kX: {
        const int value = token.GetIntAttribute(nullptr, 100);
        // An offset from the current margin, not from the pen: with left 10, a value of 50 puts
        // the pen at 60, even if it was further right. Values outside the line are ignored.
        if (value >= 0 && value < right - left)
            x = left + value;
        break;
    }
    case kImg:
        TagImage(token, closing);
        break;
    case kHr:
        TagRule(token);
        break;
    case kBoard:
        TagBoard(token);
        break;
    default: // "!--", "SVAR", "Y"
        break;
    }

    if (!keepFont) {
        // A new size or face makes the cached fonts useless; a mere style change only selects
        // another slot.
        if (size != oldSize || oldFace != face) {
            CreateFonts();
            SelectFont();
        } else if (FontIndex() != oldStyle) {
            SelectFont();
        }
    }
    // A known tag in the middle of a line separates the words around it, so "foo<b>bar" is laid
    // out as two words.
    if (x > left)
        spacePending = true;
}
