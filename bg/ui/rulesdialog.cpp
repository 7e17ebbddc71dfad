/*
 * Shows a BackgammonRules object on one of several dialog pages and writes the user's changes back
 * into it. The template id decides which controls the constructor creates, what SetupWindow puts
 * into them and which Store method CloseWindow runs on OK. Most edits wait for that OK, but a
 * start position and the domino choice of the match type page go into the rules at the click. The
 * rules and style pages also keep a preview board, which handlers change first and then pass to
 * the preview control. RunRulesDialog is the common way in and reports whether the page was
 * confirmed.
 */
#include "bg/ui/rulesdialog.h"

#include "bg/board/board.h"
#include "bg/board/rules.h"
#include "bg/ui/staticboard.h"
#include "common/helpers.h"
#include "common/syshelpers.h"
#include "platform/dialogtemplate.h"
#include "resources/dialogs_game.h"

namespace {

// The style page uses all eleven boxes. The rules page creates ten, so the last entry of boxes
// stays null there.
constexpr int kBoxCount = 11;
constexpr int kRadioCount = 8;

// Start position radios 130 to 137, in the order of the page.
constexpr int32_t kVariantOfRadio[kRadioCount] = {Standard,     Mylis,      Fayles,      Snake,
                                                  ReverseSnake, Nackgammon, Hypergammon, Longgammon};

// The rules fields of the boxes 110 to 119 of the rules page.
bool BackgammonRules::*const kRulesBoxFields[10] = {
    &BackgammonRules::jacoby,     &BackgammonRules::analysis, &BackgammonRules::doubling,
    &BackgammonRules::beavers,    &BackgammonRules::hints,    &BackgammonRules::crawford,
    &BackgammonRules::undo,       &BackgammonRules::sameDice, &BackgammonRules::manualDice,
    &BackgammonRules::manualSeed,
};

// The fields of the boxes 110 to 120 of the style page; 111 (reverse orientation) is
// the negation of its field.
bool BackgammonRules::*const kStyleBoxFields[kBoxCount] = {
    &BackgammonRules::pointNumbers,         &BackgammonRules::normalOrientation,
    &BackgammonRules::highlightDestination, &BackgammonRules::autoMove,
    &BackgammonRules::soundEffects,         &BackgammonRules::animation,
    &BackgammonRules::singleClick,          &BackgammonRules::flipBoard,
    &BackgammonRules::highlightDefaultDie,  &BackgammonRules::playerNames,
    &BackgammonRules::noRollWhenBlocked,
};
// An index into kStyleBoxFields, not a control id: 111 less the first box id 110 is 1.
constexpr int kReverseOrientationBox = 1; // 111

// StorePlayers saves the list index itself as the player's level, so reordering these names would
// change what each choice stores.
const char* const kLevelNames[] = {"Hardest", "Hard", "Medium", "Easy"};

constexpr int kNameSize = 100; // 99 characters and the zero
constexpr int kPointsSize = 8; // 7 characters
constexpr int kSeedSize = 32;  // 31 characters
constexpr int kEngineListLimit = 40;

// Gathers several template ids into one class, so later tests compare templateClass once. The
// new-match page 626 is not among them and has to be tested for by its own id.
bool IsMatchTypeClass(int32_t templateId)
{
    return templateId == 609 || templateId == 610 || templateId == 620 || templateId == 621 ||
           templateId == 629;
}

// A decimal number after optional blanks and a sign; false when no digit follows.
// Values beyond 32 bits stop growing rather than wrap.
bool ReadDecimal(const char* text, int64_t* value)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    bool negative = false;
    if (*text == '-' || *text == '+') {
        negative = *text == '-';
        ++text;
    }
    // Blanks alone or a lone sign end here, with the caller's value untouched.
    if (*text < '0' || *text > '9')
        return false;
    int64_t number = 0;
    // The limit is tested before the multiplication, so the number stays far inside 64 bits.
    // Eleven nines stop growing at 9999999999, after the tenth, and are then cut to 4294967295.
    // The first character that is not a digit ends the number, so "12abc" reads as 12.
    for (; *text >= '0' && *text <= '9'; ++text)
        if (number <= 0xFFFFFFFFLL)
            number = number * 10 + (*text - '0');
    if (number > 0xFFFFFFFFLL)
        number = 0xFFFFFFFFLL;
    *value = negative ? -number : number;
    return true;
}

