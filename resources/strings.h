#pragma once

#include <span>
#include <string>

// The string table: menu and tool-bar hints by command id, the title, the welcome text
// and the game's messages ('%' stands for a player's name). Texts are Windows-1252.
constexpr int kTitleStringId = 1000;
constexpr int kWelcomeStringId = 1001;

struct StringResource
{
    int id;
    const char* text;
};

// Every entry, in id order.
std::span<const StringResource> StringTable();
// The text of a string id; null when the table has no entry for it.
const char* LoadString(int id);
// The text of a string id; empty when there is none.
std::string GetString(int id);
// The hint for a command id: its string up to the first "\n"; empty when it has none.
std::string MenuHintText(int commandId);
