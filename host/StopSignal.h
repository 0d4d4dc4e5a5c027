// Ctrl-C and SIGTERM end the run the normal way (the director's end), so the program leaves
// through its usual clean-up instead of dying mid-frame.
#pragma once

namespace host {

void installStopSignals();
bool stopRequested();
// The signal that asked for the stop; 0 while none did.
int stopSignal();

}  // namespace host
