/*
 * Builds a slot-machine cabinet as a tree of nodes under one background sprite, then shows
 * numbers, messages and button presses on it. The sprite sheets are loaded first, since the
 * pictures are looked up by frame name. A missing sheet, background or reel makes init fail, while
 * other pictures, labels and buttons may be absent, so the methods that use them later test the
 * pointer first. The balance and win labels are either set at once or counted by an action, and
 * both ways first stop a count still running.
 */
#include "DemoMachinePanel.h"

#include <cmath>

#include "DemoCountUp.h"
#include "Data/CustomUtil.h"
#include "engine/base/Log.h"
#include "engine/graphics/SpriteFrameCache.h"

namespace host::demo {
namespace {

// Cabinet geometry in panel points.
constexpr float kPanelX = 480.0f;
constexpr float kPanelY = 240.0f;
// Shared by the wheel backgrounds, reels, shadows and pay line, so that they stay level when it
// changes.
constexpr float kReelY = 490.0f;
constexpr float kFirstReelX = 207.0f;
// Measured from centre to centre: the reels stand at x = 207, 407 and so on, and a width of 150
// leaves 50 points between neighbours.
constexpr float kReelSpacing = 200.0f;
constexpr float kReelWidth = 150.0f;
constexpr float kLabelY = 320.0f;
constexpr float kButtonY = 250.0f;
constexpr float kMessageY = 660.0f;
const engine::Color3B kNumberColor{255, 50, 50};
const engine::Color3B kCaptionColor{255, 214, 120};
constexpr float kButtonFlashSeconds = 0.15f;

const char* const kCabinetSheet = "ui/slotsmachine.plist";

// Null when no sprite can be made for the name. Nothing is added to the parent then, and a caller
// that wants to hang children on the result has to test it.
engine::Sprite* frameSprite(const std::string& name, engine::Node* parent, const engine::Vec2& position, int z = 0) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
    if (sprite) {
        sprite->setPosition(position);
        parent->addChild(sprite, z);
    }
    return sprite;
}

}  // namespace

DemoMachinePanel* DemoMachinePanel::create(const DemoMachine& machine) {
    return engine::createAutoreleased<DemoMachinePanel>(machine);
}

bool DemoMachinePanel::loadSheets(const DemoMachine& machine) {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    // The cabinet sheet comes first, and if it fails the machine's own sheet is not tried. The log
    // line is the same for either.
    if (!frames.addSpriteFramesWithFile(kCabinetSheet) || !frames.addSpriteFramesWithFile(machine.sheetName())) {
        engine::log("demo: machine %s cannot be shown, its sheets did not load", machine.key.c_str());
        return false;
    }
    return true;
}

bool DemoMachinePanel::init(const DemoMachine& machine) {
    if (!Node::init()) {
        return false;
    }
    // Stored before the parts are built: addCabinet makes its frame names from the machine's key,
    // and addReels passes the machine to each reel.
    m_machine = machine;
    if (!loadSheets(machine)) {
        return false;
    }
    m_panel = engine::Sprite::createWithSpriteFrameName("slots_bg.png");
    // The methods called below use m_panel without testing it, so init has to stop here when there
    // is no background.
    if (!m_panel) {
        return false;
    }
    m_panel->setPosition(kPanelX, kPanelY);
    addChild(m_panel, -1);
    addCabinet();
    if (!addReels()) {
        return false;
    }
    addLabels();
    addButtons();
    return true;
}

