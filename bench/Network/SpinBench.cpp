// One spin on loopback through the request engine and its decoder, against a plain blocking
// libcurl transfer of the same address followed by a JsonCpp parse; and the decoder alone, next to
// the parse alone.
// The engine's poll runs in a tight loop of scheduler updates, so the figure is the engine's
// cost and not the up to one frame (1/60 s) a real frame loop adds before the callback.
#include <benchmark/benchmark.h>

#include <curl/curl.h>
#include <json/reader.h>

#include <memory>
#include <string>
#include <thread>

#include "Data/DataCenter.h"
#include "HttpTestServer.h"
#include "Network/JsonReading.h"
#include "Network/SpinAPIs.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/SettingsStore.h"
#include "engine/director/Director.h"

namespace {

// The first result fills in all the lists, while the later two leave keys out, so decoding also
// meets absent fields. The credits of 9000000123 do not fit in 32 bits.
constexpr const char* kThreeResults = R"({"status":"ok","result":{"data":[
{"win":100,"total_win":100,"extraTotalWin":0,"matrix":[[1,2,3],[4,5,6],[7,8,9]],"wild_matrix":[],"choose":[[1,0,0],[0,1,0],[0,0,1]],
 "special":[],"scatter_matrix":[],"scatter_choose":[],"collection_matrix":[],"is_win_scatter":false,
 "combinations":[{"win":60,"element":3,"lineIndex":2,"winLine":[0,1,2],"lineChoose":[1,1,0]},
                 {"win":40,"element":5,"lineIndex":0,"winLine":[1,1,1],"lineChoose":[1,1,1]}],
 "free_count":0,"win_free_count":0,"collection_count":0},
{"win":0,"total_win":100,"extraTotalWin":0,"matrix":[[9,9,9],[8,8,8],[7,7,7]],"combinations":[],"respinColumn":2,"holdColumn":[1,0,1]},
{"win":50,"total_win":150,"extraTotalWin":0,"matrix":[[1,1,1],[2,2,2],[3,3,3]],
 "combinations":[{"win":50,"element":1,"lineIndex":1,"winLine":[0,0,0],"lineChoose":[1,1,1]}]}],
"account":{"credits":9000000123,"is_level_up":false,"level_up_bonus":0,"level":8,"exp":123456,"level_up_xp":223456},
"bet":100,"win_free":false,"win_more_free":false,"win_type":{"BIG_WIN":1000,"SUPER_WIN":2000},
"total_win_type":{"BIG_WIN":1000}}})";

// Sets up what the benchmarks share. The server is a member, so it exists before the constructor
// body scripts its answer and asks for its address.
struct Environment {
    Environment() {
        engine::setLogToStderr(false);
        // mkdtemp writes the final name into this buffer, so it has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/lanterna-bench-XXXXXX";
        // The closing slash lets the settings file name be appended directly.
        directory = std::string(mkdtemp(pattern)) + "/";
        engine::FileUtils::shared().setWritablePath(directory);
        engine::SettingsStore::shared().open(directory + engine::SettingsStore::kFileName);
        server.script("/app/lanternaClassic.spin", {200, kThreeResults});
        DataCenter& data = *DataCenter::getInstance();
        // Points the spin request at the loopback server. The player and token set below are
        // repeated in spinUrl() and have to match it, so that both ways fetch the same address.
        data.m_classicSlotsApi = server.baseUrl();
        data.m_playerId = "42";
        data.m_token = "tok";
    }
    std::string directory;
    HttpTestServer server;
};

// Built on the first call and kept until the program ends. The benchmarks call it before their
// loops, so the setup is not timed.
Environment& environment() {
    static Environment shared;
    return shared;
}

// Counts finished and failed requests alike, so the loop waiting for a call also ends when a spin
// fails.
struct CountingDelegate : GGHTTPRequestDelegate {
    void requestFinished(GGHTTPRequest* request) override {
        ++calls;
        // The downcast holds because this delegate is only given to ClassicAPI requests.
        success = static_cast<BaseNetworkRequest*>(request)->m_success;
    }
    void requestFailed(GGHTTPRequest*) override { ++calls; }
    int calls = 0;
    bool success = false;
};

