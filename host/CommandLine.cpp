/*
 * Turns the arguments into HostOptions in one pass from left to right. Flags set a bool at once;
 * options with a value only aim valueSlot at their string, which one shared step after the chain
 * fills. The first bad argument ends the parse, and a repeated option keeps its last value.
 */
#include "CommandLine.h"

namespace host {

const char* const kUsage =
    "usage: lanterna [--help] [--headless] [--fast] [--script FILE] [--config FILE] [--data-dir DIR] [--log FILE] "
    "[--fullscreen]\n"
    "  --fast runs headless, in fixed 1/60 s steps as fast as the machine allows";

std::optional<HostOptions> parseCommandLine(const std::vector<std::string>& arguments, std::string& error) {
    HostOptions options;
    // Element 0 is parsed as an option too, so the program name must not be in the list.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::string* valueSlot = nullptr;
        if (argument == "--help" || argument == "-h") {
            options.showUsage = true;
        } else if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--fast") {
            options.fast = true;
        } else if (argument == "--fullscreen") {
            options.fullscreen = true;
        } else if (argument == "--script") {
            valueSlot = &options.scriptPath;
        } else if (argument == "--config") {
            valueSlot = &options.configPath;
        } else if (argument == "--data-dir") {
            valueSlot = &options.dataDir;
        } else if (argument == "--log") {
            valueSlot = &options.logPath;
        } else {
            error = "unknown option " + argument;
            return std::nullopt;
        }
        if (valueSlot) {
            // An empty value is refused like a missing one, but a value that looks like an option
            // is accepted: "--log --fast" sets logPath to "--fast" and leaves fast false.
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                error = argument + " needs a value";
                return std::nullopt;
            }
            *valueSlot = arguments[++i];
        }
    }
    // Fixed steps as fast as possible have no place in a window.
    options.headless = options.headless || options.fast;
    return options;
}

}  // namespace host
