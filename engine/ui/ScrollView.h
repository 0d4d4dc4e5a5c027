// A clipped view onto a larger container: children go into the container, which the content
// offset moves (at once or animated); only what lies inside the view size shows. Like a layer
// it is placed by its lower-left corner unless told to honour its anchor. Dragging scrolls
// it when touch is on.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {

class ScrollView : public Layer {
public:
    static constexpr float kAnimatedScrollSeconds = 0.15f;

    // A plain node becomes the container when none is given.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    static ScrollView* create();
    bool init() override;
    bool init(const Size& viewSize, Node* container);

    virtual void setViewSize(const Size& size);
    const Size& getViewSize() const { return getContentSize(); }
    Node* getContainer() const { return m_container.get(); }

    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getContentOffset() const;

    // Touch is on from the start: a touch inside the view drags the content. What lies outside
    // the view cannot be touched.
    bool onTouchBegan(const Vec2& worldPoint) override;
    void onTouchMoved(const Vec2& worldPoint) override;
    void onTouchEnded(const Vec2& worldPoint) override;
    bool clipsAwayTouch(const Vec2& worldPoint) const override;

    void addChild(Node* child, int zOrder = 0, int tag = kInvalidTag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

private:
    RefPtr<Node> m_container;
    bool m_dragging = false;
    Vec2 m_lastTouch;
};

}  // namespace engine
