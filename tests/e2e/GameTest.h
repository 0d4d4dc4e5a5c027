// The fixture of the end-to-end suites: a fresh folder, a lanterna-server child on a free port,
// and the real game run headless with scripts against it, its player data kept in the folder
// between runs as on a device.
#pragma once

#include <gtest/gtest.h>
#include <json/value.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GameRun.h"
#include "GameScripts.h"
#include "ServerChild.h"
#include "ServerRecords.h"
#include "TempFolder.h"

struct RunResult {
    int status = -1;
    std::string output;
};

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Extra "--key value" settings of the server; suites that need other rules override it.
    virtual std::vector<std::string> serverSettings() const { return {}; }

    // Plays `script` to its end; `fast` steps frames as fast as they run; `extra` options go
    // on the command line too.
    RunResult play(const std::string& script, bool fast = true, const std::vector<std::string>& extra = {});
    // Starts a run of `script` and hands it over, for tests that act while the game plays.
    std::unique_ptr<GameRun> launch(const std::string& script, bool fast = true, const std::vector<std::string>& extra = {});

    ServerChild& server() { return *m_server; }
    ServerRecords records() const { return ServerRecords(m_server->databasePath()); }
    // The one player that is not a bot.
    int64_t playerId() const;
    AccountRecord account() const { return records().account(playerId()); }

    // A flag of the game's settings store as the last run left it on disk.
    bool savedFlag(const std::string& key) const;
    // The player's encrypted save document, opened; null when there is none.
    Json::Value savedDocument() const;
    const std::string& folder() const { return m_folder.path(); }
    // Where screenshots go: LANTERNA_E2E_SHOTS keeps them for a look after the run, else the folder.
    std::string shotFolder() const;

    static constexpr const char* kEnterGame = game_scripts::kEnterGame;
    static constexpr const char* kGuide = game_scripts::kGuide;
    static constexpr const char* kSpinPlayed = game_scripts::kSpinPlayed;
    static constexpr const char* kAutoSpin = game_scripts::kAutoSpin;

private:
    std::vector<std::string> options(const std::string& script, bool fast, const std::vector<std::string>& extra);

    TempFolder m_folder;
    std::unique_ptr<ServerChild> m_server;
    int m_runs = 0;
};
