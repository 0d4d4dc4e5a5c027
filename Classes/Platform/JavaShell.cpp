/*
 * Turns a method name and a JNI signature into a call on a static method of the shell's Java
 * class. callStatic() takes the calling thread's environment from environment(), finds the class
 * and the method, converts the argument with toJavaString() and a text answer with toText(). The
 * class reference found at construction is shared by later calls; without one, callStatic() looks
 * the class up itself. Local references are deleted by hand, because an attached native thread has
 * no return to Java that would free them.
 */
#include "Platform/JavaShell.h"

#include <cstring>
#include <string_view>

#include "engine/base/Log.h"

namespace {

constexpr jint kJniVersion = JNI_VERSION_1_4;

// Detaches a thread that JavaShell attached, when that thread ends.
class AttachedThread {
public:
    // m_vm is set only for a thread that environment() attached itself. A thread that Java started
    // keeps it null and is left alone, since detaching it here would pull the VM away from running
    // Java code.
    ~AttachedThread() {
        if (m_vm) {
            m_vm->DetachCurrentThread();
        }
    }
    void remember(JavaVM* vm) { m_vm = vm; }

private:
    JavaVM* m_vm = nullptr;
};

thread_local AttachedThread t_attached;

// A pending Java exception would make every later JNI call undefined.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    return true;
}

// Returns a global reference that the caller owns, or null with the exception cleared. A local
// reference would be valid only on this thread and until the native call returns, so it could not
// be cached in m_shellClass.
jclass findShellClass(JNIEnv* env) {
    jclass local = env->FindClass(JavaShell::kShellClass);
    if (clearException(env) || !local) {
        return nullptr;
    }
    auto* const global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

}  // namespace

JavaShell::JavaShell(JavaVM* vm) : m_vm(vm) {
    // Without an environment or the class, m_shellClass stays null and the object is still usable:
    // callStatic() then repeats the lookup on each call.
    if (JNIEnv* const env = environment()) {
        m_shellClass = findShellClass(env);
    }
}

JNIEnv* JavaShell::environment() const {
    JNIEnv* env = nullptr;
    const jint got = m_vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (got == JNI_OK) {
        return env;
    }
    // Attaching is tried only for a detached thread; another error, such as an unsupported JNI
    // version, ends in the log line and null.
    if (got == JNI_EDETACHED && m_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
        t_attached.remember(m_vm);
        return env;
    }
    engine::log("jni: no JNI environment for this thread");
    return nullptr;
}

// Asks Java for String.getBytes("utf-8") because JNI's GetStringUTFChars would give modified
// UTF-8. A null string and a failed conversion both come back as an empty text, so callers cannot
// tell them apart.
std::string JavaShell::toText(JNIEnv* env, jstring text) {
    if (!text) {
        return {};
    }
    jclass stringClass = env->GetObjectClass(text);
    const jmethodID getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
    env->DeleteLocalRef(stringClass);
    if (clearException(env) || !getBytes) {
        return {};
    }
    jstring charset = env->NewStringUTF("utf-8");
    auto* const bytes = static_cast<jbyteArray>(env->CallObjectMethod(text, getBytes, charset));
    env->DeleteLocalRef(charset);
    if (clearException(env) || !bytes) {
        return {};
    }
    const jsize length = env->GetArrayLength(bytes);
    // The size is the count of encoded bytes, not of characters: "é" is one Java character but
    // gives two bytes here.
    std::string result(static_cast<std::size_t>(length), '\0');
    if (length > 0) {
        env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(result.data()));
    }
    env->DeleteLocalRef(bytes);
    return result;
}

jstring JavaShell::toJavaString(JNIEnv* env, const std::string& text) {
    // Through String(byte[], charset): JNI's own conversion expects a modified UTF-8 that
    // characters outside the basic plane do not survive.
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(text.size()));
    if (!bytes) {
        clearException(env);
        return nullptr;
    }
    env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()), reinterpret_cast<const jbyte*>(text.data()));
    jclass stringClass = env->FindClass("java/lang/String");
    const jmethodID construct = env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V");
    jstring charset = env->NewStringUTF("UTF-8");
    auto* const result = static_cast<jstring>(env->NewObject(stringClass, construct, bytes, charset));
    env->DeleteLocalRef(charset);
    env->DeleteLocalRef(stringClass);
    env->DeleteLocalRef(bytes);
    return clearException(env) ? nullptr : result;
}

std::optional<std::string> JavaShell::callStatic(const char* method, const char* signature,
                                                 const std::string* argument) {
    engine::log("jni:%s", method);
    JNIEnv* const env = environment();
    if (!env) {
        return std::nullopt;
    }
    jclass shellClass = m_shellClass ? m_shellClass : findShellClass(env);
    const jmethodID id = shellClass ? env->GetStaticMethodID(shellClass, method, signature) : nullptr;
    if (clearException(env) || !id) {
        engine::log("jni:此函数不存在");
        // Only a reference made by the fallback lookup is released; m_shellClass must survive for
        // later calls.
        if (shellClass && shellClass != m_shellClass) {
            env->DeleteGlobalRef(shellClass);
        }
        return std::nullopt;
    }
    engine::log("jni:此函数存在");

    std::optional<std::string> result;
    // The return type at the end of the signature decides which JNI call is used, since calling a
    // void method through the object variant is undefined. The text branch passes no argument.
    const bool returnsText = std::string_view(signature).ends_with(")Ljava/lang/String;");
    jstring javaArgument = argument ? toJavaString(env, *argument) : nullptr;
    if (returnsText) {
        auto* const answer = static_cast<jstring>(env->CallStaticObjectMethod(shellClass, id));
        // After an exception the result stays empty (nullopt), while a Java null becomes a present
        // but empty text through toText().
        if (!clearException(env)) {
            result = toText(env, answer);
        }
        env->DeleteLocalRef(answer);
    } else {
        if (javaArgument) {
            env->CallStaticVoidMethod(shellClass, id, javaArgument);
        } else {
            env->CallStaticVoidMethod(shellClass, id);
        }
        clearException(env);
        engine::log("jni-java函数执行完毕");
    }
    if (javaArgument) {
        env->DeleteLocalRef(javaArgument);
    }
    if (shellClass != m_shellClass) {
        env->DeleteGlobalRef(shellClass);
    }
    return result;
}
