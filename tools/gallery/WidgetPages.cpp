// Pages of the UI toolkit: buttons, the clipping region, the labels, the blinking sprite, the
// marquee and the avatar.
#include <string>

#include "Gallery.h"
#include "Widget/AvatarView.h"
#include "Widget/CCClippingRegionNode.h"
#include "Widget/CCNumberTo.h"
#include "Widget/ChangeImageSprite.h"
#include "Widget/ColorTTFLabel.h"
#include "Widget/GGButton.h"
#include "Widget/LightLabelTTF.h"
#include "Widget/LightNumberLabel.h"
#include "Widget/MarqueeTTFLabel.h"
#include "Widget/NumberLabel.h"
#include "engine/graphics/ColorLayer.h"
#include "engine/graphics/Label.h"

namespace {

// Puts the toolkit's widgets on plain scenes, with captions that say what should be seen. Still
// widgets are shot at once; for the animated ones the page starts the animation right before the
// first shot and then steps a number of frames chosen from the animation's length. Children draw
// in the order they are added, so backgrounds go in first. Where a widget's create may give null,
// the page returns early and writes no picture.
const char* const kSpeedFont = "fonts/HIGHSPEED.ttf";

// Adds the label to the parent itself, so a caller must not add the returned label again; the
// pointer is only for further changes.
engine::Label* caption(engine::Node* parent, const std::string& text, float x, float y) {
    engine::Label* label = engine::Label::create(text, "Arial", 18);
    label->setPosition(x, y);
    label->setColor({180, 180, 200});
    parent->addChild(label);
    return label;
}

}  // namespace

GALLERY_PAGE(buttons) {
    Gallery::loadSheet("ui/slotsmachine.plist");
    engine::Scene* scene = gallery.newScene();
    scene->addChild(engine::ColorLayer::create({24, 18, 40, 255}));
    const char* const states[] = {"normal", "highlighted", "disabled"};
    for (int column = 0; column < 3; ++column) {
        // The three columns stand at x = 180, 480 and 780, one for each state name.
        const float x = 180.0f + column * 300.0f;
        caption(scene, states[column], x, 600);
        GGButton* titled = GGButton::create("RATE", "Arial", 35, "label_bg.png", true);
        GGButton* plain = GGButton::create("spin_btn_normal.png", true);
        GGButton* auto_ = GGButton::create("autospin_btn_normal.png", true);
        titled->setPosition(x, 480);
        plain->setPosition(x, 300);
        auto_->setPosition(x, 130);
        for (GGButton* button : {titled, plain, auto_}) {
            // Both setters run for every column, so each button's state is explicit: column 0 is
            // enabled and not highlighted, column 1 enabled and highlighted, column 2 disabled and
            // not highlighted.
            button->setHighlighted(column == 1);
            button->setEnabled(column != 2);
            scene->addChild(button);
        }
    }
    // No frames are run, so the buttons appear exactly as the setters left them.
    gallery.shot("states");
}

GALLERY_PAGE(clipping) {
    engine::Scene* scene = gallery.newScene();
    CCClippingRegionNode* clip = CCClippingRegionNode::create({0, 0, 400, 200});
    clip->setPosition(280, 220);
    scene->addChild(engine::ColorLayer::create({30, 30, 60, 255}, 960, 640));
    // Drawn behind the inner layer as a border: 404 x 204 at (278, 218) reaches 2 points beyond
    // the 400 x 200 region at (280, 220) on all four sides, which makes any text outside the
    // region easy to see.
    engine::ColorLayer* frame = engine::ColorLayer::create({90, 90, 140, 255}, 404, 204);
    frame->setPosition(278, 218);
    scene->addChild(frame);
    engine::ColorLayer* inner = engine::ColorLayer::create({0, 0, 0, 255}, 400, 200);
    inner->setPosition(280, 220);
    scene->addChild(inner);
    engine::Label* text = engine::Label::create("CUT AT THE EDGES OF THE REGION", kSpeedFont, 60);
    text->setColor({255, 200, 40});
    // Measured from the clip's own origin: (200, 100) is the middle of the region and lands at
    // (480, 320) in the scene.
    text->setPosition(200, 100);
    // Only children of the clip are cut, so the text goes there and not on the scene.
    clip->addChild(text);
    // The clip comes after the frame and the inner layer, which would otherwise cover its text.
    scene->addChild(clip);
    caption(scene, "a label wider than its clipping region", 480, 500);
    gallery.shot("label");
}

