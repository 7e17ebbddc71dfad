/*
 * Converts dialog units to pixels and keeps one process-wide map from id to template address. The
 * functions that register, find and unregister templates share that map; it holds bare pointers,
 * so erasing an id frees nothing.
 */
#include "platform/dialogtemplate.h"

#include <map>

namespace platform {

namespace {

std::map<int, const DialogTemplate*>& TemplateRegistry()
{
    // Built on first use, so templates can be registered even during static initialisation
    // elsewhere.
    static std::map<int, const DialogTemplate*> registry;
    return registry;
}

// Truncated as the program's templates are measured (173 x 100 units give 259 x 162
// pixels with the 6 x 13 base units).
int Scale(int units, int base, int divisor)
{
    // The 64-bit product cannot overflow; only the quotient is narrowed to int.
    return static_cast<int>(static_cast<long long>(units) * base / divisor);
}

} // namespace

int DialogUnitsToPixelsX(int units, DialogBaseUnits base)
{
    return Scale(units, base.x, 4);
}

int DialogUnitsToPixelsY(int units, DialogBaseUnits base)
{
    return Scale(units, base.y, 8);
}

void RegisterDialogTemplate(const DialogTemplate& dialogTemplate)
{
    TemplateRegistry()[dialogTemplate.id] = &dialogTemplate;
}

void RegisterDialogTemplates(std::span<const DialogTemplate> templates)
{
    for (const DialogTemplate& dialogTemplate : templates)
        RegisterDialogTemplate(dialogTemplate);
}

const DialogTemplate* FindDialogTemplate(int id)
{
    const auto found = TemplateRegistry().find(id);
    return found == TemplateRegistry().end() ? nullptr : found->second;
}

void UnregisterDialogTemplate(int id)
{
    TemplateRegistry().erase(id);
}

} // namespace platform
