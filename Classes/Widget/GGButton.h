// The game's push button, on the engine's button control: per-state pictures and titles built
// from one image name or a dictionary of names ("normal", "highlight", "disable"), the
// highlighted (pressed) and disabled states dimmed to grey where no own picture is given, the
// hovered state the normal picture lit up, a shadowed title,
// no zoom while touched, and a short pressed flash for operations started from the remote.
#pragma once

#include <optional>
#include <string>

#include "engine/base/Dictionary.h"
#include "engine/graphics/NinePatchSprite.h"
#include "engine/math/Geometry.h"
#include "engine/ui/ButtonControl.h"

class GGButton : public engine::ButtonControl {
public:
    static constexpr engine::Color3B kDimmedTint{127, 127, 127};
    // How strongly a hovered button's picture is added onto itself, out of 255.
    static constexpr uint8_t kHoverGlow = 96;
    static constexpr float kPressFlashSeconds = 0.2f;
    static constexpr const char* kDefaultFont = "Arial";
    static constexpr float kDefaultFontSize = 30.0f;

    // Empty background and title; the owner sets them afterwards.
    static GGButton* create();
    static GGButton* create(const std::string& imageName, bool fromAtlas);
    static GGButton* create(engine::Dictionary* images, bool fromAtlas);
    // Ignores the image: an empty background and title.
    static GGButton* createAsView(const std::string& imageName, bool fromAtlas);
    // The title sits at the centre of the picture, or at `titlePosition`.
    static GGButton* create(const std::string& title, const std::string& fontName, float fontSize,
                            const std::string& imageName, bool fromAtlas);
    static GGButton* create(const std::string& title, const std::string& fontName, float fontSize,
                            const engine::Vec2& titlePosition, const std::string& imageName, bool fromAtlas);

    bool init() override;
    virtual bool init(engine::Dictionary* images, bool fromAtlas);
    virtual bool initAsView(const std::string& imageName, bool fromAtlas);
    virtual bool init(const std::string& imageName, bool fromAtlas);
    virtual bool init(const std::string& title, const std::string& fontName, float fontSize,
                      const std::string& imageName, bool fromAtlas);
    virtual bool init(const std::string& title, const std::string& fontName, float fontSize,
                      const engine::Vec2& titlePosition, const std::string& imageName, bool fromAtlas);

    // Replaces the three backgrounds; title and preferred size stay.
    void setBackgroundImage(engine::Dictionary* images, bool fromAtlas);
    void setBackgroundImage(const std::string& imageName, bool fromAtlas);
    // The same title in every state; font, size, shadow and position stay.
    void setText(const std::string& text);

    void showPressAnim();
    void showPressAnimOver();

    const std::string& getTitleFontName() const { return m_titleFontName; }
    const engine::Vec2& getTitlePosition() const { return m_titlePosition; }
    float getTitleFontSize() const { return m_titleFontSize; }

private:
    // A stretchable picture of the image, or an empty one (with a log line) when it is missing,
    // so that a button with a wrong name still shows its title and takes touches.
    static engine::NinePatchSprite* makePicture(const std::string& imageName, bool fromAtlas);
    static engine::NinePatchSprite* makeDimmedPicture(const std::string& imageName, bool fromAtlas);
    static engine::NinePatchSprite* makeLitPicture(const std::string& imageName, bool fromAtlas);
    engine::Label* makeTitleLabel(const std::string& title) const;
    bool initWithEmptyTitle(engine::NinePatchSprite* background);
    // The title at `titlePosition`, else at the centre of the picture.
    bool initTitled(const std::string& title, const std::string& fontName, float fontSize,
                    const std::optional<engine::Vec2>& titlePosition, const std::string& imageName, bool fromAtlas);
    void applyBackgrounds(engine::Dictionary* images, bool fromAtlas);
    void finishInit();

    std::string m_titleFontName = kDefaultFont;
    engine::Vec2 m_titlePosition;
    float m_titleFontSize = kDefaultFontSize;
};