const char* CaptionOfPage(int32_t resourceId)
{
    switch (resourceId) {
    case 607:
    case BgRulesDialog::kRulesPage:
        return "Backgammon Rules";
    case BgRulesDialog::kStylePage:
        return "Backgammon Style Options";
    case BgRulesDialog::kMatchTypePage:
        return "Backgammon Match Type";
    default:
        return nullptr;
    }
}

} // namespace

// Creates only the controls the page uses; the other pointers stay null, so code that touches a
// control must know the page first. Their contents are filled in later by SetupWindow.
BgRulesDialog::BgRulesDialog(platform::Window* parent, int32_t resourceId, DialogDescription* description,
                             BackgammonRules* rules, bool readOnly, const char* extraText,
                             BgMatch* matchRecord, bool rulesChanged)
    : FellawayDialog(parent, resourceId, description), rules(rules), readOnly(readOnly),
      rulesChanged(rulesChanged), matchRecord(matchRecord), templateId(resourceId),
      templateClass(IsMatchTypeClass(resourceId) ? kMatchTypeClass : resourceId), extraText(extraText),
      parentWindow(parent)
{
    const auto addBoxes = [this](int count) {
        for (int i = 0; i < count; ++i)
            boxes[size_t(i)] = std::make_unique<platform::CheckBox>(this, kFirstBoxId + i);
    };
    const auto addRadios = [this](int first, int last) {
        for (int id = first; id <= last; ++id)
            radios[size_t(id - kFirstRadioId)] = std::make_unique<platform::RadioButton>(this, id);
    };
    // The lambda captures this alone, so the member has to be reached as this->rules; a plain
    // rules would name the constructor's parameter, which is not captured. StaticBoard draws from
    // a copy of its own, so later changes to previewBoard show only after UpdatePreview.
    const auto addPreview = [this] {
        previewBoard = std::make_unique<Board>(BoardLogical);
        previewBoard->SetReverseOrientation(this->rules->IsReverseOrientation());
        previewBoard->SetFlipped(this->rules->IsFlipBoard());
        previewBoard->SetStartVariant(this->rules->startVariant);
        previewBoard->SetStartPosition();
        preview = new StaticBoard(this, *previewBoard, kPreviewId, loader);
    };

    if (templateId == kRulesPage) {
        addBoxes(10);
        addRadios(130, 137);
        // The same edit control serves two purposes: here it holds the dice seed, on the match
        // pages the points.
        pointsEdit = std::make_unique<platform::EditControl>(this, kPointsEditId);
        addPreview();
    } else if (templateId == kStylePage) {
        addBoxes(kBoxCount);
        addPreview();
    } else if (templateId == kNewMatchPage || templateClass == kMatchTypeClass) {
        if (templateId == kNewMatchPage) {
            player1Engine = std::make_unique<platform::ComboBox>(this, kPlayer1EngineId, kEngineListLimit);
            player2Engine = std::make_unique<platform::ComboBox>(this, kPlayer2EngineId, kEngineListLimit);
            player1NameEdit = std::make_unique<platform::EditControl>(this, kPlayer1NameId);
            player2NameEdit = std::make_unique<platform::EditControl>(this, kPlayer2NameId);
            // Radio ids change meaning with the page. On the rules page 130 to 137 choose the
            // start position; here 132 or 133 makes player 1 human or computer, 134 or 135 does so
            // for player 2, and 130 or 131 chooses between ordinary play and dominoes.
            addRadios(132, 135);
        }
        addRadios(130, 131);
        pointsEdit = std::make_unique<platform::EditControl>(this, kPointsEditId);
        descriptionText = std::make_unique<platform::StaticText>(this, kDescriptionId, kDescriptionSize);
        if (extraText != nullptr)
            extraTextControl = std::make_unique<platform::StaticText>(this, kExtraTextId, kDescriptionSize);
    }
}

