/*
 * Gives views plain defaults to override, and routes the About command to the game and other
 * commands to the base viewport.
 */
#include "app/view.h"

#include "app/game.h"

namespace {
constexpr int kAboutCommand = 601;
}

View::View(Game* parent, GraphicsLoader* atlas, const char* name, bool withScroller)
    : FlexiViewPort(parent, atlas, name, withScroller), game(parent)
{}

View::~View() = default;

void View::Paint(platform::DC&, bool, const platform::Rect&) {}

bool View::EraseBackground(platform::DC&)
{
    return false;
}

int View::GetMenuId() const
{
    return Game::kDefaultMenuId;
}

int View::UpdateStatus()
{
    const int status = UpdateDescription();
    // Cleared only after the virtual call returns, so an override still sees the earlier busy
    // value.
    busy = false;
    return status;
}

void View::CmAbout()
{
    // With a null game this does nothing, yet EvCommand still reports the command as handled.
    if (game)
        game->CmAbout();
}

bool View::EvCommand(int id, int notifyCode, platform::Window* control)
{
    if (id == kAboutCommand) {
        CmAbout();
        return true;
    }
    return FlexiViewPort::EvCommand(id, notifyCode, control);
}

bool View::HasCommand(int id) const
{
    // Keep this in step with the ids EvCommand handles itself.
    return id == kAboutCommand || FlexiViewPort::HasCommand(id);
}
