// The coin store: rows from the package list, percentages and badges, focus moves that stop at
// the ends, and buying through the shell with the exact text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Data/DataCenter.h"
#include "DialogTestSupport.h"
#include "Dialog/StoreDialog.h"
#include "Widget/GGButton.h"
#include "engine/base/Log.h"
#include "engine/scene/KeypadDispatcher.h"

using namespace engine;

namespace {

class StoreDialogTest : public DialogTest {
protected:
    // The base goes first because it prepares the scene and services. The package list must be
    // full before a test creates a store, since the rows are built from it.
    void SetUp() override {
        DialogTest::SetUp();
        DataCenter& data = *DataCenter::getInstance();
        data.m_playerId = "42";
        // Listed from the smallest package to the largest, while the store shows them the other
        // way round. The flags cover both outcomes: "popular" and "value" earn a badge, an empty
        // or unknown one such as "whatever" does not.
        const struct {
            int coins, bonus;
            const char* price;
            const char* flag;
        } standard[] = {{2000, 0, "0.99", ""},         {5000, 1000, "1.99", ""},   {10000, 5000, "4.99", "popular"},
                        {15000, 15000, "9.99", ""},    {25000, 75000, "19.99", "value"},
                        {40000, 200000, "49.99", "whatever"}};
        int id = 1;
        data.m_payInfos.clear();
        for (const auto& p : standard) {
            char productId[64];
            // The number is padded to six digits, so the first package ends in 000001 and the
            // 25,000 coin one in 000005.
            std::snprintf(productId, sizeof productId, "com.vellumarc.lanterna.coins.%06d", id++);
            data.m_payInfos.push_back({productId, p.coins, p.bonus, p.price, p.flag});
        }
    }

    // The badge picture a row carries, or empty.
    static std::string badgeOf(const Node* row) {
        for (const Node* child : row->getChildren()) {
            // The badge is known by its place in the row, so moving it in the layout means
            // changing this point as well.
            if (child->getPosition() == Vec2(37, 38)) {
                // A child with no width shows no picture and counts as no badge.
                return child->getContentSize().width > 0 ? "badge" : "";
            }
        }
        return "";
    }
};

// Used for the coins, equals sign and total of the focused row; its price has a colour of its own.
const Color3B kFocusedText{67, 18, 0};

TEST_F(StoreDialogTest, SixPackagesMakeSixRowsTopRowFirst) {
    StoreDialog* store = StoreDialog::create();
    ASSERT_NE(store, nullptr);
    const RefPtr<StoreDialog> held(store);
    const std::vector<Sprite*>& rows = store->getRows();
    ASSERT_EQ(rows.size(), 6u);
    // Row 0 is the last package. Rows lie 72 apart, so 464 is followed by 392. The total is coins
    // plus bonus and the percentage is bonus over coins: 40,000 + 200,000 = 240,000, and 200,000 /
    // 40,000 = 500%.
    const struct {
        int tag;
        float y;
        const char* coins;
        const char* percent;
        const char* total;
        const char* price;
        bool badge;
    } expected[] = {
        {35045, 464, "40,000", "500%", "240,000", "$49.99", false}, {35044, 392, "25,000", "300%", "100,000", "$19.99", true},
        {35043, 320, "15,000", "100%", "30,000", "$9.99", false},    {35042, 248, "10,000", "50%", "15,000", "$4.99", true},
        {35041, 176, "5,000", "20%", "6,000", "$1.99", false},       {35040, 104, "2,000", "0%", "2,000", "$0.99", false},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->getTag(), expected[i].tag);
        EXPECT_EQ(rows[i]->getPosition(), Vec2(480, expected[i].y));
        EXPECT_EQ(store->getCoinsLabels()[i]->getString(), expected[i].coins);
        EXPECT_EQ(store->getPercentLabels()[i]->getString(), expected[i].percent);
        EXPECT_EQ(store->getPercentLabels()[i]->getColor(), (Color3B{247, 197, 25}));
        EXPECT_EQ(store->getTotalLabels()[i]->getString(), expected[i].total);
        EXPECT_EQ(store->getPriceLabels()[i]->getString(), expected[i].price);
        EXPECT_EQ(store->getPlusLabels()[i]->getString(), "+");
        EXPECT_EQ(store->getEqualLabels()[i]->getString(), "=");
        EXPECT_EQ(badgeOf(rows[i]) == "badge", expected[i].badge);
        // The cast drops the fraction so that text sits on a whole point: a row 65 high gives 32.5
        // - 2 = 30.5, which becomes 30.
        const float y = static_cast<float>(static_cast<int>(rows[i]->getContentSize().height / 2 - 2));
        EXPECT_EQ(store->getCoinsLabels()[i]->getPosition(), Vec2(110, y));
        EXPECT_EQ(store->getPriceLabels()[i]->getPosition(), Vec2(740, y));
    }
    // The top row has the focus.
    EXPECT_EQ(store->getFocusIndex(), 0);
    EXPECT_EQ(spriteFrameName(rows[0]), "store_cell_highlight.png");
    EXPECT_EQ(spriteFrameName(rows[1]), "store_cell.png");
    EXPECT_EQ(store->getCoinsLabels()[0]->getColor(), kFocusedText);
    EXPECT_EQ(store->getPriceLabels()[0]->getColor(), (Color3B{251, 216, 124}));
    EXPECT_EQ(store->getCoinsLabels()[1]->getColor(), colors::white);
    EXPECT_EQ(store->getTotalLabels()[1]->getColor(), (Color3B{236, 197, 1}));
    EXPECT_EQ(store->getPriceLabels()[1]->getColor(), (Color3B{151, 151, 151}));
    EXPECT_EQ(store->getCloseButton()->getPosition(), Vec2(898, 584));
    EXPECT_EQ(store->getCloseButton()->getZOrder(), 10);
}

