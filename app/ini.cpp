/*
 * Loads bound variables from a profile file on construction and writes them back together, at the
 * latest in the destructor. The bindings hold bare pointers that are read again at destruction, so
 * the bound variables must outlive the INI object.
 */
#include "app/ini.h"

#include "common/filehelpers.h"
#include "platform/profile.h"

INI::INI(const char* fileName, const char* directory, IniBindingList list) : bindings(std::move(list))
{
    path = PathIn(directory ? directory : "", fileName ? fileName : "");
    ReadAll();
}

INI::~INI()
{
    if (!written)
        WriteAll();
}

void INI::ReadAll()
{
    for (IniBinding& binding : bindings) {
        if (binding.type == IniBinding::Int && binding.intValue) {
            *binding.intValue =
                platform::GetProfileInt(binding.section, binding.key, *binding.intValue, path);
        } else if (binding.type == IniBinding::Text && binding.textValue) {
            // No length limit: a profile line holds a value of any length.
            const std::string current = *binding.textValue;
            *binding.textValue =
                platform::GetProfileString(binding.section, binding.key, current.c_str(), path);
        }
    }
}

bool INI::WriteAll()
{
    // Set before the write and whatever its result, so the destructor writes only when WriteAll
    // was not called. A variable changed after this call needs another call to reach the file.
    written = true;
    std::vector<platform::ProfileEntry> entries;
    for (const IniBinding& binding : bindings) {
        if (binding.type == IniBinding::Int && binding.intValue)
            entries.push_back({binding.section, binding.key, std::to_string(*binding.intValue)});
        else if (binding.type == IniBinding::Text && binding.textValue)
            entries.push_back({binding.section, binding.key, *binding.textValue});
    }
    return platform::WriteProfileStrings(entries, path);
}
