#include "Scene/GameScene/TopBar.h"

#include <algorithm>
#include <string>

#include "Data/CustomUtil.h"
#include "Widget/NoticeBanner.h"
#include "Data/DataCenter.h"
#include "Dialog/ConnectionErrorDialog.h"
#include "Network/CollectBonusAPI.h"
#include "Network/GetNextBonusTimeAPI.h"
#include "Platform/SoundManager.h"
#include "Scene/GameScene/PromptBox.h"
#include "Widget/CCNumberTo.h"
#include "Widget/CounterFont.h"
#include "Widget/GGButton.h"
#include "Widget/NumberLabel.h"
#include "Widget/SetTextAction.h"
#include "Widget/SheetFrames.h"
#include "engine/actions/Bezier.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Progress.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/graphics/Label.h"
#include "engine/graphics/ProgressTimer.h"
#include "engine/graphics/SpriteFrameCache.h"

namespace {

constexpr const char* kCountDownKey = "topbar_count_down";
constexpr const char* kAutoCollectKey = "topbar_auto_collect";
constexpr const char* kRetryKey = "topbar_next_bonus_retry";
constexpr const char* kCreditChange = "creditChange";
constexpr engine::Color3B kLevelColor{73, 33, 7};
constexpr float kCoinFlyStagger = 0.05f;
constexpr float kMenuX = 1014.0f;
constexpr float kEdgeMargin = 6.0f;
constexpr float kNoticeFontSize = 26.0f;
// How far below the bar's bottom edge the notice's centre sits.
constexpr float kNoticeDrop = 30.0f;

}  // namespace

TopBar* TopBar::create() { return engine::createAutoreleased<TopBar>(); }