BgRulesDialog::~BgRulesDialog() = default;

platform::CheckBox* BgRulesDialog::Box(int id) const
{
    // Null comes back both for an id out of range and for a box this page did not create. Callers
    // use the result unchecked, so they must make sure of the page beforehand.
    const int index = id - kFirstBoxId;
    return index >= 0 && index < kBoxCount ? boxes[size_t(index)].get() : nullptr;
}

platform::RadioButton* BgRulesDialog::Radio(int id) const
{
    const int index = id - kFirstRadioId;
    return index >= 0 && index < kRadioCount ? radios[size_t(index)].get() : nullptr;
}

void BgRulesDialog::SetupWindow()
{
    FellawayDialog::SetupWindow();

    if (templateId == kNewMatchPage) {
        for (platform::ComboBox* list : {player1Engine.get(), player2Engine.get()}) {
            for (const char* name : kLevelNames)
                list->AddString(name);
            // Whatever the rules hold: OK stores the levels shown.
            list->SetSelIndex(0);
        }
        // A name may be null in the rules; the edit control then gets an empty text.
        const char* name1 = rules->GetPlayer1Name();
        const char* name2 = rules->GetPlayer2Name();
        player1NameEdit->SetText(name1 ? name1 : "");
        player2NameEdit->SetText(name2 ? name2 : "");
        Radio(rules->player1Computer ? 133 : 132)->Check();
        Radio(rules->player2Computer ? 135 : 134)->Check();
        if (readOnly) {
            for (platform::Control* control : {static_cast<platform::Control*>(player1Engine.get()),
                                               static_cast<platform::Control*>(player2Engine.get()),
                                               static_cast<platform::Control*>(player1NameEdit.get()),
                                               static_cast<platform::Control*>(player2NameEdit.get())})
                control->EnableWindow(false);
            for (int id = 132; id <= 135; ++id)
                Radio(id)->EnableWindow(false);
        }
    }

    if (templateId == kNewMatchPage || templateClass == kMatchTypeClass) {
        ShowDescription();
        pointsEdit->SetText(IntToString(rules->points));
        Radio(rules->dominoes ? 131 : 130)->Check();
        if (readOnly) {
            pointsEdit->EnableWindow(false);
            Radio(130)->EnableWindow(false);
            Radio(131)->EnableWindow(false);
        }
        if (extraTextControl)
            extraTextControl->SetText(extraText);
    }

    if (templateId == kStylePage) {
        for (int i = 0; i < kBoxCount; ++i) {
            // The field says normal and the box says reverse: normalOrientation true leaves box
            // 111 unchecked. StoreStyle turns it round again, and the two must stay in step.
            bool set = rules->*kStyleBoxFields[i];
            if (i == kReverseOrientationBox)
                set = !set;
            boxes[size_t(i)]->SetCheck(set ? platform::kChecked : platform::kUnchecked);
            if (readOnly)
                boxes[size_t(i)]->EnableWindow(false);
        }
        previewBoard->SetReverseOrientation(rules->IsReverseOrientation());
        previewBoard->SetFlipped(rules->IsFlipBoard());
        UpdatePreview();
    }

    if (templateId == kRulesPage) {
        for (int i = 0; i < kRadioCount; ++i) {
            // The custom variant has no radio.
            if (kVariantOfRadio[i] == rules->startVariant)
                radios[size_t(i)]->Check();
            if (readOnly)
                radios[size_t(i)]->EnableWindow(false);
        }
        // The seed is shown unsigned, so a stored 4294967295 appears as that number and not as -1.
        pointsEdit->SetText(UnsignedToString(rules->seed));
        for (int i = 0; i < 10; ++i)
            boxes[size_t(i)]->SetCheck(rules->*kRulesBoxFields[i] ? platform::kChecked
                                                                  : platform::kUnchecked);
        // The seed can be edited only while manualSeed is on. CmManualSeed keeps to the same rule
        // when box 119 is clicked.
        if (!rules->manualSeed)
            pointsEdit->EnableWindow(false);
        if (readOnly) {
            for (int i = 0; i < 10; ++i)
                boxes[size_t(i)]->EnableWindow(false);
            pointsEdit->EnableWindow(false);
        }
    }
}

