#pragma once
#include "AreaData.h"
#include "engine/scene/Node.h"

// One area in the stage select screen's row: its picture on a plate, a lock while the area is
// closed, and a bobbing picture with an arrow while it is the chosen area.
class AreaIcon : public engine::Node {
public:
    static constexpr int kPictureTag = 0;
    static constexpr int kLockTag = 1;
    static constexpr int kArrowTag = 2;
    static constexpr int kPlateTag = 3;
    // The picture's bob while selected.
    static constexpr int kActiveActionTag = 1;

    static AreaIcon* create();
    bool init() override;

    // Shows the area's picture on the plate that matches the current selection.
    virtual void setArea(AreaData* value);
    virtual AreaData* getArea() const { return area; }
    // Marks the icon as the chosen area or not; does nothing when it already is so. Without an area
    // only the plate and the arrow change.
    virtual void setSelected(bool value);
    virtual bool getSelected() const { return selected; }
    void setLocked(bool locked);

protected:
    AreaIcon() = default;

private:
    void replacePlate();
    void select(engine::Node* picture);
    void deselect(engine::Node* picture);

    AreaData* area = nullptr;  // catalog areas live for the whole run
    bool selected = false;
};
