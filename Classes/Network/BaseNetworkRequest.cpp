#include "Network/BaseNetworkRequest.h"

#include <algorithm>
#include <utility>

#include "Data/BuildSettings.h"
#include "Network/JsonReading.h"

bool BaseNetworkRequest::init(GGHTTPRequestDelegate* delegate, const char* url, int method, float timeout) {
    m_requestDelegate = delegate;
    if (!initWithDelegate(this, url, method)) {
        return false;
    }
    setTimeout(timeout);
    setMaxResponseLength(std::min(BuildSettings::maxAnswerBytes(), kLargestAnswer));
    return true;
}

void BaseNetworkRequest::decode() { decodeAnswer(getResponseString()); }

void BaseNetworkRequest::decode(std::string) {}

void BaseNetworkRequest::decodeAnswer(std::string body) {
    // Set before decoding, so an override only has to clear it when it refuses the answer.
    m_success = true;
    decode(std::move(body));
}

void BaseNetworkRequest::requestFinished(GGHTTPRequest*) {
    // Decoding comes first because the asker reads m_success and the applied data in its callback.
    decode();
    if (m_requestDelegate) {
        m_requestDelegate->requestFinished(this);
    }
}

void BaseNetworkRequest::requestFailed(GGHTTPRequest*) {
    if (m_requestDelegate) {
        m_requestDelegate->requestFailed(this);
    }
}

void BaseNetworkRequest::requestProgress(GGHTTPRequest*, long done, long total) {
    if (m_requestDelegate) {
        m_requestDelegate->requestProgress(this, done, total);
    }
}

json_reading::JsonDocument BaseNetworkRequest::acceptedAnswer(std::string_view body) {
    json_reading::JsonDocument answer = json_reading::parse(body);
    if (!json_reading::isObject(answer.root()) || json_reading::readText(answer.root(), "status") != "ok") {
        answer.clear();
    }
    return answer;
}