// Dispatches by id alone, though ids are shared between pages: 117 is flipBoard on the style page
// but sameDice on the rules page, and 119 is playerNames on one and manualSeed on the other. Each
// handler with an effect therefore checks the page itself.
bool BgRulesDialog::EvCommand(int id, int notifyCode, platform::Window* control)
{
    if (notifyCode == platform::kButtonClicked) {
        switch (id) {
        case 130:
        case 131:
        case 132:
        case 133:
        case 134:
        case 135:
        case 136:
        case 137:
            CmRadio();
            return true;
        case 110:
            CmBox110();
            return true;
        case 111:
            CmReverseOrientation();
            return true;
        case 117:
            CmFlipBoard();
            return true;
        case 119:
            CmManualSeed();
            return true;
        default:
            break;
        }
    }
    return FellawayDialog::EvCommand(id, notifyCode, control);
}

int32_t BgRulesDialog::CheckedVariant() const
{
    // Entries can be null, since a page may create only some of the radios.
    for (int i = 0; i < kRadioCount; ++i)
        if (radios[size_t(i)] && radios[size_t(i)]->GetCheck() == platform::kChecked)
            return kVariantOfRadio[i];
    return -1;
}

void BgRulesDialog::CmRadio()
{
    if (readOnly)
        return;
    if (templateClass == kMatchTypeClass) {
        FollowDominoRadios();
    } else if (templateId == kRulesPage) {
        // The start position is stored at once; the preview shows it.
        const int32_t variant = CheckedVariant();
        // With no radio checked, as when the rules hold the custom variant, there is nothing to
        // store and the variant stays.
        if (variant < 0)
            return;
        // StoreRules does not write the start position, because this line already has; closing the
        // page with Cancel keeps it.
        rules->SetStartVariant(variant);
        previewBoard->SetStartVariant(variant);
        previewBoard->SetStartPosition();
        UpdatePreview();
    }
    // The new-match page takes the choice on OK.
}

void BgRulesDialog::FollowDominoRadios()
{
    // The rules have to change before ShowDescription, which takes its text from them and not from
    // the radios.
    const bool domino = Radio(131)->GetCheck() == platform::kChecked;
    rules->dominoes = domino;
    rules->sameDice = domino;
    ShowDescription();
}

void BgRulesDialog::CmBox110()
{
    // Box 110 steers the online flag only on the online match page, which this program
    // does not have; elsewhere it is an ordinary option box read on OK.
}

void BgRulesDialog::CmReverseOrientation()
{
    if (templateId != kStylePage)
        return;
    // The box and the board both speak of reverse orientation, so no negation is needed here,
    // unlike in StoreStyle. Only the preview changes; the rules wait for OK.
    previewBoard->SetReverseOrientation(Box(111)->GetCheck() == platform::kChecked);
    UpdatePreview();
}

void BgRulesDialog::CmFlipBoard()
{
    if (templateId != kStylePage)
        return;
    previewBoard->SetFlipped(Box(117)->GetCheck() == platform::kChecked);
    UpdatePreview();
}

void BgRulesDialog::CmManualSeed()
{
    if (templateId != kRulesPage)
        return;
    // Only the access to the seed changes; the text in the control stays and is read on OK.
    pointsEdit->EnableWindow(Box(119)->GetCheck() == platform::kChecked);
}

void BgRulesDialog::CmCommand170()
{
    if (templateId != kNewMatchPage && templateClass != kMatchTypeClass) {
        FellawayDialog::CmCommand170();
        return;
    }
    // What the nested page stores stays, even when this page is cancelled afterwards.
    ShowRulesDialog(rules, this, loader, readOnly);
    // Refreshed whatever the nested page returned, because a start position clicked there is in
    // the rules even after a Cancel.
    ShowDescription();
}

void BgRulesDialog::ClearOptions()
{
    // The match type pages clear only the pair 130 and 131, the rules page all its radios. The
    // new-match page matches neither test and keeps its marks.
    if (templateClass == kMatchTypeClass) {
        Radio(130)->Uncheck();
        Radio(131)->Uncheck();
    } else if (templateId == kRulesPage) {
        for (auto& radio : radios)
            if (radio)
                radio->Uncheck();
    }
}

