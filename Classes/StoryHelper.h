#pragma once
#include <string>
#include <vector>

namespace engine {
class Node;
}

class ModalSequence;

// The one-time stories of the title and stage select: a modal sequence of one story step whose lines
// are the story `storyKey` of "tutorial_str.plist", raising `endEventName` when it ends (the event
// names the flag that keeps the story from showing again).
class StoryHelper {
public:
    StoryHelper() = delete;

    // Builds the sequence and starts it on `parent`: at once for a delay of 0, otherwise `delay`
    // seconds later through a one-shot callback of `runner` (the screen), which holds the sequence
    // until it runs; unscheduling the callback lets it go. Returns the sequence.
    //
    // A story without lines in the device language is never started (a story step needs a page): the
    // key is logged, the flag `endEventName` is set as if the story had been seen, and null is
    // returned.
    static ModalSequence* startStory(const std::string& storyKey, const std::string& endEventName,
                                     float delay, engine::Node* parent, engine::Node* runner);
    // The same with one story step per key, in order; steps without lines are left out.
    static ModalSequence* startStory(const std::vector<std::string>& storyKeys,
                                     const std::string& endEventName, float delay, engine::Node* parent,
                                     engine::Node* runner);

    // The key of the delayed start on `runner`, to find or cancel it.
    static std::string delayedStartKey(const std::string& endEventName);
};
