// The generation as a list of independent jobs (a sheet, a family of pictures, the sounds, one
// machine each), so a run can make everything or only some of it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "OutputDir.h"
#include "TextureKey.h"

namespace assetgen {

struct GenerationContext {
    const OutputDir& out;
    const TextureKey& key;  // protects the machines' atlases
};

struct AssetJob {
    std::string name;
    std::function<void(const GenerationContext&)> run;
};

const std::vector<AssetJob>& assetJobs();

// Runs the named jobs (every job when the list is empty); false when a name is unknown.
bool generateAssets(const GenerationContext& context, const std::vector<std::string>& only);

}  // namespace assetgen
