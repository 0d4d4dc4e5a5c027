#include "ReplaySession.h"

#include "ReplayWindowStepper.h"
#include "ScriptRunner.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/session/RecordingReader.h"

namespace host {
namespace {

engine::Director& director() { return engine::Director::shared(); }

}  // namespace

std::unique_ptr<ReplaySession> ReplaySession::open(const std::string& path, std::string& error) {
    auto recording = engine::session::readRecording(path, error);
    if (!recording) {
        return nullptr;
    }
    if (recording->frameCount == 0) {
        error = path + " holds no whole frame";
        return nullptr;
    }
    std::unique_ptr<ReplaySession> session(new ReplaySession());
    session->m_folder = ReplayFolder::create(recording->start.files, error);
    if (!session->m_folder) {
        return nullptr;
    }
    if (!recording->cutNote.empty()) {
        engine::log("replay: the recording was %s", recording->cutNote.c_str());
    }
    ReplaySession* const self = session.get();
    session->m_player = std::make_unique<engine::session::SessionPlayer>(
        std::move(*recording), [self](const engine::session::FrameSize& size) {
            if (self->m_window) {
                self->m_window->resize(size);
            } else {
                director().setFrameSize({size.width, size.height});
            }
        });
    return session;
}

std::unique_ptr<FrameStepper> ReplaySession::makeStepper(bool headless, bool fast) {
    const engine::session::FrameSize& size = start().frameSize;
    if (!headless && hasDisplay()) {
        if (auto window = ReplayWindowStepper::open(size)) {
            m_window = window.get();
            return window;
        }
        engine::log("replay: no window could be opened, replaying headless");
    }
    engine::log("replay: headless%s", fast ? ", fast" : "");
    director().setFrameSize({size.width, size.height});
    return std::make_unique<HeadlessStepper>(!fast);
}

void ReplaySession::begin(std::optional<uint64_t> untilFrame) {
    if (untilFrame) {
        m_player->stopAfter(*untilFrame);
    }
    m_player->begin(director());
}

int ReplaySession::run(FrameStepper& stepper, const std::vector<FrameShot>& shots) {
    const uint64_t frames = m_player->recording().frameCount;
    for (const FrameShot& shot : shots) {
        if (shot.frame >= frames) {
            engine::log("replay: no frame %llu in the recording (it holds %llu), no shot %s",
                        static_cast<unsigned long long>(shot.frame), static_cast<unsigned long long>(frames), shot.path.c_str());
        }
    }
    bool more = !director().hasEnded();
    while (more) {
        const uint64_t before = m_player->frame();
        more = stepper.step();
        if (m_player->frame() == before) {
            continue;
        }
        // The pictures of the frame just run, even when it was the last.
        for (const FrameShot& shot : shots) {
            if (shot.frame == before) {
                stepper.saveShot(shot.path);
            }
        }
    }
    m_player->finish();
    return m_player->hasDiverged() ? kExitDiverged : kExitOk;
}

}  // namespace host
