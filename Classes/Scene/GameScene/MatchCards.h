// The parts of the tournament panel below its clock: the players count and prize pool, the
// five cards of the ranking around the player, and the three cards of the leaders.
#pragma once

#include "Network/MatchInfo.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
}
class AvatarView;
class NumberLabel;

// Shows either the players count and prize pool or a no-match picture, depending on the status in
// MatchCenter at the time of the last initInfo or updateInfo call. It does not watch for changes
// itself.
class MatchStateLayer : public engine::Layer {
public:
    static MatchStateLayer* create();
    bool init() override;

    // Sets the prize without animation, for the first display; updateInfo shows the same data with
    // the prize animated.
    void initInfo();
    void updateInfo();

    bool isShowingInfo() const;
    const NumberLabel* getPlayersLabel() const { return m_players; }
    const NumberLabel* getPrizePoolLabel() const { return m_prizePool; }

private:
    void showState(bool animatePrize);

    engine::Node* m_noMatch = nullptr;
    engine::Node* m_info = nullptr;
    NumberLabel* m_players = nullptr;
    NumberLabel* m_prizePool = nullptr;
};

// One player of the ranking; turns over edge-on to show a changed entry.
class RankInfo : public engine::Sprite {
public:
    using Sprite::init;
    // Length of each half of the turn, so a full turn takes twice this.
    static constexpr float kTurnSeconds = 0.5f;

    static RankInfo* create(const MatchInfo& info);
    bool init(const MatchInfo& info);

    // Stores the entry and starts a turn if it differs; the delay, in seconds, is added to a fixed
    // wait of one second.
    void setInfo(const MatchInfo& info, float delay);
    void changeInfo(float delay);
    // Called when the card is edge-on, the moment at which new contents can appear unseen.
    void flipHalf() { resetInfo(); }
    void resetInfo();

    const MatchInfo& getInfo() const { return m_info; }
    const engine::Label* getRankLabel() const { return m_rank; }
    const engine::Label* getScoreLabel() const { return m_score; }
    bool isSelfCover() const { return m_selfCover; }
    const AvatarView* getAvatar() const { return m_avatar; }

private:
    MatchInfo m_info;
    AvatarView* m_avatar = nullptr;
    // May be null, like m_avatar; both are tested before use, whereas the three labels are not.
    engine::Sprite* m_cover = nullptr;
    engine::Label* m_rank = nullptr;
    engine::Label* m_scoreCaption = nullptr;
    engine::Label* m_score = nullptr;
    bool m_selfCover = false;
};

// The cards are created once in init and reused for every update; each keeps its place in the
// column and only its entry changes.
class RankLayer : public engine::Layer {
public:
    static constexpr int kCards = 5;
    static constexpr float kFlipStagger = 0.3f;

    static RankLayer* create();
    bool init() override;
    void updateInfo();

    RankInfo* getCard(int index) const { return m_cards[index]; }

private:
    RankInfo* m_cards[kCards] = {};
};

// One of the three leaders, with its trophy and prize.
class TopInfo : public engine::Sprite {
public:
    using Sprite::init;

    // The place counts from 1 and only picks the trophy, which stays the same through later
    // setInfo calls.
    static TopInfo* create(const MatchInfo& info, int place);
    bool init(const MatchInfo& info, int place);
    void setInfo(const MatchInfo& info);

    const engine::Label* getScoreLabel() const { return m_score; }
    const engine::Label* getPrizeLabel() const { return m_prize; }
    const AvatarView* getAvatar() const { return m_avatar; }

private:
    MatchInfo m_info;
    AvatarView* m_avatar = nullptr;
    engine::Label* m_score = nullptr;
    engine::Label* m_prize = nullptr;
};

class TopLayer : public engine::Layer {
public:
    static constexpr int kCards = 3;

    static TopLayer* create();
    bool init() override;
    void updateInfo();

    // The index is not checked; it must be from 0 to kCards - 1.
    TopInfo* getCard(int index) const { return m_cards[index]; }

private:
    TopInfo* m_cards[kCards] = {};
};
