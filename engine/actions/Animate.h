// Frame animation: shows each of a list of frames for the same time, on a target that
// implements AnimationFrameTarget (other targets are left alone). Run it under RepeatForever
// to loop.
#pragma once

#include <vector>

#include "engine/actions/ActionTargets.h"
#include "engine/scene/Action.h"

namespace engine {

class Animate : public ActionInterval {
public:
    // Each frame is shown for `secondsPerFrame`; with `restoreOriginalFrame` the target gets
    // back the frame it showed before, when the animation stops.
    static Animate* create(const std::vector<Ref*>& frames, float secondsPerFrame, bool restoreOriginalFrame = false);
    bool init(const std::vector<Ref*>& frames, float secondsPerFrame, bool restoreOriginalFrame);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<Ref>> m_frames;
    bool m_restoreOriginalFrame = false;
    AnimationFrameTarget* m_frameTarget = nullptr;
    RefPtr<Ref> m_originalFrame;
    std::size_t m_shownIndex = 0;
    bool m_showedAny = false;
};

}  // namespace engine
