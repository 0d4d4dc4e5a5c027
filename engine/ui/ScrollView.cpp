#include "engine/ui/ScrollView.h"

#include "engine/actions/Move.h"
#include "engine/graphics/ScissorBox.h"

namespace engine {
namespace {

constexpr int kScrollActionTag = 0x5c011;

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createAutoreleased<ScrollView>(viewSize, container);
}

ScrollView* ScrollView::create() { return createAutoreleased<ScrollView>(); }

bool ScrollView::init() { return init(Size(200, 200), nullptr); }

bool ScrollView::init(const Size& viewSize, Node* container) {
    if (!Layer::init()) {
        return false;
    }
    m_container = container ? container : Node::create();
    if (!m_container) {
        return false;
    }
    m_container->setIgnoreAnchorPointForPosition(true);
    m_container->setPosition(0, 0);
    Node::addChild(m_container.get());
    setTouchEnabled(true);
    setViewSize(viewSize);
    return true;
}

void ScrollView::setViewSize(const Size& size) { setContentSize(size); }

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedScrollSeconds);
        return;
    }
    // A scroll still under way would go on moving the container away from the offset set here.
    m_container->stopActionByTag(kScrollActionTag);
    m_container->setPosition(offset);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    m_container->stopActionByTag(kScrollActionTag);
    if (Action* move = MoveTo::create(seconds, offset)) {
        move->setTag(kScrollActionTag);
        m_container->runAction(move);
    }
}

Vec2 ScrollView::getContentOffset() const { return m_container->getPosition(); }

bool ScrollView::onTouchBegan(const Vec2& worldPoint) {
    if (!isTouchEnabled() || !isVisible() || clipsAwayTouch(worldPoint)) {
        return false;
    }
    const Vec2 local = convertToNodeSpace(worldPoint);
    m_dragging = true;
    m_lastTouch = local;
    return true;
}

void ScrollView::onTouchMoved(const Vec2& worldPoint) {
    if (!m_dragging) {
        return;
    }
    const Vec2 local = convertToNodeSpace(worldPoint);
    // Touches are measured in the view's space, which stays put while the container moves. A move
    // from (50, 100) to (50, 130) takes the offset from (0, -40) to (0, -10); it is not clamped.
    setContentOffset(getContentOffset() + (local - m_lastTouch));
    m_lastTouch = local;
}

void ScrollView::onTouchEnded(const Vec2&) { m_dragging = false; }

bool ScrollView::clipsAwayTouch(const Vec2& worldPoint) const {
    return !Rect({0, 0}, getViewSize()).containsPoint(convertToNodeSpace(worldPoint));
}

void ScrollView::addChild(Node* child, int zOrder, int tag) {
    // The container itself goes to the view; passed on, it would be added to itself.
    if (child == m_container.get() || !m_container) {
        Node::addChild(child, zOrder, tag);
        return;
    }
    m_container->addChild(child, zOrder, tag);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child && child->getParent() == m_container.get() && child != m_container.get()) {
        m_container->removeChild(child, cleanup);
        return;
    }
    Node::removeChild(child, cleanup);
}

void ScrollView::removeAllChildren(bool cleanup) { m_container->removeAllChildren(cleanup); }

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) {
        return;
    }
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    pushScissorBox(renderer, Rect({0, 0}, getViewSize()), transform);
    Layer::visit(renderer, parentTransform);
    popScissorBox(renderer);
}

}  // namespace engine
