#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/fellawaydialog.h"
#include "platform/controls.h"

class GraphicsLoader;

// Asks how much the human player concedes. The kind is left in the description's
// value when the dialog goes: 0 none, 1 the game, 2 a gammon, 3 a backgammon.
class BgResignDialog : public FellawayDialog
{
public:
    static constexpr int32_t kResignNone = 0;
    static constexpr int32_t kConcedeGame = 1;
    static constexpr int32_t kConcedeGammon = 2;
    static constexpr int32_t kConcedeBackgammon = 3;

    BgResignDialog(platform::Window* parent, int32_t resourceId, DialogDescription* description);
    ~BgResignDialog() override;

    void SetupWindow() override;
    bool EvCommand(int id, int notifyCode, platform::Window* control) override;
    void CmCommand170() override;
    void SelectOption(int option) override;
    void ClearOptions() override;

    int32_t GetKind() const { return kind; }

private:
    void CmConcedeGame() { kind = kConcedeGame; }
    void CmConcedeGammon() { kind = kConcedeGammon; }
    void CmConcedeBackgammon() { kind = kConcedeBackgammon; }

    std::array<std::unique_ptr<platform::RadioButton>, 3> radios; // 130 to 132
    int32_t kind = kResignNone;
};

// "Sure you want to resign", " with the cube at " and the value unless it is 1, "?".
std::string ResignQuestion(int32_t cubeValue);
// Runs the resignation dialog captioned "Resign game" with that question and the
// "QuestionMark" picture; returns the kind conceded, 0 for none.
int32_t RunResignDialog(platform::Window* parent, GraphicsLoader* loader, int32_t cubeValue);
// The same with a question of the caller's.
int32_t RunResignDialog(platform::Window* parent, GraphicsLoader* loader, const char* question);
