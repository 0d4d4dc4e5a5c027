// The build settings file on real files: damage of any shape reads as the defaults, and a
// setting of the wrong type is logged by name and keeps its default.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Data/BuildSettings.h"
#include "engine/base/Log.h"

namespace {

namespace fs = std::filesystem;

// The settings are static and outlive a test, so the fixture loads the defaults before and after
// each one and keeps two of them to compare with.
class BuildSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = fs::temp_directory_path() / ("lanterna-build-settings-" + std::to_string(::getpid()) + ".json");
        // /dev/null is no folder, so nothing can be opened below it and the load falls back to the
        // defaults.
        BuildSettings::load("/dev/null/lanterna.json");
        m_defaultUrl = BuildSettings::accountUrl();
        m_defaultStoreKey = BuildSettings::storeKey();
    }
    void TearDown() override {
        fs::remove(m_path);
        BuildSettings::load("/dev/null/lanterna.json");
    }

    void load(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before load() reads it.
        std::ofstream(m_path, std::ios::trunc) << text;
        BuildSettings::load(m_path.string());
    }

    fs::path m_path;
    std::string m_defaultUrl;
    std::string m_defaultStoreKey;
};

TEST_F(BuildSettingsTest, DamagedFileOfAnyShapeReadsAsTheDefaults) {
    // The brackets balance, so inside the object below only the nesting depth can be at fault. The
    // readable account_url before it must be dropped too.
    const std::string deep = std::string(1001, '[') + std::string(1001, ']');
    for (const std::string& damage :
         {deep, "{\"account_url\": \"http://x/\", \"n\": " + deep + "}", std::string("{\"account_url\": "), std::string("[]")}) {
        engine::LogCapture capture;
        load(damage);
        EXPECT_TRUE(capture.contains("is not a JSON object, using defaults")) << damage.substr(0, 40);
        EXPECT_EQ(BuildSettings::accountUrl(), m_defaultUrl);
    }
}

TEST_F(BuildSettingsTest, SettingOfTheWrongTypeIsLoggedAndTakesItsDefault) {
    engine::LogCapture capture;
    load(R"({"account_url": 5, "store_key": {"secret-value": 1}, "facebook_token": "token-7"})");
    EXPECT_EQ(BuildSettings::accountUrl(), m_defaultUrl);
    EXPECT_EQ(BuildSettings::storeKey(), m_defaultStoreKey);
    // One bad setting does not spoil its neighbours.
    EXPECT_EQ(BuildSettings::facebookToken(), "token-7");
    EXPECT_TRUE(capture.contains("setting account_url in " + m_path.string() + " is not a text, using its default"));
    EXPECT_TRUE(capture.contains("setting store_key in"));
    // The log may name the setting but must not repeat its value.
    EXPECT_FALSE(capture.contains("secret-value"));
}

}  // namespace
