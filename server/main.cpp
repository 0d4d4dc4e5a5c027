// lanterna-server: the account and game-play services in one process.
//   lanterna-server [--config FILE] [--port N] [--data-dir DIR] [--key value ...]
//   lanterna-server simulate MACHINE SPINS [SEED]
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "core/Settings.h"
#include "http/Server.h"
#include "slots/Simulation.h"

namespace {

std::string drainLine(const server::DrainReport& report) {
    return "drained in " + std::to_string(report.took.count()) + " ms: " + std::to_string(report.atWorkWhenBegun) +
           " requests at work at the signal, " + std::to_string(report.answered) + " answered, " +
           std::to_string(report.refused) + " refused (503), " + std::to_string(report.unanswered) + " unanswered";
}

int serve(const std::vector<std::string>& arguments) {
    const server::SettingsResult loaded = server::loadSettings(arguments);
    if (!loaded.settings) {
        std::fprintf(stderr, "lanterna-server: %s\n", loaded.error.c_str());
        return 2;
    }
    // Termination signals are taken by a waiting thread: the first drains and stops the server,
    // a second stops it at once. SIGUSR1 is the drain's own word that it is done.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    const auto log = server::logToStandardError;
    bool abrupt = false;
    try {
        server::Server service(server::ServerOptions{*loaded.settings});
        log("settings: " + server::describeSettings(*loaded.settings));
        std::atomic<bool> stopping{false};
        std::thread waiter([&] {
            int received = 0;
            do {
                sigwait(&signals, &received);
            } while (received == SIGUSR1);
            stopping = true;
            const auto patience = std::chrono::milliseconds(loaded.settings->drainTimeoutMs);
            log(std::string(received == SIGINT ? "SIGINT" : "SIGTERM") + ": draining for at most " +
                std::to_string(patience.count()) + " ms; a second signal stops at once");
            std::thread drainer([&] {
                log(drainLine(service.drain(patience)));
                service.stop();
                kill(getpid(), SIGUSR1);
            });
            sigwait(&signals, &received);
            if (received != SIGUSR1) {
                abrupt = true;
                log("second signal: stopping at once");
                service.stop();
            }
            drainer.join();
        });
        service.run();
        if (!stopping) {
            // The accept loop ended on its own: the blocked signal wakes the waiter.
            kill(getpid(), SIGTERM);
        }
        waiter.join();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lanterna-server: %s\n", error.what());
        return 1;
    }
    return abrupt ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "simulate") {
        return server::slots::runSimulateCommand(argc - 2, argv + 2);
    }
    if (argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::printf("usage: lanterna-server [--config FILE] [--port N] [--data-dir DIR] [--<setting> VALUE ...]\n"
                    "       lanterna-server simulate MACHINE SPINS [SEED]\n");
        return 0;
    }
    return serve(std::vector<std::string>(argv + 1, argv + argc));
}
