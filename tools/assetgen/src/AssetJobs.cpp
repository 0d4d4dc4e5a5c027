#include "AssetJobs.h"

#include <algorithm>

#include "FontFiles.h"
#include "MachineCatalogue.h"
#include "MachineSheets.h"
#include "ScreenPictures.h"
#include "ScreenSheets.h"
#include "Sounds.h"

namespace assetgen {

namespace {

std::vector<AssetJob> makeJobs() {
    using Writer = void (*)(const OutputDir&);
    const std::pair<const char*, Writer> plain[] = {
        {"fonts", writeFonts},
        {"sounds", writeSounds},
        {"pictures", writeScreenPictures},
        {"slotsmachine", writeSlotsMachineSheet},
        {"tv_menu", writeTvMenuSheet},
        {"controller_guide", writeControllerGuideSheet},
        {"topbar", writeTopBarSheet},
        {"dialog", writeDialogSheet},
        {"daily_bonus", writeDailyBonusSheet},
        {"match", writeMatchSheet},
        {"timer", writeTimerSheet},
        {"store_dialog", writeStoreSheet},
        {"celebration", writeCelebrationSheet},
    };
    std::vector<AssetJob> jobs;
    for (const auto& entry : plain) {
        const Writer writer = entry.second;
        jobs.push_back({entry.first, [writer](const GenerationContext& c) { writer(c.out); }});
    }
    for (const MachineArt& machine : machineCatalogue()) {
        jobs.push_back({machine.key, [&machine](const GenerationContext& c) { writeMachineAssets(machine, c.out, c.key); }});
    }
    return jobs;
}

}  // namespace

const std::vector<AssetJob>& assetJobs() {
    static const std::vector<AssetJob> jobs = makeJobs();
    return jobs;
}

bool generateAssets(const GenerationContext& context, const std::vector<std::string>& only) {
    const auto& jobs = assetJobs();
    // All names are checked before anything runs, so one unknown name means that no job writes its
    // files.
    for (const std::string& name : only) {
        if (std::none_of(jobs.begin(), jobs.end(), [&name](const AssetJob& j) { return j.name == name; })) {
            return false;
        }
    }
    for (const AssetJob& job : jobs) {
        // Jobs run in list order, and a name given twice still runs once.
        if (only.empty() || std::find(only.begin(), only.end(), job.name) != only.end()) {
            job.run(context);
        }
    }
    return true;
}

}  // namespace assetgen