void DemoMachinePanel::addCabinet() {
    const engine::Size size = m_panel->getContentSize();
    // Rounded down so that the parts sit on whole points: a width of 961 gives 480, not 480.5.
    const float halfWidth = std::floor(size.width / 2);
    const float halfHeight = std::floor(size.height / 2);
    frameSprite(m_machine.key + "_sticker.png", m_panel, {halfWidth, 460}, -1);
    if (engine::Sprite* board = frameSprite(m_machine.key + "_paytable_bg.png", m_panel, {halfWidth + 1, 90}, -1)) {
        // A child of the board, so its position counts from the board and not from the panel;
        // without a board it is left out.
        frameSprite(m_machine.key + "_paytable.png", board, {489, 81});
    }
    frameSprite(m_machine.key + "_payline.png", m_panel, {70, halfHeight + 143});
    // The z of 10 puts the line above the reels at 2 and their shadows at 5.
    if (engine::Sprite* line = frameSprite("slots_payline.png", m_panel, {halfWidth - 8, kReelY}, 10)) {
        line->setScaleX(0.973f);
    }
    if (engine::Sprite* bar = frameSprite("msg_bg.png", m_panel, {halfWidth, kMessageY}, 3)) {
        // The text box has the size of the bar and centres its text both ways, so messages of
        // different lengths stay in the middle.
        m_message = engine::Label::create("", "fonts/Bebas_Neue.ttf", 34, bar->getContentSize(),
                                          engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        if (m_message) {
            m_message->setColor(kCaptionColor);
            m_message->enableShadow({2, -2}, 0.8f, 2);
            m_message->setPosition(bar->getContentSize().width / 2, bar->getContentSize().height / 2);
            bar->addChild(m_message);
        }
    }
}

bool DemoMachinePanel::addReels() {
    for (int i = 0; i < kReels; ++i) {
        const engine::Vec2 centre{kFirstReelX + kReelSpacing * static_cast<float>(i), kReelY};
        frameSprite("slots_wheel_bg.png", m_panel, centre);
        if (engine::Sprite* shadow = frameSprite("slots_wheel_shadow.png", m_panel, centre, 5)) {
            shadow->setScale(1.005f, 1.002f);
        }
        DemoReel* reel = DemoReel::create(m_machine, kReelWidth);
        // Unlike a missing wheel background or shadow, a missing reel makes the whole panel fail.
        if (!reel) {
            return false;
        }
        reel->setPosition(centre);
        m_panel->addChild(reel, 2);
        m_reels[static_cast<std::size_t>(i)] = reel;
    }
    return true;
}

void DemoMachinePanel::addLabels() {
    // The cabinet picture carries the captions.
    m_balance = addNumberLabel({170, kLabelY});
    m_bet = addNumberLabel({405, kLabelY});
    m_win = addNumberLabel({640, kLabelY});
}

engine::Label* DemoMachinePanel::addNumberLabel(const engine::Vec2& position) {
    engine::Label* label = engine::Label::create("0", "fonts/HIGHSPEED.ttf", 20);
    if (!label) {
        return nullptr;
    }
    label->setAnchorPoint({0.5f, 0.5f});
    label->setColor(kNumberColor);
    label->setPosition(position);
    m_panel->addChild(label, 4);
    return label;
}

// Needs both pictures and the title label, and returns null if one of them is missing. The title
// is empty, so the pictures alone make up the look of the button.
engine::ButtonControl* DemoMachinePanel::makeButton(const std::string& normalFrame, const std::string& pushedFrame) {
    engine::NinePatchSprite* normal = engine::NinePatchSprite::createWithSpriteFrameName(normalFrame);
    engine::NinePatchSprite* pushed = engine::NinePatchSprite::createWithSpriteFrameName(pushedFrame);
    engine::Label* title = engine::Label::create("", "Arial", 20);
    if (!normal || !pushed || !title) {
        return nullptr;
    }
    engine::ButtonControl* button = engine::ButtonControl::create(title, normal);
    if (button) {
        button->setBackgroundSpriteForState(pushed, engine::ControlState::Highlighted);
        // Takes the size of the normal picture, so the button is as large as its artwork instead
        // of fitting the empty title.
        button->setPreferredSize(normal->getContentSize());
    }
    return button;
}

void DemoMachinePanel::addButtons() {
    m_spinButton = makeButton("spin_btn_normal.png", "spin_btn_push.png");
    if (m_spinButton) {
        m_spinButton->setPosition(675, kButtonY);
        m_panel->addChild(m_spinButton, 2);
    }
    engine::Sprite* selector = frameSprite("slots_sel_bg.png", m_panel, {160, kButtonY}, 2);
    // The arrow buttons are placed inside the selector, so without its picture they are not made.
    // The spin button hangs on the panel and does not depend on it.
    if (!selector) {
        return;
    }
    m_previousButton = makeButton("slots_sel_prev_normal.png", "slots_sel_prev_push.png");
    m_nextButton = makeButton("slots_sel_next_normal.png", "slots_sel_next_push.png");
    if (m_previousButton) {
        m_previousButton->setPosition(43, 31);
        selector->addChild(m_previousButton);
    }
    if (m_nextButton) {
        m_nextButton->setPosition(195, 31);
        selector->addChild(m_nextButton);
    }
}

void DemoMachinePanel::showBalance(long long coins) {
    if (m_balance) {
        // A count still running would write its own number over this one at its next update.
        m_balance->stopAllActions();
        m_balance->setString(CustomUtil::formatNumber(coins));
    }
}

void DemoMachinePanel::countBalance(long long from, long long to, float seconds) {
    if (m_balance) {
        // Two counts on one label would overwrite each other in turn. The start value comes from
        // the caller and is not read from the label.
        m_balance->stopAllActions();
        m_balance->runAction(DemoCountUp::create(seconds, from, to));
    }
}

void DemoMachinePanel::showBet(int bet) {
    if (m_bet) {
        // No count is run on this label, so there is no action to stop.
        m_bet->setString(CustomUtil::formatNumber(bet));
    }
}

void DemoMachinePanel::showWin(long long win) {
    if (m_win) {
        m_win->stopAllActions();
        m_win->setString(CustomUtil::formatNumber(win));
    }
}

void DemoMachinePanel::countWin(long long to, float seconds) {
    if (m_win) {
        m_win->stopAllActions();
        // Starts from 0 whatever the label showed before, unlike countBalance, which is told where
        // to start.
        m_win->runAction(DemoCountUp::create(seconds, 0, to));
    }
}

void DemoMachinePanel::showMessage(const std::string& text) {
    if (m_message) {
        m_message->setString(text);
    }
}

void DemoMachinePanel::flashButton(Button button) {
    // Any value other than Spin and Previous selects the next button.
    engine::ButtonControl* target = button == Button::Spin       ? m_spinButton
                                    : button == Button::Previous ? m_previousButton
                                                                 : m_nextButton;
    if (!target) {
        return;
    }
    target->setHighlighted(true);
    // The highlight brings up the pushed picture set in makeButton and is taken off after 0.15
    // seconds. The callback is scheduled on the same button that it captures.
    target->scheduleOnce([target](float) { target->setHighlighted(false); }, kButtonFlashSeconds, "flash");
}

}  // namespace host::demo
