/*
 * Copies the info of each definition into a list on first use and searches it in order; the
 * pointers returned lead into that list, which stays unchanged afterwards.
 */
#include "MachineCatalogue.h"

#include "MachineDefinition.h"

#include <charconv>
#include <vector>

namespace server::slots {

std::span<const MachineInfo> machineCatalogue()
{
    static const std::vector<MachineInfo> catalogue = [] {
        std::vector<MachineInfo> infos;
        for (const MachineDefinition& definition : machineDefinitions()) infos.push_back(definition.info);
        return infos;
    }();
    return catalogue;
}

const MachineInfo* findMachine(int machineId)
{
    for (const MachineInfo& info : machineCatalogue())
        if (info.id == machineId) return &info;
    return nullptr;
}

const MachineInfo* findMachine(std::string_view idOrKey)
{
    int id = 0;
    const char* end = idOrKey.data() + idOrKey.size();
    // The whole text must be a number to count as an id: "109" does, while "109x" is compared with
    // the keys.
    if (const auto [stop, error] = std::from_chars(idOrKey.data(), end, id); error == std::errc() && stop == end)
        return findMachine(id);
    for (const MachineInfo& info : machineCatalogue())
        if (info.key == idOrKey) return &info;
    return nullptr;
}

}  // namespace server::slots
