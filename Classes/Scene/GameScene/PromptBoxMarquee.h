// One line of coloured text that scrolls through a clipped view from right to left, a fixed
// number of pixels each frame, and says when it has scrolled out.
#pragma once

#include <string>

#include "engine/ui/ScrollView.h"

namespace engine {
class Array;
}
class ColorTTFLabel;

class PromptBoxMarqueeDelegate {
public:
    virtual ~PromptBoxMarqueeDelegate() = default;
    virtual void showFinished() = 0;
};

class PromptBoxMarquee : public engine::ScrollView {
public:
    using ScrollView::init;
    static constexpr float kDefaultTextSpeed = 2.0f;

    static PromptBoxMarquee* create(PromptBoxMarqueeDelegate* delegate, const engine::Size& size,
                                    const std::string& font, int fontSize, bool loop);
    bool init(PromptBoxMarqueeDelegate* delegate, const engine::Size& size, const std::string& font, int fontSize,
              bool loop);

    // Segments of the multi-colour label; the line starts just beyond the right edge.
    void setContent(engine::Array* segments);
    void setTextSpeed(float pixelsPerFrame) { m_textSpeed = pixelsPerFrame; }

    bool isScrolling() const { return m_scrolling; }
    int getOffset() const { return m_offset; }
    const ColorTTFLabel* getLine() const { return m_line; }

    void onEnter() override;
    void update(float dt) override;

private:
    PromptBoxMarqueeDelegate* m_delegate = nullptr;
    ColorTTFLabel* m_line = nullptr;
    bool m_scrolling = false;
    bool m_loop = false;
    int m_offset = 0;
    std::string m_fontName;
    int m_fontSize = 0;
    float m_textSpeed = kDefaultTextSpeed;
};
