// The platform shell on the device: the static methods of the shell's Java class, called
// through JNI from whatever thread asks (a thread that is not attached to the Java VM is
// attached, and detached again when it ends).
#pragma once

#include <jni.h>

#include <optional>
#include <string>

#include "Platform/PlatformShell.h"

class JavaShell : public PlatformShell {
public:
    // The class whose static methods the game calls.
    static constexpr const char* kShellClass = "com/vellumarc/util/U";

    // `vm` stays valid for the life of the process (the VM that loaded the core).
    explicit JavaShell(JavaVM* vm);
    JavaShell(const JavaShell&) = delete;
    JavaShell& operator=(const JavaShell&) = delete;

    std::optional<std::string> callStatic(const char* method, const char* signature,
                                          const std::string* argument) override;

    // The environment of the calling thread, attaching it when needed; null when neither works.
    JNIEnv* environment() const;

    // Java strings and texts, both ways in UTF-8.
    static std::string toText(JNIEnv* env, jstring text);
    static jstring toJavaString(JNIEnv* env, const std::string& text);

private:
    JavaVM* m_vm;
    // Looked up once where the class loader knows the shell (the thread that loaded the core);
    // native threads of their own cannot find application classes by name. Never deleted: the
    // shell lives as long as the process, and at its end the VM may be gone already.
    jclass m_shellClass = nullptr;
};
