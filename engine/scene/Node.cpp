#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/scene/Action.h"
#include "engine/scene/EngineContext.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {
namespace {

// One counter serves all parents, so a later insertion or reorder has the higher number.
uint64_t g_nextOrderOfArrival = 1;

// The product is computed as int, so it cannot overflow, and the division rounds down: 200 by 128
// gives 25600 / 255 = 100. Scaling by 255 leaves the value unchanged.
uint8_t scaleChannel(uint8_t value, uint8_t by) { return static_cast<uint8_t>(value * by / 255); }

// The first of `actions` with `tag`, or their end.
template <class Actions>
auto findByTag(Actions& actions, int tag) {
    return std::find_if(actions.begin(), actions.end(), [tag](const RefPtr<Action>& a) { return a->getTag() == tag; });
}

// Keeps the children that are running alive while callbacks may remove them.
std::vector<RefPtr<Node>> snapshotOf(const std::vector<Node*>& children) {
    return {children.begin(), children.end()};
}

}  // namespace

// What a node was asked to run before it first entered a scene. It lives inside the node and does
// not hold it: until the node enters, whoever made it keeps it alive.
struct Node::WaitingWork {
    Scheduler scheduler{Scheduler::TargetHold::Borrow};
    std::vector<RefPtr<Action>> actions;  // started when the node enters
};

Node::Node() = default;

// A child retained elsewhere outlives this node, so its parent pointer is cleared before the
// release. No exit or cleanup callbacks run from here.
Node::~Node() {
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
}

Node* Node::create() { return createAutoreleased<Node>(); }

bool Node::init() { return true; }

// --- tree

void Node::insertChild(Node* child, int zOrder) {
    child->m_zOrder = zOrder;
    child->m_orderOfArrival = g_nextOrderOfArrival++;
    // Comparing with the last child is enough only while the list is sorted; once dirty, it stays
    // dirty until the next sort. After a last child at z 2, adding at 2 keeps the order, since the
    // newcomer also has the later arrival number, while adding at 1 breaks it.
    if (!m_children.empty() && !m_childrenOrderDirty) {
        const Node* last = m_children.back();
        m_childrenOrderDirty = last->m_zOrder > zOrder;
    }
    m_children.push_back(child);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        ENGINE_ASSERT(false, "Node::addChild() - child is null");
        return;
    }
    if (child->m_parent) {
        ENGINE_ASSERT(false, "Node::addChild() - child already has a parent");
        return;
    }
    child->retain();
    child->m_parent = this;
    // Without an explicit tag the child keeps the one it already had.
    if (tag != kInvalidTag) {
        child->m_tag = tag;
    }
    insertChild(child, zOrder);
    // The child is already in the list with its parent set, so its onEnter can look around the
    // tree. Under a parent that is not running it waits for that parent's onEnter.
    if (m_running) {
        child->onEnter();
        // During a parent's entrance (its onEnter, or a fade) the child finishes with it.
        if (m_entranceFinished) {
            child->finishEntrance();
        }
    }
}

void Node::finishEntrance() {
    if (!m_entranceFinished) {
        // Set before the call, so an override that never reaches the base version still counts as
        // finished and a nested call does not run it again.
        m_entranceFinished = true;
        onEnterTransitionDidFinish();
    }
}

// The parent pointer is cleared last, so the exit and cleanup callbacks can still reach the
// parent. The caller has already taken the child off the list and still owes the release.
void Node::detachChild(Node* child, bool cleanup) {
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->m_parent = nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) {
        return;
    }
    // Off the list before any callback runs, so a nested removal of the same child finds nothing
    // and returns. The release comes last because it may destroy the child.
    m_children.erase(it);
    detachChild(child, cleanup);
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        log("Node::removeChildByTag() - no child with tag %d", tag);
    }
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Node*> children;
    // The list is empty before the first callback, so a child added by a callback lands in the new
    // list and stays. Releasing in a second loop keeps siblings alive until all of them have been
    // detached.
    children.swap(m_children);
    for (Node* child : children) {
        detachChild(child, cleanup);
    }
    for (Node* child : children) {
        child->release();
    }
}

