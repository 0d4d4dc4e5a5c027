#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include "engine/scheduler/Scheduler.h"

namespace engine {

HttpClient::HttpClient(Scheduler& scheduler) : m_scheduler(scheduler), m_dispatchTarget(new DispatchTarget()) {
    m_dispatchTarget->release();  // the RefPtr holds the one reference
    curl_global_init(CURL_GLOBAL_DEFAULT);
    for (int i = 0; i < kWorkerCount; ++i) {
        m_workers.emplace_back([this] { runWorker(); });
    }
}

HttpClient::~HttpClient() {
    m_scheduler.unscheduleUpdate(m_dispatchTarget.get());
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers) {
        worker.join();
    }
}

void HttpClient::send(HttpRequest* request) {
    if (!request) {
        return;
    }
    const uint64_t id = m_nextId++;
    m_waiting.emplace(id, RefPtr<HttpRequest>(request));
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back({id, request->getUrl(), m_limits});
    }
    m_wake.notify_one();
    scheduleDispatch();
}

void HttpClient::scheduleDispatch() {
    if (!m_scheduler.isUpdateScheduled(m_dispatchTarget.get())) {
        m_scheduler.scheduleUpdate(m_dispatchTarget.get(), 0, [this](float) { dispatchResponses(); });
    }
}

void HttpClient::dispatchResponses() {
    std::vector<Finished> finished;
    {
        const std::lock_guard lock(m_mutex);
        finished.swap(m_finished);
    }
    for (Finished& done : finished) {
        const auto it = m_waiting.find(done.id);
        if (it == m_waiting.end()) {
            continue;
        }
        const RefPtr<HttpRequest> request = it->second;
        m_waiting.erase(it);
        const bool succeeded = done.result.completed && done.result.responseCode >= 200 && done.result.responseCode < 300;
        std::string error = std::move(done.result.error);
        if (done.result.completed && !succeeded) {
            error = "HTTP status " + std::to_string(done.result.responseCode);
        }
        RefPtr<HttpResponse> response(HttpResponse::create(request.get(), succeeded, done.result.responseCode,
                                                           std::move(done.result.body), std::move(error)));
        if (request->getResponseCallback()) {
            request->getResponseCallback()(this, response.get());
        }
    }
    if (m_waiting.empty()) {
        m_scheduler.unscheduleUpdate(m_dispatchTarget.get());
    }
}

bool HttpClient::isStopping(void* client) {
    auto* self = static_cast<HttpClient*>(client);
    const std::lock_guard lock(self->m_mutex);
    return self->m_stopping;
}

void HttpClient::runWorker() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_stopping) {
            return;
        }
        const Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        TransferResult result = performGet(job.url, job.limits, &HttpClient::isStopping, this);
        lock.lock();
        m_finished.push_back({job.id, std::move(result)});
    }
}

}  // namespace engine