bool TopBar::init() {
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("ui/topbar.plist", "ui/topbar.pvr.ccz");
    if (!Sprite::init() || !initWithSpriteFrameName("topbar_bg.png")) {
        return false;
    }
    const float width = getContentSize().width;
    const float y0 = static_cast<float>(static_cast<int>(getContentSize().height / 2));
    // The boxes stand where the widest design area has them; on a narrower one they close up
    // towards the middle so that the menu button at the right end stays on the screen.
    // The remote's play/pause opens the side menu; a click on this button does the same.
    m_menuButton = GGButton::create("menu_btn.png", true);
    if (!m_menuButton) {
        return false;
    }
    m_menuButton->addHandler(engine::ControlEvent::TouchUpInside, [this](auto*, auto) {
        if (m_menuAction) {
            m_menuAction();
        }
    });
    addChild(m_menuButton);
    const float menuHalf = m_menuButton->getContentSize().width / 2;
    const float visibleHalf = std::min(width, engine::Director::shared().getWinSize().width) / 2;
    const float spread = std::min(1.0f, (visibleHalf - kEdgeMargin - menuHalf) / (kMenuX - width / 2));
    const auto along = [&](float x) { return engine::Vec2(width / 2 + (x - width / 2) * spread, y0); };
    m_menuButton->setPosition(along(kMenuX));

    m_promptBox = PromptBox::create();
    engine::Sprite* balanceBox = sheet_frames::addFrame(this, "sale_label_bg.png", along(234));
    engine::Sprite* experienceBox = sheet_frames::addFrame(this, "exp_bg.png", along(551));
    engine::Sprite* bonusBox = sheet_frames::addFrame(this, "free_bonus_btn_bg.png", along(864));
    engine::Sprite* progress = engine::Sprite::createWithSpriteFrameName("exp_progress.png");
    if (!m_promptBox || !balanceBox || !experienceBox || !bonusBox || !progress) {
        return false;
    }
    m_promptBox->setAnchorPoint({0.5f, 0.0f});
    m_promptBox->setPosition(width / 2, 0);
    addChild(m_promptBox, -1);

    sheet_frames::addFrame(balanceBox, "coin.png", {20, balanceBox->getContentSize().height / 2});
    m_balance = NumberLabel::create(0, kCounterFont, kCounterFontSize, "", "", NUMBER_DOLLAR);
    m_balance->setPosition(balanceBox->getContentSize().width / 2 + 20, balanceBox->getContentSize().height / 2);
    balanceBox->addChild(m_balance);

    const engine::Size box = experienceBox->getContentSize();
    m_experienceBar = engine::ProgressTimer::create(progress);
    m_experienceBar->setType(engine::ProgressTimer::Type::Bar);
    m_experienceBar->setMidpoint({0, 0});
    m_experienceBar->setBarChangeRate({1, 0});
    m_experienceBar->setPosition(box.width / 2 + 24, box.height / 2);
    experienceBox->addChild(m_experienceBar);
    engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("exp_lv_hat.png");
    if (badge) {
        badge->setPosition(badge->getContentSize().width / 2 + 1, box.height / 2);
        experienceBox->addChild(badge);
    }
    m_level = engine::Label::create("1", "Arial", 23);
    m_level->setColor(kLevelColor);
    engine::Node* levelParent = badge ? static_cast<engine::Node*>(badge) : experienceBox;
    m_level->setPosition(sheet_frames::middleOf(levelParent));
    levelParent->addChild(m_level);

    engine::Dictionary* images = engine::Dictionary::create();
    images->setObject(engine::String::create("free_bonus_btn_dark.png"), "normal");
    images->setObject(engine::String::create("free_bonus_btn_light.png"), "highlight");
    m_bonusButton = GGButton::create(images, true);
    if (!m_bonusButton) {
        return false;
    }
    m_bonusButton->setPosition(sheet_frames::middleOf(bonusBox));
    m_bonusButton->addHandler(engine::ControlEvent::TouchUpInside, [this](auto*, auto) { collectAction(); });
    m_bonusButton->setVisible(false);
    bonusBox->addChild(m_bonusButton);
    // Until the server says how much, the label names the bonus only (and is hidden).
    m_bonusLabel = engine::Label::create("FREE COINS", "Arial", 23);
    m_bonusLabel->setPosition(sheet_frames::middleOf(m_bonusButton));
    m_bonusButton->addChild(m_bonusLabel, 1);
    m_bonusLabel->setVisible(false);
    m_countDown = engine::Label::create("---", "Arial", 23);
    m_countDown->setPosition(sheet_frames::middleOf(bonusBox));
    m_countDown->setVisible(false);
    bonusBox->addChild(m_countDown);
    m_notice = NoticeBanner::create(kNoticeFontSize);
    if (m_notice) {
        // Under the bonus box, over the play area.
        m_notice->setPosition(bonusBox->getPositionX(), -kNoticeDrop);
        addChild(m_notice, 10);
    }

    initValue();
    return true;
}

TopBar::~TopBar() { cancelRequests(); }

float TopBar::experiencePercentage() {
    const DataCenter& data = *DataCenter::getInstance();
    // Guards the division while no level limit is known. Otherwise 250 of 1000 points gives 25;
    // dividing as double keeps large point totals exact enough before the result is narrowed to
    // float.
    if (data.m_levelMaxXp <= 0) {
        return 0.0f;
    }
    return static_cast<float>(static_cast<double>(data.m_experience) / static_cast<double>(data.m_levelMaxXp) * 100.0);
}

void TopBar::initValue() {
    const DataCenter& data = *DataCenter::getInstance();
    m_experienceBar->setPercentage(experiencePercentage());
    m_level->setString(std::to_string(data.m_level));
    m_balance->setNumber(data.m_coin, false, 2.0f);
}

void TopBar::onEnterTransitionDidFinish() {
    Sprite::onEnterTransitionDidFinish();
    // The callback captures this object, so onExit() must remove it under the same name.
    engine::NotificationCenter::shared().addObserver(this, kCreditChange, [this](engine::Ref*) { updateAccount(); });
    sendGetNextBonusReq();
}

void TopBar::onExit() {
    engine::NotificationCenter::shared().removeObserver(this, kCreditChange);
    cancelRequests();
    unschedule(kCountDownKey);
    unschedule(kAutoCollectKey);
    unschedule(kRetryKey);
    Sprite::onExit();
}

