// A platform shell for tests: records every static method the game calls, with its signature
// and argument, and answers text methods from a table.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Platform/PlatformShell.h"

struct ShellCall {
    std::string method;
    std::string signature;
    std::string argument;

    bool operator==(const ShellCall&) const = default;
};

class RecordingShell : public PlatformShell {
public:
    std::optional<std::string> callStatic(const char* method, const char* signature,
                                          const std::string* argument) override {
        m_calls->push_back({method, signature, argument ? *argument : std::string()});
        const auto answer = m_answers.find(method);
        return answer == m_answers.end() ? std::nullopt : std::optional<std::string>(answer->second);
    }

    // The shell is owned by PlatformAPI once installed, so the calls live with the test.
    explicit RecordingShell(std::vector<ShellCall>* calls, std::map<std::string, std::string> answers = {})
        : m_calls(calls), m_answers(std::move(answers)) {}

private:
    std::vector<ShellCall>* m_calls;
    std::map<std::string, std::string> m_answers;
};
