#include "Script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "engine/scene/KeypadDispatcher.h"

namespace host {
namespace {

std::optional<double> parseSeconds(const std::string& word) {
    // Without this test an empty word would pass as 0, because strtod would stop at once on the
    // closing null character.
    if (word.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(word.c_str(), &end);
    // Each test catches something strtod lets through: errno a number out of range, `end` trailing
    // text as in "2.5s" or no number at all, isfinite the words "inf" and "nan".
    if (errno != 0 || *end != '\0' || !std::isfinite(value) || value < 0.0) {
        return std::nullopt;
    }
    return value;
}

// Splits a line into words; a word in double quotes may hold spaces.
std::optional<std::vector<std::string>> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        // A carriage return counts as a space, so scripts with Windows line ends read the same.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
        } else if (line[i] == '#') {
            break;
        } else if (line[i] == '"') {
            // The search for the closing quote runs over spaces and "#", so both may stand in a
            // quoted word. The quotes themselves are dropped, and "" gives an empty word.
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                return std::nullopt;
            }
            words.push_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            std::size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '#') {
                ++end;
            }
            words.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

std::optional<ScriptCommand> parseCommand(const std::vector<std::string>& words, std::string& problem) {
    ScriptCommand command;
    const std::string& verb = words[0];
    const std::size_t arguments = words.size() - 1;
    if (verb == "wait" && arguments == 1) {
        command.kind = ScriptCommand::Kind::Wait;
        if (const auto seconds = parseSeconds(words[1])) {
            command.seconds = *seconds;
            return command;
        }
        problem = "wait needs a number of seconds";
    } else if (verb == "key" && arguments == 1) {
        command.kind = ScriptCommand::Kind::Key;
        if (const auto code = keyCodeForName(words[1])) {
            command.keyCode = *code;
            return command;
        }
        problem = "unknown key " + words[1];
    } else if (verb == "until" && arguments >= 2) {
        command.kind = ScriptCommand::Kind::Until;
        command.texts.assign(words.begin() + 1, words.end() - 1);
        const bool textsGiven =
            std::none_of(command.texts.begin(), command.texts.end(), [](const std::string& t) { return t.empty(); });
        if (const auto seconds = parseSeconds(words.back()); seconds && textsGiven) {
            command.seconds = *seconds;
            return command;
        }
        problem = "until needs one or more texts and a number of seconds";
    } else if (verb == "shot" && arguments == 1) {
        command.kind = ScriptCommand::Kind::Shot;
        command.text = words[1];
        return command;
    } else if (verb == "quit" && arguments == 0) {
        command.kind = ScriptCommand::Kind::Quit;
        return command;
    } else {
        problem = "not a command: " + verb + " with " + std::to_string(arguments) + " argument(s)";
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> keyCodeForName(const std::string& name) {
    static const std::pair<const char*, int> kNames[] = {
        {"left", engine::keys::kLeft},   {"right", engine::keys::kRight}, {"up", engine::keys::kUp},
        {"down", engine::keys::kDown},   {"center", engine::keys::kCenter}, {"back", engine::keys::kBack},
        {"menu", engine::keys::kMenu},   {"playpause", engine::keys::kPlayPause},
    };
    for (const auto& [keyName, code] : kNames) {
        if (name == keyName) {
            return code;
        }
    }
    // Four digits at most, and no sign, keep atoi within range: the largest code is 9999.
    if (name.empty() || name.size() > 4 || name.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::atoi(name.c_str());
}

std::optional<std::vector<ScriptCommand>> parseScript(const std::string& text, std::string& error) {
    std::vector<ScriptCommand> commands;
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines are counted too, so the number matches what a text editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        const auto words = splitWords(line);
        if (!words) {
            error = "line " + std::to_string(number) + ": unclosed quote";
            return std::nullopt;
        }
        if (words->empty()) {
            continue;
        }
        std::string problem;
        auto command = parseCommand(*words, problem);
        if (!command) {
            error = "line " + std::to_string(number) + ": " + problem;
            return std::nullopt;
        }
        command->line = number;
        commands.push_back(std::move(*command));
    }
    return commands;
}

}  // namespace host
