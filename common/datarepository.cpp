/*
 * Gathers what the whole program shares, such as directories, windows, a text table and the random
 * generator, and lets it read and write settings and environment data. Settings travel as a list
 * of entries that point into the caller's buffers: entries are added first, then Read or Write
 * walks the list in order, with markers changing the key for the values after them. Resource texts
 * pass through one replaceable source and one substitution routine before they are returned as
 * strings. Text setters keep their own copies, while the text table, the frame and unowned windows
 * must outlive their use here. The folder functions at the end choose where files can be written,
 * and a test hook can replace their check.
 */
#include "common/datarepository.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/fstring.h"
#include "common/helpers.h"
#include "common/remotedebugger.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/window.h"
#include "resources/strings.h"

namespace {

constexpr size_t kMaxResourceText = 511;

// Kept inside a function so that it is built on first use; the returned reference lets the test
// hook replace the one shared check.
std::function<bool(std::string_view)>& WritableCheck()
{
    static std::function<bool(std::string_view)> check;
    return check;
}

// Replaces each '%' in turn by the text substitute(n) gives for the n-th (0 first);
// "%%" is one '%'. At most 511 characters.
template <typename Substitute> std::string Substituted(const std::string& pattern, Substitute substitute)
{
    std::string result;
    int count = 0;
    // The limit is tested before each step, but a substituted text is appended whole, so the
    // result can overshoot and is cut after the loop. Inserted text is not scanned again, so a '%'
    // inside it stays as it is.
    for (size_t i = 0; i < pattern.size() && result.size() < kMaxResourceText; ++i) {
        if (pattern[i] != '%') {
            result += pattern[i];
        } else if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            // The pair is handled before a placeholder and does not advance the count: "100%% of
            // %" with "5" gives "100% of 5". A lone '%' at the very end is still a placeholder.
            result += '%';
            ++i;
        } else {
            // The count advances even when the text is null, so a null first text leaves a gap and
            // the second placeholder still gets the second text.
            const char* text = substitute(count++);
            if (text)
                result += text;
        }
    }
    if (result.size() > kMaxResourceText)
        result.resize(kMaxResourceText);
    return result;
}

std::unique_ptr<char[]> Copy(const char* text)
{
    return text ? StrDup(text) : nullptr;
}

// A text of at most size - 1 bytes from a value read into a buffer of size bytes.
void StoreValue(const AppSettingsEntry& entry, const std::string& value)
{
    // Refusing sizes of zero or less also protects the cast below, which would turn a negative
    // size into a huge one.
    if (entry.data == nullptr || entry.size <= 0)
        return;
    const size_t room = static_cast<size_t>(entry.size);
    if (entry.type == AppSettingsEntry::kText) {
        // The text ends at its first zero byte, and one byte of the buffer is kept for the
        // terminator: with size 5, "abcdefg" is stored as "abcd" plus the zero.
        const size_t length = std::min(std::strlen(value.c_str()), room - 1);
        std::memcpy(entry.data, value.data(), length);
        entry.data[length] = '\0';
    } else {
        // A value shorter than the buffer leaves the remaining bytes as they were.
        std::memcpy(entry.data, value.data(), std::min(value.size(), room));
    }
}

} // namespace

// ---------------------------------------------------------------- settings store

AppSettingsEntry::AppSettingsEntry(std::string subKey, std::string valueName, int32_t type, char* data,
                                   int32_t size)
    : subKey(std::move(subKey)), valueName(std::move(valueName)), type(type), data(data), size(size)
{}

// The text must be non-empty to act as a marker; otherwise the key walk takes the entry for a
// value without a buffer, which Write counts as a failure.
void ApplicationSettings::AddMarker(const char* subKey)
{
    entries.emplace_back(subKey ? subKey : "", "", 0, nullptr, 0);
}

// Only the pointer is kept, so the buffer has to stay alive until the last Read or Write that uses
// this list.
void ApplicationSettings::AddValue(const char* valueName, int32_t type, char* data, int32_t size)
{
    entries.emplace_back("", valueName ? valueName : "", type, data, size);
}

RegAppSettings::RegAppSettings(std::string rootKey, std::string subKey)
    : rootKey(std::move(rootKey)), subKey(std::move(subKey))
{}

void RegAppSettings::Read()
{
    if (entries.empty())
        return;
    const std::string storeKey = subKey.empty() ? rootKey : rootKey + "\\" + subKey;
    std::string currentKey = storeKey;
    for (const AppSettingsEntry& entry : entries) {
        if (!entry.subKey.empty()) {
            // Built from the store's key and not from the current one, so markers replace each
            // other instead of nesting: below "K", markers "A" and then "B" give "K\A" and then
            // "K\B".
            currentKey = storeKey + "\\" + entry.subKey;
            continue;
        }
        std::string value;
        int32_t storedType = 0;
        // A value of another type would be read as the wrong kind of data: the buffer
        // keeps its default.
        if (ReadValue(currentKey, entry, value, storedType) && storedType == entry.type)
            StoreValue(entry, value);
    }
}

