#include "StopSignal.h"

#include <csignal>

namespace host {
namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

void requestStop(int signal) { g_stopSignal = signal; }

}  // namespace

void installStopSignals() {
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
}

bool stopRequested() { return g_stopSignal != 0; }

int stopSignal() { return g_stopSignal; }

}  // namespace host
