// The door to the platform shell: which static method each operation calls, with which
// signature and text, what is cached, and what the entry points' operations post.
#include <gtest/gtest.h>

#include <memory>

#include "Data/BuildSettings.h"
#include "Data/DataCenter.h"
#include "Platform/PlatformAPI.h"
#include "RecordingShell.h"
#include "TempSettingsStore.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"
#include "engine/base/Value.h"
#include "engine/events/NotificationCenter.h"

namespace {

// PlatformAPI keeps its shell and its cached answers in static state, so each test starts with a
// recording shell of its own and removes it at the end. Without that, an answer cached in one test
// would hide the calls the next one counts.
class PlatformAPITest : public ::testing::Test {
protected:
    void SetUp() override { install({}); }
    void TearDown() override {
        // The installed shell holds a plain pointer to m_calls, so it has to be taken out before
        // the fixture's members are destroyed.
        PlatformAPI::setShell(nullptr);
        PlatformAPI::resetCache();
        DataCenter::getInstance()->m_updateUrl.clear();
        // No frames run here, so the notifications' boxes wait in the pool.
        engine::AutoreleasePool::shared().drain();
    }
    void install(std::map<std::string, std::string> answers) {
        // A test may install a second shell half way through. The record starts again from zero
        // and the cache is emptied, so the new answers are really asked for.
        m_calls.clear();
        PlatformAPI::resetCache();
        // A method missing from the answers gets no value at all, which is not the same as an
        // entry whose text is empty.
        PlatformAPI::setShell(std::make_unique<RecordingShell>(&m_calls, std::move(answers)));
    }

    TempSettingsStore m_store;
    std::vector<ShellCall> m_calls;
};

TEST_F(PlatformAPITest, EachOperationCallsItsMethodWithItsSignatureAndText) {
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas that capture nothing, so the cases reach
        // their data through static members and the singleton.
        void (*operation)();
        ShellCall expected;
    };
    // The case without an address needs an empty one. The case that sets the address comes last,
    // because it stays set until TearDown clears it.
    DataCenter::getInstance()->m_updateUrl.clear();
    // Two rows are easy to misread: initFyber reaches a method called initSponsor, and buyItem
    // joins its two texts with "||" into the single argument the shell accepts.
    const Case cases[] = {
        {"initAppLovin", [] { PlatformAPI::initAppLovin(); }, {"initAppLovin", "()V", ""}},
        {"showAppLovin", [] { PlatformAPI::showAppLovin(); }, {"showAppLovin", "()V", ""}},
        {"initTapjoy", [] { PlatformAPI::initTapjoy(); }, {"initTapjoy", "()V", ""}},
        {"initFyber", [] { PlatformAPI::initFyber(); }, {"initSponsor", "()V", ""}},
        {"loginFacebook", [] { PlatformAPI::loginFacebook(); }, {"loginFacebook", "()V", ""}},
        {"buyItem",
         [] { PlatformAPI::buyItem("com.vellumarc.lanterna.coins.000002", "42"); },
         {"buyItem", "(Ljava/lang/String;)V", "com.vellumarc.lanterna.coins.000002||42"}},
        {"showUpdate without address", [] { PlatformAPI::showUpdate(); }, {"updateMe", "()V", ""}},
        {"showUpdate with address",
         [] {
             DataCenter::getInstance()->m_updateUrl = "http://example.test/update?v=377";
             PlatformAPI::showUpdate();
         },
         {"updateUrl", "(Ljava/lang/String;)V", "http://example.test/update?v=377"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_calls.clear();
        c.operation();
        // The count must hold before element 0 is read, and it also shows that an operation makes
        // one call and no more.
        ASSERT_EQ(m_calls.size(), 1u);
        EXPECT_EQ(m_calls[0], c.expected);
    }
}

TEST_F(PlatformAPITest, PayingPlayerSeesNoInterstitial) {
    // The flag is read from the settings store, and showAppLovin has to give up before it reaches
    // the shell, leaving only a log line.
    engine::SettingsStore::shared().setBool(DataCenter::kPayUserKey, true);
    const engine::LogCapture log;
    PlatformAPI::showAppLovin();
    EXPECT_TRUE(m_calls.empty());
    EXPECT_TRUE(log.contains("is Pay user"));
}

// An empty id is not cached: two questions make two calls. Once "device-7" has come back, the
// second question is answered from the cache, so the new record holds one call.
TEST_F(PlatformAPITest, DeviceIdIsAskedUntilTheShellGivesOne) {
    install({{"getUUID", ""}});
    EXPECT_EQ(PlatformAPI::getUUID(), "");
    EXPECT_EQ(PlatformAPI::getUUID(), "");
    EXPECT_EQ(m_calls.size(), 2u);
    install({{"getUUID", "device-7"}});
    EXPECT_EQ(PlatformAPI::getUUID(), "device-7");
    EXPECT_EQ(PlatformAPI::getUUID(), "device-7");
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_EQ(m_calls[0], (ShellCall{"getUUID", "()Ljava/lang/String;", ""}));
}

TEST_F(PlatformAPITest, AvatarFolderNoneMeansTheWritablePathAndIsCached) {
    install({{"getAvatarPath", "NONE"}});
    EXPECT_EQ(PlatformAPI::getAvatarDir(), engine::FileUtils::shared().writablePath());
    // The second question must not reach the shell, even though the first answer was replaced by
    // the writable path.
    PlatformAPI::getAvatarDir();
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_EQ(m_calls[0].method, "getAvatarPath");
    // Installing again drops the cached folder. The answer has no slash at its end and one is
    // added, so callers can append a file name directly.
    install({{"getAvatarPath", "/sdcard/avatars"}});
    EXPECT_EQ(PlatformAPI::getAvatarDir(), "/sdcard/avatars/");
}

TEST_F(PlatformAPITest, FacebookResultsArePostedWithTheToken) {
    struct Listener : engine::Ref {
        bool init() { return true; }
        std::vector<std::string> heard;
    };
    // The reference keeps the listener alive as an observer, whatever happens to the autorelease
    // pool.
    const engine::RefPtr<Listener> listener(engine::createAutoreleased<Listener>());
    auto& center = engine::NotificationCenter::shared();
    center.addObserver(listener.get(), "FACEBOOK_LOGIN_SUCCESS", [&](engine::Ref* object) {
        listener->heard.push_back("success:" + static_cast<engine::String*>(object)->getValue());
    });
    center.addObserver(listener.get(), "FACEBOOK_LOGIN_FAILED",
                       [&](engine::Ref*) { listener->heard.push_back("failed"); });
    const engine::LogCapture log;
    // An empty token still counts as a success and still carries a string object, which the
    // observer reads without a null check.
    PlatformAPI::facebookLoginSuccess("");
    // The two escaped bytes are one accented letter in UTF-8 and must arrive unchanged. The n
    // after them is no hex digit, so it ends the escape.
    PlatformAPI::facebookLoginSuccess("tok\xc3\xa9n");
    PlatformAPI::facebookLoginFailed();
    // The callbacks capture the local listener by reference, so they have to go before the test
    // returns.
    center.removeAllObservers(listener.get());
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"success:", "success:tok\xc3\xa9n", "failed"}));
    EXPECT_EQ(log.count("facebookLoginSuccess"), 2u);
    EXPECT_TRUE(log.contains("facebookLoginFailed"));
}

