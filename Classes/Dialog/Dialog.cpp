#include "Dialog/Dialog.h"

#include "Data/DataCenter.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/graphics/Label.h"
#include "engine/graphics/NinePatchSprite.h"
#include "engine/scene/Scene.h"

using namespace engine;

std::vector<Dialog*> Dialog::s_dialogsShowing;

namespace {

// delayDismiss schedules under this key and cancelDelayDismiss looks it up, so both must use the
// same one.
constexpr const char* kDelayDismissKey = "Dialog::delayDismiss";

Size winSize() { return Director::shared().getWinSize(); }

}  // namespace

Dialog* Dialog::create() { return createAutoreleased<Dialog>(); }

Dialog::~Dialog() {
    if (m_holdsDialogFlag) {
        setDialogShowing(false);
    }
}

bool Dialog::init() {
    if (!ButtonControl::init(Label::create("", "Arial", 10), NinePatchSprite::create())) {
        return false;
    }
    const Size size = winSize();
    // The dialog itself is the button, so a zoom on touch would scale the whole window.
    setZoomOnTouchDown(false);
    setPreferredSize(size);
    setPosition(size.width / 2, size.height / 2);
    addHandler(ControlEvent::TouchDown, [this](ButtonControl*, ControlEvent) { onBackgroundClicked(); });

    m_dimLayer = ColorLayer::create({0, 0, 0, kDimOpacity}, size.width, size.height);
    addChild(m_dimLayer);
    m_contentNode = Node::create();
    m_contentNode->setContentSize({kContentWidth, kContentHeight});
    m_contentNode->setAnchorPoint({0.5f, 0.5f});
    m_contentNode->setPosition(size.width / 2, size.height / 2);
    addChild(m_contentNode);
    return true;
}

void Dialog::show() { showWithScale(); }

void Dialog::showWithScale() {
    m_contentNode->setScale(0.0f);
    runEntrance(kShowScale, Sequence::create(ScaleTo::create(0.2f, 1.15f), ScaleTo::create(0.1f, 1.0f)));
}

// Dips before settling: from 0 to 1.0, 0.9 and back to 1.0 over 0.4 seconds. It shares kShowScale
// with showWithScale, so both close with the same shrinking exit.
void Dialog::showWithBounce() {
    m_contentNode->setScale(0.0f);
    runEntrance(kShowScale, Sequence::create(ScaleTo::create(0.2f, 1.0f), ScaleTo::create(0.1f, 0.9f),
                                             ScaleTo::create(0.1f, 1.0f)));
}

// Swings past the centre before it rests: in a window 640 high the content starts at 960, drops to
// 288, rises to 352 and settles at 320.
void Dialog::showFromTop() {
    const Size s = winSize();
    m_contentNode->setPosition(s.width / 2, s.height * 1.5f);
    runEntrance(kShowFromTop, Sequence::create(MoveTo::create(0.2f, {s.width / 2, s.height * 0.45f}),
                                               MoveTo::create(0.1f, {s.width / 2, s.height * 0.55f}),
                                               MoveTo::create(0.05f, {s.width / 2, s.height / 2})));
}

void Dialog::showFromBottom() {
    const Size s = winSize();
    m_contentNode->setPosition(s.width / 2, -s.height / 2);
    runEntrance(kShowFromBottom, Sequence::create(MoveTo::create(0.2f, {s.width / 2, s.height * 0.55f}),
                                                  MoveTo::create(0.1f, {s.width / 2, s.height * 0.475f}),
                                                  MoveTo::create(0.05f, {s.width / 2, s.height / 2})));
}

void Dialog::showFromLeft() {
    const Size s = winSize();
    m_contentNode->setPosition(-s.width / 2, s.height / 2);
    runEntrance(kShowFromLeft, MoveTo::create(0.2f, {s.width / 2, s.height / 2}));
}

void Dialog::showFromRight() {
    const Size s = winSize();
    m_contentNode->setPosition(s.width * 1.5f, s.height / 2);
    runEntrance(kShowFromRight, MoveTo::create(0.2f, {s.width / 2, s.height / 2}));
}

void Dialog::showRotateFromLeft() {
    const Size s = winSize();
    m_contentNode->setPosition(-s.width / 2, s.height / 2);
    runEntrance(kShowRotateFromLeft, Spawn::create(OrbitCamera::create(0.2f, 1, 0, 45, -45, 0, 0),
                                                   MoveTo::create(0.2f, {s.width / 2, s.height / 2})));
}

void Dialog::showRotateFromRight() {
    const Size s = winSize();
    m_contentNode->setPosition(s.width * 1.5f, s.height / 2);
    runEntrance(kShowRotateFromRight, Spawn::create(OrbitCamera::create(0.2f, 1, 0, -45, 45, 0, 0),
                                                    MoveTo::create(0.2f, {s.width / 2, s.height / 2})));
}

