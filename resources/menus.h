#pragma once

#include <span>

#include "platform/menu.h"

// The program's menu resources: the board's menu bar, the plain view's, the HTML view's
// pop-up, the browser's menu bar and the board editor's.
constexpr int kBoardMenuId = 10;
constexpr int kPlainViewMenuId = 60;
constexpr int kHtmlPopupMenuId = 70;
constexpr int kHtmlMenuId = 80;
constexpr int kEditorMenuId = 90;

// Every menu resource, in id order.
std::span<const platform::MenuTemplate> MenuTemplates();
// The template of a menu id; null when there is none.
const platform::MenuTemplate* GetMenuResource(int id);
// Registers every menu with the platform (again, when one was replaced), so that
// Frame::AssignMenu and Menu::FromResource find them.
void RegisterMenuTemplates();
