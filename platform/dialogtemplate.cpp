#include "platform/dialogtemplate.h"

#include <map>

namespace platform {

namespace {

std::map<int, const DialogTemplate*>& TemplateRegistry()
{
    static std::map<int, const DialogTemplate*> registry;
    return registry;
}

// Windows' MulDiv(units, base, divisor): the exact quotient rounded half away from zero.
int MulDivRound(int units, int base, int divisor)
{
    const long long product = static_cast<long long>(units) * base;
    const long long half = divisor / 2;
    const long long rounded = product >= 0 ? (product + half) / divisor : -((-product + half) / divisor);
    return static_cast<int>(rounded);
}

} // namespace

int DialogUnitsToPixelsX(int units, DialogBaseUnits base)
{
    return MulDivRound(units, base.x, 4);
}

int DialogUnitsToPixelsY(int units, DialogBaseUnits base)
{
    return MulDivRound(units, base.y, 8);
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
