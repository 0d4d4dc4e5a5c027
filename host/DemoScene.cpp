/*
 * Runs a small demo: a row of cards, a bar under the selected one, a title that slides in and a
 * coin in endless motion. DemoApplication sets up the director and starts the scene; init() builds
 * the nodes and turns key input on. From then on keypadPress() changes the selection, scales or
 * flips the selected card, restarts the demo or ends it. m_selected, an index into m_cards, ties
 * these together.
 */
#include "DemoScene.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/KeypadDispatcher.h"
#include "engine/graphics/ColorLayer.h"
#include "engine/graphics/Label.h"

namespace host {
namespace {

constexpr int kCardCount = 5;
constexpr float kCardWidth = 120.0f;
constexpr float kCardHeight = 160.0f;
// Measured from centre to centre, so cards 120 wide stand 30 apart.
constexpr float kCardSpacing = 150.0f;
// Action tags on a card, so a key pressed again replaces (scale) or waits for (flip) its action.
constexpr int kScaleTag = 1;
constexpr int kFlipTag = 2;

// Card i shows entry i % 3, and flipCard() uses the same rule to find the face again, so a change
// in length must be made in both places.
const engine::Color4B kCardFaces[] = {{200, 60, 60, 255}, {60, 160, 90, 255}, {60, 100, 200, 255}};
// Must differ from every face colour, because flipCard() tells which side is up by comparing the
// card's colour with this one.
const engine::Color3B kCardBack{230, 190, 60};

std::size_t countNodes(const engine::Node* node) {
    std::size_t count = 1;
    for (const engine::Node* child : node->getChildren()) {
        count += countNodes(child);
    }
    return count;
}

// Adds up the actions of the node and all its descendants, so the title's and the coin's are
// included when called on the scene layer.
std::size_t countActions(const engine::Node* node) {
    std::size_t count = node->numberOfRunningActions();
    for (const engine::Node* child : node->getChildren()) {
        count += countActions(child);
    }
    return count;
}

// A layer is placed by its lower-left corner by default; it has to honour its anchor for the
// position to mean the centre.
engine::Node* makeBox(const engine::Color4B& color, float width, float height, engine::Vec2 centre) {
    engine::ColorLayer* box = engine::ColorLayer::create(color, width, height);
    box->setIgnoreAnchorPointForPosition(false);
    box->setAnchorPoint({0.5f, 0.5f});
    box->setPosition(centre);
    return box;
}

}  // namespace

bool DemoApplication::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::shared();
    director.setAnimationInterval(1.0 / 60.0);
    director.setDesignResolutionSize(960, 640, engine::ResolutionPolicy::ShowAll);
    // The scene is built only after the design resolution is set, because init() lays everything
    // out from the window size.
    director.runWithScene(DemoScene::scene());
    return true;
}

void DemoApplication::applicationDidEnterBackground() { engine::Director::shared().stopAnimation(); }

void DemoApplication::applicationWillEnterForeground() { engine::Director::shared().startAnimation(); }

// If the layer cannot be made, the scene is still returned, just empty.
engine::Scene* DemoScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (DemoScene* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

DemoScene* DemoScene::create() { return engine::createAutoreleased<DemoScene>(); }

bool DemoScene::init() {
    if (!Layer::init()) {
        return false;
    }
    const engine::Size size = engine::Director::shared().getWinSize();
    addChild(engine::ColorLayer::create({20, 24, 40, 255}), -10);

    // The title starts invisible, 40 above the top edge, and slides to 80 below it while fading
    // in. At a height of 640 that is from y 680 to 560.
    if (engine::Label* title = engine::Label::create("Lanterna engine demo", "Arial", 40)) {
        title->setAnchorPoint({0.5f, 0.5f});
        title->setPosition(size.width / 2, size.height + 40);
        title->setOpacity(0);
        title->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::MoveTo::create(0.5f, {size.width / 2, size.height - 80}),
                                  engine::FadeIn::create(0.5f)),
            engine::CallFunc::create([] { engine::log("demo: title in place"); })));
        addChild(title, 1);
    }

    // Centres the row: five cards span four gaps, so at a width of 960 the first centre is 480 -
    // 150 * 4 / 2 = 180 and the last is 780.
    const float firstX = size.width / 2 - kCardSpacing * (kCardCount - 1) / 2;
    // A bar under the selected card; it moves to the card's x.
    m_cursor = makeBox({255, 255, 220, 230}, kCardWidth, 12, {firstX, size.height / 2 - 20 - kCardHeight * 0.7f});
    // The bar's centre lies 112 below the cards' centres and its top edge 106 below, clear of a
    // raised card, whose half height grows from 80 to 96.
    addChild(m_cursor, 0);
    for (int i = 0; i < kCardCount; ++i) {
        engine::Node* card = makeBox(kCardFaces[i % 3], kCardWidth, kCardHeight,
                                     {firstX + kCardSpacing * i, size.height / 2 - 20});
        addChild(card, 1);
        // Cards are stored from left to right, so an index is also the place in the row.
        m_cards.push_back(card);
    }

    // A coin that never rests: a Bézier hop there and back.
    engine::Node* coin = makeBox({170, 220, 255, 255}, 24, 24, {120, 110});
    const engine::BezierConfig hop{{720, 0}, {200, 160}, {520, 160}};
    auto* there = engine::BezierBy::create(1.5f, hop);
    // The hop is relative and its reverse undoes it, so the coin does not drift over the repeats;
    // one round takes 3 seconds.
    coin->runAction(engine::RepeatForever::create(engine::Sequence::create(there, there->reverse())));
    // Run as a second action so that the spin goes on alongside the hop.
    coin->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360)));
    addChild(coin, 2);

    setKeypadEnabled(true);
    return true;
}

void DemoScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    engine::log("demo: scene entered, %zu nodes, %zu running actions", countNodes(this), countActions(this));
    schedule([](float) { engine::log("demo: one game second passed"); }, "second", 1.0f, 0, 1.0f);
}

void DemoScene::keypadPress(int keyCode) {
    engine::log("demo: key %d", keyCode);
    switch (keyCode) {
        case engine::keys::kLeft:
            // Adding kCardCount - 1 instead of subtracting 1 keeps the remainder from going
            // negative: from card 0 it gives 4 % 5 = 4, the last card.
            selectCard((m_selected + kCardCount - 1) % kCardCount);
            break;
        case engine::keys::kRight:
            selectCard((m_selected + 1) % kCardCount);
            break;
        case engine::keys::kUp:
        case engine::keys::kDown: {
            const bool raise = keyCode == engine::keys::kUp;
            engine::Node* card = m_cards[static_cast<std::size_t>(m_selected)];
            // A scaling still under way is dropped, so that quick up and down presses do not pull
            // the card both ways; the new one starts from the size reached so far.
            card->stopActionByTag(kScaleTag);
            engine::Action* scale = card->runAction(engine::Sequence::create(
                engine::ScaleTo::create(0.2f, raise ? 1.2f : 1.0f), engine::CallFunc::create([this, raise] {
                    engine::log("demo: card %d %s", m_selected, raise ? "raised" : "lowered");
                })));
            scale->setTag(kScaleTag);
            break;
        }
        case engine::keys::kCenter:
            flipCard(m_selected);
            break;
        case engine::keys::kPlayPause:
            engine::log("demo: play/pause, a new demo scene fades in");
            engine::Director::shared().replaceSceneWithFade(DemoScene::scene());
            break;
        case engine::keys::kBack:
            engine::log("demo: back pressed, ending");
            engine::Director::shared().end();
            break;
        default:
            break;
    }
}

// The index must be within m_cards. m_selected changes at once while the bar takes 0.15 s to
// arrive, so a key pressed during the slide already acts on the new card.
void DemoScene::selectCard(int index) {
    m_selected = index;
    // Ends a slide still under way; the next one starts from wherever the bar is now.
    m_cursor->stopAllActions();
    m_cursor->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.15f, {m_cards[static_cast<std::size_t>(index)]->getPositionX(), m_cursor->getPositionY()}),
        engine::CallFunc::create([index] { engine::log("demo: card %d selected", index); })));
}

// Turns the card from 0 to 90 degrees, swaps its colour while it is edge-on, then turns it from
// 270 to 360 so that it ends facing front. A call during a running flip does nothing, which keeps
// two turns from overlapping.
void DemoScene::flipCard(int index) {
    engine::Node* card = m_cards[static_cast<std::size_t>(index)];
    if (card->getActionByTag(kFlipTag)) {
        return;
    }
    const engine::Color4B face = kCardFaces[index % 3];
    const engine::Color3B faceColor{face.r, face.g, face.b};
    // Edge-on after the first half turn; the other face comes round in the second.
    auto* flip = engine::Sequence::create(
        engine::OrbitCamera::create(0.25f, 1, 0, 0, 90, 0, 0), engine::CallFunc::create([card, faceColor] {
            card->setColor(card->getColor() == kCardBack ? faceColor : kCardBack);
        }),
        engine::OrbitCamera::create(0.25f, 1, 0, 270, 90, 0, 0),
        engine::CallFunc::create([index] { engine::log("demo: card %d flipped", index); }));
    // The check at the top finds the running flip by this tag; once the sequence has finished, the
    // card can be flipped again.
    flip->setTag(kFlipTag);
    card->runAction(flip);
}

}  // namespace host
