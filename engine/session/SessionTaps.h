// Where the seams of the outside world find the session being recorded or replayed: the
// network clients and the device clock ask here. At most one of the two is active; neither is
// in a plain run. Main thread only.
#pragma once

namespace engine::session {

class SessionRecorder;
class SessionPlayer;

SessionRecorder* activeRecorder();
SessionPlayer* activePlayer();
void setActiveRecorder(SessionRecorder* recorder);
void setActivePlayer(SessionPlayer* player);

}  // namespace engine::session
