#pragma once
#include <string>
#include <vector>

#include "ModalSequenceChild.h"
#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/media/Armature.h"
#include "engine/render/BitmapLabel.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLabel.h"

// A step of story pages spoken by the mold elder; each touch, once a page has settled, turns it. A
// "/" in a page marks a line break. Loads its own atlas ("tutorial.plist"), so any screen can show it.
class StorySequenceChild : public ModalSequenceChild {
public:
    static constexpr const char* kAtlas = "tutorial.plist";
    static constexpr const char* kAnimationFile = "ZorvelAnimations.ExportJson";

    static StorySequenceChild* create();

    void startUp() override;
    void end() override {}
    virtual std::vector<std::string> getSelifs() const { return selifs; }
    virtual void setSelifs(const std::vector<std::string>& pages) { selifs = pages; }

    // The timed steps of a page, each given the frame time in seconds.
    void startAnimation(float dt);
    void startPage(float dt);
    void enableIntraction(float dt);
    void endAnimation(float dt);
    // An accepted touch: the next page, or the end of the story.
    void goNext();

    // Null until the first page shows, and between pages.
    engine::TextLabel* getPageLabel() const { return pageLabel; }
    bool getInteractionEnabled() const { return interactionEnabled; }

protected:
    StorySequenceChild() = default;

private:
    void addSpeaker(float visibleHeight);
    void addTouchNext(float visibleHeight);
    void setTouchNextVisible(bool visible);

    engine::Sprite* overlay = nullptr;  // the children below are the step's, owned by the scene graph
    engine::Sprite* storyBg = nullptr;
    engine::BitmapLabel* speakerLabel = nullptr;
    engine::TextLabel* pageLabel = nullptr;
    engine::Armature* touchNext = nullptr;  // null when the animation file lacks it (logged)
    std::vector<std::string> selifs;
    size_t pageIndex = 0;
    bool interactionEnabled = false;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
};
