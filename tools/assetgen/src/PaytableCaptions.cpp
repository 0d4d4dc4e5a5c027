#include "PaytableCaptions.h"

#include "Machine.h"

#include <variant>

namespace assetgen {
namespace {

namespace slots = server::slots;
using slots::contains;
using slots::MachineDefinition;
using slots::PayRule;
using slots::SymbolSet;

// A line made of single symbols, one per reel, that the symbol takes part in: three of a kind,
// or the three pieces of one picture.
const PayRule* pictureLineOf(const MachineDefinition& definition, int symbol)
{
    for (const PayRule& rule : definition.payRules) {
        bool single = true;
        bool holds = false;
        for (const SymbolSet set : rule.reels) {
            single = single && set != 0 && (set & (set - 1)) == 0;
            holds = holds || contains(set, symbol);
        }
        if (single && holds) return &rule;
    }
    return nullptr;
}

const slots::Wild* wildOf(const MachineDefinition& definition, int symbol)
{
    for (const slots::Wild& wild : definition.wilds)
        if (wild.symbol == symbol) return &wild;
    return nullptr;
}

bool startsFeature(const MachineDefinition& definition, int symbol)
{
    if (const auto* series = std::get_if<slots::SeriesRule>(&definition.feature))
        for (const slots::TriggerSymbol& trigger : series->triggers)
            if (trigger.symbol == symbol) return true;
    if (const auto* single = std::get_if<slots::SingleRespinRule>(&definition.feature))
        return contains(single->trigger, symbol);
    return false;
}

}  // namespace

PaytableEntry paytableEntry(const std::string& machineKey, int symbol)
{
    const slots::MachineInfo* info = slots::findMachine(std::string_view(machineKey));
    if (info == nullptr) return {};
    const MachineDefinition& definition = slots::machineById(info->id).definition();
    if (const PayRule* line = pictureLineOf(definition, symbol)) return {"x" + std::to_string(line->pays), line->pays};
    if (const slots::Wild* wild = wildOf(definition, symbol))
        return {wild->multiplier > 1 ? "WILD x" + std::to_string(wild->multiplier) : "WILD", 0};
    if (startsFeature(definition, symbol)) return {"RESPIN", 0};
    return {};
}

}  // namespace assetgen
