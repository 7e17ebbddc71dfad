/*
 * Builds dialogs from a DialogDescription, which supplies texts, chart, caption and picture and
 * takes the answer back in its result field. The dialog keeps a pointer to the description instead
 * of a copy, so the description must outlive it. The constructor creates the controls, SetupWindow
 * fills in the texts and centres the window, and the command handlers decide whether it closes.
 * AskYesNo, ShowMessageBox and AskText wrap this: they make sure the template is registered, fill
 * a local description and run the dialog. AskYesNo also publishes its dialog in openQuestion,
 * through which CancelYesNo can end it from elsewhere.
 */
#include "common/fellawaydialog.h"

#include <algorithm>

#include <cstring>

#include "common/graphics.h"
#include "common/staticbitmap.h"
#include "common/staticgraph.h"
#include "platform/dc.h"
#include "resources/dialogs_common.h"

using platform::Rect;

namespace {

// The question AskYesNo shows, for CancelYesNo; an inner question replaces it.
FellawayDialog* openQuestion = nullptr;

// Registers the common templates on first need; once the id is found, later calls do nothing.
void EnsureTemplate(int resourceId)
{
    if (platform::FindDialogTemplate(resourceId) == nullptr)
        RegisterCommonDialogTemplates();
}

} // namespace

FellawayDialog::FellawayDialog(platform::Window* parent, int32_t resourceId, DialogDescription* description)
    : platform::Dialog(parent, resourceId), resourceId(resourceId), description(description)
{
    // Starts as "no": the result turns true only by way of CmOk, so any other way of closing
    // counts as a refusal.
    description->result = false;
    description->value = 0;
    loader = description->loader;

    const char* const textsOfDescription[4] = {description->text1, description->text2, description->text3,
                                               description->text4};
    // A control is made only for a text that is given, but its id follows its position: with text1
    // and text3 alone the ids are kFirstTextId and kFirstTextId + 2.
    for (int i = 0; i < 4; ++i)
        if (textsOfDescription[i] != nullptr)
            texts[size_t(i)] = std::make_unique<platform::StaticText>(this, kFirstTextId + i, kTextLimit);

    if (description->chartValues != nullptr) {
        chart = new StaticGraph(this, kChartId, description->chartValues, description->chartStyle,
                                description->chartCount, description->chartMaximum, description->chartLabels);
        chart->SetColours(platform::Color::Black, platform::Color::Black, platform::Color::LtRed);
        chart->SetFont(description->chartFont, false);
    }

    if (description->caption != nullptr)
        SetCaption(description->caption);

    // The picture is a part of the loader's bitmap, so it needs both the loader and a name to look
    // up its rectangle.
    if (loader != nullptr && description->pictureName != nullptr) {
        const Rect r = loader->GetRect(description->pictureName, description->pictureVariant);
        picture = new StaticBitmap(this, loader->GetBitmap(), loader->GetPalette(), kPictureId, r.left, r.top,
                                   r.Width(), r.Height(), false, true, true);
    }
}

// Keeps CancelYesNo from reaching a destroyed dialog, also when an exception leaves AskYesNo
// before it clears the pointer itself.
FellawayDialog::~FellawayDialog()
{
    if (openQuestion == this)
        openQuestion = nullptr;
}

// Null for an index outside 0-3 and also for a text the description did not give, so callers must
// test the result.
platform::StaticText* FellawayDialog::GetText(int index) const
{
    return index >= 0 && index < 4 ? texts[size_t(index)].get() : nullptr;
}

void FellawayDialog::SetupWindow()
{
    // The base class comes first, as the client size and the text controls are used right after
    // it.
    platform::Dialog::SetupWindow();
    const Rect client = GetClientRect();
    width = client.Width();
    height = client.Height();

    CentreOverParent();
    // The window manager's frame is known once the dialog shows: centre it again then.
    Post([this] { CentreOverParent(); });

    const char* const textsOfDescription[4] = {description->text1, description->text2, description->text3,
                                               description->text4};
    for (size_t i = 0; i < 4; ++i)
        if (texts[i] && textsOfDescription[i] != nullptr)
            texts[i]->SetText(textsOfDescription[i]);
}

