#include <cstdlib>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "LabelTestSupport.h"
#include "engine/render/BitmapLabel.h"

// Every allocation of this program through operator new, counted while `counting` is set.
namespace {
bool counting = false;
size_t allocations = 0;
}  // namespace

void* operator new(size_t size) {
    if (counting) ++allocations;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    return operator new(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, size_t) noexcept {
    std::free(memory);
}

namespace engine::test {
namespace {

using BitmapLabelAllocationTest = LabelTest;

// A counter such as the stage's play time sets a new text every frame: once its buffers have grown to
// the longest text, that costs no allocation.
TEST_F(BitmapLabelAllocationTest, ATextChangedEveryFrameAllocatesNothingOnceItsBuffersHaveGrown) {
    const std::string texts[] = {"ABAB", "CA", "A\nBC", "", "BCBA", "AAAA"};
    BitmapLabel* label = BitmapLabel::create("", "tiny.fnt");
    for (const std::string& text : texts) label->setString(text);
    allocations = 0;
    counting = true;
    for (int frame = 0; frame < 60; ++frame) label->setString(texts[frame % 6]);
    counting = false;
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(label->getString(), texts[59 % 6]);
}

}  // namespace
}  // namespace engine::test
