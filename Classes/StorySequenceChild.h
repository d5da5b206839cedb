#pragma once
#include <string>
#include <vector>

#include "ModalSequenceChild.h"

// A story step: its pages one after another, each turned by a touch.
class StorySequenceChild : public ModalSequenceChild {
public:
    static StorySequenceChild* create();

    void startUp() override;
    virtual std::vector<std::string> getSelifs() const { return selifs; }
    virtual void setSelifs(const std::vector<std::string>& pages) { selifs = pages; }
    void goNext();

protected:
    StorySequenceChild() = default;

private:
    std::vector<std::string> selifs;
    size_t pageIndex = 0;
};
