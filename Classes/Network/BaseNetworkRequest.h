// A game API request: its own HTTP delegate, it decodes the answer on the main thread when the
// transfer completes, records in m_success whether the service accepted it, and only then tells
// the object that asked for it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "Network/GGHTTPRequest.h"
#include "Network/GGHTTPRequestDelegate.h"
#include "Network/JsonReading.h"

class BaseNetworkRequest : public GGHTTPRequest, public GGHTTPRequestDelegate {
public:
    // The time-out of the account, bonus and tournament requests, in seconds.
    static constexpr float kRequestTimeout = 10.0f;
    // Every answer of the game's requests holds a few kilobytes (a spin of a few results, a
    // log-in, the standings of three leaders and five neighbours); what runs far longer is no
    // answer, and decoding it on the main thread would hold the frames. The max_answer_bytes
    // setting can only lower this.
    static constexpr std::size_t kLargestAnswer = 16 * 1024;

    virtual bool init(GGHTTPRequestDelegate* delegate, const char* url, int method, float timeout);
    // Decodes the body of the completed transfer.
    virtual void decode();
    // Interprets an answer; each concrete request overrides it.
    virtual void decode(std::string body);

    void requestFinished(GGHTTPRequest* request) override;
    void requestFailed(GGHTTPRequest* request) override;
    void requestProgress(GGHTTPRequest* request, long done, long total) override;

    // Decodes `body` as if it had just arrived: m_success is set, then decode(body) may clear it.
    // Needs no transfer, so answers can be applied and checked without a network.
    void decodeAnswer(std::string body);

protected:
    // The parsed answer when it is a JSON object whose "status" is "ok"; else its root is null.
    static json_reading::JsonDocument acceptedAnswer(std::string_view body);

public:
    // The last answer was decoded and reported success.
    bool m_success = false;
    // Not owned; may be null, the answer is applied all the same.
    GGHTTPRequestDelegate* m_requestDelegate = nullptr;
};
