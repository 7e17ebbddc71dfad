#pragma once

#include <cstdint>
#include <string>

#include "common/flexivp.h"

class Game;
class GraphicsLoader;

// A drawing window that the root window can make the frame's client: it brings its
// own menu and decides whether it can be shown.
class View : public FlexiViewPort
{
public:
    View(Game* parent, GraphicsLoader* atlas, const char* name, bool withScroller);
    ~View() override;

    void Paint(platform::DC& dc, bool erase, const platform::Rect& rect) override;
    bool EraseBackground(platform::DC& dc) override;

    virtual int UpdateDescription() { return 0; }
    virtual void Refresh() {}
    virtual void Navigate() {}
    virtual const char* GetMenuNames() const { return "Game"; }
    virtual int GetMenuCount() const { return 1; }
    virtual int GetMenuId() const;
    virtual bool CanShow() const { return true; }
    // The view has become the frame's client: it shows its own texts in the status bar;
    // or another view has taken its place, and the texts that belong to it go.
    virtual void Shown() {}
    virtual void Hidden() {}

    int UpdateStatus();
    void CmAbout();
    const std::string& GetDescription() const { return description; }
    Game* GetGame() const { return game; }

    bool EvCommand(int id, int notifyCode, platform::Window* control) override;
    bool HasCommand(int id) const override;

protected:
    std::string description;
    Game* game;
    bool busy = false;
};
