// Test hooks that the Java side of the bridge test calls into the loaded core.
#include <jni.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "Data/DataCenter.h"
#include "Platform/JavaShell.h"
#include "Platform/PlatformAPI.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"
#include "engine/base/Value.h"
#include "engine/events/NotificationCenter.h"

namespace {

// Puts a line break after each log line, so the Java side receives the whole log as one string.
std::string joined(const engine::LogCapture& log) {
    std::string text;
    for (const std::string& line : log.lines()) {
        text += line + "\n";
    }
    return text;
}

// Keeps one line for each Facebook result, such as "success:tok" or "failed". Its observers are
// not removed, so it has to live as long as the notification centre can post.
struct NotificationListener : engine::Ref {
    bool init() {
        auto& center = engine::NotificationCenter::shared();
        center.addObserver(this, "FACEBOOK_LOGIN_SUCCESS", [this](engine::Ref* object) {
            heard += "success:" + static_cast<engine::String*>(object)->getValue() + "\n";
        });
        center.addObserver(this, "FACEBOOK_LOGIN_FAILED", [this](engine::Ref*) { heard += "failed\n"; });
        return true;
    }
    std::string heard;
};

// Built on the first call, which also registers the observers; results posted before that are not
// heard. The static reference keeps it alive after the autorelease pool lets go.
NotificationListener& listener() {
    static engine::RefPtr<NotificationListener> instance(engine::createAutoreleased<NotificationListener>());
    return *instance;
}

}  // namespace

extern "C" {

// The Java side calls this first. The exported names follow the JNI pattern of package, class and
// method, so renaming either side breaks the link.
JNIEXPORT void JNICALL Java_com_vellumarc_util_BridgeDriver_setPlayer(JNIEnv* env, jclass, jstring playerId,
                                                                        jstring updateUrl, jboolean payUser) {
    // The store is opened before the flag is set, so the flag goes into the bridge test's own
    // file.
    engine::SettingsStore::shared().open(engine::FileUtils::shared().writablePath() + "bridge-test.json");
    engine::SettingsStore::shared().setBool(DataCenter::kPayUserKey, payUser == JNI_TRUE);
    DataCenter& data = *DataCenter::getInstance();
    data.m_playerId = JavaShell::toText(env, playerId);
    data.m_updateUrl = JavaShell::toText(env, updateUrl);
    // Called only for its effect: the listener has to be registered before a log-in can post its
    // result.
    listener();
}

// Runs the operations in a fixed order and returns what they logged. The device id is asked for
// first and last, so the log shows whether the second question reached Java again.
JNIEXPORT jstring JNICALL Java_com_vellumarc_util_BridgeDriver_callEveryOperation(JNIEnv* env, jclass) {
    const engine::LogCapture log;
    PlatformAPI::getUUID();
    PlatformAPI::getAvatarDir();
    PlatformAPI::initAppLovin();
    PlatformAPI::showAppLovin();
    PlatformAPI::initTapjoy();
    PlatformAPI::initFyber();
    PlatformAPI::loginFacebook();
    PlatformAPI::buyItem("com.vellumarc.lanterna.coins.000002", DataCenter::getInstance()->m_playerId);
    PlatformAPI::showUpdate();
    PlatformAPI::getUUID();
    return JavaShell::toJavaString(env, joined(log));
}

JNIEXPORT jstring JNICALL Java_com_vellumarc_util_BridgeDriver_callFromNewThread(JNIEnv* env, jclass) {
    const engine::LogCapture log;
    // A JNIEnv belongs to one thread, so the new thread cannot use this env and the bridge has to
    // find its own. The join comes before the log is read.
    std::thread([] { PlatformAPI::initTapjoy(); }).join();
    return JavaShell::toJavaString(env, joined(log));
}

JNIEXPORT jstring JNICALL Java_com_vellumarc_util_BridgeDriver_heardNotifications(JNIEnv* env, jclass) {
    return JavaShell::toJavaString(env, listener().heard);
}

JNIEXPORT jlong JNICALL Java_com_vellumarc_util_BridgeDriver_coins(JNIEnv*, jclass) {
    return static_cast<jlong>(DataCenter::getInstance()->getCoin());
}

// Goes through the normal getter, so the shell is asked if no id is cached yet.
JNIEXPORT jstring JNICALL Java_com_vellumarc_util_BridgeDriver_cachedDeviceId(JNIEnv* env, jclass) {
    return JavaShell::toJavaString(env, PlatformAPI::getUUID());
}

}  // extern "C"