GALLERY_PAGE(labels) {
    engine::Scene* scene = gallery.newScene();
    scene->addChild(engine::ColorLayer::create({20, 10, 30, 255}));
    LightLabelTTF* glow = LightLabelTTF::create("************* LEVEL UP *************", kSpeedFont, 30);
    glow->setColor({255, 240, 30});
    glow->setPosition(480, 560);
    scene->addChild(glow);
    caption(scene, "LightLabelTTF", 480, 600);

    NumberLabel* number = NumberLabel::create(0, kSpeedFont, 30, "", "", NUMBER_PLAIN);
    number->setPosition(240, 440);
    scene->addChild(number);
    caption(scene, "NumberLabel counting to 100 over 2 s", 240, 480);
    LightNumberLabel* balance = LightNumberLabel::create(1000, kSpeedFont, 30, "", "", NUMBER_DOLLAR);
    balance->setColor({255, 210, 60});
    balance->setPosition(720, 440);
    scene->addChild(balance);
    caption(scene, "LightNumberLabel, CCNumberTo 0.5 s to 1,100", 720, 480);

    ColorTTFLabel* colored = ColorTTFLabel::create("Arial", 26);
    // Each call adds a piece in its own colour. The gaps between words are part of the pieces'
    // text, so a piece that loses its space runs into its neighbour.
    colored->appendString({255, 255, 255}, "Awesome! ");
    colored->appendString({247, 197, 25}, "Player ");
    colored->appendString({255, 255, 255}, "won ");
    colored->appendString({80, 220, 90}, "$ 25,000");
    colored->appendString({255, 255, 255}, "  coins!");
    colored->setPosition(480, 300);
    scene->addChild(colored);
    caption(scene, "ColorTTFLabel", 480, 360);

    // Both counts start together, after everything is built and just before the first shot, so
    // that "start" shows 0 and 1000.
    number->setNumber(100, true, 2.0f);
    balance->runAction(CCNumberTo::create(0.5f, 1100));
    gallery.shot("start");
    // 15 frames are 0.25 s, half way through the balance's 0.5 s and an eighth of the way through
    // the number's 2 s.
    gallery.runFrames(15);
    gallery.shot("quarter_second");
    // 15 + 105 = 120 frames, the full 2 s of the number's count; the balance has been at its end
    // value since 0.5 s.
    gallery.runFrames(105);
    gallery.shot("two_seconds");
}

GALLERY_PAGE(blinking_sprite) {
    Gallery::loadSheet("ui/controller_guide.plist");
    engine::Scene* scene = gallery.newScene();
    ChangeImageSprite* spin = ChangeImageSprite::create("spin_normal.png", "spin_light.png");
    // Without the sprite there is nothing to draw, so the page ends with no shot.
    if (!spin) {
        return;
    }
    spin->setPosition(480, 320);
    scene->addChild(spin);
    caption(scene, "ChangeImageSprite blinking, 0.5 s per phase", 480, 560);
    spin->showAnim();
    gallery.shot("lit");
    // 30 frames are 0.5 s, one whole phase, so the second shot shows the other picture.
    gallery.runFrames(30);
    gallery.shot("normal");
}

GALLERY_PAGE(marquee) {
    engine::Scene* scene = gallery.newScene();
    MarqueeTTFLabel* marquee = MarqueeTTFLabel::create({706, 42}, 80, 28, kSpeedFont);
    marquee->setColor({255, 0, 0});
    // At 4 points a frame the text covers 240 points by the second shot and 720 by the third, a
    // little more than the 706 points of the label's width.
    marquee->setTextSpeed(4.0f);
    marquee->setPosition(480, 320);
    engine::ColorLayer* box = engine::ColorLayer::create({40, 10, 20, 255}, 706, 42);
    // The box is placed by its lower left corner and the marquee by its centre: 480 - 706 / 2 =
    // 127 and 320 - 42 / 2 = 299 make the two coincide.
    box->setPosition(127, 299);
    scene->addChild(box);
    scene->addChild(marquee);
    caption(scene, "MarqueeTTFLabel, 706 x 42, gap 80, 4 points a frame", 480, 400);
    marquee->setString("Good Luck");
    gallery.shot("start");
    gallery.runFrames(60);
    gallery.shot("one_second");
    gallery.runFrames(120);
    gallery.shot("three_seconds");
}

GALLERY_PAGE(avatar) {
    engine::Scene* scene = gallery.newScene();
    scene->addChild(engine::ColorLayer::create({30, 30, 50, 255}));
    const engine::Size sizes[] = {{100, 100}, {57, 57}, {37, 37}};
    float x = 300;
    for (const engine::Size& size : sizes) {
        AvatarView* avatar = AvatarView::create(size);
        if (!avatar) {
            return;
        }
        avatar->setAvatarUrl("", "");
        avatar->setPosition(x, 320);
        scene->addChild(avatar);
        // The casts to int keep the caption short: to_string on the float 57 would give 57.000000.
        caption(scene, std::to_string(static_cast<int>(size.width)) + " x " + std::to_string(static_cast<int>(size.height)),
                x, 240);
        // Places the three sizes at x = 300, 480 and 660, centred on the scene's middle.
        x += 180;
    }
    caption(scene, "AvatarView: the default picture at the three sizes the game uses", 480, 450);
    gallery.shot("default");
}
