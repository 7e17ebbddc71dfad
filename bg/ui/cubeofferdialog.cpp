/*
 * Puts a cube offer to the user and returns the answer. Each button's command ends in Answer,
 * which stores the response through the result pointer before closing the dialog.
 * RunCubeOfferDialog owns the integer behind that pointer, and CubeOfferDialogPrompt wraps it for
 * code that knows only the prompt interface.
 */
#include "bg/ui/cubeofferdialog.h"

#include "common/fellawaydialog.h"
#include "common/graphics.h"
#include "common/staticbitmap.h"
#include "platform/dialogtemplate.h"
#include "resources/dialogs_game.h"

CubeOfferDialog::CubeOfferDialog(platform::Window* parent, int32_t resourceId, int32_t* result,
                                 const char* text, GraphicsLoader* loader)
    : platform::Dialog(parent, resourceId), result(result), text(text)
{
    // Anything but a button answers as Resign does.
    *result = CubePass;
    textControl = std::make_unique<platform::StaticText>(this, kTextId, kTextLimit);
    // Without a loader the dialog simply has no picture; r is the picture's place within the
    // loader's bitmap.
    if (loader != nullptr) {
        const platform::Rect r = loader->GetRect("QuestionMark");
        picture = new StaticBitmap(this, loader->GetBitmap(), loader->GetPalette(), kPictureId, r.left, r.top,
                                   r.Width(), r.Height(), false, true, true);
    }
}

CubeOfferDialog::~CubeOfferDialog() = default;

void CubeOfferDialog::SetupWindow()
{
    CentreOverParent(*this);
    platform::Dialog::SetupWindow();
    textControl->SetText(text ? text : "");
}

bool CubeOfferDialog::EvCommand(int id, int notifyCode, platform::Window* control)
{
    // The three answers are handled here and not passed on, so the base class cannot close the
    // dialog before the response is stored.
    switch (id) {
    case platform::IDOK:
        CmAccept();
        return true;
    case platform::IDCANCEL:
        CmResign();
        return true;
    case kBeaverId:
        CmBeaver();
        return true;
    default:
        return platform::Dialog::EvCommand(id, notifyCode, control);
    }
}

void CubeOfferDialog::CmAccept()
{
    Answer(CubeTake, platform::IDOK);
}

void CubeOfferDialog::CmBeaver()
{
    // Closes with the same code as a take, so the stored response is what tells the two apart.
    Answer(CubeBeaver, platform::IDOK);
}

void CubeOfferDialog::CmResign()
{
    Answer(CubePass, platform::IDCANCEL);
}

void CubeOfferDialog::Answer(CubeResponse response, int closeCode)
{
    *result = response;
    platform::Dialog::CloseWindow(closeCode);
}

CubeResponse RunCubeOfferDialog(platform::Window* parent, GraphicsLoader* loader, const char* text,
                                bool withBeaver)
{
    const int resourceId = withBeaver ? kCubeOfferBeaverDialogId : kCubeOfferDialogId;
    if (platform::FindDialogTemplate(resourceId) == nullptr)
        RegisterGameDialogTemplates();
    // Preset to a pass and declared outside the block, so it outlives the dialog that writes to
    // it.
    int32_t answer = CubePass;
    {
        CubeOfferDialog dialog(parent, resourceId, &answer, text, loader);
        dialog.Execute();
    }
    return static_cast<CubeResponse>(answer);
}

CubeResponse OfferCube(const Cube& cube, platform::Window* parent, const char* offererName,
                       GraphicsLoader* loader, bool beaversAllowed)
{
    // The overload called below works through the prompt, whose Ask leads back to
    // RunCubeOfferDialog.
    CubeOfferDialogPrompt prompt(parent, loader);
    return OfferCube(cube, prompt, offererName, beaversAllowed);
}

CubeResponse CubeOfferDialogPrompt::Ask(const char* text, bool withBeaver)
{
    return RunCubeOfferDialog(parent, loader, text, withBeaver);
}