// Built from the names held in the rules, so text typed on the new-match page does not count until
// StorePlayers has stored it. "Ann" and "Bob" start the text with "Ann vs Bob playing a", "Ann"
// alone with "Ann proposes a"; a second name without a first is ignored. The rules' own
// description is appended directly, with no space added.
std::string BgRulesDialog::MatchDescription() const
{
    const char* name1 = rules->GetPlayer1Name();
    const char* name2 = rules->GetPlayer2Name();
    const bool has1 = name1 != nullptr && *name1 != '\0';
    const bool has2 = name2 != nullptr && *name2 != '\0';
    std::string text;
    if (has1 && has2) {
        text = name1;
        text += " vs ";
        text += name2;
        text += " playing a";
    } else if (has1) {
        text = name1;
        text += " proposes a";
    } else {
        text = "New proposal for a";
    }
    text += rules->Describe();
    // Cut to 399 characters, which leaves one of the control's 400 for the closing zero.
    if (text.size() > size_t(kDescriptionSize - 1))
        text.resize(size_t(kDescriptionSize - 1));
    return text;
}

void BgRulesDialog::ShowDescription()
{
    if (descriptionText)
        descriptionText->SetText(MatchDescription());
}

void BgRulesDialog::UpdatePreview()
{
    // Pages without a preview have neither pointer. SetBoard makes a fresh copy of the board and
    // repaints.
    if (preview != nullptr && previewBoard)
        preview->SetBoard(*previewBoard);
}

void BgRulesDialog::CloseWindow(int returnValue)
{
    // Storing happens only for OK on an editable page; a read-only page goes straight on to
    // closing. The style and rules pages have no input to refuse, so accepted stays true for them.
    if (returnValue == platform::IDOK && !readOnly) {
        bool accepted = true;
        if (templateId == kNewMatchPage)
            accepted = StorePlayers();
        else if (templateClass == kMatchTypeClass)
            accepted = StorePoints();
        else if (templateId == kStylePage)
            StoreStyle();
        else if (templateId == kRulesPage)
            StoreRules();
        if (!accepted) {
            // Not confirmed: a Cancel after this must not start anything.
            description->result = false;
            // Returning before the base call is what keeps the dialog open for another try.
            return;
        }
    }
    platform::Dialog::CloseWindow(returnValue);
}

bool BgRulesDialog::StorePlayers()
{
    char name1[kNameSize];
    char name2[kNameSize];
    player1NameEdit->GetText(name1, kNameSize);
    player2NameEdit->GetText(name2, kNameSize);
    const bool namesDiffer = StrCompare(name1, name2, false) != 0;
    // Names, levels and the human or computer choice are stored together or not at all. Two empty
    // names count as equal and are refused as well.
    if (namesDiffer) {
        rules->SetPlayer1Name(name1);
        rules->SetPlayer2Name(name2);
        const int level1 = player1Engine->GetSelIndex();
        const int level2 = player2Engine->GetSelIndex();
        // A negative index means that nothing is selected in the list.
        rules->player1Level = level1 < 0 ? Hardest : level1;
        rules->player2Level = level2 < 0 ? Hardest : level2;
        // Tested against the human radio, so a pair with neither radio checked stores a computer
        // player.
        rules->player1Computer = Radio(132)->GetCheck() != platform::kChecked;
        rules->player2Computer = Radio(134)->GetCheck() != platform::kChecked;
    } else {
        Warning("Players must have different names!");
    }
    // The points are checked, and stored when valid, whatever the names gave.
    const bool pointsValid = StorePoints();
    // Both parts must hold, yet each may already have been stored alone: equal names with 7 points
    // put the 7 into the rules and still keep the dialog open.
    return namesDiffer && pointsValid;
}

bool BgRulesDialog::StorePoints()
{
    int32_t points = 0;
    if (!ReadPoints(&points))
        return false;
    StoreMatchType(points);
    return true;
}