void BM_SpinRoundTripThroughTheEngine(benchmark::State& state) {
    environment();
    engine::Scheduler& scheduler = engine::Director::shared().getContext().scheduler();
    CountingDelegate delegate;
    for (auto _ : state) {
        const int before = delegate.calls;
        engine::RefPtr<ClassicAPI> spin = ClassicAPI::create(&delegate, 100);
        spin->start();
        while (delegate.calls == before) {
            scheduler.update(1.0f / 60.0f);
            // Leaves the core to the transfer and server threads between polls.
            std::this_thread::yield();
        }
        benchmark::DoNotOptimize(spin->m_spins.data());
        spin.reset();
        engine::AutoreleasePool::shared().drain();
    }
    if (!delegate.success) {
        state.SkipWithError("the spin did not succeed");
    }
}

// libcurl hands over a block without a closing zero, hence the append by length. Returning any
// other count than the one received would make it abort the transfer.
size_t appendToString(char* data, size_t size, size_t count, void* text) {
    static_cast<std::string*>(text)->append(data, size * count);
    return size * count;
}

// Each call opens and closes its own handle, so no connection is carried over from one iteration
// to the next.
std::string fetchPlainly(const std::string& url) {
    std::string body;
    CURL* const curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Keeps libcurl from using signals, which matters because one benchmark calls this from a
    // second thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendToString);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return body;
}

// Going through environment() also starts the server, so the plain benchmarks need no setup call
// of their own.
std::string spinUrl() { return environment().server.baseUrl() + "/app/lanternaClassic.spin?bet=100&uid=42&token=tok"; }

void BM_SpinRoundTripPlainCurlAndJsonCpp(benchmark::State& state) {
    const std::string url = spinUrl();
    // Made once outside the loop, so that building the reader is not part of the figure.
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    bool parsed = true;
    for (auto _ : state) {
        const std::string body = fetchPlainly(url);
        Json::Value root;
        // One failure keeps the flag false for the rest of the run, and it is reported after the
        // loop.
        parsed = parsed && reader->parse(body.data(), body.data() + body.size(), &root, nullptr);
        benchmark::DoNotOptimize(root);
    }
    if (!parsed) {
        state.SkipWithError("the answer did not parse");
    }
}

// The same blocking transfer on a thread started for it: what one thread per request costs.
void BM_SpinRoundTripPlainCurlOnAFreshThread(benchmark::State& state) {
    const std::string url = spinUrl();
    for (auto _ : state) {
        std::string body;
        // The thread writes to the body by reference; the join both ends the transfer and makes
        // the body ready to read before it goes out of scope.
        std::thread transfer([&body, &url] { body = fetchPlainly(url); });
        transfer.join();
        benchmark::DoNotOptimize(body.data());
    }
}

void BM_DecodeSpinAnswerWithThreeResults(benchmark::State& state) {
    environment();
    // No delegate is needed, as the request is never started: the loop calls its decoder directly,
    // on the same object each time.
    const engine::RefPtr<ClassicAPI> spin = ClassicAPI::create(nullptr, 100);
    const std::string body = kThreeResults;
    for (auto _ : state) {
        spin->decodeAnswer(body);
        benchmark::DoNotOptimize(spin->m_spins.data());
    }
    // Requiring exactly 3 would also catch results piling up from one decoding to the next.
    if (!spin->m_success || spin->m_spins.size() != 3) {
        state.SkipWithError("the answer did not decode");
    }
}

// The parse alone, through the decoders' reader: what the decoder adds is the difference.
void BM_ParseSpinAnswerWithThreeResults(benchmark::State& state) {
    const std::string body = kThreeResults;
    for (auto _ : state) {
        // The document lives for one iteration, so the figure includes freeing it.
        const json_reading::JsonDocument answer = json_reading::parse(body);
        benchmark::DoNotOptimize(&answer.root());
    }
    // Parsed once more outside the timing, because the documents of the loop are already gone.
    if (!json_reading::isObject(json_reading::parse(body).root())) {
        state.SkipWithError("the answer did not parse");
    }
}

// Measured by wall clock, since much of a round trip is spent on other threads or waiting, which
// the CPU time of this thread would not show.
BENCHMARK(BM_SpinRoundTripThroughTheEngine)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SpinRoundTripPlainCurlAndJsonCpp)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SpinRoundTripPlainCurlOnAFreshThread)->Unit(benchmark::kMicrosecond)->UseRealTime();
// Decoding and parsing run wholly on the calling thread, so the default CPU time fits.
BENCHMARK(BM_DecodeSpinAnswerWithThreeResults)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseSpinAnswerWithThreeResults)->Unit(benchmark::kMicrosecond);

}  // namespace

// Stands outside the unnamed namespace because it defines main.
BENCHMARK_MAIN();
