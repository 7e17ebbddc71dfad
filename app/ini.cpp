/*
 * Ties variables of the program to entries of a settings file for as long as an object lives. The
 * constructor builds the path and reads the entries, with each variable's current value as the
 * default, and the destructor writes the values back. The bound variables must therefore outlive
 * the object.
 */
#include "app/ini.h"

#include "platform/profile.h"

INI::INI(const char* fileName, const char* directory, IniBindingList list) : bindings(std::move(list))
{
    const std::string name = fileName ? fileName : "";
    if (directory && *directory) {
        path = directory;
        // "C:\bg" and "C:\bg\" both give "C:\bg\bg.ini" for "bg.ini".
        if (path.back() != '\\' && path.back() != '/')
            path += '\\';
        path += name;
    } else {
        path = name;
    }
    ReadAll();
}

INI::~INI()
{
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
    bool ok = true;
    for (const IniBinding& binding : bindings) {
        std::string value;
        if (binding.type == IniBinding::Int && binding.intValue)
            value = std::to_string(*binding.intValue);
        else if (binding.type == IniBinding::Text && binding.textValue)
            value = *binding.textValue;
        else
            continue;
        // The write stands before "&& ok" so that one failure does not stop the later bindings
        // from being written.
        ok =
            platform::WriteProfileString(binding.section.c_str(), binding.key.c_str(), value.c_str(), path) &&
            ok;
    }
    return ok;
}
