// A picture download: GET of a URL with a tag the caller recognises it by, and the callback that
// receives the response on the main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    static HttpRequest* create();
    bool init() { return true; }

    void setUrl(std::string url) { m_url = std::move(url); }
    const std::string& getUrl() const { return m_url; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    const std::string& getTag() const { return m_tag; }
    void setResponseCallback(Callback callback) { m_callback = std::move(callback); }
    const Callback& getResponseCallback() const { return m_callback; }

private:
    std::string m_url;
    std::string m_tag;
    Callback m_callback;
};

class HttpResponse : public Ref {
public:
    static HttpResponse* create(HttpRequest* request, bool succeeded, long responseCode, std::vector<char> body,
                                std::string error);
    bool init(HttpRequest* request, bool succeeded, long responseCode, std::vector<char> body, std::string error);

    HttpRequest* getHttpRequest() const { return m_request.get(); }
    // True for a completed transfer with a 2xx status.
    bool isSucceed() const { return m_succeeded; }
    // The server's status, 0 when none arrived.
    long getResponseCode() const { return m_responseCode; }
    std::vector<char>* getResponseData() { return &m_body; }
    const std::vector<char>& responseData() const { return m_body; }
    // Why the transfer failed; empty on success.
    const std::string& getErrorBuffer() const { return m_error; }

private:
    RefPtr<HttpRequest> m_request;
    bool m_succeeded = false;
    long m_responseCode = 0;
    std::vector<char> m_body;
    std::string m_error;
};

}  // namespace engine