void CentreOverParent(platform::Window& dialog)
{
    platform::Window* parent = dialog.GetParent();
    // Without a parent there is nothing to centre over, and without a created window nothing to
    // move.
    if (parent == nullptr || !dialog.IsCreated())
        return;
    const Rect outer = dialog.GetWindowRect();
    const Rect area = parent->GetClientRect();
    const platform::Point origin = parent->ClientToScreen(platform::Point(0, 0));
    // Half the spare space on each side: a 300 pixel wide dialog over an 800 pixel client area
    // starts 250 pixels in. A dialog larger than the parent gets 0, so its top left corner stays
    // on the parent's.
    const int dx = std::max(0, (area.Width() - outer.Width()) >> 1);
    const int dy = std::max(0, (area.Height() - outer.Height()) >> 1);
    // A dialog already in place is not moved, so the repeated centring from SetupWindow costs
    // nothing when the frame changed nothing.
    if (outer.TopLeft() != platform::Point(origin.x + dx, origin.y + dy))
        dialog.MoveWindow(origin.x + dx, origin.y + dy, outer.Width(), outer.Height());
}

// The leading :: is needed: inside the class the plain name would find this member, which takes no
// argument.
void FellawayDialog::CentreOverParent()
{
    ::CentreOverParent(*this);
}

void FellawayDialog::Paint(platform::DC& dc, bool erase, const Rect& rect)
{
    // Palettes change nothing on our display; selected for the picture's sake all the same.
    if (loader != nullptr && loader->GetPalette() != nullptr) {
        dc.SelectPalette(*loader->GetPalette());
        dc.RealizePalette();
    }
    platform::Dialog::Paint(dc, erase, rect);
    // Drawn after the base class so that the frame lies on top of what that painted.
    if (picture != nullptr)
        picture->PaintFrame(dc);
    // Must keep the same condition as the selection above, so that each selected palette is
    // restored.
    if (loader != nullptr && loader->GetPalette() != nullptr)
        dc.RestorePalette();
}

// Deliberately empty: a close request does not end the dialog, which takes a command or a call of
// CloseWindow.
void FellawayDialog::EvClose() {}

// Ids 170 to 177 are consumed here whatever the notification code or control; the rest goes to the
// base class.
bool FellawayDialog::EvCommand(int id, int notifyCode, platform::Window* control)
{
    switch (id) {
    case 170:
        CmCommand170();
        return true;
    case 171:
        CmCommand171();
        return true;
    case 172:
        CmCommand172();
        return true;
    case 173:
        CmCommand173();
        return true;
    case 174:
        CmCommand174();
        return true;
    case 175:
        CmCommand175();
        return true;
    case 176:
        CmCommand176();
        return true;
    case 177:
        CmCommand177();
        return true;
    default:
        // Any notification of control 1 reaches the virtual CmOk.
        return platform::Dialog::EvCommand(id, notifyCode, control);
    }
}

// The range must agree with the cases of EvCommand, or a command would be handled there but denied
// here.
bool FellawayDialog::HasCommand(int id) const
{
    return (id >= kFirstCommandId && id <= kLastCommandId) || platform::Dialog::HasCommand(id);
}

void FellawayDialog::CmOk()
{
    // Set before the base class closes the dialog, so that the answer is in place when Execute
    // returns.
    description->result = true;
    platform::Dialog::CmOk();
}

// Closes only if the description's flags allow it for this command. With flags 5 (bits 0 and 2)
// commands 170 and 172 close the dialog and 171 does nothing. The base class's CmOk is called
// directly, past the override here, so this path does not set the result to true.
void FellawayDialog::CloseOnFlag(uint32_t bit)
{
    if (description->flags & bit)
        platform::Dialog::CmOk();
}

void FellawayDialog::CmCommand170()
{
    CloseOnFlag(1u << 0);
}

void FellawayDialog::CmCommand171()
{
    CloseOnFlag(1u << 1);
}

void FellawayDialog::CmCommand172()
{
    CloseOnFlag(1u << 2);
}

// The argument is ignored: the background is erased on every repaint.
void FellawayDialog::Invalidate(bool)
{
    platform::Dialog::Invalidate(true);
}

// --- SingleEditDialog ---

