#include "engine/session/RequestDifference.h"

#include <string_view>
#include <utility>
#include <vector>

namespace engine::session {
namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;

Parameters splitQuery(std::string_view query) {
    Parameters parameters;
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view piece = query.substr(0, end);
        const std::size_t equals = piece.find('=');
        parameters.emplace_back(std::string(piece.substr(0, equals)),
                                equals == std::string_view::npos ? std::string() : std::string(piece.substr(equals + 1)));
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    }
    return parameters;
}

const std::string* findParameter(const Parameters& parameters, const std::string& name) {
    for (const auto& [key, value] : parameters) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

// A message names a value, it does not dump an answer-sized body.
constexpr std::size_t kLongestQuote = 160;

std::string quoted(const std::string& text) {
    return "\"" + (text.size() > kLongestQuote ? text.substr(0, kLongestQuote) + "..." : text) + "\"";
}

std::string describeQueryDifference(const Parameters& recorded, const Parameters& sent) {
    for (const auto& [name, value] : recorded) {
        const std::string* other = findParameter(sent, name);
        if (!other) {
            return "parameter " + name + " is missing (recorded " + quoted(value) + ")";
        }
        if (*other != value) {
            return "parameter " + name + ": recorded " + quoted(value) + ", sent " + quoted(*other);
        }
    }
    for (const auto& [name, value] : sent) {
        if (!findParameter(recorded, name)) {
            return "parameter " + name + " was not in the recording (sent " + quoted(value) + ")";
        }
    }
    return "the parameters come in another order";
}

std::string describeUrlDifference(const std::string& recorded, const std::string& sent) {
    const std::size_t recordedQuery = recorded.find('?');
    const std::size_t sentQuery = sent.find('?');
    const std::string recordedPath = recorded.substr(0, recordedQuery);
    const std::string sentPath = sent.substr(0, sentQuery);
    if (recordedPath != sentPath) {
        return "address: recorded " + recordedPath + ", sent " + sentPath;
    }
    const auto queryOf = [](const std::string& url, std::size_t at) {
        return at == std::string::npos ? std::string_view() : std::string_view(url).substr(at + 1);
    };
    return describeQueryDifference(splitQuery(queryOf(recorded, recordedQuery)), splitQuery(queryOf(sent, sentQuery)));
}

const char* channelName(Channel channel) { return channel == Channel::Picture ? "picture" : "game API"; }

}  // namespace

std::string describeDifference(const RequestRecord& recorded, const RequestRecord& sent) {
    if (recorded.channel != sent.channel) {
        return std::string("channel: recorded ") + channelName(recorded.channel) + ", sent " + channelName(sent.channel);
    }
    if (recorded.method != sent.method) {
        return "method: recorded " + recorded.method + ", sent " + sent.method;
    }
    if (recorded.url != sent.url) {
        return describeUrlDifference(recorded.url, sent.url);
    }
    if (recorded.body != sent.body) {
        return "body: recorded " + quoted(recorded.body) + ", sent " + quoted(sent.body);
    }
    if (recorded.headers != sent.headers) {
        return "headers differ";
    }
    if (recorded.frame != sent.frame) {
        return "sent on frame " + std::to_string(sent.frame) + ", recorded on frame " + std::to_string(recorded.frame);
    }
    return {};
}

}  // namespace engine::session
