#pragma once
#include <string>

namespace engine {
class Node;
}

class ModalSequence;

// The one-time stories of the title and stage select: a modal sequence of one story step whose lines
// are the story `storyKey` of "tutorial_str.plist", raising `endEventName` when it ends.
class StoryHelper {
public:
    StoryHelper() = delete;

    // Builds the sequence and starts it on `parent` (`runner` holds a delayed start). Returns the
    // sequence, or null when none was started.
    static ModalSequence* startStory(const std::string& storyKey, const std::string& endEventName,
                                     float delay, engine::Node* parent, engine::Node* runner);
};
