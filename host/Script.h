// Scripts that drive a run: one command a line, "#" starts a comment.
//   wait 2.5            game seconds
//   key 23 | key left   a remote key by Android code or name
//   until "text" 10     wait until a log line contains text, at most 10 game seconds
//   until "a" "b" 10    the same for the first line holding any of the texts
//   shot out/a.png      screenshot of the current frame
//   quit                end now
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

struct ScriptCommand {
    enum class Kind { Wait, Key, Until, Shot, Quit };

    Kind kind = Kind::Quit;
    int line = 0;
    double seconds = 0.0;  // wait, until
    int keyCode = 0;       // key
    std::string text;      // shot: the file
    std::vector<std::string> texts;  // until: a line holding any of them ends the wait
};

// The remote key code of a name (left right up down center back menu playpause) or of a
// decimal code; null for anything else.
std::optional<int> keyCodeForName(const std::string& name);

// Null with `error` naming the line for the first line that is not a command.
std::optional<std::vector<ScriptCommand>> parseScript(const std::string& text, std::string& error);

}  // namespace host