// This test does without the fixture, whose SetUp would install a recording shell, and so does its
// own clearing at both ends.
TEST(DesktopShellTest, StandsInWhenNoShellIsInstalled) {
    PlatformAPI::setShell(nullptr);
    PlatformAPI::resetCache();
    const TempSettingsStore store;
    // With no shell installed, the answers come from the build settings.
    BuildSettings::set("device_id", "desk-1");
    EXPECT_EQ(PlatformAPI::getUUID(), "desk-1");
    EXPECT_EQ(PlatformAPI::getAvatarDir(), engine::FileUtils::shared().writablePath());

    const engine::LogCapture log;
    // The facebook_token setting decides how the log-in ends: empty gives the failure, "fb-7" the
    // success.
    BuildSettings::set("facebook_token", "");
    PlatformAPI::loginFacebook();
    EXPECT_TRUE(log.contains("jni:loginFacebook"));
    EXPECT_TRUE(log.contains("facebookLoginFailed"));
    BuildSettings::set("facebook_token", "fb-7");
    PlatformAPI::loginFacebook();
    EXPECT_TRUE(log.contains("facebookLoginSuccess"));
    DataCenter::getInstance()->m_updateUrl = "http://example.test/update";
    PlatformAPI::showUpdate();
    EXPECT_TRUE(log.contains("desktop shell: the update page is http://example.test/update"));
    DataCenter::getInstance()->m_updateUrl.clear();
    // The build settings outlive the test, so they are emptied again, and the cache must not keep
    // "desk-1" for a later test.
    BuildSettings::set("facebook_token", "");
    BuildSettings::set("device_id", "");
    PlatformAPI::resetCache();
    engine::AutoreleasePool::shared().drain();
}

}  // namespace
