#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>

#include "engine/base/SessionSeams.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {
namespace {

session::RequestRecord pictureRequest(const std::string& url) {
    session::RequestRecord request;
    request.channel = session::Channel::Picture;
    request.method = "GET";
    request.url = url;
    return request;
}

}  // namespace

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
    if (session::RequestReplayer* const player = session::activeReplayer()) {
        // Replayed: no transfer; the recorded answer comes on its frame.
        if (const auto index = player->claimRequest(pictureRequest(request->getUrl()))) {
            m_sessionIndices[id] = *index;
            scheduleDispatch();
        } else {
            // Not in the recording: the replay ends on this frame, and no answer will come.
            m_waiting.erase(id);
        }
        return;
    }
    if (session::RequestRecorder* const recorder = session::activeRecorder()) {
        m_sessionIndices[id] = recorder->noteRequest(pictureRequest(request->getUrl()));
    }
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

std::vector<HttpClient::Finished> HttpClient::takeReplayedAnswers() {
    session::RequestReplayer* const player = session::activeReplayer();
    std::vector<std::pair<const session::AnswerRecord*, uint64_t>> due;
    for (auto it = m_sessionIndices.begin(); player && it != m_sessionIndices.end();) {
        if (const session::AnswerRecord* const answer = player->dueAnswer(it->second)) {
            due.emplace_back(answer, it->first);
            it = m_sessionIndices.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first->order < b.first->order; });
    std::vector<Finished> finished;
    for (const auto& [answer, id] : due) {
        finished.push_back({id, TransferResult{answer->completed, answer->status,
                                               std::vector<char>(answer->body.begin(), answer->body.end()), answer->error}});
    }
    return finished;
}

void HttpClient::noteAnswer(uint64_t id, const TransferResult& result) {
    const auto found = m_sessionIndices.find(id);
    if (found == m_sessionIndices.end()) {
        return;
    }
    if (session::RequestRecorder* const recorder = session::activeRecorder()) {
        session::AnswerRecord answer;
        answer.completed = result.completed;
        answer.status = static_cast<int32_t>(result.responseCode);
        answer.error = result.error;
        answer.body.assign(result.body.begin(), result.body.end());
        recorder->noteAnswer(found->second, answer);
    }
    m_sessionIndices.erase(found);
}

void HttpClient::dispatchResponses() {
    std::vector<Finished> finished;
    if (session::activeReplayer()) {
        finished = takeReplayedAnswers();
    } else {
        const std::lock_guard lock(m_mutex);
        finished.swap(m_finished);
    }
    for (Finished& done : finished) {
        noteAnswer(done.id, done.result);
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

// Takes the mutex, so `runWorker` must release it before the transfer polls this.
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
