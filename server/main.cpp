// lanterna-server: the account and game-play services in one process.
//   lanterna-server [--config FILE] [--port N] [--data-dir DIR] [--key value ...]
//   lanterna-server simulate MACHINE SPINS [SEED]
#include <signal.h>
#include <unistd.h>

#include <atomic>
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

int serve(const std::vector<std::string>& arguments) {
    const server::SettingsResult loaded = server::loadSettings(arguments);
    if (!loaded.settings) {
        std::fprintf(stderr, "lanterna-server: %s\n", loaded.error.c_str());
        return 2;
    }
    // Termination signals are taken by a waiting thread, which stops the server cleanly.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        server::Server service(server::ServerOptions{*loaded.settings});
        server::logToStandardError("settings: " + server::describeSettings(*loaded.settings));
        std::atomic<bool> stopping{false};
        std::thread waiter([&service, &stopping, signals] {
            int received = 0;
            sigwait(&signals, &received);
            stopping = true;
            service.stop();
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
    return 0;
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
