/*
 * Asks how far a player resigns and hands back a number from 0 to 3. Clicks on the radios 130 to
 * 132 only change kind; the destructor turns it into the answer by writing it to the caller's
 * description. RunResignDialog therefore has to destroy the dialog before it reads the value.
 */
#include "bg/ui/resigndialog.h"

#include "platform/dialogtemplate.h"
#include "resources/dialogs_game.h"

BgResignDialog::BgResignDialog(platform::Window* parent, int32_t resourceId, DialogDescription* description)
    : FellawayDialog(parent, resourceId, description)
{
    description->value = kResignNone;
    for (int i = 0; i < 3; ++i)
        radios[size_t(i)] = std::make_unique<platform::RadioButton>(this, 130 + i);
}

BgResignDialog::~BgResignDialog()
{
    // Only "Resign" concedes; Cancel, Escape and any other close leave nothing.
    description->value = description->result ? kind : kResignNone;
}

void BgResignDialog::SetupWindow()
{
    FellawayDialog::SetupWindow();
    radios[0]->Check();
    // Set along with the radio mark, so confirming without a click concedes 1, the game.
    kind = kConcedeGame;
}

bool BgResignDialog::EvCommand(int id, int notifyCode, platform::Window* control)
{
    if (notifyCode == platform::kButtonClicked) {
        switch (id) {
        case 130:
            CmConcedeGame();
            return true;
        case 131:
            CmConcedeGammon();
            return true;
        case 132:
            CmConcedeBackgammon();
            return true;
        default:
            break;
        }
    }
    return FellawayDialog::EvCommand(id, notifyCode, control);
}

void BgResignDialog::CmCommand170()
{
    // With kind at none the destructor writes 0 whatever result holds.
    kind = kResignNone;
    platform::Dialog::CloseWindow(0);
}

void BgResignDialog::SelectOption(int option)
{
    // Options 0 to 2 become kinds 1 to 3; any other option leaves kind as it was.
    if (option >= 0 && option <= 2)
        kind = kConcedeGame + option;
}

void BgResignDialog::ClearOptions()
{
    for (auto& radio : radios)
        radio->Uncheck();
}

std::string ResignQuestion(int32_t cubeValue)
{
    std::string text = "Sure you want to resign";
    if (cubeValue != 1) {
        text += " with the cube at ";
        text += std::to_string(cubeValue);
    }
    text += "?";
    return text;
}

int32_t RunResignDialog(platform::Window* parent, GraphicsLoader* loader, int32_t cubeValue)
{
    // The temporary string lives until this full expression ends, so its characters stay valid
    // while the dialog runs.
    return RunResignDialog(parent, loader, ResignQuestion(cubeValue).c_str());
}

int32_t RunResignDialog(platform::Window* parent, GraphicsLoader* loader, const char* question)
{
    if (platform::FindDialogTemplate(kResignDialogId) == nullptr)
        RegisterGameDialogTemplates();
    DialogDescription description;
    description.resourceId = kResignDialogId;
    description.loader = loader;
    description.pictureName = "QuestionMark";
    description.caption = "Resign game";
    description.text1 = question != nullptr ? question : "";
    {
        // The inner block ends the dialog's life before the return. Without it the value would be
        // read before the destructor wrote it, and still be the 0 set by the constructor.
        BgResignDialog dialog(parent, kResignDialogId, &description);
        dialog.Execute();
    }
    // The dialog leaves the kind as it goes.
    return description.value;
}
