// The message strip above the reels: it either scrolls the current message endlessly or plays
// a celebration (big win, level-up). A celebration asked for while one plays is dropped and
// only its call-back runs, at once.
#pragma once

#include <string>
#include <vector>

#include "Scene/GameScene/SlotsLayer/AnimScreen.h"
#include "Scene/GameScene/SlotsLayer/AnimScreenDelegate.h"
#include "Widget/MarqueeTTFLabel.h"
#include "engine/actions/CallFunc.h"
#include "engine/base/Ref.h"
#include "engine/graphics/Sprite.h"

enum DisplayScreenMod {
    DISPLAY_NONE = 0,
    DISPLAY_MESSAGE = 1,
    DISPLAY_ANIMATION = 2,
};

class DisplayScreen : public engine::Sprite, public AnimScreenDelegate {
public:
    static constexpr const char* kBackgroundFrame = "msg_bg.png";
    static constexpr float kCallbackDelaySeconds = 0.1f;

    using Sprite::init;
    static DisplayScreen* create();
    bool init() override;

    void setMsg(const std::string& text);
    void setMod(DisplayScreenMod mode);
    // `done` (may be null) runs 0.1 s after the celebration ends, or at once when it is dropped.
    void showBigWin(const std::vector<int>& tiers, engine::CallFunc* done);
    void showLevelUp(engine::CallFunc* done);
    void onAnimEnd() override;
    void onExit() override;

    DisplayScreenMod getMod() const { return m_mode; }
    const std::string& getMsg() const { return m_message; }
    MarqueeTTFLabel* getMarquee() const { return m_marquee; }
    AnimScreen* getAnimScreen() const { return m_animScreen; }

private:
    // False (and `done` run at once) while a celebration plays.
    bool beginCelebration(engine::CallFunc* done);

    MarqueeTTFLabel* m_marquee = nullptr;  // child
    AnimScreen* m_animScreen = nullptr;    // child
    std::string m_message;
    DisplayScreenMod m_mode = DISPLAY_NONE;
    engine::RefPtr<engine::CallFunc> m_pendingCallback;
};
