#include "GameTest.h"

#include <json/reader.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Data/SaveCipher.h"

#include "engine/base/SettingsStore.h"

void GameTest::SetUp() {
    m_server = std::make_unique<ServerChild>(folder(), serverSettings());
    ASSERT_TRUE(m_server->start()) << "lanterna-server did not start:\n" << m_server->log();
    std::ofstream(folder() + "lanterna.json") << R"({"account_url": ")" << m_server->accountUrl() << R"("})";
}

void GameTest::TearDown() { m_server->stop(); }

std::vector<std::string> GameTest::options(const std::string& script, bool fast, const std::vector<std::string>& extra) {
    const std::string path = folder() + "script-" + std::to_string(++m_runs) + ".txt";
    std::ofstream(path) << script;
    std::vector<std::string> arguments = {"--data-dir", folder() + "player", "--config", folder() + "lanterna.json",
                                          "--script", path};
    if (fast) {
        arguments.push_back("--fast");
    }
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

RunResult GameTest::play(const std::string& script, bool fast, const std::vector<std::string>& extra) {
    GameRun run(folder() + "game-" + std::to_string(m_runs + 1) + ".log");
    RunResult result;
    if (run.start(options(script, fast, extra))) {
        result.status = run.finish();
    }
    result.output = run.output();
    return result;
}

std::unique_ptr<GameRun> GameTest::launch(const std::string& script, bool fast, const std::vector<std::string>& extra) {
    auto run = std::make_unique<GameRun>(folder() + "game-" + std::to_string(m_runs + 1) + ".log");
    run->start(options(script, fast, extra));
    return run;
}

std::string GameTest::shotFolder() const {
    const char* kept = std::getenv("LANTERNA_E2E_SHOTS");
    // Kept shots carry the test's name, so tests sharing the folder stay apart; an empty variable
    // counts as unset.
    return kept && *kept ? std::string(kept) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-"
                         : folder();
}

int64_t GameTest::playerId() const { return records().integer("SELECT id FROM accounts WHERE is_bot = 0"); }

namespace {

engine::SettingsStore playerStore(const std::string& folder) {
    engine::SettingsStore store;
    store.open(folder + "player/" + engine::SettingsStore::kFileName);
    return store;
}

}  // namespace

bool GameTest::savedFlag(const std::string& key) const { return playerStore(folder()).getBool(key); }

Json::Value GameTest::savedDocument() const {
    const std::string text = openSaveDocument(playerStore(folder()).getString("userData"));
    Json::Value document;
    std::istringstream in(text);
    // Text that does not parse gives the same null value as a missing document.
    if (text.empty() || !Json::parseFromStream(Json::CharReaderBuilder(), in, &document, nullptr)) {
        return Json::Value();
    }
    return document;
}
