// The node tree: every visible thing of a scene is a Node with a position (of its anchor point,
// in its parent's coordinates), a content size, scale, rotation (degrees, clockwise), visibility,
// opacity and colour, a z-order with stable order of arrival, a tag, running actions and
// scheduled callbacks. A parent retains its children. A node runs its actions and callbacks in
// the context of the scene it enters (taken from its parent); what it is asked to run before it
// first enters waits inside the node (without holding it) and starts there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

namespace engine {

class Action;
class EngineContext;
class Renderer;
class Scene;
class Scheduler;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    Node();
    ~Node() override;

    static Node* create();
    virtual bool init();

    // --- tree
    virtual void addChild(Node* child, int zOrder = 0, int tag = kInvalidTag);
    // With `cleanup`, the child's actions and callbacks (and its children's) are dropped too.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void reorderChild(Node* child, int zOrder);
    // Sorts by z-order, then order of arrival; visit does this whenever the order changed.
    void sortAllChildren();

    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return m_children; }
    std::size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    // The scene at the root of this node's tree, or null.
    Scene* getScene() const;
    // The context of the scene this node entered last, or null before it first entered one.
    EngineContext* getContext() const { return m_context; }

    // --- geometry
    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }

    // (0, 0) is the lower-left corner, (1, 1) the upper-right one.
    void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // When set, the position places the lower-left corner; scale and rotation still pivot on the
    // anchor. Layers and scenes start with it set.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }

    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    // The x scale; meaningful as "the" scale when both are equal.
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    void setRotation(float degreesClockwise);
    float getRotation() const { return m_rotation; }

    // A linear map (tx, ty ignored) applied around the anchor point before scale and rotation:
    // how a turn out of the screen plane looks from the front. Identity for every plain node.
    void setCameraTransform(const AffineTransform& linear);
    const AffineTransform& getCameraTransform() const { return m_cameraTransform; }

    void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }

    // --- opacity and colour: the node's own values; what draws use is the displayed value,
    // which also carries the parent's displayed value when the parent cascades.
    virtual void setOpacity(uint8_t opacity) { m_opacity = opacity; }
    uint8_t getOpacity() const { return m_opacity; }
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color) { m_color = color; }
    const Color3B& getColor() const { return m_color; }
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool enabled) { m_cascadeOpacity = enabled; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled) { m_cascadeColor = enabled; }
    bool isCascadeColorEnabled() const { return m_cascadeColor; }

    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    int getZOrder() const { return m_zOrder; }
    // Reorders within the parent when there is one.
    void setZOrder(int zOrder);

    // --- life in a running scene
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Drops every action and scheduled callback of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // --- actions (they wait while the node is not in a running scene)
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    // --- scheduled callbacks (they wait while the node is not in a running scene)
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    void schedule(std::function<void(float)> callback, const std::string& key, float interval, unsigned repeat,
                  float delay);
    // Every `interval` seconds (every frame for 0) until unscheduled.
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0.0f);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- coordinates ("world" is the scene's design space)
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, with node points measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's coordinates.
    Rect getBoundingBox() const;

    // --- drawing
    // Draws children with negative z first, then this node, then the rest; skips invisible
    // nodes. `parentTransform` maps the parent's coordinates to frame pixels.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    // Draws this node alone; `transform` maps its coordinates to frame pixels.
    virtual void draw(Renderer& renderer, const AffineTransform& transform);
    // True where this node's clipping hides the point: then neither it nor its children can be
    // touched there.
    virtual bool clipsAwayTouch(const Vec2& worldPoint) const { return false; }

protected:
    void markTransformDirty() { m_transformDirty = true; }
    // Runs from now on in `context`: what waited, or ran in another context, moves there.
    void adoptContext(EngineContext* context);
    // A node enters in its parent's context; the root scene was given one by the director.
    void adoptParentContext();

private:
    struct WaitingWork;

    // Made on first use.
    WaitingWork& waitingWork();
    // Where the node's callbacks are scheduled now; null when it has none anywhere.
    Scheduler* currentScheduler() const;
    Scheduler& schedulerForNewWork();
    void detachChild(Node* child, bool cleanup);
    // onEnterTransitionDidFinish once per entrance, however the node came in.
    void finishEntrance();
    void insertChild(Node* child, int zOrder);

    std::vector<Node*> m_children;  // retained
    Node* m_parent = nullptr;
    EngineContext* m_context = nullptr;  // outlives the node's entries in it
    std::unique_ptr<WaitingWork> m_waiting;

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    AffineTransform m_cameraTransform;
    mutable AffineTransform m_transform;
    mutable bool m_transformDirty = true;
    bool m_ignoreAnchorPointForPosition = false;

    bool m_visible = true;
    uint8_t m_opacity = 255;
    Color3B m_color;
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;

    int m_tag = kInvalidTag;
    int m_zOrder = 0;
    uint64_t m_orderOfArrival = 0;  // ties in z-order keep the order children came in
    bool m_childrenOrderDirty = false;
    bool m_running = false;
    // Set once onEnterTransitionDidFinish has reached this node since it entered.
    bool m_entranceFinished = false;
};

}  // namespace engine