// One failed value does not stop the rest; it only clears the flag. The flag is set again at the
// start, so it speaks for this call alone, and an empty list counts as success.
void RegAppSettings::Write()
{
    writeSucceeded = true;
    if (entries.empty())
        return;
    const std::string storeKey = subKey.empty() ? rootKey : rootKey + "\\" + subKey;
    std::string currentKey = storeKey;
    for (const AppSettingsEntry& entry : entries) {
        if (!entry.subKey.empty()) {
            currentKey = storeKey + "\\" + entry.subKey;
            continue;
        }
        if (!WriteValue(currentKey, entry))
            writeSucceeded = false;
    }
}

bool RegAppSettings::ReadValue(const std::string& key, const AppSettingsEntry& entry, std::string& value,
                               int32_t& storedType)
{
    const std::optional<std::string> found = platform::RegistryRead(key, entry.valueName);
    if (!found)
        return false;
    value = *found;
    // With this implementation Read fills text entries only, since another entry type never
    // matches. A subclass that reports other types gets their raw bytes stored.
    storedType = AppSettingsEntry::kText; // the platform's registry keeps texts only
    return true;
}

bool RegAppSettings::WriteValue(const std::string& key, const AppSettingsEntry& entry)
{
    // Size zero is allowed and writes an empty value; a negative size would become huge in the
    // casts below.
    if (entry.data == nullptr || entry.size < 0)
        return false;
    std::string value;
    // A text is written without its terminator, and strnlen stops at the buffer's end if there is
    // none. Other types are written as the full size bytes.
    if (entry.type == AppSettingsEntry::kText)
        value.assign(entry.data, strnlen(entry.data, static_cast<size_t>(entry.size)));
    else
        value.assign(entry.data, static_cast<size_t>(entry.size));
    return platform::RegistryWrite(key, entry.valueName, value);
}

// ---------------------------------------------------------------- hint rectangles

TooltipManager::TooltipManager(DataRepository& owner) : owner(owner)
{
    Recreate();
}

TooltipManager::~TooltipManager() = default;

// Numbering starts again at 0, so ids and ToolRect pointers obtained earlier must not be used
// afterwards.
void TooltipManager::Recreate()
{
    tools.clear();
    nextId = 0;
}

// The id is not returned: tools are numbered from 0 in the order they are added, counting text and
// callback tools together. The text is copied, so the caller's may go.
void TooltipManager::AddTool(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text)
{
    auto tool = std::make_unique<ToolRect>();
    tool->left = left;
    tool->top = top;
    tool->right = right;
    tool->bottom = bottom;
    tool->text = Copy(text);
    tool->id = nextId++;
    tool->toolInfoId = 0;
    tools.push_back(std::move(tool));
}

void TooltipManager::AddCallbackTool(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t id)
{
    auto tool = std::make_unique<ToolRect>();
    tool->left = left;
    tool->top = top;
    tool->right = right;
    tool->bottom = bottom;
    tool->id = nextId++;
    // The caller's id is kept apart from the lookup id. If the first tool is added with id 700,
    // FindTool(0) finds it and its toolInfoId is 700.
    tool->toolInfoId = id;
    tools.push_back(std::move(tool));
}

// The pointer stays good while more tools are added, because the vector holds pointers and not the
// rectangles themselves.
ToolRect* TooltipManager::FindTool(int32_t id)
{
    for (const std::unique_ptr<ToolRect>& tool : tools)
        if (tool->id == id)
            return tool.get();
    return nullptr;
}

// Null means either an unknown id or a tool without text, such as a callback tool.
const char* TooltipManager::TextOf(int32_t id)
{
    const ToolRect* tool = FindTool(id);
    return tool ? tool->text.get() : nullptr;
}

// ---------------------------------------------------------------- the repository

DataRepository::DataRepository(const char* name)
    : name(Copy(name)), startTime(DateTime::Now()), random(std::make_unique<Random>()),
      stringSource([](int32_t id) { return ::LoadString(id); })
{
    // The generator belongs to the object that random holds for the repository's whole life, so
    // the address given out by GeneratorHolder stays usable just as long.
    generatorPointer = &random->Generator();
}

DataRepository::~DataRepository()
{
    // Runs before the members are destroyed. The attached window, tool window and tool parent are
    // not deleted here.
    if (ownsWindowObject)
        delete windowObject;
}

