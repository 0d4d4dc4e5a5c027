#include "Scene/GameScene/MatchCards.h"

#include <cstdio>
#include <string>

#include "Data/CustomUtil.h"
#include "Data/DataCenter.h"
#include "Network/MatchCenter.h"
#include "Widget/AvatarView.h"
#include "Widget/NumberLabel.h"
#include "Widget/SheetFrames.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Composite.h"
#include "engine/actions/OrbitCamera.h"
#include "engine/base/Log.h"
#include "engine/graphics/Label.h"

namespace {

constexpr engine::Color3B kGold{247, 197, 25};
constexpr engine::Color3B kGrey{190, 190, 190};
constexpr engine::Color3B kBlack{0, 0, 0};
constexpr engine::Color3B kWhite{255, 255, 255};
// Between the prize pool's last digit and its box's right edge.
constexpr float kJackpotInset = 10.0f;
// The panel is drawn at down to 0.88 of its size: these reach 18 points on screen and more.
constexpr float kCaptionSize = 21.0f;
constexpr float kRankSize = 24.0f;
// Between a caption and the number it names.
constexpr float kCaptionGap = 6.0f;
// The rank cards' texts run from beside the avatar to this far from the card's right edge.
constexpr float kRankTextLeft = 84.0f;
constexpr float kCardTextMargin = 6.0f;

// The parent takes the label as a child; the returned pointer is only for later changes. Callers
// pass an anchor with x 0 to pin the left edge or x 1 to pin the right, so text of varying length
// grows away from that edge.
engine::Label* addLabel(engine::Node* parent, const std::string& text, float size, const engine::Vec2& position,
                        const engine::Vec2& anchor = {0.5f, 0.5f}) {
    engine::Label* label = engine::Label::create(text, "Arial", size);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

// A score in full where the card has room for it, else shortened (1.23M): never cut off.
void showScore(engine::Label* label, long long score, float room) {
    label->setString(CustomUtil::formatCoins(score));
    if (label->getTextSize().width > room) {
        label->setString(CustomUtil::formatShort(score));
    }
}

// A layer of `size` placed by its centre.
bool initCentredLayer(engine::Layer* layer, const engine::Size& size) {
    // The qualified call bypasses virtual dispatch. A plain layer->init() would re-enter the
    // subclass init that called this helper and recurse without end.
    if (!layer->engine::Layer::init()) {
        return false;
    }
    layer->setContentSize(size);
    // Makes the position refer to the anchor set below, which the panel relies on when it places
    // these layers by their middle.
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setAnchorPoint({0.5f, 0.5f});
    return true;
}

constexpr float kAvatarSide = 57;

// Returns null when the view cannot be made. The cards keep that null and test it before each use,
// so a missing picture does not stop a card from being built.
AvatarView* addAvatar(engine::Node* parent, const engine::Vec2& position) {
    AvatarView* avatar = AvatarView::create({kAvatarSide, kAvatarSide});
    if (avatar) {
        avatar->setPosition(position);
        parent->addChild(avatar);
    }
    return avatar;
}

// The participant's picture, or the default one when the entry has no player data.
void showParticipant(AvatarView* avatar, const ParticipantInfo& participant) {
    if (avatar) {
        avatar->setAvatarUrl(participant.playerId, participant.valid ? participant.avatar : std::string());
    }
}

// Lets a fixed number of cards read a list of any length: with two entries, indexes 0 and 1 give
// copies of them and 2 to 4 give a default MatchInfo. A negative index is not checked for, so
// callers must count from 0.
template <class List>
MatchInfo entryAt(const List& entries, int index) {
    return index < static_cast<int>(entries.size()) ? entries[index] : MatchInfo();
}

}  // namespace

// --- MatchStateLayer

MatchStateLayer* MatchStateLayer::create() { return engine::createAutoreleased<MatchStateLayer>(); }

bool MatchStateLayer::init() {
    if (!initCentredLayer(this, {168, 100})) {
        return false;
    }
    m_noMatch = engine::Node::create();
    addChild(m_noMatch);
    sheet_frames::addFrame(m_noMatch, "match_no_match.png", sheet_frames::middleOf(this));

    m_info = engine::Node::create();
    addChild(m_info);
    sheet_frames::addFrame(m_info, "match_avatar.png", {15, 87});
    // Captions start beside their icons, and the count follows its caption.
    const engine::Label* players = addLabel(m_info, "Players:", kCaptionSize, {30, 87}, {0, 0.5f});
    m_players = NumberLabel::create(0, "Arial", kCaptionSize, "", "", NUMBER_PLAIN);
    m_players->setColor(kGold);
    m_players->setAnchorPoint({0, 0.5f});
    m_players->setPosition(30 + players->getContentSize().width + kCaptionGap, 87);
    m_info->addChild(m_players);
    sheet_frames::addFrame(m_info, "match_dollar.png", {15, 58});
    addLabel(m_info, "Prize Pool", kCaptionSize, {30, 58}, {0, 0.5f});
    engine::Sprite* jackpot = sheet_frames::addFrame(m_info, "match_jackpot_bg.png", {84, 25});
    m_prizePool = NumberLabel::create(10000, "Arial", kCaptionSize, "", "", NUMBER_DOLLAR);
    m_prizePool->setColor(kGold);
    m_prizePool->setHorizontalAlignment(engine::TextHAlignment::Right);
    m_prizePool->setAnchorPoint({1.0f, 0.5f});
    if (jackpot) {
        // Right-aligned inside the box, so a long pool grows leftwards and its "$" stays in.
        m_prizePool->setPosition(jackpot->getContentSize().width - kJackpotInset, jackpot->getContentSize().height / 2);
        jackpot->addChild(m_prizePool);
    } else {
        m_info->addChild(m_prizePool);
    }
    initInfo();
    return true;
}

void MatchStateLayer::initInfo() { showState(false); }

void MatchStateLayer::updateInfo() { showState(true); }

// Any status other than kMatching, a frozen one included, shows the no-match picture. The labels
// are then left alone and keep their old numbers until the next call during a match.
void MatchStateLayer::showState(bool animatePrize) {
    const MatchCenter& match = *MatchCenter::getInstance();
    const bool running = match.m_matchStatus == MatchCenter::kMatching;
    m_info->setVisible(running);
    m_noMatch->setVisible(!running);
    if (running) {
        m_prizePool->setNumber(match.m_jackpot, animatePrize, animatePrize ? 10.0f : 2.0f);
        m_players->setValue(match.m_totalPlayers);
    }
}

bool MatchStateLayer::isShowingInfo() const { return m_info->isVisible(); }

// --- RankInfo

RankInfo* RankInfo::create(const MatchInfo& info) { return engine::createAutoreleased<RankInfo>(info); }

bool RankInfo::init(const MatchInfo& info) {
    if (!Sprite::init() || !initWithSpriteFrameName("match_info_bg.png")) {
        return false;
    }
    m_info = info;
    m_avatar = addAvatar(this, {33, 34});
    m_cover = sheet_frames::addFrame(this, "match_info_cover.png", sheet_frames::middleOf(this));
    m_rank = addLabel(this, "", kRankSize, {kRankTextLeft, 56}, {0, 0.5f});
    m_scoreCaption = addLabel(this, "score:", kCaptionSize, {kRankTextLeft, 35}, {0, 0.5f});
    m_scoreCaption->setColor(kGrey);
    m_score = addLabel(this, "", kCaptionSize, {kRankTextLeft, 14}, {0, 0.5f});
    m_score->setColor(kGrey);
    resetInfo();
    return true;
}

void RankInfo::setInfo(const MatchInfo& info, float delay) {
    // Skips the turn when score, rank and player are unchanged, so a poll with no news leaves the
    // card still. If either entry is invalid the card goes on to turn, and a change in the
    // participant data alone is not noticed.
    if (info.valid && m_info.valid && info.win == m_info.win && info.rank == m_info.rank && info.uid == m_info.uid) {
        return;
    }
    // The entry is replaced now but the labels change only at the middle of the turn, so until
    // then getInfo is ahead of what the card shows.
    m_info = info;
    changeInfo(delay);
}

// Waits, turns the card through 90 degrees until it is edge-on, swaps the contents while they
// cannot be seen, then turns back. With a delay of 0.6 the turn starts at 1.6 seconds, the swap
// comes at 2.1 and the card is flat again at 2.6.
void RankInfo::changeInfo(float delay) {
    engine::OrbitCamera* turn = engine::OrbitCamera::create(kTurnSeconds, 1, 0, 0, 90, 90, 0);
    runAction(engine::Sequence::create(engine::DelayTime::create(delay + 1.0f), turn,
                                       engine::CallFunc::create([this] { flipHalf(); }), turn->reverse()));
}

void RankInfo::resetInfo() {
    m_selfCover = false;
    if (!m_info.valid) {
        m_score->setString("--");
        m_rank->setString("# ");
        if (m_cover) {
            m_cover->initWithSpriteFrameName("match_info_cover.png");
        }
        m_rank->setColor(kBlack);
        m_scoreCaption->setColor(kBlack);
        m_score->setColor(kBlack);
        if (m_avatar) {
            m_avatar->setVisible(false);
        }
        setVisible(false);
        return;
    }
    setVisible(true);
    if (m_avatar) {
        m_avatar->setVisible(true);
    }
    showScore(m_score, m_info.win, getContentSize().width - kRankTextLeft - kCardTextMargin);
    char rank[24];
    std::snprintf(rank, sizeof rank, "# %d", m_info.rank);
    m_rank->setString(rank);
    m_selfCover = m_info.uid == DataCenter::getInstance()->m_playerId;
    if (m_cover) {
        m_cover->initWithSpriteFrameName(m_selfCover ? "match_info_self_cover.png" : "match_info_cover.png");
    }
    m_rank->setColor(m_selfCover ? kBlack : kWhite);
    m_scoreCaption->setColor(m_selfCover ? kBlack : kGrey);
    m_score->setColor(m_selfCover ? kBlack : kGrey);
    if (m_selfCover) {
        const DataCenter& data = *DataCenter::getInstance();
        if (m_avatar) {
            m_avatar->setAvatarUrl(data.m_playerId, data.m_avatar);
        }
        return;
    }
    if (!m_info.participant.valid) {
        engine::log("info.player.isExist = false");
    }
    showParticipant(m_avatar, m_info.participant);
}

// --- RankLayer

RankLayer* RankLayer::create() { return engine::createAutoreleased<RankLayer>(); }

// Fails if any card is missing, which is why updateInfo can use the pointers untested.
bool RankLayer::init() {
    if (!initCentredLayer(this, {174, 400})) {
        return false;
    }
    const MatchCenter& match = *MatchCenter::getInstance();
    for (int i = 0; i < kCards; ++i) {
        m_cards[i] = RankInfo::create(entryAt(match.m_playerRange, i));
        if (!m_cards[i]) {
            return false;
        }
        // Stacks the cards downwards from the top edge at 400, half a card in for the centre. With
        // cards 80 high the centres would be at 360, 280, 200, 120 and 40.
        m_cards[i]->setPosition(87, 400 - m_cards[i]->getContentSize().height * (i + 0.5f));
        addChild(m_cards[i]);
    }
    return true;
}

void RankLayer::updateInfo() {
    const MatchCenter& match = *MatchCenter::getInstance();
    for (int i = 0; i < kCards; ++i) {
        // Each card starts 0.3 seconds after the one above, from 0 for the first to 1.2 for the
        // fifth, so changes ripple down the list.
        m_cards[i]->setInfo(entryAt(match.m_playerRange, i), i * kFlipStagger);
    }
}

// --- TopInfo

TopInfo* TopInfo::create(const MatchInfo& info, int place) {
    return engine::createAutoreleased<TopInfo>(info, place);
}

bool TopInfo::init(const MatchInfo& info, int place) {
    if (!Sprite::init() || !initWithSpriteFrameName("match_result_bg.png")) {
        return false;
    }
    m_avatar = addAvatar(this, {34, 77});
    sheet_frames::addFrame(this, "match_result_cover.png", sheet_frames::middleOf(this));
    const char* const trophies[] = {"match_1stTrophy.png", "match_2ndTrophy.png", "match_3rdTrophy.png"};
    sheet_frames::addFrame(this, trophies[(place >= 1 && place <= 3) ? place - 1 : 2], {125, 70});
    const float right = getContentSize().width - kCardTextMargin;
    m_score = addLabel(this, "---", kCaptionSize, {right, 38}, {1, 0.5f});
    m_score->setHorizontalAlignment(engine::TextHAlignment::Right);
    m_prize = addLabel(this, "---", kCaptionSize, {right, 16}, {1, 0.5f});
    m_prize->setHorizontalAlignment(engine::TextHAlignment::Right);
    setInfo(info);
    return true;
}

// Redraws at once, with no comparison and no turn. An invalid entry leaves the card visible with
// dashes, unlike a ranking card, so the trophies stay in view.
void TopInfo::setInfo(const MatchInfo& info) {
    m_info = info;
    if (!info.valid) {
        m_score->setString("---");
        m_prize->setString("---");
        showParticipant(m_avatar, ParticipantInfo());
        return;
    }
    m_score->setString(CustomUtil::formatCoins(info.win));
    m_prize->setString("$ " + CustomUtil::formatCoins(info.bonus));
    if (!info.participant.valid) {
        engine::log("playerInfo.isExist = false");
    }
    showParticipant(m_avatar, info.participant);
}

// --- TopLayer

TopLayer* TopLayer::create() { return engine::createAutoreleased<TopLayer>(); }

bool TopLayer::init() {
    if (!initCentredLayer(this, {174, 400})) {
        return false;
    }
    const MatchCenter& match = *MatchCenter::getInstance();
    for (int i = 0; i < kCards; ++i) {
        m_cards[i] = TopInfo::create(entryAt(match.m_topRanks, i), i + 1);
        if (!m_cards[i]) {
            return false;
        }
        // Like the ranking, but with 4 units between cards: at a height of 100 the centres would
        // be at 350, 246 and 142.
        m_cards[i]->setPosition(87, 400 - 4 * i - m_cards[i]->getContentSize().height * (i + 0.5f));
        addChild(m_cards[i]);
    }
    return true;
}

// Cards past the end of the list receive a default entry, so a shorter list does not leave an
// earlier leader on display.
void TopLayer::updateInfo() {
    const MatchCenter& match = *MatchCenter::getInstance();
    for (int i = 0; i < kCards; ++i) {
        m_cards[i]->setInfo(entryAt(match.m_topRanks, i));
    }
}
