#include "engine/session/SessionTaps.h"

namespace engine::session {
namespace {

SessionRecorder* g_recorder = nullptr;
SessionPlayer* g_player = nullptr;

}  // namespace

SessionRecorder* activeRecorder() { return g_recorder; }
SessionPlayer* activePlayer() { return g_player; }
void setActiveRecorder(SessionRecorder* recorder) { g_recorder = recorder; }
void setActivePlayer(SessionPlayer* player) { g_player = player; }

}  // namespace engine::session