// Cancelling comes before the release because the requests were created with this object as their
// delegate. Empty pointers are skipped, so the destructor can call this again after onExit() has
// done so.
void TopBar::cancelRequests() {
    for (engine::RefPtr<GGHTTPRequest>* request : {&m_collectBonusAPI, &m_getNextBonusAPI}) {
        if (*request) {
            (*request)->cancel();
            request->reset();
        }
    }
}

void TopBar::sendGetNextBonusReq() {
    // A newer question replaces the one in flight, so a single answer decides between count-down
    // and button.
    if (m_getNextBonusAPI) {
        m_getNextBonusAPI->cancel();
    }
    m_getNextBonusAPI = GetNextBonusTimeAPI::create(this);
    if (m_getNextBonusAPI) {
        m_getNextBonusAPI->start();
    }
}

void TopBar::requestFinished(GGHTTPRequest* request) {
    // The result is read before either pointer is reset, since the reset may release the last
    // reference to the request. From then on the request must not be used.
    const bool success = static_cast<BaseNetworkRequest*>(request)->m_success;
    if (request == m_getNextBonusAPI.get()) {
        m_getNextBonusAPI.reset();
        if (success) {
            resetCollectBtn();
        } else {
            engine::log("m_getNextBonusAPI not succeed");
        }
    } else if (request == m_collectBonusAPI.get()) {
        // The pointer is emptied before the next bonus time is asked for, and that happens whether
        // or not the collection succeeded, because the bar needs a new end time in both cases. The
        // dashes stand in the label until that time arrives.
        m_collectBonusAPI.reset();
        m_countDown->setString("--:--:--");
        sendGetNextBonusReq();
        if (success) {
            playCoinFly();
        } else {
            engine::log("onCollectBonusAPI not succeed");
        }
    }
}

void TopBar::requestFailed(GGHTTPRequest* request) {
    if (request == m_getNextBonusAPI.get()) {
        engine::log("m_getNextBonusAPI failed");
        m_getNextBonusAPI.reset();
        scheduleOnce([this](float) { sendGetNextBonusReq(); }, kRetrySeconds, kRetryKey);
    } else if (request == m_collectBonusAPI.get()) {
        engine::log("m_collectBonusAPI failed");
        m_collectBonusAPI.reset();
        // RETRY asks again for the same coins.
        engine::CallFunc* retry = engine::CallFunc::create([this] { sendCollectReq(); });
        if (ConnectionErrorDialog* dialog = ConnectionErrorDialog::create(kConnectErrorCollectCoins, retry, GameService::Account)) {
            dialog->show();
        }
    }
}

void TopBar::runBonusLabel() {
    const std::string amountText = "$ " + CustomUtil::formatCoins(DataCenter::getInstance()->m_creditsToAward);
    m_bonusLabel->setString(amountText);
    m_bonusLabel->setVisible(true);
    m_bonusLabel->stopAllActions();
    m_bonusLabel->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(3.0f), SetTextAction::create("FREE COINS"),
                                 engine::DelayTime::create(3.0f), SetTextAction::create(amountText))));
}

void TopBar::showDueBonus() {
    runBonusLabel();
    m_bonusButton->setVisible(true);
    m_bonusButton->setEnabled(true);
    scheduleOnce([this](float) { collectAction(); }, kAutoCollectSeconds, kAutoCollectKey);
}

void TopBar::resetCollectBtn() {
    const DataCenter& data = *DataCenter::getInstance();
    const long long left = data.m_nextBonusTime - CustomUtil::getCurrentTime();
    engine::log("timeout = %lld", left);
    if (left > 0) {
        m_bonusButton->setVisible(false);
        m_bonusLabel->stopAllActions();
        m_bonusLabel->setVisible(false);
        setEndTime(data.m_nextBonusTime);
        return;
    }
    m_countDown->setVisible(false);
    showDueBonus();
}

void TopBar::setEndTime(long long endTime) {
    m_endTime = endTime;
    const long long now = CustomUtil::getCurrentTime();
    engine::log("%lld,  %lld", now, endTime);
    if (endTime > now) {
        engine::log("yes");
        m_countDown->setVisible(true);
        m_bonusButton->setVisible(false);
        m_bonusLabel->stopAllActions();
        // Shown at once, then every second.
        updateCDTime();
        schedule([this](float) { updateCDTime(); }, kCountDownKey, 1.0f);
        return;
    }
    engine::log("no");
    m_countDown->setVisible(false);
    showDueBonus();
}

