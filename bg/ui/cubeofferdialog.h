#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "bg/board/cube.h"
#include "platform/controls.h"
#include "platform/dialog.h"

class GraphicsLoader;
class StaticBitmap;

// Asks a human who is offered a double: Accept (take), Beaver on the beaver page, or
// Resign (pass). Escape and the close box answer as Resign, the dialog's Cancel.
class CubeOfferDialog : public platform::Dialog
{
public:
    static constexpr int kBeaverId = 170;
    static constexpr int kTextId = 220;
    static constexpr int kPictureId = 150;
    static constexpr int kTextLimit = 400;

    // The answer goes to *result; the text must outlive the dialog.
    CubeOfferDialog(platform::Window* parent, int32_t resourceId, int32_t* result, const char* text,
                    GraphicsLoader* loader);
    ~CubeOfferDialog() override;

    void SetupWindow() override;
    bool EvCommand(int id, int notifyCode, platform::Window* control) override;

    void CmAccept();
    void CmBeaver();
    void CmResign();

private:
    void Answer(CubeResponse response, int closeCode);

    int32_t* result;
    const char* text;
    std::unique_ptr<platform::StaticText> textControl;
    StaticBitmap* picture = nullptr; // child window, deleted with the dialog
};

// Runs the offer (template 632 with the beaver button, else 627) and returns the answer.
CubeResponse RunCubeOfferDialog(platform::Window* parent, GraphicsLoader* loader, const char* text,
                                bool withBeaver);

// Offers the cube to the human through the dialog: the text and the beaver button as
// the cube and the rules give them.
CubeResponse OfferCube(const Cube& cube, platform::Window* parent, const char* offererName,
                       GraphicsLoader* loader, bool beaversAllowed);

// The prompt the players' code asks (bg/cube.h), answered by the dialog.
class CubeOfferDialogPrompt : public CubeOfferPrompt
{
public:
    CubeOfferDialogPrompt(platform::Window* parent, GraphicsLoader* loader) : parent(parent), loader(loader)
    {}
    CubeResponse Ask(const char* text, bool withBeaver) override;

private:
    platform::Window* parent;
    GraphicsLoader* loader;
};
