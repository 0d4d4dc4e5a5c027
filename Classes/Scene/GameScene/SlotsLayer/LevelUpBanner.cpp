#include "Scene/GameScene/SlotsLayer/LevelUpBanner.h"

#include "Data/CustomUtil.h"
#include "engine/actions/Actions.h"
#include "engine/graphics/Label.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/RenderGroup.h"

namespace {

constexpr engine::Color3B kLevelColour{255, 224, 96};
constexpr engine::Color3B kCaptionColour{255, 255, 255};

engine::Label* addText(engine::Node* parent, const std::string& text, float size, engine::Color3B colour,
                       engine::Vec2 at) {
    engine::Label* label = engine::Label::create(text, LevelUpBanner::kFont, size);
    if (label) {
        label->setColor(colour);
        label->setPosition(at);
        parent->addChild(label);
    }
    return label;
}

}  // namespace

LevelUpBanner* LevelUpBanner::create(int level, long long reward) {
    return engine::createAutoreleased<LevelUpBanner>(level, reward);
}

std::string LevelUpBanner::levelText(int level) { return "LEVEL " + std::to_string(level); }

std::string LevelUpBanner::rewardText(long long reward) { return "+ $" + CustomUtil::formatCoins(reward); }

bool LevelUpBanner::init(int level, long long reward) {
    if (!Node::init()) {
        return false;
    }
    engine::Sprite* board = engine::Sprite::createWithSpriteFrameName("level_up_banner.png");
    if (!board) {
        return false;
    }
    // Fades as one picture, so the lettering does not show the board through it.
    engine::Node* group = engine::RenderGroup::create();
    addChild(group);
    group->addChild(board);
    const engine::Size size = board->getContentSize();
    addText(board, "LEVEL UP!", 26, kCaptionColour, {size.width / 2, size.height - 26});
    const bool rewarded = reward > 0;
    addText(board, levelText(level), 40, kLevelColour, {size.width / 2 - (rewarded ? 90.0f : 0.0f), 32});
    if (rewarded) {
        addText(board, rewardText(reward), 40, kCaptionColour, {size.width / 2 + 100, 32});
    }
    setContentSize(size);
    setScale(0.2f);
    runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.08f), engine::ScaleTo::create(0.1f, 1.0f)));
    group->runAction(engine::Sequence::create(engine::DelayTime::create(kShowSeconds - kFadeSeconds),
                                              engine::FadeOut::create(kFadeSeconds)));
    runAction(engine::Sequence::create(engine::DelayTime::create(kShowSeconds), engine::RemoveSelf::create()));
    return true;
}
