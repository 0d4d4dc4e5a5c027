#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "TestServer.h"
#include "core/Settings.h"

namespace server {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    // The environment belongs to the whole process: a LANTERNA_PORT of 9100 left behind would
    // break the test that expects 8377.
    void TearDown() override {
        unsetenv("LANTERNA_PORT");
        unsetenv("LANTERNA_BOTS");
        unsetenv("LANTERNA_DATA_DIR");
    }
    test::TempDir m_dir;
};

TEST_F(SettingsTest, DefaultsMatchTheClientsDevelopmentValues) {
    const SettingsResult result = loadSettings({"--data-dir", m_dir.path()});
    ASSERT_TRUE(result.settings) << result.error;
    EXPECT_EQ(result.settings->port, 8377);
    EXPECT_EQ(result.settings->signSecret, "LanternaDevelopmentSignSecret032");
    EXPECT_EQ(result.settings->storeKey, "lanterna-dev-store-key");
    EXPECT_EQ(result.settings->sqliteSynchronous, "full");
}

// The port is 9000 in the file and 9100 in the environment, so 9100 wins; bots go from 2 to 4 to
// 7, the flag's value. The tour length is set in the file alone and stays 60.
TEST_F(SettingsTest, FlagsOverrideEnvironmentWhichOverridesTheFile) {
    // The temporary stream closes at the end of this statement, so the file is complete before
    // loadSettings reads it.
    std::ofstream(m_dir.path() + "/lanterna.json")
        << R"({"port": 9000, "bots": 2, "tour_length": 60, "maintenance": true, "sign_secret": "FileSecretOfThirtyTwoCharacters0", "account_url": "ignored"})";
    setenv("LANTERNA_PORT", "9100", 1);
    setenv("LANTERNA_BOTS", "4", 1);
    const SettingsResult result = loadSettings({"--data-dir", m_dir.path(), "--bots=7"});
    ASSERT_TRUE(result.settings) << result.error;
    EXPECT_EQ(result.settings->port, 9100);
    EXPECT_EQ(result.settings->bots, 7);
    EXPECT_EQ(result.settings->tourLength, 60);
    EXPECT_TRUE(result.settings->maintenance);
    EXPECT_EQ(result.settings->signSecret, "FileSecretOfThirtyTwoCharacters0");
}

TEST_F(SettingsTest, BadInputIsRefusedWithAReason) {
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } cases[] = {
        {{"--port", "eighty"}, "bad value for setting port"},
        {{"--port", "-1"}, "bad value for setting port"},
        {{"--maintenance", "maybe"}, "bad value for setting maintenance"},
        {{"--no-such-thing", "1"}, "unknown option --no_such_thing"},
        {{"--port"}, "missing value for --port"},
        {{"stray"}, "unexpected argument stray"},
        {{"--config", "/nonexistent/lanterna.json"}, "cannot read settings file /nonexistent/lanterna.json"},
        {{"--sign_secret", "lanterna-dev-signing-secret-0032"}, "sign_secret must be 32 ASCII letters and digits"},
        {{"--sign_secret", "Short0"}, "sign_secret must be 32 ASCII letters and digits"},
        {{"--sign_secret", "LanternaDevelopmentSignSecret0321"}, "sign_secret must be 32 ASCII letters and digits"},
        {{"--store_key", ""}, "store_key must not be empty"},
        {{"--sqlite_synchronous", "off"}, "sqlite_synchronous must be full or normal"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"--data-dir", m_dir.path()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const SettingsResult result = loadSettings(arguments);
        EXPECT_FALSE(result.settings);
        EXPECT_EQ(result.error, c.error);
    }
}

TEST_F(SettingsTest, DescriptionLeavesSecretsOut) {
    Settings settings;
    // Both secrets start with "top-secret", so one search below covers the two. Finding the port
    // shows that the text is not simply empty.
    settings.signSecret = "top-secret-signing";
    settings.storeKey = "top-secret-store";
    const std::string text = describeSettings(settings);
    EXPECT_NE(text.find("port=8377"), std::string::npos);
    EXPECT_EQ(text.find("top-secret"), std::string::npos);
    EXPECT_EQ(text.find("sign_secret"), std::string::npos);
}

}  // namespace
}  // namespace server
