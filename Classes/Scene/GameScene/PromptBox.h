// The winner ticker that hangs behind the top bar: it asks the server for the latest big win at
// the interval the server sends, and for a win it has not shown yet slides down, shows the
// winner's picture and scrolls one line about the win, then slides back up.
#pragma once

#include <cstdint>

#include "Network/GGHTTPRequest.h"
#include "Network/GGHTTPRequestDelegate.h"
#include "Network/NotificationInfo.h"
#include "Scene/GameScene/PromptBoxMarquee.h"
#include "engine/base/Ref.h"
#include "engine/graphics/Sprite.h"

namespace engine {
class Array;
}
class AvatarView;

class PromptBox : public engine::Sprite, public PromptBoxMarqueeDelegate, public GGHTTPRequestDelegate {
public:
    using Sprite::init;
    static constexpr int kDefaultPollSeconds = 5;
    static constexpr float kSlideDownSeconds = 0.5f;
    static constexpr float kAvatarFadeSeconds = 0.5f;

    static PromptBox* create();
    bool init() override;
    ~PromptBox() override;

    void updateInfo();
    void showMessage(const NotificationInfo& info);
    // One line about the win, in one of nine wordings picked at random.
    static engine::Array* buildContent(const WinInfo& win, const ParticipantInfo& winner);
    void showPrompt();
    void showMessageString();
    void hideMessageString();
    void showFinished() override;
    void messageShownFinished() { m_ready = true; }

    void requestFinished(GGHTTPRequest* request) override;
    void requestFailed(GGHTTPRequest* request) override;

    void onEnterTransitionDidFinish() override;
    void onExit() override;

    int getPollInterval() const { return m_pollInterval; }
    bool isReady() const { return m_ready; }
    PromptBoxMarquee* getMarquee() const { return m_marquee; }
    const AvatarView* getAvatar() const { return m_avatar; }

private:
    void scheduleNextPoll();
    void cancelRequest();
    engine::Size barSize() const;

    int m_pollInterval = kDefaultPollSeconds;
    int64_t m_lastWinId = 0;
    bool m_ready = true;
    AvatarView* m_avatar = nullptr;
    PromptBoxMarquee* m_marquee = nullptr;
    engine::RefPtr<GGHTTPRequest> m_notificationAPI;
};