std::string DataRepository::StatusText()
{
    std::string text = name ? name.get() : "";
    text += " status:";
    const std::pair<bool, const char*> flags[] = {
        {aborting, " aborting"}, {startingUp, " starting up"},  {shuttingDown, " shutting down"},
        {corrupt, " corrupt"},   {multiplayer, " multiplayer"}, {client, " client"},
        {server, " server"},
    };
    for (const auto& [set, word] : flags)
        if (set)
            text += word;
    return text;
}

// Acts on the attached window, not on the one given to SetWindowObject. Clearing the pointer makes
// a second call harmless, as deleting null does nothing.
void DataRepository::DeleteWindowObject()
{
    delete attachedWindow;
    attachedWindow = nullptr;
}

// The pointer refers to the stored text or to the frame's, so it should not be kept across a later
// SetProgramDirectory. Setting null brings the frame's path back.
const char* DataRepository::GetProgramDirectory() const
{
    if (programDirectory)
        return programDirectory.get();
    if (frame)
        return frame->GetProgramPath();
    return nullptr;
}

const char* DataRepository::GetDataDirectory() const
{
    if (dataDirectory)
        return dataDirectory.get();
    return GetProgramDirectory();
}

void DataRepository::SetProgramDirectory(const char* text)
{
    programDirectory = Copy(text);
}

void DataRepository::SetDataDirectory(const char* text)
{
    // The new copy is made before the old text is freed, so passing the result of GetDataDirectory
    // is fine.
    dataDirectory = Copy(text);
}

void DataRepository::SetExtraText(const char* text)
{
    extraText = Copy(text);
}

void DataRepository::SetTitle(const char* text)
{
    title = Copy(text);
}

void DataRepository::SetWindowObject(platform::Window* window, bool owned)
{
    // Without this test, setting an owned window again would delete it and then store the dead
    // pointer. The owned argument is ignored in that case, so ownership stays as it was.
    if (window == windowObject)
        return;
    if (ownsWindowObject)
        delete windowObject;
    windowObject = window;
    ownsWindowObject = owned;
}

void DataRepository::SetTexts(int32_t highestIndex, const char* const* table)
{
    // Holds the highest valid index, not a number of entries: 2 means a table of three, which is
    // why TextAt accepts index == textCount.
    textCount = highestIndex;
    texts = table;
}

const char* DataRepository::TextAt(int32_t index) const
{
    if (texts == nullptr || index < 0 || index > textCount)
        return nullptr;
    return texts[index];
}

int32_t DataRepository::IntAt(int32_t index) const
{
    const char* text = TextAt(index);
    // A stored text that reads as -1 cannot be told from a missing entry.
    if (text == nullptr)
        return -1;
    FString reader = FString::FromText(text);
    return reader.ReadInt();
}

// Codes can share an index: 61 and 64 both give 3. Index 1 has no case of its own and comes from
// the default alone.
int32_t DataRepository::CountryIndex(int32_t countryCode)
{
    switch (countryCode) {
    case 44:
    case 353:
        return 0;
    case 43:
        return 2;
    case 61:
    case 64:
        return 3;
    case 32:
        return 4;
    case 55:
        return 5;
    case 1:
        return 6;
    case 45:
        return 7;
    case 33:
        return 8;
    case 49:
        return 9;
    case 39:
        return 10;
    case 31:
        return 11;
    case 34:
    case 351:
        return 12;
    default:
        return 1;
    }
}

int32_t DataRepository::Country()
{
    const int32_t code = platform::CountryCode();
    if (RemoteDebugger* trace = GetTraceChannel())
        *trace << "Country=" << static_cast<int>(code) << "\n";
    return CountryIndex(code);
}

int32_t DataRepository::LanguageIndex(std::string_view languageCode)
{
    if (languageCode.size() < 2)
        return 0;
    // Only the first two letters count, in either case, so "de_AT" and "DE" both give 3.
    const char letters[3] = {ToUpper(languageCode[0]), ToUpper(languageCode[1]), '\0'};
    const std::string_view two(letters, 2);
    if (two == "DE")
        return 3;
    if (two == "ES")
        return 1;
    if (two == "FR")
        return 2;
    if (two == "IT")
        return 5;
    if (two == "PT")
        return 4;
    return 0; // "EN" and everything else
}

int32_t DataRepository::Language()
{
    return LanguageIndex(platform::LanguageCode());
}

// The registry is asked only when the platform gives no name.
std::string DataRepository::UserName()
{
    std::string user = NetworkUserName();
    if (user.empty())
        user = ExplorerUserName();
    return user;
}

std::string DataRepository::NetworkUserName()
{
    return platform::UserName().value_or(std::string());
}

