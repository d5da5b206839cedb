/*
 * Follows reference counts through the autorelease pool and RefPtr, using the number of living
 * Tracked objects to see the moment of deletion. The pool is shared by the whole process, so the
 * fixture drains it before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

namespace engine {
namespace {

// Counts how many instances are alive, so the test sees exactly when one is deleted.
class Tracked : public Ref {
public:
    static int alive;
    // The new object's first reference belongs to the pool, so it lasts until the next drain
    // unless someone retains it.
    static Tracked* create() { return static_cast<Tracked*>((new Tracked())->autorelease()); }

private:
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
};
int Tracked::alive = 0;

class RefTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drained before the counter is reset; leftovers deleted afterwards would push it below
        // zero.
        AutoreleasePool::getInstance().drain();
        Tracked::alive = 0;
    }
    void TearDown() override { AutoreleasePool::getInstance().drain(); }
};

TEST_F(RefTest, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    Tracked::create();
    Tracked* kept = Tracked::create();
    // The count goes to 2, the drain takes it back to 1, and the release below deletes the object.
    kept->retain();
    EXPECT_EQ(Tracked::alive, 2);

    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);

    kept->release();
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(RefTest, RefPtrHoldsAcrossDrainsAndReleasesOnReset) {
    RefPtr<Tracked> holder = Tracked::create();
    AutoreleasePool::getInstance().drain();
    // The second drain shows that the pool gives up its reference once, not on every drain.
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(Tracked::alive, 1);

    RefPtr<Tracked> copy = holder;
    holder.reset();
    EXPECT_EQ(Tracked::alive, 1);
    copy = nullptr;
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(RefTest, SelfAssignmentKeepsTheObject) {
    RefPtr<Tracked> holder = Tracked::create();
    AutoreleasePool::getInstance().drain();
    // The holder has the sole reference. Releasing the old pointer before retaining the new one
    // would delete the object being assigned.
    holder = holder.get();
    RefPtr<Tracked>& alias = holder;
    holder = alias;
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(holder->getReferenceCount(), 1u);
}

// An object released by the drain may autorelease another while it is destroyed.
class Chained : public Ref {
public:
    explicit Chained(Tracked* other) : other_(other) {}
    // Gives away a reference that the creator must have retained beforehand; this class takes none
    // of its own.
    ~Chained() override { other_->autorelease(); }

private:
    Tracked* other_;
};

TEST_F(RefTest, DrainReleasesWhatDestructorsAutorelease) {
    Tracked* inner = Tracked::create();
    inner->retain();
    AutoreleasePool::getInstance().drain();
    (new Chained(inner))->autorelease();
    // Deleting the Chained object adds inner to the pool in the middle of the drain, and this same
    // drain must release it too, leaving the pool empty.
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
}

}  // namespace
}  // namespace engine
