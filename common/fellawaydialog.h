#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"

class GraphicsLoader;
class StaticBitmap;
class StaticGraph;

// What a dialog of the FellawayDialog family shows and where it reports back. The
// caller fills it, owns it and keeps it (and the texts it points to) alive for the
// dialog's whole life.
struct DialogDescription
{
    int32_t resourceId = 0;
    GraphicsLoader* loader = nullptr; // not owned; null: no picture, no palette
    const char* pictureName = nullptr;
    const char* caption = nullptr; // null keeps the template's
    const char* text1 = nullptr;   // controls 220 to 223; null leaves one out
    const char* text2 = nullptr;
    const char* text3 = nullptr;
    const char* text4 = nullptr;
    // Bits 0, 1 and 2 make commands 170, 171 and 172 close the dialog as OK.
    uint32_t flags = 0;
    bool result = false;                  // true once the dialog was confirmed through OK
    int32_t value = 0;                    // a derived dialog's answer
    const int32_t* chartValues = nullptr; // null: no chart
    int32_t chartStyle = 0;
    int32_t chartCount = 0;
    int32_t chartMaximum = -1; // -1: the largest value
    const char* const* chartLabels = nullptr;
    platform::Font* chartFont = nullptr; // not owned
    int32_t pictureVariant = 0;
};

// The base of the program's modal dialogs: a template plus a description. It attaches
// the picture, texts and chart, centres itself over its parent, records a confirmation
// and turns the buttons 170 to 177 into virtual operations.
// Moves a dialog so that its whole window, caption and border included, is centred over
// its parent's client area, never before the area's top-left corner. Does nothing
// without a parent or before the dialog's window exists.
void CentreOverParent(platform::Window& dialog);

class FellawayDialog : public platform::Dialog
{
public:
    static constexpr int kPictureId = 150;
    static constexpr int kEditId = 180;
    static constexpr int kFirstTextId = 220;
    static constexpr int kChartId = 230;
    static constexpr int kFirstCommandId = 170;
    static constexpr int kLastCommandId = 177;
    static constexpr int kTextLimit = 400;

    // Throws platform::ResourceError when no template has the id.
    FellawayDialog(platform::Window* parent, int32_t resourceId, DialogDescription* description);
    ~FellawayDialog() override;

    void SetupWindow() override;
    void Paint(platform::DC& dc, bool erase, const platform::Rect& rect) override;
    // A close request from the window system is swallowed.
    void EvClose() override;
    bool EvCommand(int id, int notifyCode, platform::Window* control) override;
    bool HasCommand(int id) const override;

    void CmOk() override;
    virtual void CmCommand170();
    virtual void CmCommand171();
    virtual void CmCommand172();
    virtual void CmCommand173() {}
    virtual void CmCommand174() {}
    virtual void CmCommand175() {}
    virtual void CmCommand176() {}
    virtual void CmCommand177() {}
    // The whole client area, always with erasing.
    void Invalidate(bool erase = true) override;
    virtual void SelectOption(int option) { (void)option; }
    virtual void ClearOptions() {}

    DialogDescription* GetDescription() const { return description; }
    StaticBitmap* GetPicture() const { return picture; }
    StaticGraph* GetChart() const { return chart; }
    platform::StaticText* GetText(int index) const; // 0 to 3; null when not attached

    int32_t width = 0; // client size measured by SetupWindow
    int32_t height = 0;
    int32_t resourceId = 0;

protected:
    // The outer rectangle centred over the parent's client area.
    void CentreOverParent();
    // Commands 170 to 172 close as OK when their flag is set; the result stays false.
    void CloseOnFlag(uint32_t bit);

    DialogDescription* description;
    StaticBitmap* picture = nullptr; // child window, deleted with the dialog
    std::array<std::unique_ptr<platform::StaticText>, 4> texts;
    StaticGraph* chart = nullptr; // child window, deleted with the dialog
    GraphicsLoader* loader = nullptr;
};

// The one-line text entry: the edit shows the caller's buffer, OK copies the text back.
class SingleEditDialog : public FellawayDialog
{
public:
    SingleEditDialog(platform::Window* parent, int32_t resourceId, DialogDescription* description,
                     char* buffer, int size);
    ~SingleEditDialog() override;

    void SetupWindow() override;
    void CmOk() override;
    void CloseWindow(int returnValue = platform::IDOK) override;

    platform::EditControl* GetEdit() const { return edit.get(); }

private:
    // The edit's first line into the buffer: at most size - 1 characters and a zero.
    void CopyText();

    char* buffer;
    int size;
    std::unique_ptr<platform::EditControl> edit;
};

// The yes/no question; true only when it was closed through Yes. Resource 0 means 602.
bool AskYesNo(platform::Window* parent, const char* caption, const char* text, GraphicsLoader* loader,
              const char* pictureName, int32_t pictureVariant = 0, int32_t resourceId = 0);
// A message with an OK button. Resource 0 means 613.
void ShowMessageBox(platform::Window* parent, const char* caption, const char* text, GraphicsLoader* loader,
                    const char* pictureName, int32_t pictureVariant = 0, int32_t resourceId = 0);
// A line of text into the caller's buffer of `size` bytes; returns the buffer, which
// holds the new text when confirmed and the text put in otherwise.
char* AskText(platform::Window* parent, const char* caption, const char* prompt, char* buffer, int size,
              GraphicsLoader* loader, const char* pictureName, int32_t pictureVariant = 0);
// Closes the question AskYesNo shows, if one is open, so that it returns false.
void CancelYesNo();
