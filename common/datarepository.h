#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/datetime.h"
#include "common/random.h"

namespace platform {
class Window;
}

class DataRepository;

// What the repository asks of the main frame: the program's own path (the frame keeps
// it from "bg.ini" and the start-up). The application's frame implements it.
class ProgramPathSource
{
public:
    virtual ~ProgramPathSource() = default;
    // Null when it has none.
    virtual const char* GetProgramPath() const = 0;
};

// One value of a settings store, or a marker (non-empty subKey) that switches the
// values after it to that key below the store's key.
class AppSettingsEntry
{
public:
    AppSettingsEntry() = default;
    AppSettingsEntry(std::string subKey, std::string valueName, int32_t type, char* data, int32_t size);
    virtual ~AppSettingsEntry() = default;

    static constexpr int32_t kText = 1; // REG_SZ

    std::string subKey;
    std::string valueName;
    int32_t type = 0;
    char* data = nullptr; // the caller's buffer, not owned
    int32_t size = 0;
};

// A list of settings entries to read or write together.
class ApplicationSettings
{
public:
    ApplicationSettings() { entries.reserve(11); }
    virtual ~ApplicationSettings() = default;
    virtual void Read() {}
    virtual void Write() {}
    virtual void Reserved() {}

    void AddMarker(const char* subKey);
    void AddValue(const char* valueName, int32_t type, char* data, int32_t size);

    std::vector<AppSettingsEntry> entries;
};

// Settings entries kept in the registry below a root key and a sub-key. The platform's
// registry keeps nothing; the key walk is still done as the program expects.
class RegAppSettings : public ApplicationSettings
{
public:
    RegAppSettings(std::string rootKey, std::string subKey);
    void Read() override;
    void Write() override;
    // Whether every value of the last Write was stored.
    bool WriteSucceeded() const { return writeSucceeded; }

    std::string rootKey;
    std::string subKey; // empty: the root key itself

protected:
    // One value under a full key path ("HKEY_CURRENT_USER\Software\..."): false when
    // it is absent; otherwise its bytes and its stored type.
    virtual bool ReadValue(const std::string& key, const AppSettingsEntry& entry, std::string& value,
                           int32_t& storedType);
    virtual bool WriteValue(const std::string& key, const AppSettingsEntry& entry);

private:
    bool writeSucceeded = true;
};

class RegistryDRSettings : public RegAppSettings
{
public:
    using RegAppSettings::RegAppSettings;
};

// A rectangle of the tool window with its hint text (or a callback id).
struct ToolRect
{
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::unique_ptr<char[]> text; // null for a callback tool
    int32_t id = 0;
    int32_t toolInfoId = 0; // the id registered for the control
};

// Hint rectangles over the repository's tool window. The platform has no separate hint
// control, so the manager keeps the rectangles and texts for lookups only.
class TooltipManager
{
public:
    explicit TooltipManager(DataRepository& owner);
    ~TooltipManager();
    TooltipManager(const TooltipManager&) = delete;
    TooltipManager& operator=(const TooltipManager&) = delete;

    void Recreate();
    void AddTool(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text);
    void AddCallbackTool(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t id);
    ToolRect* FindTool(int32_t id);
    const char* TextOf(int32_t id);
    int32_t ToolCount() const { return static_cast<int32_t>(tools.size()); }

private:
    DataRepository& owner;
    std::vector<std::unique_ptr<ToolRect>> tools;
    int32_t nextId = 0;
};

// The application-wide data: the program's name and status flags, its start time, the
// program and data directories, the dice generator, a window object, and services that
// read the environment (country, language, user name) and the string table.
class DataRepository
{
public:
    explicit DataRepository(const char* name);
    virtual ~DataRepository();
    DataRepository(const DataRepository&) = delete;
    DataRepository& operator=(const DataRepository&) = delete;

    // name, " status:" and the set flags ("R status: starting up corrupt server").
    virtual std::string StatusText();
    virtual void DeleteWindowObject();
    virtual int DefaultNo() { return 0; }
    virtual bool DefaultYes() { return true; }

    const char* GetName() const { return name.get(); }

    // ---- directories (program form, '/' or '\' separators)
    // The explicit program directory, else the frame's program path, else null.
    const char* GetProgramDirectory() const;
    // The explicit data directory, else the program directory.
    const char* GetDataDirectory() const;
    void SetProgramDirectory(const char* text);
    void SetDataDirectory(const char* text);
    void SetExtraText(const char* text);
    const char* GetExtraText() const { return extraText.get(); }
    void SetTitle(const char* text);
    const char* GetTitle() const { return title.get(); }
    void SetFrame(ProgramPathSource* source) { frame = source; }

