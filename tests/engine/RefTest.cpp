// Reference counting and the autorelease pool.
#include <gtest/gtest.h>

#include "engine/base/Ref.h"

namespace engine {
namespace {

// Counts destructions so that the tests can tell when the last reference went. The count is shared
// by the tests, so each one sets it to zero first.
class Counted : public Ref {
public:
    bool init(bool succeed) { return succeed; }
    ~Counted() override { ++destroyed; }
    static inline int destroyed = 0;
};

TEST(RefTest, CreateIsAutoreleasedAndNullWhenInitFails) {
    Counted::destroyed = 0;
    Counted* object = createAutoreleased<Counted>(true);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(AutoreleasePool::shared().contains(object));
    // A failed init destroys the new object at once, without waiting for a drain.
    EXPECT_EQ(createAutoreleased<Counted>(false), nullptr);
    EXPECT_EQ(Counted::destroyed, 1);

    RefPtr<Counted> owner(object);
    AutoreleasePool::shared().drain();
    EXPECT_EQ(object->referenceCount(), 1u);
    EXPECT_EQ(Counted::destroyed, 1);
    owner.reset();
    EXPECT_EQ(Counted::destroyed, 2);
}

TEST(RefTest, PoolReleasesOncePerAutorelease) {
    Counted::destroyed = 0;
    Counted* object = createAutoreleased<Counted>(true);
    object->retain();
    object->retain();
    // The object is now in the pool twice with a count of 3, so one drain releases it twice and
    // leaves 1.
    object->autorelease();
    AutoreleasePool::shared().drain();
    EXPECT_EQ(object->referenceCount(), 1u);
    object->release();
    EXPECT_EQ(Counted::destroyed, 1);
}

}  // namespace
}  // namespace engine
