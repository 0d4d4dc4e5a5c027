// What the platform shell offers the game: its static methods, called by name and signature
// (in the Java notation), with one text argument where the signature takes one. The Java shell
// answers through JNI; the desktop shell stands in for it where there is no Java VM.
#pragma once

#include <optional>
#include <string>

class PlatformShell {
public:
    virtual ~PlatformShell() = default;

    // The method's text result for "()Ljava/lang/String;" methods; empty for the others and
    // when the shell has no such method.
    virtual std::optional<std::string> callStatic(const char* method, const char* signature,
                                                  const std::string* argument) = 0;
};
