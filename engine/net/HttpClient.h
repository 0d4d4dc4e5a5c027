// The engine's HTTP client for pictures: requests run on a few worker threads (a ranking shows
// a dozen avatars at once); their responses are handed to the callbacks on the main thread, in
// the order they finish, from a frame of the scheduler it is given (or `dispatchResponses`). A failed transfer is a failed response, never a crash. Requests
// and responses are reference counted on the main thread only; the worker sees plain copies.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpTransfer.h"

namespace engine {

class Scheduler;

class HttpClient {
public:
    static constexpr int kWorkerCount = 4;

    // The scheduler outlives the client.
    explicit HttpClient(Scheduler& scheduler);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Keeps the request until its callback has run.
    void send(HttpRequest* request);
    // For requests sent from now on.
    void setTimeout(long seconds) { m_limits.timeoutSeconds = seconds; }
    void setMaxBodyBytes(std::size_t bytes) { m_limits.maxBodyBytes = bytes; }

    // Runs the callbacks of every finished transfer; main thread.
    void dispatchResponses();
    // Requests sent whose callback has not run yet.
    std::size_t pendingCount() const { return m_waiting.size(); }

private:
    struct Job {
        uint64_t id;
        std::string url;
        TransferLimits limits;
    };
    struct Finished {
        uint64_t id;
        TransferResult result;
    };
    // What the scheduler holds to call back into the client each frame.
    class DispatchTarget : public Ref {};

    void runWorker();
    void scheduleDispatch();
    // Replaying a session: the recorded answers whose frame has come, in their recorded order.
    std::vector<Finished> takeReplayedAnswers();
    // Recording a session: what came back to request `id`.
    void noteAnswer(uint64_t id, const TransferResult& result);
    static bool isStopping(void* client);

    Scheduler& m_scheduler;
    std::map<uint64_t, RefPtr<HttpRequest>> m_waiting;  // main thread only
    // Request id -> its number in the session being recorded or replayed; main thread only.
    std::map<uint64_t, uint64_t> m_sessionIndices;
    uint64_t m_nextId = 1;
    TransferLimits m_limits;
    RefPtr<DispatchTarget> m_dispatchTarget;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::vector<Finished> m_finished;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;  // last: they start after everything they use exists
};

}  // namespace engine
