#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/fellawaydialog.h"
#include "platform/controls.h"

class BackgammonRules;
class BgMatch;
class Board;
class GraphicsLoader;
class StaticBoard;

// The one dialog behind the rules, style, match type and new-match pages: it shows a
// BackgammonRules object and edits it in place. Read-only, every input is disabled
// and nothing is stored.
class BgRulesDialog : public FellawayDialog
{
public:
    // Pages (template ids) and the class the online pages share.
    static constexpr int32_t kStylePage = 608;
    static constexpr int32_t kMatchTypePage = 609;
    static constexpr int32_t kNewMatchPage = 626;
    static constexpr int32_t kRulesPage = 633;
    static constexpr int32_t kMatchTypeClass = 621;

    static constexpr int kFirstBoxId = 110;
    static constexpr int kFirstRadioId = 130;
    static constexpr int kPointsEditId = 180;
    static constexpr int kPlayer1NameId = 181;
    static constexpr int kPlayer2NameId = 182;
    static constexpr int kPlayer1EngineId = 200;
    static constexpr int kPlayer2EngineId = 201;
    static constexpr int kExtraTextId = 210;
    static constexpr int kDescriptionId = 220;
    static constexpr int kPreviewId = 240;
    static constexpr int kDescriptionSize = 400;

    // extraText, matchRecord and rulesChanged serve only the online pages.
    BgRulesDialog(platform::Window* parent, int32_t resourceId, DialogDescription* description,
                  BackgammonRules* rules, bool readOnly, const char* extraText = nullptr,
                  BgMatch* matchRecord = nullptr, bool rulesChanged = false);
    ~BgRulesDialog() override;

    void SetupWindow() override;
    bool EvCommand(int id, int notifyCode, platform::Window* control) override;
    // OK reads the controls and stays open when they are refused.
    void CloseWindow(int returnValue = platform::IDOK) override;
    void CmCommand170() override;
    void ClearOptions() override;

    // The description text of control 220: who plays, then the rules' description.
    std::string MatchDescription() const;

    // The previewed position (rules and style pages), null on the other pages.
    const Board* GetPreviewBoard() const { return previewBoard.get(); }
    int32_t GetTemplateClass() const { return templateClass; }
    bool IsReadOnly() const { return readOnly; }

private:
    void CmRadio();
    void CmBox110();
    void CmReverseOrientation();
    void CmFlipBoard();
    void CmManualSeed();
    // Dominoes and same dice follow the radio buttons (match type class).
    void FollowDominoRadios();
    void ShowDescription();
    void UpdatePreview();
    // The checked start position radio as a StartVariant, -1 for none.
    int32_t CheckedVariant() const;

    // Each part is stored when it is valid; false when any part was refused.
    bool StorePlayers();
    bool StorePoints();
    bool ReadPoints(int32_t* points); // shows the message when refused
    void StoreMatchType(int32_t points);
    void StoreStyle();
    void StoreRules();

    platform::CheckBox* Box(int id) const;
    platform::RadioButton* Radio(int id) const;

    BackgammonRules* rules; // not owned; changed in place
    bool readOnly;
    bool rulesChanged;
    BgMatch* matchRecord; // not owned
    int32_t templateId;
    int32_t templateClass;
    const char* extraText;
    platform::Window* parentWindow;

    std::array<std::unique_ptr<platform::CheckBox>, 11> boxes;    // 110 to 120
    std::array<std::unique_ptr<platform::RadioButton>, 8> radios; // 130 to 137
    std::unique_ptr<platform::ComboBox> player1Engine;
    std::unique_ptr<platform::ComboBox> player2Engine;
    std::unique_ptr<platform::EditControl> pointsEdit;
    std::unique_ptr<platform::EditControl> player1NameEdit;
    std::unique_ptr<platform::EditControl> player2NameEdit;
    std::unique_ptr<platform::StaticText> descriptionText;
    std::unique_ptr<platform::StaticText> extraTextControl;
    std::unique_ptr<Board> previewBoard;
    StaticBoard* preview = nullptr; // child window, deleted with the dialog
};

// Runs the page of the template on the rules; true when it was confirmed through OK.
// A new match turns the match type page into the new-match page. Pages that this
// program has no template for show nothing and report false.
bool RunRulesDialog(BackgammonRules* rules, platform::Window* parent, GraphicsLoader* loader, bool readOnly,
                    int32_t resourceId, bool newMatch = false, const char* extraText = nullptr,
                    BgMatch* matchRecord = nullptr, bool rulesChanged = false);
bool ShowMatchTypeDialog(BackgammonRules* rules, platform::Window* parent, GraphicsLoader* loader,
                         bool readOnly, bool newMatch, BgMatch* matchRecord = nullptr);
bool ShowRulesDialog(BackgammonRules* rules, platform::Window* parent, GraphicsLoader* loader, bool readOnly);
bool ShowStyleDialog(BackgammonRules* rules, platform::Window* parent, GraphicsLoader* loader, bool readOnly);
