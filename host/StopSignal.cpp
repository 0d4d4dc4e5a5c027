/*
 * The handler only sets a flag, which the frame loop reads through stopRequested to end the run
 * itself.
 */
#include "StopSignal.h"

#include <csignal>

namespace host {
namespace {

// A volatile sig_atomic_t is a type that a signal handler may write.
volatile std::sig_atomic_t g_stopRequested = 0;

void requestStop(int) { g_stopRequested = 1; }

}  // namespace

void installStopSignals() {
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
}

bool stopRequested() { return g_stopRequested != 0; }

}  // namespace host