    // ---- window objects
    // Deletes the previous one when owned (the same window again changes nothing).
    void SetWindowObject(platform::Window* window, bool owned);
    platform::Window* GetWindowObject() const { return windowObject; }
    void SetAttachedWindow(platform::Window* window) { attachedWindow = window; }
    platform::Window* GetAttachedWindow() const { return attachedWindow; }
    void SetToolWindow(platform::Window* window) { toolWindow = window; }
    platform::Window* GetToolWindow() const { return toolWindow; }
    void SetToolParent(platform::Window* window) { toolParent = window; }
    platform::Window* GetToolParent() const { return toolParent; }

    // ---- a text table given by the program (not owned; entries 0..highestIndex)
    void SetTexts(int32_t highestIndex, const char* const* table);
    const char* TextAt(int32_t index) const; // null outside the table
    int32_t IntAt(int32_t index) const;      // -1 when absent

    // ---- environment
    // The locale's country mapped to a region index (44, 353 -> 0; 1 -> 6; unknown 1).
    int32_t Country();
    static int32_t CountryIndex(int32_t countryCode);
    // The locale's language: EN 0, ES 1, FR 2, DE 3, PT 4, IT 5, other 0.
    int32_t Language();
    static int32_t LanguageIndex(std::string_view languageCode);
    // The user's login name; empty when not known.
    std::string UserName();
    std::string NetworkUserName();
    std::string ExplorerUserName();

    // ---- string table
    // A string resource; empty when absent or empty (callers test with empty()).
    std::string LoadText(int32_t id);
    // The resource with every '%' replaced by the text; "%%" gives one '%'. At most 511
    // characters.
    std::string LoadTextWith(int32_t id, const char* text);
    std::string LoadTextWithNumber(int32_t id, int32_t value);
    // The first '%' takes the first text, later ones the second.
    std::string LoadTextWith2(int32_t id, const char* first, const char* second);
    // The first '%' the first text, the second '%' the second, all later ones the third.
    std::string LoadTextWith3(int32_t id, const char* first, const char* second, const char* third);
    // Steps through the string table; -1 continues after the last index asked for.
    std::string NextText(int32_t index);
    void SetResourceCount(int32_t count) { resourceCount = count; }
    // The string source (tests give their own); the program's string table by default.
    void SetStringSource(std::function<const char*(int32_t)> source);

    // ---- registry and version
    // Writes the program directory under "Software\Mirel Software\<title>" value "Path".
    // False when there is no program directory or the write failed.
    bool SaveProgramPath();
    // "<title> v1.24" and the build and contact lines, "\n" or "<br>" between them.
    std::string VersionText(bool html);
    int32_t GetVersion() const { return version; }

    void CreateTooltipManager();
    TooltipManager* GetTooltipManager() const { return tooltips.get(); }

    // ---- the dice generator
    Random& GetRandom() { return *random; }
    // The holder through which the board's dice draw (it points at the generator).
    TRandomMersenne** GeneratorHolder() { return &generatorPointer; }

    const DateTime& GetStartTime() const { return startTime; }

    // Status flags.
    bool aborting = false;
    bool corrupt = false;
    bool startingUp = true;
    bool shuttingDown = false;
    bool multiplayer = false;
    bool client = false;
    bool server = false;

protected:
    // The registry store SaveProgramPath writes with; tests replace it.
    virtual std::unique_ptr<RegAppSettings> MakeProgramPathSettings();

private:
    std::unique_ptr<char[]> name;
    std::unique_ptr<char[]> title;
    std::unique_ptr<char[]> extraText;
    std::unique_ptr<char[]> programDirectory;
    std::unique_ptr<char[]> dataDirectory;
    platform::Window* toolParent = nullptr;
    ProgramPathSource* frame = nullptr;
    DateTime startTime;
    int32_t textCount = 0;
    const char* const* texts = nullptr;
    platform::Window* windowObject = nullptr;
    bool ownsWindowObject = false;
    int32_t version = 124;
    std::unique_ptr<Random> random;
    TRandomMersenne* generatorPointer = nullptr;
    platform::Window* toolWindow = nullptr;
    platform::Window* attachedWindow = nullptr;
    std::unique_ptr<TooltipManager> tooltips;
    std::function<const char*(int32_t)> stringSource;
    int32_t resourceCount = 0;
    int32_t nextText = 0;
};

// Where the program writes its own files ("bg.ini", "SavedGames", "Temp"): the folder
// itself when it can be written, else the user's data folder (UserDataFolder), made
// when missing. Read-only files (atlas, sounds, help) stay where they are.
std::string WritableFolderFor(std::string_view folder);
// $XDG_DATA_HOME/varnley, by default ~/.local/share/varnley (program form).
std::string UserDataFolder();
// Whether files can be made in the folder (it exists and is writable).
bool IsWritableFolder(std::string_view folder);
// Tests decide which folders count as writable (an empty function restores the check).
void SetWritableFolderCheckForTest(std::function<bool(std::string_view)> check);
