// Hands the key of the protected texture archives from the build settings to the engine.
#pragma once

namespace host {

// False, with a log line, when the setting is not four hexadecimal words: protected sheets
// then fail to load, each with its own line.
bool installArchiveKey();

}  // namespace host
