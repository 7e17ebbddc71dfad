#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/dialog.h"

// Drives modal dialogs from their own loops, as a user would: each step runs from the
// modal loop that is running when its turn comes (a nested box's loop included) and is
// handed the innermost dialog open under the root window.
namespace dialogtest {

// The innermost dialog under the window (the window itself included) that runs and
// has not been ended; null when none. Of two running siblings (a dialog opened over
// another one with the same parent) the newer is the inner one.
inline platform::Dialog* RunningDialog(platform::Window& root)
{
    const auto children = root.GetChildren();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (platform::Dialog* inner = RunningDialog(**child))
            return inner;
    auto* dialog = dynamic_cast<platform::Dialog*>(&root);
    return dialog != nullptr && dialog->IsRunning() && !dialog->HasEnded() ? dialog : nullptr;
}

// A click on the control as the user would make it: check boxes and radio buttons
// change their state first; buttons without a Control object notify the dialog.
inline void Click(platform::Dialog& dialog, int id)
{
    if (auto* box = dynamic_cast<platform::CheckBox*>(dialog.GetControl(id))) {
        box->Click();
        return;
    }
    dialog.Notify(id, platform::kButtonClicked, nullptr);
}

inline std::string TextOf(platform::Dialog& dialog, int id)
{
    platform::Control* control = dialog.GetControl(id);
    return control != nullptr ? control->GetText() : std::string("<no control>");
}

inline void SetText(platform::Dialog& dialog, int id, const std::string& text)
{
    if (platform::Control* control = dialog.GetControl(id))
        control->SetText(text);
    else
        ADD_FAILURE() << "no control " << id;
}

inline int CheckOf(platform::Dialog& dialog, int id)
{
    auto* box = dynamic_cast<platform::CheckBox*>(dialog.GetControl(id));
    return box != nullptr ? box->GetCheck() : -1;
}

inline bool EnabledOf(platform::Dialog& dialog, int id)
{
    platform::Control* control = dialog.GetControl(id);
    return control != nullptr && control->IsWindowEnabled();
}

using Step = std::function<void(platform::Dialog&)>;

// Posted once created; the steps run in order. A step waits a little for its dialog
// when none is open yet (the program may open it from the loop, after what the last
// step started has returned). Whatever is left open after the last step is ended
// (close code -99) as a failure, so that a test fails instead of hanging. Going out of
// scope it lets every posted step run, so none outlives the test.
class Script
{
public:
    Script(platform::Window& root, std::vector<Step> steps)
        : state(std::make_shared<State>(State{&root, std::move(steps)}))
    {
        Post(state, 0);
    }
    ~Script()
    {
        while (!state->done)
            platform::Application::PumpWaitingMessages();
    }
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

private:
    struct State
    {
        platform::Window* root;
        std::vector<Step> steps;
        bool done = false;
        bool failed = false;
    };

    // Rounds of the loop a step waits for its dialog.
    static constexpr int kWaits = 50;

    static void Post(std::shared_ptr<State> state, size_t index, int waited = 0)
    {
        platform::Application::Post([state, index, waited] {
            if (index == state->steps.size()) {
                while (platform::Dialog* open = RunningDialog(*state->root)) {
                    ADD_FAILURE() << "a dialog stayed open: " << open->GetCaption();
                    open->EndDialog(-99);
                }
                state->done = true;
                return;
            }
            if (state->failed) {
                Post(state, index + 1);
                return;
            }
            platform::Dialog* dialog = RunningDialog(*state->root);
            if (dialog == nullptr && waited < kWaits) {
                Post(state, index, waited + 1);
                return;
            }
            // Posted before the step runs, so that it runs inside a box the step opens.
            Post(state, index + 1);
            if (dialog == nullptr) {
                ADD_FAILURE() << "no dialog open for step " << index;
                state->failed = true;
                return;
            }
            state->steps[index](*dialog);
        });
    }

    std::shared_ptr<State> state;
};

} // namespace dialogtest