void Node::removeFromParent(bool cleanup) {
    if (m_parent) {
        // The parent's release may destroy this node, so nothing here may touch it afterwards.
        m_parent->removeChild(this, cleanup);
    }
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->m_parent != this) {
        ENGINE_ASSERT(false, "Node::reorderChild() - not a child of this node");
        return;
    }
    child->m_zOrder = zOrder;
    // A fresh arrival number moves the child behind its equals even when z does not change: with
    // A, B, C all at 0, reordering A to 0 gives B, C, A.
    child->m_orderOfArrival = g_nextOrderOfArrival++;
    m_childrenOrderDirty = true;
}

void Node::setZOrder(int zOrder) {
    if (m_parent) {
        m_parent->reorderChild(this, zOrder);
    } else {
        m_zOrder = zOrder;
    }
}

void Node::sortAllChildren() {
    if (!m_childrenOrderDirty) {
        return;
    }
    // std::sort does not keep equal elements in order; the distinct arrival numbers settle ties
    // instead.
    std::sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        return a->m_zOrder != b->m_zOrder ? a->m_zOrder < b->m_zOrder : a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenOrderDirty = false;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children) {
        if (child->m_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->m_parent) {
        root = root->m_parent;
    }
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// --- geometry

void Node::setPosition(const Vec2& position) {
    m_position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchorPoint = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    m_contentSize = size;
    markTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) { setScale(scaleX, m_scaleY); }

void Node::setScaleY(float scaleY) { setScale(m_scaleX, scaleY); }

void Node::setRotation(float degreesClockwise) {
    m_rotation = degreesClockwise;
    markTransformDirty();
}

void Node::setCameraTransform(const AffineTransform& linear) {
    m_cameraTransform = {linear.a, linear.b, linear.c, linear.d, 0.0f, 0.0f};
    markTransformDirty();
}

// Recomputed on each call by climbing while the parent cascades. The climb ends at the first
// parent that does not, so opacities above that point have no effect.
uint8_t Node::getDisplayedOpacity() const {
    if (m_parent && m_parent->m_cascadeOpacity) {
        return scaleChannel(m_opacity, m_parent->getDisplayedOpacity());
    }
    return m_opacity;
}

Color3B Node::getDisplayedColor() const {
    if (m_parent && m_parent->m_cascadeColor) {
        const Color3B parent = m_parent->getDisplayedColor();
        return {scaleChannel(m_color.r, parent.r), scaleChannel(m_color.g, parent.g), scaleChannel(m_color.b, parent.b)};
    }
    return m_color;
}

const AffineTransform& Node::getNodeToParentTransform() const {
    if (!m_transformDirty) {
        return m_transform;
    }
    const Vec2 anchor = getAnchorPointInPoints();
    // The origin is where the anchor point lands in the parent. With position (10, 20), size 100 x
    // 50 and anchor (0.5, 0.5), it is (10, 20) normally, or (60, 45) when the position places the
    // lower-left corner.
    Vec2 origin = m_position;
    if (m_ignoreAnchorPointForPosition) {
        origin += anchor;
    }
    // Clockwise on screen with y up is a negative mathematical angle.
    const float radians = -m_rotation * std::numbers::pi_v<float> / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    // A rotation of 90 gives cosine 0 and sine -1, so at scale 1 the x axis maps to (0, -1),
    // pointing down.
    const AffineTransform rotateScale{cosine * m_scaleX, sine * m_scaleX, -sine * m_scaleY, cosine * m_scaleY, 0.0f, 0.0f};
    AffineTransform local = rotateScale.concat(m_cameraTransform);
    // Chooses the translation that puts the anchor exactly on the origin, whatever the linear
    // part. At scale 2 with anchor (50, 25) and origin (10, 20), tx = 10 - 100 = -90 and ty = 20 -
    // 50 = -30.
    local.tx = origin.x - (local.a * anchor.x + local.c * anchor.y);
    local.ty = origin.y - (local.b * anchor.x + local.d * anchor.y);
    m_transform = local;
    m_transformDirty = false;
    return m_transform;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform transform = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) {
        // The ancestor goes on the left, so the matrices nearer the node apply first. The root's
        // own matrix is included.
        transform = p->getNodeToParentTransform().concat(transform);
    }
    return transform;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    const AffineTransform& t = getNodeToParentTransform();
    // Rotation can make any corner the extreme one, so all four are mapped: a 100 x 50 node turned
    // by 90 gets a box 50 wide and 100 high.
    const Vec2 corners[] = {t.apply({0.0f, 0.0f}), t.apply({m_contentSize.width, 0.0f}),
                            t.apply({0.0f, m_contentSize.height}), t.apply({m_contentSize.width, m_contentSize.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- life in a running scene

void Node::onEnter() {
    adoptParentContext();
    m_running = true;
    resumeSchedulerAndActions();
    for (const RefPtr<Node>& child : snapshotOf(m_children)) {
        if (child->m_parent == this && !child->m_running) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish() {
    // Also set here for calls that do not come through finishEntrance. From now on addChild
    // finishes a new child's entrance immediately.
    m_entranceFinished = true;
    for (const RefPtr<Node>& child : snapshotOf(m_children)) {
        if (child->m_parent == this && child->m_running) {
            child->finishEntrance();
        }
    }
}

void Node::onExitTransitionDidStart() {
    for (const RefPtr<Node>& child : snapshotOf(m_children)) {
        if (child->m_parent == this && child->m_running) {
            child->onExitTransitionDidStart();
        }
    }
}

void Node::onExit() {
    // Paused, not dropped: a node removed without cleanup picks up its actions and callbacks when
    // it enters again. Resetting the entrance flag lets that entrance finish anew.
    pauseSchedulerAndActions();
    m_running = false;
    m_entranceFinished = false;
    for (const RefPtr<Node>& child : snapshotOf(m_children)) {
        if (child->m_parent == this && child->m_running) {
            child->onExit();
        }
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    // No running check here, unlike the exit walk, since nodes outside a running scene can hold
    // paused actions and callbacks too.
    for (const RefPtr<Node>& child : snapshotOf(m_children)) {
        child->cleanup();
    }
}

// --- context

void Node::adoptParentContext() {
    if (m_parent) {
        adoptContext(m_parent->m_context);
    }
}

void Node::adoptContext(EngineContext* context) {
    if (!context || context == m_context) {
        return;
    }
    if (m_context) {
        m_context->scheduler().handOver(this, context->scheduler());
        m_context->actionManager().handOver(this, context->actionManager());
    }
    m_context = context;
    if (!m_waiting) {
        return;
    }
    const std::unique_ptr<WaitingWork> waiting = std::move(m_waiting);
    waiting->scheduler.handOver(this, context->scheduler());
    for (const RefPtr<Action>& action : waiting->actions) {
        context->actionManager().addAction(action.get(), this, !m_running);
    }
}

Node::WaitingWork& Node::waitingWork() {
    if (!m_waiting) {
        m_waiting = std::make_unique<WaitingWork>();
    }
    return *m_waiting;
}

Scheduler* Node::currentScheduler() const {
    if (m_context) {
        return &m_context->scheduler();
    }
    return m_waiting ? &m_waiting->scheduler : nullptr;
}

Scheduler& Node::schedulerForNewWork() { return m_context ? m_context->scheduler() : waitingWork().scheduler; }

// --- actions

Action* Node::runAction(Action* action) {
    if (!action) {
        ENGINE_ASSERT(false, "Node::runAction() - action is null");
        return nullptr;
    }
    if (m_context) {
        m_context->actionManager().addAction(action, this, !m_running);
        return action;
    }
    std::vector<RefPtr<Action>>& waiting = waitingWork().actions;
    if (std::find(waiting.begin(), waiting.end(), action) != waiting.end()) {
        ENGINE_ASSERT(false, "ActionManager::addAction() - action already running");
        return action;
    }
    waiting.emplace_back(action);
    return action;
}

void Node::stopAllActions() {
    if (m_context) {
        m_context->actionManager().removeAllActionsFromTarget(this);
    } else if (m_waiting) {
        m_waiting->actions.clear();
    }
}

void Node::stopAction(Action* action) {
    if (m_context) {
        m_context->actionManager().removeAction(action);
    } else if (m_waiting) {
        std::erase(m_waiting->actions, action);
    }
}

void Node::stopActionByTag(int tag) {
    if (m_context) {
        m_context->actionManager().removeActionByTag(tag, this);
    } else if (m_waiting) {
        std::vector<RefPtr<Action>>& waiting = m_waiting->actions;
        if (const auto it = findByTag(waiting, tag); it != waiting.end()) {
            waiting.erase(it);
        }
    }
}

Action* Node::getActionByTag(int tag) const {
    if (m_context) {
        return m_context->actionManager().getActionByTag(tag, this);
    }
    if (m_waiting) {
        if (const auto it = findByTag(m_waiting->actions, tag); it != m_waiting->actions.end()) {
            return it->get();
        }
    }
    return nullptr;
}

std::size_t Node::numberOfRunningActions() const {
    if (m_context) {
        return m_context->actionManager().numberOfRunningActionsInTarget(this);
    }
    return m_waiting ? m_waiting->actions.size() : 0;
}

// --- scheduled callbacks

void Node::scheduleUpdateWithPriority(int priority) {
    schedulerForNewWork().scheduleUpdate(this, priority, [this](float dt) { update(dt); }, !m_running);
}

void Node::unscheduleUpdate() {
    if (Scheduler* scheduler = currentScheduler()) {
        scheduler->unscheduleUpdate(this);
    }
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval, unsigned repeat,
                    float delay) {
    schedulerForNewWork().schedule(this, key, std::move(callback), interval, repeat, delay, !m_running);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval) {
    schedule(std::move(callback), key, interval, Scheduler::kRepeatForever, 0.0f);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedulerForNewWork().scheduleOnce(this, key, std::move(callback), delay, !m_running);
}

void Node::unschedule(const std::string& key) {
    if (Scheduler* scheduler = currentScheduler()) {
        scheduler->unschedule(key, this);
    }
}

bool Node::isScheduled(const std::string& key) const {
    const Scheduler* scheduler = currentScheduler();
    return scheduler && scheduler->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() {
    if (Scheduler* scheduler = currentScheduler()) {
        scheduler->unscheduleAllForTarget(this);
    }
}

void Node::pauseSchedulerAndActions() {
    if (m_context) {
        m_context->scheduler().pauseTarget(this);
        m_context->actionManager().pauseTarget(this);
    }
}

void Node::resumeSchedulerAndActions() {
    if (m_context) {
        m_context->scheduler().resumeTarget(this);
        m_context->actionManager().resumeTarget(this);
    }
}

// --- drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!m_visible) {
        return;
    }
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    // The loops below rely on sorted children: those with negative z must form the front of the
    // list.
    sortAllChildren();
    // Siblings lie apart in memory: asking for the next one early hides most of the wait for it.
    const auto visitChild = [&](std::size_t index) {
        if (index + 1 < m_children.size()) {
            __builtin_prefetch(m_children[index + 1]);
        }
        m_children[index]->visit(renderer, transform);
    };
    // Both loops share the index, so the second resumes where the first stopped: with children at
    // -1, 0 and 3, the order is -1, this node, 0, 3.
    std::size_t i = 0;
    for (; i < m_children.size() && m_children[i]->m_zOrder < 0; ++i) {
        visitChild(i);
    }
    draw(renderer, transform);
    for (; i < m_children.size(); ++i) {
        visitChild(i);
    }
}

void Node::draw(Renderer&, const AffineTransform&) {}

}  // namespace engine
