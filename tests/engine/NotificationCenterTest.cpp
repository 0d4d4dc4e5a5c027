// Notification centre: delivery to a snapshot, removal during delivery, objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/base/Value.h"
#include "engine/events/NotificationCenter.h"

namespace engine::testing {
namespace {

// Posts notifications by name through the shared centre and records which observers hear them.
// Nodes serve as the observers' identities, and the callbacks write to locals of the test. The
// centre outlives each test, so callbacks still registered at the end must be dropped by the
// director's reset, which the last test checks.
class NotificationCenterTest : public EngineTest {
protected:
    NotificationCenter& center = NotificationCenter::shared();
    RefPtr<Node> a = Node::create();
    RefPtr<Node> b = Node::create();
    RefPtr<Node> c = Node::create();
};

TEST_F(NotificationCenterTest, DeliversToObserversOfTheNameWithTheObject) {
    std::vector<std::string> heard;
    float duration = 0.0f;
    center.addObserver(a.get(), "updateAccount", [&](Ref* object) {
        heard.push_back("a");
        // The cast gives null for a missing object or one of another type, and duration then keeps
        // its value.
        if (auto* box = dynamic_cast<Float*>(object)) {
            duration = box->getValue();
        }
    });
    center.addObserver(b.get(), "creditChange", [&](Ref*) { heard.push_back("b"); });
    // A second observation of the same pair is ignored.
    center.addObserver(a.get(), "updateAccount", [&](Ref*) { heard.push_back("a twice"); });

    center.postNotification("updateAccount", Float::create(2.0f));
    EXPECT_EQ(heard, std::vector<std::string>{"a"});
    EXPECT_EQ(duration, 2.0f);

    center.removeAllObservers(a.get());
    center.postNotification("updateAccount");
    center.postNotification("creditChange");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
}

TEST_F(NotificationCenterTest, ObserverRemovedDuringDeliveryIsNotCalled) {
    std::vector<std::string> heard;
    center.addObserver(a.get(), "PAYMENT", [&](Ref*) {
        heard.push_back("a");
        // Observer b was added after a, so it is still waiting its turn in this delivery when it
        // is removed.
        center.removeObserver(b.get(), "PAYMENT");
        // Added during the delivery: joins from the next post on.
        center.addObserver(c.get(), "PAYMENT", [&](Ref*) { heard.push_back("c"); });
    });
    center.addObserver(b.get(), "PAYMENT", [&](Ref*) { heard.push_back("b"); });

    center.postNotification("PAYMENT");
    EXPECT_EQ(heard, std::vector<std::string>{"a"});
    center.postNotification("PAYMENT");
    // In the second delivery a adds c once more; the pair exists already, so c is heard once.
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "a", "c"}));
}

TEST_F(NotificationCenterTest, ObserverMayRemoveItselfAndPostAgain) {
    int calls = 0;
    center.addObserver(a.get(), "ping", [&](Ref*) {
        ++calls;
        // Removal has to come before the nested post, which would otherwise call this observer
        // again without end.
        center.removeObserver(a.get(), "ping");
        center.postNotification("ping");
    });
    center.postNotification("ping");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.observerCount("ping"), 0u);
}

TEST_F(NotificationCenterTest, ResetForgetsEveryObserver) {
    center.addObserver(a.get(), "x", [](Ref*) {});
    director().reset();
    EXPECT_EQ(center.observerCount("x"), 0u);
}

}  // namespace
}  // namespace engine::testing
