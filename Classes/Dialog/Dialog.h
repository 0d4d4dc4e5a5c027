// The base of every modal window: a window-sized control that takes every touch, dims the screen
// and carries a 960 x 640 content panel in its middle, which pops in and out with one of eight
// entrances and the exit that matches it. Subclasses hear when it starts and finishes appearing
// and disappearing. Main thread only.
#pragma once

#include <vector>

#include "Dialog/ButtonFocus.h"
#include "engine/graphics/ColorLayer.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"
#include "engine/ui/ButtonControl.h"

class Dialog : public engine::ButtonControl {
public:
    static constexpr float kContentWidth = 960.0f;
    static constexpr float kContentHeight = 640.0f;
    // The dim layer's opacity out of 255.
    static constexpr uint8_t kDimOpacity = 120;
    // Where a shown dialog joins the running scene: above whatever the scene draws.
    static constexpr int kSceneZOrder = 1000;

    enum ShowMode {
        kShowNone = 0,
        kShowScale = 1,
        kShowFromTop = 2,
        kShowFromBottom = 3,
        kShowFromLeft = 4,
        kShowFromRight = 5,
        kShowRotateFromLeft = 6,
        kShowRotateFromRight = 7,
    };

    static Dialog* create();
    bool init() override;
    ~Dialog() override;

    void show();
    void showWithScale();
    void showWithBounce();
    void showFromTop();
    void showFromBottom();
    void showFromLeft();
    void showFromRight();
    void showRotateFromLeft();
    void showRotateFromRight();

    // Runs the exit that matches the entrance, then dismissFinished(). A dialog that is already
    // closing ignores it, and takes no more keys from the moment it starts closing.
    void dismiss();
    void dismissFinished();
    void delayDismiss(float seconds);
    void cancelDelayDismiss();

    void setDialogColor(const engine::Color4B& color);

    virtual void onBackgroundClicked();
    virtual void dialogWillAppear();
    virtual void dialogDidAppear();
    virtual void dialogWillDisappear();
    virtual void dialogDidDisappear();

    // A dialog taken away with its scene still hears dialogDidDisappear, so the flags that
    // follow the hooks never stay set.
    void onExit() override;

    engine::Node* getContentNode() const { return m_contentNode; }
    int getShowMode() const { return m_showMode; }
    // The buttons the remote's centre key presses, with the lit frame on the focused one; empty in
    // dialogs whose remote picks something else (store rows, cups).
    const ButtonFocus& getButtonFocus() const { return m_buttonFocus; }
    bool isDismissing() const { return m_dismissing; }

protected:
    // The player state's dialog-open flag, shared by every dialog that takes keys: it stays set
    // while any of them is up, so closing one of two stacked dialogs does not hand the keys to
    // the scene underneath. Only the newest of them hears the remote: the one below gets its keys
    // back when the newer one has gone, so one press never answers two dialogs.
    void setDialogShowing(bool showing);

    ButtonFocus m_buttonFocus;

private:
    void runEntrance(int showMode, engine::FiniteTimeAction* animation);
    engine::FiniteTimeAction* exitAnimation() const;

    engine::Node* m_contentNode = nullptr;     // child
    engine::ColorLayer* m_dimLayer = nullptr;  // child
    int m_showMode = kShowNone;
    bool m_appearing = false;  // between dialogWillAppear and dialogDidDisappear
    bool m_dismissing = false;
    bool m_holdsDialogFlag = false;
    bool m_keysHeldBack = false;  // keys taken away while a newer dialog is up

    // Dialogs holding the flag, oldest first.
    static std::vector<Dialog*> s_dialogsShowing;
};
