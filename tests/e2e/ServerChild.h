// lanterna-server as its own process on a free loopback port, with its data folder; it can be
// stopped and started again on the same port, as a player's server goes away and comes back.
#pragma once

#include <string>
#include <vector>

#include "ChildProcess.h"

class ServerChild {
public:
    // `folder` holds the data folder and the logs; `settings` are extra "--key value" flags.
    ServerChild(std::string folder, std::vector<std::string> settings = {});

    // True once the server listens; the first start picks the port, later ones reuse it.
    bool start();
    void stop();

    // The account service's base address, ending in "/"; empty before the first start.
    const std::string& accountUrl() const { return m_accountUrl; }
    std::string databasePath() const { return m_folder + "server/lanterna.db"; }
    // What every start so far printed, in order.
    std::string log() const;

private:
    std::string logPath(int start) const;

    std::string m_folder;
    std::vector<std::string> m_settings;
    ChildProcess m_process;
    int m_starts = 0;
    std::string m_port;  // chosen at the first start
    std::string m_accountUrl;
};
