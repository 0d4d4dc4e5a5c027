// Callbacks of one HTTP transfer. Every call arrives on the main thread, except requestProgress,
// which download mode makes from the transfer thread.
#pragma once

class GGHTTPRequest;

class GGHTTPRequestDelegate {
public:
    virtual ~GGHTTPRequestDelegate() = default;

    virtual void requestFinished(GGHTTPRequest* request) {}
    // A transfer error, a refused connection or the time-out.
    virtual void requestFailed(GGHTTPRequest* request) {}
    virtual void requestProgress(GGHTTPRequest* request, long done, long total) {}
};