std::string DataRepository::ExplorerUserName()
{
    // The desktop's own logon name lives in the registry, which keeps nothing here.
    std::string user =
        platform::RegistryRead("HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer",
                               "Logon User Name")
            .value_or(std::string());
    if (user.size() > 199)
        user.resize(199);
    return user;
}

void DataRepository::SetStringSource(std::function<const char*(int32_t)> source)
{
    stringSource = std::move(source);
}

std::string DataRepository::LoadText(int32_t id)
{
    // An empty source is allowed and makes every text empty. The result is copied at once, so the
    // source may reuse its buffer.
    const char* text = stringSource ? stringSource(id) : nullptr;
    return text ? std::string(text) : std::string();
}

std::string DataRepository::LoadTextWith(int32_t id, const char* text)
{
    return Substituted(LoadText(id), [text](int) { return text; });
}

std::string DataRepository::LoadTextWithNumber(int32_t id, int32_t value)
{
    const std::string number = std::to_string(value);
    // The string outlives the call that borrows its characters, and the same number goes into
    // every placeholder.
    return LoadTextWith(id, number.c_str());
}

std::string DataRepository::LoadTextWith2(int32_t id, const char* first, const char* second)
{
    return Substituted(LoadText(id), [first, second](int n) { return n == 0 ? first : second; });
}

std::string DataRepository::LoadTextWith3(int32_t id, const char* first, const char* second,
                                          const char* third)
{
    return Substituted(LoadText(id), [first, second, third](int n) {
        return n == 0 ? first : n == 1 ? second : third;
    });
}

// The position stops at the last index. With a resource count of 3, NextText(0) and then three
// calls with -1 load 0, 1, 2 and 2 again.
std::string DataRepository::NextText(int32_t index)
{
    if (index == -1)
        index = nextText;
    if (index + 1 < resourceCount)
        nextText = index + 1;
    return LoadText(index);
}

std::unique_ptr<RegAppSettings> DataRepository::MakeProgramPathSettings()
{
    // The sub-key is empty, so the marker added by SaveProgramPath carries the whole path below
    // the root.
    return std::make_unique<RegistryDRSettings>("HKEY_CURRENT_USER", "");
}

bool DataRepository::SaveProgramPath()
{
    const char* directory = GetProgramDirectory();
    if (directory == nullptr)
        return false;
    char path[400] = {};
    StrCopy(directory, path, static_cast<int>(sizeof(path)));
    std::unique_ptr<RegAppSettings> settings = MakeProgramPathSettings();
    // The fixed prefix keeps the marker non-empty even when no title is set.
    const std::string key = std::string("Software\\Mirel Software\\") + (title ? title.get() : "");
    settings->AddMarker(key.c_str());
    // The whole buffer size is given, but WriteValue stops at the first zero byte. The buffer is
    // local, which is enough because Write runs before the function returns.
    settings->AddValue("Path", AppSettingsEntry::kText, path, sizeof(path));
    settings->Write();
    return settings->WriteSucceeded();
}

std::string DataRepository::VersionText(bool html)
{
    const char* separator = html ? "<br>" : "\n";
    std::string text = title ? title.get() : "";
    text += " v";
    text += HundredthsToString(version);
    text += separator;
    text += "Built for Linux";
    text += separator;
    text += "Mirel Software";
    return text;
}

void DataRepository::CreateTooltipManager()
{
    // Replaces an earlier manager together with its tools, so a pointer from GetTooltipManager has
    // to be fetched again.
    tooltips = std::make_unique<TooltipManager>(*this);
}

// ---------------------------------------------------------------- writable folders

bool IsWritableFolder(std::string_view folder)
{
    // A test's check takes over completely, and WritableFolderFor follows it too, as it asks
    // through this function.
    if (WritableCheck())
        return WritableCheck()(folder);
    return platform::IsWritableFolder(folder);
}

void SetWritableFolderCheckForTest(std::function<bool(std::string_view)> check)
{
    WritableCheck() = std::move(check);
}

std::string UserDataFolder()
{
    const std::string home = platform::UserDataHome();
    // Without a home the result stays empty; appending anyway would name a folder at the root of
    // the file system.
    return home.empty() ? std::string() : home + "/varnley";
}

// The result may still not be writable: with no user folder the original one comes back, and the
// outcome of making the folders is not looked at. Callers must handle a failed write.
std::string WritableFolderFor(std::string_view folder)
{
    if (IsWritableFolder(folder))
        return std::string(folder);
    const std::string userFolder = UserDataFolder();
    if (userFolder.empty())
        return std::string(folder);
    platform::MakeFolders(userFolder);
    return userFolder;
}
