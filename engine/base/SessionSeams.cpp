#include "engine/base/SessionSeams.h"

namespace engine::session {
namespace {

RequestRecorder* g_recorder = nullptr;
RequestReplayer* g_replayer = nullptr;

}  // namespace

RequestRecorder* activeRecorder() { return g_recorder; }
RequestReplayer* activeReplayer() { return g_replayer; }
void setActiveRecorder(RequestRecorder* recorder) { g_recorder = recorder; }
void setActiveReplayer(RequestReplayer* replayer) { g_replayer = replayer; }

}  // namespace engine::session
