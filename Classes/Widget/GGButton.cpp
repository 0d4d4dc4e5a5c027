#include "Widget/GGButton.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/Composite.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"

using engine::ControlState;

namespace {

const engine::Vec2 kTitleShadowOffset{2.0f, -2.0f};
constexpr float kTitleShadowOpacity = 1.0f;
constexpr float kTitleShadowBlur = 1.0f;

// A null dictionary, a missing key and a value that is not a string all give an empty name, which
// applyBackgrounds takes as "no picture of its own" for the highlighted and disabled states.
std::string imageNameFor(engine::Dictionary* images, const std::string& key) {
    const auto* name = images ? images->objectForKeyAs<engine::String>(key) : nullptr;
    return name ? name->getValue() : std::string();
}

}  // namespace

GGButton* GGButton::create() { return engine::createAutoreleased<GGButton>(); }

GGButton* GGButton::create(const std::string& imageName, bool fromAtlas) {
    return engine::createAutoreleased<GGButton>(imageName, fromAtlas);
}

GGButton* GGButton::create(engine::Dictionary* images, bool fromAtlas) {
    return engine::createAutoreleased<GGButton>(images, fromAtlas);
}

GGButton* GGButton::createAsView(const std::string& imageName, bool fromAtlas) {
    auto* button = new GGButton();
    // Until autorelease() nothing else owns the button, so a failed setup has to delete it here.
    if (!button->initAsView(imageName, fromAtlas)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

GGButton* GGButton::create(const std::string& title, const std::string& fontName, float fontSize,
                           const std::string& imageName, bool fromAtlas) {
    return engine::createAutoreleased<GGButton>(title, fontName, fontSize, imageName, fromAtlas);
}

GGButton* GGButton::create(const std::string& title, const std::string& fontName, float fontSize,
                           const engine::Vec2& titlePosition, const std::string& imageName, bool fromAtlas) {
    return engine::createAutoreleased<GGButton>(title, fontName, fontSize, titlePosition, imageName, fromAtlas);
}

engine::NinePatchSprite* GGButton::makePicture(const std::string& imageName, bool fromAtlas) {
    engine::NinePatchSprite* picture = fromAtlas ? engine::NinePatchSprite::createWithSpriteFrameName(imageName)
                                                 : engine::NinePatchSprite::create(imageName);
    if (!picture) {
        engine::log("GGButton: no picture \"%s\", the button shows none", imageName.c_str());
        // An empty picture lets callers such as makeDimmedPicture and initTitled use the result
        // without a null check.
        picture = engine::NinePatchSprite::create();
    }
    return picture;
}

// Makes a new sprite on each call, so tinting it leaves the normal picture's colour alone and each
// state gets its own sprite.
engine::NinePatchSprite* GGButton::makeDimmedPicture(const std::string& imageName, bool fromAtlas) {
    engine::NinePatchSprite* picture = makePicture(imageName, fromAtlas);
    picture->setColor(kDimmedTint);
    return picture;
}

engine::NinePatchSprite* GGButton::makeLitPicture(const std::string& imageName, bool fromAtlas) {
    engine::NinePatchSprite* picture = makePicture(imageName, fromAtlas);
    picture->setGlow(kHoverGlow);
    return picture;
}

// Reads the font, size and position from the fields, so initTitled must fill those before the
// first call.
engine::Label* GGButton::makeTitleLabel(const std::string& title) const {
    engine::Label* label = engine::Label::create(title, m_titleFontName, m_titleFontSize);
    label->setPosition(m_titlePosition);
    label->enableShadow(kTitleShadowOffset, kTitleShadowOpacity, kTitleShadowBlur);
    return label;
}

bool GGButton::initWithEmptyTitle(engine::NinePatchSprite* background) {
    return ButtonControl::init(engine::Label::create("", kDefaultFont, kDefaultFontSize), background);
}

// Must run after the highlighted background is set, since the preferred size is that picture's
// original size; without one the size is empty.
void GGButton::finishInit() {
    setZoomOnTouchDown(false);
    engine::NinePatchSprite* highlighted = getBackgroundSpriteForState(ControlState::Highlighted);
    setPreferredSize(highlighted ? highlighted->getOriginalSize() : engine::Size());
}

bool GGButton::init() {
    if (!ButtonControl::init()) {
        return false;
    }
    setZoomOnTouchDown(false);
    return true;
}

bool GGButton::initAsView(const std::string&, bool) { return init(); }

bool GGButton::init(const std::string& imageName, bool fromAtlas) {
    if (!initWithEmptyTitle(makePicture(imageName, fromAtlas))) {
        return false;
    }
    setBackgroundImage(imageName, fromAtlas);
    finishInit();
    return true;
}

bool GGButton::init(engine::Dictionary* images, bool fromAtlas) {
    if (!initWithEmptyTitle(makePicture(imageNameFor(images, "normal"), fromAtlas))) {
        return false;
    }
    // Sets the normal background a second time, together with the two other states, so setup and
    // later changes share the same fallback rules.
    applyBackgrounds(images, fromAtlas);
    finishInit();
    return true;
}

bool GGButton::init(const std::string& title, const std::string& fontName, float fontSize, const std::string& imageName,
                    bool fromAtlas) {
    return initTitled(title, fontName, fontSize, std::nullopt, imageName, fromAtlas);
}

bool GGButton::init(const std::string& title, const std::string& fontName, float fontSize,
                    const engine::Vec2& titlePosition, const std::string& imageName, bool fromAtlas) {
    return initTitled(title, fontName, fontSize, titlePosition, imageName, fromAtlas);
}

bool GGButton::initTitled(const std::string& title, const std::string& fontName, float fontSize,
                          const std::optional<engine::Vec2>& titlePosition, const std::string& imageName,
                          bool fromAtlas) {
    m_titleFontName = fontName;
    m_titleFontSize = fontSize;
    engine::NinePatchSprite* background = makePicture(imageName, fromAtlas);
    const engine::Size size = background->getOriginalSize();
    m_titlePosition = titlePosition.value_or(engine::Vec2(size.width / 2, size.height / 2));
    if (!ButtonControl::init(makeTitleLabel(title), background)) {
        return false;
    }
    setTitlePosition(m_titlePosition);
    setBackgroundImage(imageName, fromAtlas);
    for (const ControlState state : {ControlState::Normal, ControlState::Highlighted, ControlState::Disabled}) {
        setTitleLabelForState(makeTitleLabel(title), state);
    }
    setTitleColorForState(kDimmedTint, ControlState::Highlighted);
    setTitleColorForState(kDimmedTint, ControlState::Disabled);
    finishInit();
    return true;
}

void GGButton::applyBackgrounds(engine::Dictionary* images, bool fromAtlas) {
    const std::string normal = imageNameFor(images, "normal");
    const std::string highlight = imageNameFor(images, "highlight");
    const std::string disable = imageNameFor(images, "disable");
    setBackgroundSpriteForState(makePicture(normal, fromAtlas), ControlState::Normal);
    setBackgroundSpriteForState(
        highlight.empty() ? makeDimmedPicture(normal, fromAtlas) : makePicture(highlight, fromAtlas),
        ControlState::Highlighted);
    setBackgroundSpriteForState(disable.empty() ? makeDimmedPicture(normal, fromAtlas) : makePicture(disable, fromAtlas),
                                ControlState::Disabled);
    setBackgroundSpriteForState(makeLitPicture(normal, fromAtlas), ControlState::Hovered);
}

// Unlike the init variants this does not go through finishInit, so the preferred size is not
// worked out again from the new pictures.
void GGButton::setBackgroundImage(engine::Dictionary* images, bool fromAtlas) { applyBackgrounds(images, fromAtlas); }

void GGButton::setBackgroundImage(const std::string& imageName, bool fromAtlas) {
    setBackgroundSpriteForState(makePicture(imageName, fromAtlas), ControlState::Normal);
    setBackgroundSpriteForState(makeDimmedPicture(imageName, fromAtlas), ControlState::Highlighted);
    setBackgroundSpriteForState(makeDimmedPicture(imageName, fromAtlas), ControlState::Disabled);
    setBackgroundSpriteForState(makeLitPicture(imageName, fromAtlas), ControlState::Hovered);
}

void GGButton::setText(const std::string& text) {
    // Titles are kept per state, so changing just one would bring the old text back when the
    // button is pressed or disabled.
    for (const ControlState state : {ControlState::Normal, ControlState::Highlighted, ControlState::Disabled}) {
        setTitleForState(text, state);
    }
}

// Shows the pressed look without a touch: the highlight goes on at once, and an action on the
// button itself takes it off after kPressFlashSeconds.
void GGButton::showPressAnim() {
    setHighlighted(true);
    runAction(engine::Sequence::create(engine::DelayTime::create(kPressFlashSeconds),
                                       engine::CallFunc::create([this] { showPressAnimOver(); })));
}

void GGButton::showPressAnimOver() { setHighlighted(false); }
