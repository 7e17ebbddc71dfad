#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One setting of "bg.ini": a section and key bound to a variable of the program. The
// variable is read over its current value (the default) and written back as it is.
struct IniBinding
{
    enum Type
    {
        Int = 1,
        Text = 2,
    };

    static IniBinding ForInt(const char* section, const char* key, int32_t* value)
    {
        return IniBinding{section, key, Int, value, nullptr};
    }
    static IniBinding ForText(const char* section, const char* key, std::string* value)
    {
        return IniBinding{section, key, Text, nullptr, value};
    }

    std::string section;
    std::string key;
    int type = Int;
    int32_t* intValue = nullptr;      // not owned
    std::string* textValue = nullptr; // not owned
};

using IniBindingList = std::vector<IniBinding>;

// A settings file bound variable by variable: every binding is read when it is made
// and written back when it goes (unless WriteAll has written them already).
class INI
{
public:
    // directory may be null or empty: the file name alone is the path.
    INI(const char* fileName, const char* directory, IniBindingList bindings);
    ~INI();
    INI(const INI&) = delete;
    INI& operator=(const INI&) = delete;

    void ReadAll();
    // Writes every binding in one replacement of the file, so that a kill part-way
    // never leaves values of two sessions in it. False when the file was not written.
    bool WriteAll();

    const std::string& GetPath() const { return path; }
    const IniBindingList& GetBindings() const { return bindings; }

private:
    std::string path;
    IniBindingList bindings;
    bool written = false;
};