void Dialog::runEntrance(int showMode, FiniteTimeAction* animation) {
    if (m_appearing) {
        log("Dialog is already showing");
        return;
    }
    m_showMode = showMode;
    // Set before the hook, so a show call made from inside dialogWillAppear is turned away above.
    m_appearing = true;
    dialogWillAppear();
    // A dialog that already has a parent stays under it. Otherwise it joins the scene only after
    // dialogWillAppear, so that hook can't count on being in one.
    if (!getParent()) {
        Scene* scene = Director::shared().getRunningScene();
        if (!scene) {
            log("Dialog shown without a running scene");
            return;
        }
        scene->addChild(this, kSceneZOrder);
    }
    m_contentNode->runAction(Sequence::create(animation, CallFunc::create([this] { dialogDidAppear(); })));
}

// A sideways entrance leaves on the far side: in a window 960 wide, showFromLeft moves from -480
// to 480 and exits to 1440. The vertical ones go back the way they came. The rotations start at 0
// degrees, where the entrance ended (45 - 45).
FiniteTimeAction* Dialog::exitAnimation() const {
    const Size s = winSize();
    switch (m_showMode) {
        case kShowScale:
            return Sequence::create(ScaleTo::create(0.1f, 1.15f), ScaleTo::create(0.2f, 0.0f));
        case kShowFromTop:
            return MoveTo::create(0.2f, {s.width / 2, s.height * 1.5f});
        case kShowFromBottom:
            return MoveTo::create(0.2f, {s.width / 2, -s.height / 2});
        case kShowFromLeft:
            return MoveTo::create(0.2f, {s.width * 1.5f, s.height / 2});
        case kShowFromRight:
            return MoveTo::create(0.2f, {-s.width / 2, s.height / 2});
        case kShowRotateFromLeft:
            return Spawn::create(OrbitCamera::create(0.2f, 1, 0, 0, -45, 0, 0),
                                 MoveTo::create(0.2f, {s.width * 1.5f, s.height / 2}));
        case kShowRotateFromRight:
            return Spawn::create(OrbitCamera::create(0.2f, 1, 0, 0, 45, 0, 0),
                                 MoveTo::create(0.2f, {-s.width / 2, s.height / 2}));
        // Reached with kShowNone: a dialog that was never shown has nothing to animate, so dismiss
        // finishes at once.
        default:
            return nullptr;
    }
}

void Dialog::dismiss() {
    if (m_dismissing) {
        return;
    }
    m_dismissing = true;
    setKeypadEnabled(false);
    // An entrance still running would otherwise fight the exit and report the dialog appeared.
    m_contentNode->stopAllActions();
    dialogWillDisappear();
    FiniteTimeAction* exit = exitAnimation();
    if (!exit) {
        dismissFinished();
        return;
    }
    m_contentNode->runAction(Sequence::create(exit, CallFunc::create([this] { dismissFinished(); })));
}

void Dialog::dismissFinished() {
    // Leaving the parent can drop the last reference; this one holds the object until the function
    // returns.
    const RefPtr<Dialog> keepAlive(this);
    // Cleared before the removal, which can lead to onExit and would otherwise call
    // dialogDidDisappear a second time.
    m_appearing = false;
    dialogDidDisappear();
    cancelDelayDismiss();
    removeFromParent(false);
}

void Dialog::delayDismiss(float seconds) {
    scheduleOnce([this](float) { dismiss(); }, seconds, kDelayDismissKey);
}

void Dialog::cancelDelayDismiss() { unschedule(kDelayDismissKey); }

void Dialog::setDialogColor(const Color4B& color) {
    m_dimLayer->setColor({color.r, color.g, color.b});
    m_dimLayer->setOpacity(color.a);
}

void Dialog::onBackgroundClicked() {}
void Dialog::dialogWillAppear() {}
void Dialog::dialogDidAppear() {}
void Dialog::dialogWillDisappear() {}
void Dialog::dialogDidDisappear() {}

void Dialog::onExit() {
    if (m_appearing) {
        m_appearing = false;
        dialogDidDisappear();
    }
    ButtonControl::onExit();
}

void Dialog::setDialogShowing(bool showing) {
    if (showing == m_holdsDialogFlag) {
        return;
    }
    m_holdsDialogFlag = showing;
    if (showing) {
        if (!s_dialogsShowing.empty() && s_dialogsShowing.back()->isKeypadEnabled()) {
            s_dialogsShowing.back()->setKeypadEnabled(false);
            s_dialogsShowing.back()->m_keysHeldBack = true;
        }
        s_dialogsShowing.push_back(this);
    } else {
        const bool newest = !s_dialogsShowing.empty() && s_dialogsShowing.back() == this;
        std::erase(s_dialogsShowing, this);
        if (newest && !s_dialogsShowing.empty()) {
            Dialog* below = s_dialogsShowing.back();
            if (below->m_keysHeldBack && !below->m_dismissing) {
                below->setKeypadEnabled(true);
            }
            below->m_keysHeldBack = false;
        }
    }
    DataCenter::getInstance()->m_dialogShowing = !s_dialogsShowing.empty();
}
