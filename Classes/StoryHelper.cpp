#include "StoryHelper.h"

#include "engine/core/Log.h"

ModalSequence* StoryHelper::startStory(const std::string& storyKey, const std::string&, float, engine::Node*,
                                       engine::Node*) {
    engine::logWarning("game", "story %s: no modal sequences in this build", storyKey.c_str());
    return nullptr;
}
