/*
 * Builds a modal sequence with one story step per key that has lines, then starts it at once or
 * through a timed callback. If no key has lines, nothing starts and the end event's flag is set
 * directly.
 */
#include "StoryHelper.h"

#include <vector>

#include "ModalSequence.h"
#include "StorySequenceChild.h"
#include "TutorialHelper.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "vaskel/GameData.h"

ModalSequence* StoryHelper::startStory(const std::string& storyKey, const std::string& endEventName,
                                       float delay, engine::Node* parent, engine::Node* runner) {
    return startStory(std::vector<std::string>{storyKey}, endEventName, delay, parent, runner);
}

ModalSequence* StoryHelper::startStory(const std::vector<std::string>& storyKeys,
                                       const std::string& endEventName, float delay, engine::Node* parent,
                                       engine::Node* runner) {
    ModalSequence* sequence = ModalSequence::create();
    bool anyLines = false;
    for (const std::string& key : storyKeys) {
        std::vector<std::string> lines = TutorialHelper::getInstance()->getStory(key);
        if (lines.empty()) {
            // Only this key is dropped: with two keys and lines for the second alone, the sequence
            // has one step.
            engine::logWarning("game", "story %s has no lines in this language; left out", key.c_str());
            continue;
        }
        StorySequenceChild* story = StorySequenceChild::create();
        story->setSelifs(lines);
        sequence->addSequence(story);
        anyLines = true;
    }
    if (!anyLines) {
        engine::logWarning("game", "no story to show for %s; marked as seen", endEventName.c_str());
        GameData::getInstance()->setFlag(endEventName, true);
        return nullptr;
    }
    sequence->setEndEventName(endEventName);
    // A positive delay without a runner also starts at once, since nothing could carry the
    // callback.
    if (delay <= 0 || !runner) {
        sequence->startSequence(parent);
        return sequence;
    }
    // The callback owns the sequence until it runs (or is unscheduled); `parent` lives in `runner`'s
    // graph, so it is there when the callback comes.
    engine::RefPtr<ModalSequence> held(sequence);
    // The lambda copies the RefPtr, which keeps the sequence alive during the wait, but holds
    // parent as a plain pointer.
    runner->scheduleOnce([held, parent](float) { held->startSequence(parent); }, delay,
                         delayedStartKey(endEventName));
    return sequence;
}

std::string StoryHelper::delayedStartKey(const std::string& endEventName) {
    return "story:" + endEventName;
}
