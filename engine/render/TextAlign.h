#pragma once

namespace engine {

// Where each line of a label sits across the label's width.
enum class HAlign { Left, Center, Right };

// Where a label's block of lines sits within a fixed height.
enum class VAlign { Top, Center, Bottom };

}  // namespace engine
