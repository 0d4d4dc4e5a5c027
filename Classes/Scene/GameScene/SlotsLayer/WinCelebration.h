// The celebration of a big win over the machine: it dims the cabinet, lights rays behind the
// tier's title, counts the amount up in large digits and showers coins, then closes itself. It
// only shows what the spin decided: the balance and the machine's locks are never its business.
// The count ends on the exact amount on its last frame; hurried, it lands there at once.
#pragma once

#include <cstdint>

#include "Scene/GameScene/SlotsLayer/WinTier.h"
#include "Widget/LightNumberLabel.h"
#include "engine/graphics/Sprite.h"
#include "engine/math/Geometry.h"
#include "engine/scene/Layer.h"

class WinCelebration : public engine::Layer {
public:
    static constexpr const char* kSheet = "ui/celebration.plist";
    static constexpr const char* kShowerSound = "sound/collection";
    static constexpr float kOpenSeconds = 0.3f;
    static constexpr float kCloseSeconds = 0.4f;
    static constexpr uint8_t kDimOpacity = 170;

    // Where on the cabinet it plays, in panel points.
    struct Place {
        engine::Sprite* panel = nullptr;  // the machine's cabinet, whose shape is dimmed
        engine::Vec2 centre;              // the middle of the reels
        float dimTop = 0;                 // the message strip above stays lit
    };

    // The shower's variation comes from `seed`.
    static WinCelebration* create(WinTier tier, long long amount, const Place& place, uint64_t seed);
    bool init(WinTier tier, long long amount, const Place& place, uint64_t seed);
    // `box` (the machine's WIN box) shows the count as it goes, and the amount once it closes.
    void setFollower(LightNumberLabel* box) { m_follower = box; }

    void update(float dt) override;
    // The count lands on the amount now and the celebration holds it.
    void finishCount();
    // Fades out and leaves; at once when `now`.
    void close(bool now = false);

    WinTier tier() const { return m_tier; }
    long long amount() const { return m_amount; }
    long long shownAmount() const;
    bool isCounting() const { return m_counting; }
    bool isClosing() const { return m_closing; }
    // The amount shown after `seconds` of counting.
    static long long countedAt(long long amount, double seconds, double countSeconds);

private:
    void addDim(engine::Sprite* panel);
    void addRays();
    void addShower(uint64_t seed);
    void addAmount();
    void addTitle();
    void showCount();

    WinTier m_tier = WinTier::None;
    long long m_amount = 0;
    Place m_place;
    engine::Node* m_group = nullptr;            // child: fades in and out as one picture
    LightNumberLabel* m_amountLabel = nullptr;  // child
    engine::RefPtr<LightNumberLabel> m_follower;
    double m_elapsed = 0.0;
    // Time left holding the landed amount before closing.
    double m_holdLeft = 0.0;
    bool m_counting = true;
    bool m_closing = false;
    unsigned int m_soundId = 0;
};