bool BgRulesDialog::ReadPoints(int32_t* points)
{
    char text[kPointsSize];
    pointsEdit->GetText(text, kPointsSize);
    int64_t value = 0;
    // From 1 to 99 is accepted; 0, 100 and text without a leading number bring up the message and
    // leave the caller's points unwritten.
    if (!ReadDecimal(text, &value) || value < 1 || value > 99) {
        ::ShowMessageBox(this, "Error!", "Invalid points total!", loader, "Exclaim");
        return false;
    }
    *points = int32_t(value);
    return true;
}

void BgRulesDialog::StoreMatchType(int32_t points)
{
    rules->points = points;
    rules->dominoes = Radio(131)->GetCheck() == platform::kChecked;
}

void BgRulesDialog::StoreStyle()
{
    // Every box is read without a null test, so this may run only on the style page, which creates
    // all eleven.
    for (int i = 0; i < kBoxCount; ++i) {
        const bool checked = boxes[size_t(i)]->GetCheck() == platform::kChecked;
        rules->*kStyleBoxFields[i] = i == kReverseOrientationBox ? !checked : checked;
    }
}

void BgRulesDialog::StoreRules()
{
    for (int i = 0; i < 10; ++i)
        rules->*kRulesBoxFields[i] = boxes[size_t(i)]->GetCheck() == platform::kChecked;
    char text[kSeedSize];
    pointsEdit->GetText(text, kSeedSize);
    int64_t seed = 0;
    // Text without a number gives -1, which the cast below turns into 4294967295. Typing "-1" ends
    // in the same seed, and so does 5000000000, through the limit in ReadDecimal. The seed is
    // stored whether or not box 119 is checked.
    if (!ReadDecimal(text, &seed))
        seed = -1;
    rules->seed = uint32_t(seed);
}

bool RunRulesDialog(BackgammonRules* rules, platform::Window* parent, GraphicsLoader* loader, bool readOnly,
                    int32_t resourceId, bool newMatch, const char* extraText, BgMatch* matchRecord,
                    bool rulesChanged)
{
    // Checked first because the dialog reads the rules without a test as soon as it is
    // constructed.
    if (rules == nullptr)
        return false;
    DialogDescription description;
    description.loader = loader;
    // Taken before a new match swaps the id: CaptionOfPage has no case for 626 and would return
    // null, while the match type page passed in gives "Backgammon Match Type".
    description.caption = CaptionOfPage(resourceId);
    if (newMatch)
        resourceId = BgRulesDialog::kNewMatchPage;
    description.resourceId = resourceId;
    // Only the pages this program opens have templates; the online ones show nothing.
    if (resourceId != BgRulesDialog::kRulesPage && resourceId != BgRulesDialog::kStylePage &&
        resourceId != BgRulesDialog::kMatchTypePage && resourceId != BgRulesDialog::kNewMatchPage)
        return false;
    if (platform::FindDialogTemplate(resourceId) == nullptr)
        RegisterGameDialogTemplates();
    // The dialog works through a pointer to description, so description is declared first and
    // outlives it.
    BgRulesDialog dialog(parent, resourceId, &description, rules, readOnly, extraText, matchRecord,
                         rulesChanged);
    dialog.Execute();
    return description.result;
}

bool ShowMatchTypeDialog(BackgammonRules* rules, platform::Window* parent, GraphicsLoader* loader,
                         bool readOnly, bool newMatch, BgMatch* matchRecord)
{
    return RunRulesDialog(rules, parent, loader, readOnly, BgRulesDialog::kMatchTypePage, newMatch, nullptr,
                          matchRecord, false);
}

bool ShowRulesDialog(BackgammonRules* rules, platform::Window* parent, GraphicsLoader* loader, bool readOnly)
{
    // Also reached from CmCommand170 with the match page as parent, so two of these dialogs can be
    // open on the same rules object.
    return RunRulesDialog(rules, parent, loader, readOnly, BgRulesDialog::kRulesPage);
}

bool ShowStyleDialog(BackgammonRules* rules, platform::Window* parent, GraphicsLoader* loader, bool readOnly)
{
    return RunRulesDialog(rules, parent, loader, readOnly, BgRulesDialog::kStylePage);
}
