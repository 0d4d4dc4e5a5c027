// The worst frame of the frame loop, and the process's peak memory, while one hostile answer
// arrives and is handled: a spin answer just under the 4 MiB answer setting ("spin"), or an
// avatar whose JPEG header hides an SVG body claiming 20000 x 16000 ("avatar"). Frames run
// back to back as a fast headless run steps them; the figure is the longest single frame.
//   lanterna_large_answer_frames spin [BYTES] | avatar
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Data/DataCenter.h"
#include "HttpTestServer.h"
#include "Network/GGHTTPRequestDelegate.h"
#include "Network/SpinAPIs.h"
#include "Widget/AvatarView.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace {

using Clock = std::chrono::steady_clock;

// A spin answer of many results, each with its matrices and lines, padded to `length` bytes.
std::string spinAnswerOf(std::size_t length) {
    const std::string result =
        R"({"win":40,"total_win":40,"matrix":[[1,2,3],[4,5,6],[7,8,9]],"choose":[[1,0,0],[0,1,0],[0,0,1]],)"
        R"("combinations":[{"win":40,"element":5,"lineIndex":0,"winLine":[1,1,1],"lineChoose":[1,1,1]}]},)";
    std::string answer = R"({"status":"ok","result":{"account":{"credits":99999},"data":[)";
    const std::string end = R"({"win":0}]}})";
    while (answer.size() + result.size() + end.size() < length) {
        answer += result;
    }
    answer += end;
    answer.resize(length, ' ');
    return answer;
}

const char* const kSvgAvatar =
    "\xff\xd8\xff\xc0\x01\x11\x08\x01\x01\x01\x01<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20000\" "
    "height=\"16000\"><rect width=\"20000\" height=\"16000\" fill=\"#c33\"/></svg>\n";

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Waiter : GGHTTPRequestDelegate {
    void requestFinished(GGHTTPRequest*) override { done = true; }
    void requestFailed(GGHTTPRequest*) override { done = true; }
    bool done = false;
};

// Runs frames until `done` holds and 30 more; the longest one.
template <class Done>
double worstFrameUntil(Done done) {
    engine::Director& director = engine::Director::shared();
    double worst = 0.0;
    int after = 30;
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(60);
    while (after > 0 && Clock::now() < limit) {
        const Clock::time_point start = Clock::now();
        director.runFrames(1);
        worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (done()) {
            --after;
        }
    }
    return worst;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode != "spin" && mode != "avatar") {
        std::fprintf(stderr, "usage: %s spin [BYTES] | avatar\n", argv[0]);
        return 2;
    }
    engine::setLogToStderr(false);
    char pattern[] = "/tmp/lanterna-frames-XXXXXX";
    const std::string directory = std::string(mkdtemp(pattern)) + "/";
    engine::FileUtils::shared().setWritablePath(directory);
    engine::SettingsStore::shared().open(directory + engine::SettingsStore::kFileName);
    if (const char* assets = std::getenv("LANTERNA_ASSET_DIR")) {
        engine::FileUtils::shared().setSearchPaths({assets});
    }
    HttpTestServer server;
    DataCenter& data = *DataCenter::getInstance();
    data.m_classicSlotsApi = server.baseUrl();
    data.m_playerId = "42";
    data.m_token = "tok";
    engine::Director& director = engine::Director::shared();
    director.runWithScene(engine::Scene::create());
    director.runFrames(2);

    double worst = 0.0;
    long before = 0;
    if (mode == "spin") {
        const std::size_t length = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 4 * 1024 * 1024 - 1;
        server.script("/app/lanternaClassic.spin", {200, spinAnswerOf(length)});
        before = peakKilobytes();
        Waiter waiter;
        const engine::RefPtr<ClassicAPI> spin(ClassicAPI::create(&waiter, 10));
        spin->start();
        worst = worstFrameUntil([&waiter] { return waiter.done; });
        std::printf("spin answer of %zu bytes: %s, ", length, spin->m_success ? "taken" : "refused");
    } else {
        server.script("/svg.jpg", {200, kSvgAvatar, "image/jpeg"});
        before = peakKilobytes();
        AvatarView* view = AvatarView::create({100, 100});
        director.getRunningScene()->addChild(view);
        view->setAvatarUrl("7", server.baseUrl() + "/svg.jpg");
        worst = worstFrameUntil([view] { return !view->hasPendingRequest(); });
        std::printf("SVG-bodied avatar: %s, ", view->getTexture() &&
                                                         view->getTexture()->name().find("avatar_default") != std::string::npos
                                                     ? "default kept"
                                                     : "shown");
    }
    std::printf("worst frame %.1f ms, peak memory %.0f MB (%.0f MB before the answer)\n", worst,
                static_cast<double>(peakKilobytes()) / 1024.0, static_cast<double>(before) / 1024.0);
    director.reset();
    return 0;
}
