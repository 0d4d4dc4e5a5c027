// The entry points the platform shell calls, declared there as native methods of
// com.vellumarc.util.C; they run on the game's main thread. Loading the core installs the Java
// shell behind PlatformAPI.
#include <jni.h>

#include <memory>
#include <string>

#include "Platform/JavaShell.h"
#include "Platform/PlatformAPI.h"

namespace {

std::string textOf(JNIEnv* env, jstring text) { return JavaShell::toText(env, text); }

jstring javaStringOf(JNIEnv* env, const std::string& text) { return JavaShell::toJavaString(env, text); }

}  // namespace

extern "C" {

// The VM calls this while the library loads, on the loading thread, which is where the JavaShell
// constructor can find the application class by name. The returned version must be one the VM
// supports, or loading fails.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    PlatformAPI::setShell(std::make_unique<JavaShell>(vm));
    return JNI_VERSION_1_4;
}

// The VM finds this function by its name, built from package, class and method, so renaming either
// side breaks the link when Java first calls it.
JNIEXPORT void JNICALL Java_com_vellumarc_util_C_fbsuccess(JNIEnv* env, jclass, jstring accessToken) {
    PlatformAPI::facebookLoginSuccess(textOf(env, accessToken));
}

JNIEXPORT void JNICALL Java_com_vellumarc_util_C_fbfailed(JNIEnv*, jclass) { PlatformAPI::facebookLoginFailed(); }

// A result that does not parse is dropped further on and Java gets no sign of it.
JNIEXPORT void JNICALL Java_com_vellumarc_util_C_paymentsuccess(JNIEnv* env, jclass, jstring result) {
    PlatformAPI::googlePayFinish(textOf(env, result));
}

// The returned string is a local reference that the VM releases after handing it to Java; it is
// null if the conversion failed.
JNIEXPORT jstring JNICALL Java_com_vellumarc_util_C_u(JNIEnv* env, jclass, jstring data, jstring signature) {
    return javaStringOf(env, PlatformAPI::getPayUrl(textOf(env, data), textOf(env, signature)));
}

JNIEXPORT jstring JNICALL Java_com_vellumarc_util_C_u2(JNIEnv* env, jclass, jstring data, jstring userId) {
    return javaStringOf(env, PlatformAPI::getAmazonPayUrl(textOf(env, data), textOf(env, userId)));
}

JNIEXPORT jstring JNICALL Java_com_vellumarc_util_C_uid(JNIEnv* env, jclass) {
    return javaStringOf(env, PlatformAPI::getUserId());
}

JNIEXPORT void JNICALL Java_com_vellumarc_util_C_uploadAvatar(JNIEnv* env, jclass, jint result, jstring path) {
    PlatformAPI::uplodAvatar(result, textOf(env, path));
}

JNIEXPORT void JNICALL Java_com_vellumarc_util_C_p2(JNIEnv*, jclass) {}

}  // extern "C"
