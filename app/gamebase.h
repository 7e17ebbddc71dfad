#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/ini.h"
#include "common/flexivp.h"

class App;
class AppFrame;
class GraphicsLoader;

// The program-independent part of the root window: the one-time start on the first
// paint, the status bar and the string table for everyone.
class GameBase : public FlexiViewPort
{
public:
    static constexpr int kStringBufferCount = 3;
    static constexpr size_t kStringLimit = 299;
    static constexpr size_t kStatusLimit = 99;
    static constexpr int32_t kVersion = 124;

    GameBase();
    ~GameBase() override;

    // The one-time start; true when it succeeded.
    virtual bool ColdStart() { return true; }
    // Saves what must survive the program's end.
    virtual void SaveState() {}
    // The settings to bind to "bg.ini".
    virtual IniBindingList GetSettingsList() { return {}; }

    // String-table texts in rotating buffers: a text stays valid until two further
    // requests were made. A missing entry is an empty text.
    const char* GetString(int32_t id);
    // The first '%' replaced by the text; later ones stay.
    const char* GetStringWith(int32_t id, const char* text);
    const char* GetStringWithNumberAndText(int32_t id, int32_t number, const char* text);
    const char* GetStringWithTexts(int32_t id, const char* text1, const char* text2);
    const char* GetStringWithTextAndNumber(int32_t id, const char* text, int32_t number);

    void SetStatusString(int32_t id);
    void SetStatusText(const char* text);
    // Every '%' replaced by the text in one pass; cut at 99 characters.
    void SetStatusStringWith(int32_t id, const char* text);
    void SetIndicatorText(const char* text);
    int32_t GetVersion() const { return kVersion; }

    const char* GetTitle() const { return title; }
    const char* GetIniFileName() const { return iniFileName; }
    const char* GetHelpFileName() const { return helpFileName; }

    // Shows the welcome text once started (false); otherwise runs the cold start
    // (true only when it failed and the program is closing).
    bool Start();
    void SetStarted();
    bool IsStarted() const { return started; }
    bool IsPaused() const { return paused; }

    void SetFrame(AppFrame* value) { frame = value; }
    AppFrame* GetFrame() const { return frame; }
    void SetApplication(App* value) { application = value; }
    App* GetApplication() const { return application; }
    GraphicsLoader* GetMainAtlas() const { return mainAtlas.get(); }

    // The texts of the string table with one substitution of '%', for tests and the
    // status bar. replaceAll replaces every '%' in one pass (never rescanning what it put in).
    static std::string Substitute(const std::string& format, const std::string& text, bool replaceAll);

protected:
    const char* Keep(std::string text);

    bool started = false;
    bool paused = false;
    const char* title = "";
    const char* iniFileName = "";
    const char* helpFileName = "";
    std::unique_ptr<GraphicsLoader> mainAtlas;
    AppFrame* frame = nullptr;
    App* application = nullptr;

private:
    std::array<std::string, kStringBufferCount> buffers;
    int nextBuffer = 0;
};
