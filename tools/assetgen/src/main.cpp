// assetgen OUTDIR [--texture-key K] [--only JOB ...]: draws the game's content into OUTDIR.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "AssetJobs.h"

namespace {

// Returns the exit code for a wrong command line, so main can pass it straight on; failures while
// generating give 1 instead.
int usage() {
    std::fprintf(stderr,
                 "usage: assetgen OUTDIR [--texture-key W,W,W,W] [--only JOB]...\n"
                 "  the key (four hex words) protects the machines' atlases; default: the\n"
                 "  LANTERNA_TEXTURE_KEY environment variable, else the development key\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    const char* fromEnvironment = std::getenv("LANTERNA_TEXTURE_KEY");
    // A variable that is set but empty counts as unset. The options are read afterwards, so
    // --texture-key overrides it.
    std::string keyText = fromEnvironment && *fromEnvironment ? fromEnvironment : assetgen::kDefaultTextureKey;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option without its value, as the last argument, matches no branch and ends in the
        // usage text.
        if (arg == "--texture-key" && i + 1 < argc) {
            keyText = argv[++i];
        } else if (arg == "--only" && i + 1 < argc) {
            only.emplace_back(argv[++i]);
        } else if (!arg.empty() && arg[0] != '-' && outDir.empty()) {
            outDir = arg;
        } else {
            return usage();
        }
    }
    if (outDir.empty()) {
        return usage();
    }
    // Checked before the output folder is opened or a job runs. A bad key from the environment is
    // refused here too.
    const auto key = assetgen::parseTextureKey(keyText);
    if (!key) {
        std::fprintf(stderr, "assetgen: the texture key must be four comma-separated hex words\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    try {
        const assetgen::OutputDir out(outDir);
        // False is treated as a job name that does not exist, so the known names are listed.
        if (!assetgen::generateAssets({out, *key}, only)) {
            std::fprintf(stderr, "assetgen: unknown job; jobs are:");
            for (const auto& job : assetgen::assetJobs()) {
                std::fprintf(stderr, " %s", job.name.c_str());
            }
            std::fprintf(stderr, "\n");
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("assetgen: content written to %s in %.1f s\n", outDir.c_str(), seconds);
    return 0;
}