void TopBar::updateCDTime() {
    const long long now = CustomUtil::getCurrentTime();
    if (m_endTime > now) {
        // The rest is worked out from the clock on each call instead of being counted down, so
        // late or skipped ticks add no error. 90500 ms left is shown as 90 s, since the division
        // drops the fraction.
        m_countDown->setString(CustomUtil::formatTimeout((m_endTime - now) / 1000));
    } else {
        onCDTimesUp();
    }
}

void TopBar::onCDTimesUp() {
    engine::log("times up");
    unschedule(kCountDownKey);
    m_countDown->setString("---");
    m_countDown->setVisible(false);
    showDueBonus();
}

bool TopBar::isCountingDown() const {
    return m_countDown->isVisible() && m_endTime > CustomUtil::getCurrentTime();
}

void TopBar::collectAction() {
    SoundManager::getInstance()->playClick();
    if (isCountingDown() && m_notice) {
        const long long seconds = (m_endTime - CustomUtil::getCurrentTime()) / 1000;
        engine::log("bonus asked %lld s early", seconds);
        m_notice->showNotice("Next free coins in " + CustomUtil::formatTimeout(seconds));
    }
    // Collecting now makes a pending automatic collection pointless.
    unschedule(kAutoCollectKey);
    m_bonusButton->setVisible(false);
    sendCollectReq();
}

void TopBar::sendCollectReq() {
    if (m_collectBonusAPI) {
        m_collectBonusAPI->cancel();
    }
    m_collectBonusAPI = CollectBonusAPI::create(this);
    if (m_collectBonusAPI) {
        m_collectBonusAPI->start();
    }
}

// Passes on how long the balance will take to count up. The bar itself listens to "creditChange",
// not to this name, so the post does not come back to updateAccount().
void TopBar::postCoinChange(float seconds) {
    engine::NotificationCenter::shared().postNotification("updateAccount", engine::Float::create(seconds));
}

void TopBar::playCoinFly() {
    SoundManager::getInstance()->playSound("sound/collection");
    const float y = convertToNodeSpace(m_balance->getParent()->convertToWorldSpace(m_balance->getPosition())).y;
    // From the left of the bonus box to the balance's coin, wherever the boxes stand.
    const engine::Vec2 start{m_bonusButton->getParent()->getPositionX() - 59, y};
    const engine::Vec2 end{m_balance->getParent()->getPositionX() - 116, y + 10};
    for (int i = 0; i < kFlyingCoins; ++i) {
        engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("coin.png");
        if (!coin) {
            return;
        }
        coin->setVisible(false);
        coin->setPosition(start);
        coin->setRotation(static_cast<float>(CustomUtil::randNum() % 360));
        addChild(coin, 1);
        const engine::BezierConfig path{end, {start.x - 50, start.y - 50}, {end.x + 50, end.y - 50}};
        coin->runAction(engine::Sequence::create(engine::DelayTime::create(i * kCoinFlyStagger), engine::Show::create(),
                                                 engine::BezierTo::create(1.0f, path), engine::RemoveSelf::create()));
    }
    m_balance->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                                  engine::CallFunc::create([] { postCoinChange(1.5f); }),
                                                  CCNumberTo::create(1.5f, DataCenter::getInstance()->m_coin)));
}

void TopBar::updateAccount() {
    const DataCenter& data = *DataCenter::getInstance();
    m_level->setString(std::to_string(data.m_level));
    // A fill still running is stopped, and the new one starts from the percentage reached so far,
    // so the bar does not jump. After a new level with a lower percentage it runs backwards.
    m_experienceBar->stopAllActions();
    m_experienceBar->runAction(
        engine::ProgressFromTo::create(0.5f, m_experienceBar->getPercentage(), experiencePercentage()));
    engine::log("%lld", data.m_coin);
    m_balance->setNumber(data.m_coin, true, 2.0f);
}
