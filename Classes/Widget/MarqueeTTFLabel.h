// A text that scrolls endlessly from right to left inside a clipped box: five glowing copies,
// one text width plus a gap apart, form a band; the copy that has left on the left is moved
// ahead of the others on the right.
#pragma once

#include <array>
#include <string>

#include "Widget/LightLabelTTF.h"
#include "engine/ui/ScrollView.h"

class MarqueeTTFLabel : public engine::ScrollView {
public:
    static constexpr int kCopies = 5;
    static constexpr float kDefaultSpeed = 0.3f;

    using ScrollView::init;
    static MarqueeTTFLabel* create(const engine::Size& size, float gap, float fontSize, const std::string& font);
    bool init(const engine::Size& size, float gap, float fontSize, const std::string& font);

    // Starts the band running (it keeps its place when the text changes while it runs).
    void setString(const std::string& text);
    const std::string& getString() const { return m_labels[0]->getString(); }
    // Points per frame.
    void setTextSpeed(float speed) { m_textSpeed = speed; }
    float getTextSpeed() const { return m_textSpeed; }
    void setColor(const engine::Color3B& color) override;
    bool isScrolling() const { return m_isRunning; }
    float getItemWidth() const { return m_itemWidth; }
    LightLabelTTF* getCopy(int index) const { return m_labels[static_cast<std::size_t>(index)]; }

    void onEnter() override;
    void update(float dt) override;

private:
    void placeCopy(int copy, int slot);

    float m_offset = 0.0f;
    float m_itemWidth = 0.0f;
    float m_itemHeight = 0.0f;
    std::array<LightLabelTTF*, kCopies> m_labels{};  // children of the container
    bool m_isRunning = false;
    int m_lastIndex = 0;
    float m_gap = 0.0f;
    float m_textSpeed = kDefaultSpeed;
};