SingleEditDialog::SingleEditDialog(platform::Window* parent, int32_t resourceId,
                                   DialogDescription* description, char* buffer, int size)
    : FellawayDialog(parent, resourceId, description), buffer(buffer), size(size)
{
    // The limit counts the terminating zero: size - 1 characters can be typed.
    edit = std::make_unique<platform::EditControl>(this, kEditId, size > 1 ? size : 1);
}

SingleEditDialog::~SingleEditDialog() = default;

void SingleEditDialog::SetupWindow()
{
    FellawayDialog::SetupWindow();
    // The caller's buffer supplies the initial text. strnlen stops at size, so a buffer without a
    // terminating zero is not read past its end.
    if (buffer != nullptr && size > 0)
        edit->SetText(std::string_view(buffer, strnlen(buffer, size_t(size))));
}

// Writes the first line of the edit control back to the caller's buffer, with size as the limit; a
// null or empty buffer is left alone.
void SingleEditDialog::CopyText()
{
    if (buffer != nullptr && size > 0)
        edit->GetLine(buffer, size, 0);
}

void SingleEditDialog::CmOk()
{
    // Copied before closing, while the edit control can still be read.
    CopyText();
    description->result = true;
    FellawayDialog::CmOk();
}

// Copies the text whatever the return value, so a cancelled dialog also changes the caller's
// buffer.
void SingleEditDialog::CloseWindow(int returnValue)
{
    CopyText();
    FellawayDialog::CloseWindow(returnValue);
}

// --- the ready-made dialogs ---

bool AskYesNo(platform::Window* parent, const char* caption, const char* text, GraphicsLoader* loader,
              const char* pictureName, int32_t pictureVariant, int32_t resourceId)
{
    // Zero selects the standard yes/no template.
    if (resourceId == 0)
        resourceId = kYesNoDialogId;
    EnsureTemplate(resourceId);
    DialogDescription description;
    description.resourceId = resourceId;
    description.caption = caption;
    description.text1 = text;
    description.loader = loader;
    description.pictureName = pictureName;
    description.pictureVariant = pictureVariant;
    auto dialog = std::make_unique<FellawayDialog>(parent, resourceId, &description);
    // Set before Execute, since CancelYesNo can only be of use while that call is running.
    openQuestion = dialog.get();
    dialog->Execute();
    openQuestion = nullptr;
    dialog.reset();
    return description.result;
}

// Works like AskYesNo but returns no answer and does not register itself, so CancelYesNo cannot
// end it.
void ShowMessageBox(platform::Window* parent, const char* caption, const char* text, GraphicsLoader* loader,
                    const char* pictureName, int32_t pictureVariant, int32_t resourceId)
{
    if (resourceId == 0)
        resourceId = kMessageDialogId;
    EnsureTemplate(resourceId);
    DialogDescription description;
    description.resourceId = resourceId;
    description.caption = caption;
    description.text1 = text;
    description.loader = loader;
    description.pictureName = pictureName;
    description.pictureVariant = pictureVariant;
    // Declared after the description and therefore destroyed before it, as the dialog's pointer
    // requires.
    FellawayDialog dialog(parent, resourceId, &description);
    dialog.Execute();
}

char* AskText(platform::Window* parent, const char* caption, const char* prompt, char* buffer, int size,
              GraphicsLoader* loader, const char* pictureName, int32_t pictureVariant)
{
    EnsureTemplate(kTextEntryDialogId);
    DialogDescription description;
    description.resourceId = kTextEntryDialogId;
    description.caption = caption;
    description.text1 = prompt;
    description.loader = loader;
    description.pictureName = pictureName;
    description.pictureVariant = pictureVariant;
    SingleEditDialog dialog(parent, kTextEntryDialogId, &description, buffer, size);
    dialog.Execute();
    // The caller's own pointer comes back whether the text was confirmed or not; the return value
    // does not tell the two apart.
    return buffer;
}

void CancelYesNo()
{
    // IsRunning covers the time when the pointer is set but Execute is not running the dialog.
    // Cancelling leaves the result false, so the waiting AskYesNo returns "no" and clears the
    // pointer itself.
    if (openQuestion != nullptr && openQuestion->IsRunning())
        openQuestion->CloseWindow(platform::IDCANCEL);
}