TEST_F(StoreDialogTest, FocusMovesOneRowAndStopsAtBothEnds) {
    StoreDialog* store = StoreDialog::create();
    store->show();
    director().runFrames(18);
    EXPECT_TRUE(DataCenter::getInstance()->m_dialogShowing);
    // Up on the top row and the sixth Down both leave the focus where it is, so it does not wrap
    // round. Left and play/pause do not move it either.
    const struct {
        int key;
        int focus;
    } steps[] = {{keys::kUp, 0},   {keys::kDown, 1}, {keys::kDown, 2}, {keys::kDown, 3}, {keys::kDown, 4},
                 {keys::kDown, 5}, {keys::kDown, 5}, {keys::kUp, 4},   {keys::kLeft, 4}, {keys::kPlayPause, 4}};
    for (const auto& step : steps) {
        press(step.key);
        ASSERT_EQ(store->getFocusIndex(), step.focus) << "after key " << step.key;
        // All rows are checked after each key, so a row that lost the focus must have its plain
        // picture and colours back.
        for (std::size_t i = 0; i < store->getRows().size(); ++i) {
            const bool focused = static_cast<int>(i) == step.focus;
            EXPECT_EQ(spriteFrameName(store->getRows()[i]), focused ? "store_cell_highlight.png" : "store_cell.png");
            EXPECT_EQ(store->getTotalLabels()[i]->getColor(), (focused ? kFocusedText : Color3B{236, 197, 1}));
            EXPECT_EQ(store->getEqualLabels()[i]->getColor(), focused ? kFocusedText : colors::white);
        }
    }
    // None of the keys above may close the store or buy, however often they are pressed at the
    // ends.
    EXPECT_FALSE(store->isDismissing());
    EXPECT_TRUE(m_shellCalls.empty());
}

TEST_F(StoreDialogTest, CentreBuysTheFocusedPackageAndClosesInTheSamePress) {
    StoreDialog* store = StoreDialog::create();
    const RefPtr<StoreDialog> held(store);
    store->show();
    director().runFrames(18);
    press(keys::kDown);
    // Started after the move down, so the log line must come from the centre press.
    const LogCapture log;
    press(keys::kCenter);
    ASSERT_EQ(m_shellCalls.size(), 1u);
    EXPECT_EQ(m_shellCalls[0].method, "buyItem");
    // One step down from the top reaches the second largest package, number 5 of 6. The shell gets
    // the product id, two bars and the player id as one string.
    EXPECT_EQ(m_shellCalls[0].argument, "com.vellumarc.lanterna.coins.000005||42");
    EXPECT_TRUE(log.contains("payid=com.vellumarc.lanterna.coins.000005"));
    EXPECT_TRUE(store->isDismissing());
    // Keys during the exit buy nothing more.
    press(keys::kCenter);
    // The store is still on screen in its exit, so it must ignore a key that would have bought a
    // moment earlier.
    EXPECT_EQ(m_shellCalls.size(), 1u);
    director().runFrames(18);
    EXPECT_EQ(store->getParent(), nullptr);
    EXPECT_FALSE(DataCenter::getInstance()->m_dialogShowing);
}

TEST_F(StoreDialogTest, BackAndTheCloseButtonCloseWithoutBuying) {
    StoreDialog* store = StoreDialog::create();
    store->show();
    director().runFrames(18);
    press(keys::kBack);
    EXPECT_TRUE(store->isDismissing());
    // Lets the first store leave before the second opens, so the tap below meets only one.
    director().runFrames(18);

    StoreDialog* again = StoreDialog::create();
    again->show();
    director().runFrames(18);
    tap(centreOf(again->getCloseButton()));
    EXPECT_TRUE(again->isDismissing());
    // The close button is hidden as soon as closing begins, not when the exit ends.
    EXPECT_FALSE(again->getCloseButton()->isVisible());
    // One click for the two closes together, so only one of the two ways makes a sound.
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"sound/click.mp3"});
    EXPECT_TRUE(m_shellCalls.empty());
}

TEST_F(StoreDialogTest, OddPackagesAndAnEmptyListDoNotBreakIt) {
    DataCenter& data = *DataCenter::getInstance();
    // The order is reversed again, so row 0 is "odd": 1000 / 3000 is 33.3%, shown as 33%. Row 1 is
    // "free", whose zero coins cannot be divided by; it must show 0% in spite of its bonus.
    data.m_payInfos = {{"free", 0, 500, "0.00", ""}, {"odd", 3000, 1000, "2.49", ""}};
    StoreDialog* store = StoreDialog::create();
    const RefPtr<StoreDialog> held(store);
    ASSERT_EQ(store->getRows().size(), 2u);
    EXPECT_EQ(store->getPercentLabels()[0]->getString(), "33%");
    EXPECT_EQ(store->getPercentLabels()[1]->getString(), "0%");

    // With no rows there is nothing to focus, so the moves must do nothing and the centre key must
    // close the store without a call to the shell.
    data.m_payInfos.clear();
    StoreDialog* empty = StoreDialog::create();
    empty->show();
    director().runFrames(18);
    EXPECT_TRUE(empty->getRows().empty());
    press(keys::kDown);
    press(keys::kUp);
    press(keys::kCenter);
    EXPECT_TRUE(m_shellCalls.empty());
    EXPECT_TRUE(empty->isDismissing());
}

TEST_F(StoreDialogTest, Screenshot) {
    StoreDialog* store = StoreDialog::create();
    store->show();
    director().runFrames(18);
    // Moves the focus off the top row, so the picture shows the highlight on the second one.
    press(keys::kDown);
    writeScreenshot("store");
}

}  // namespace
