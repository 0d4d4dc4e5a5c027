// Boxed values and the containers of engine objects.
#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"

namespace engine {
namespace {

class ValuesTest : public ::testing::Test {
protected:
    // The pool outlives the test, so it is drained here to let go of the references that create()
    // left pending.
    void TearDown() override { AutoreleasePool::shared().drain(); }
};

TEST_F(ValuesTest, ContainersRetainTheirEntries) {
    Array* segments = Array::create();
    Dictionary* piece = Dictionary::create();
    String* content = String::create("FREE COINS");
    piece->setObject(content, "content");
    segments->addObject(piece);
    // One reference dates from create() and one belongs to the container, which makes 2. Taking
    // the entry out below brings the string back to 1, so it can still be read until the pool is
    // drained.
    EXPECT_EQ(content->referenceCount(), 2u);
    EXPECT_EQ(piece->referenceCount(), 2u);

    EXPECT_EQ(segments->count(), 1u);
    auto* first = dynamic_cast<Dictionary*>(segments->objectAtIndex(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectForKeyAs<String>("content")->getValue(), "FREE COINS");
    // A typed lookup gives null both for an entry of another type and for a missing key.
    EXPECT_EQ(first->objectForKeyAs<Integer>("content"), nullptr);
    EXPECT_EQ(first->objectForKey("color"), nullptr);

    piece->removeObjectForKey("content");
    EXPECT_EQ(content->referenceCount(), 1u);
    segments->removeObject(piece);
    EXPECT_EQ(segments->count(), 0u);
}

TEST_F(ValuesTest, ArrayEditsAndRangeChecks) {
    Array* prizes = Array::create();
    for (int prize : {100, 200, 300}) {
        prizes->addObject(Integer::create(prize));
    }
    prizes->removeObjectAtIndex(1);
    ASSERT_EQ(prizes->count(), 2u);
    EXPECT_EQ(static_cast<Integer*>(prizes->lastObject())->getValue(), 300);

    // The capture has to exist before the two bad calls, since it counts one logged line for each.
    // The array itself keeps its two entries.
    LogCapture capture;
    EXPECT_EQ(prizes->objectAtIndex(5), nullptr);
    prizes->removeObjectAtIndex(5);
    EXPECT_EQ(capture.count("Assert failed: Array::"), 2u);
    EXPECT_EQ(prizes->count(), 2u);
}

TEST_F(ValuesTest, DictionaryKeysAreSortedAndReplaceable) {
    Dictionary* images = Dictionary::create();
    images->setObject(String::create("n.png"), "normal");
    images->setObject(String::create("d.png"), "disable");
    images->setObject(String::create("n2.png"), "normal");
    // Three stores leave two keys, as the second "normal" replaces the first, and the keys come
    // back in sorted order instead of insertion order.
    EXPECT_EQ(images->allKeys(), (std::vector<std::string>{"disable", "normal"}));
    EXPECT_EQ(images->objectForKeyAs<String>("normal")->getValue(), "n2.png");
    // Storing null under a key removes its entry, so the count falls from 2 to 1.
    images->setObject(nullptr, "normal");
    EXPECT_EQ(images->count(), 1u);
}

}  // namespace
}  // namespace engine
