// The first-run guide's card: the remote's picture and, beside it, what to press on this step
// and what it does ("Press LEFT" / "for the previous machine"). A wrong key turns the second
// line into a short hint for a moment. The card stands below the machine's buttons, over the
// pay table board, never over the reels.
#pragma once

#include "engine/graphics/ColorLayer.h"
#include "engine/graphics/Label.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Node.h"

class GuideCard : public engine::Node {
public:
    static constexpr float kHeight = 130.0f;
    static constexpr float kWidestWidth = 600.0f;
    static constexpr float kHintSeconds = 2.5f;

    // `remote` is the guide's picture of the remote, which the card holds from now on.
    static GuideCard* create(engine::Sprite* remote);
    bool init(engine::Sprite* remote);

    // Step 0-4 of the guide: left, right, up, down, centre.
    void showStep(int step);
    // After a key other than the step's: the step's key again, as a hint.
    void showWrongKeyHint(int step);
    // Fits the card into `width` points at most.
    void setWidth(float width);

    const engine::Label* getTitle() const { return m_title; }
    const engine::Label* getWords() const { return m_words; }

private:
    void layOut();

    engine::ColorLayer* m_background = nullptr;
    engine::Sprite* m_remote = nullptr;
    engine::Label* m_title = nullptr;
    engine::Label* m_words = nullptr;
    int m_step = 0;
};
