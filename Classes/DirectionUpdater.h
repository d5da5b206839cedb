#pragma once
#include "engine/scene/Node.h"

// Turns elapsed time into the gun's direction: a back-and-forth sweep between two angles (isTurn) or
// a continuous turn that wraps, 120 whole degrees per second at speed scale 1. Not scheduled: its
// owner calls update(dt) directly.
class DirectionUpdater : public engine::Node {
public:
    static DirectionUpdater* create();
    bool init() override;

    virtual bool getIsTurn() const { return isTurn; }
    virtual void setIsTurn(bool turn) { isTurn = turn; }
    virtual int getMaxAngle() const { return maxAngle; }
    virtual void setMaxAngle(int degrees) { maxAngle = degrees; }
    virtual int getMinAngle() const { return minAngle; }
    virtual void setMinAngle(int degrees) { minAngle = degrees; }
    virtual int getOffsetAngle() const { return offsetAngle; }
    virtual void setOffsetAngle(int degrees) { offsetAngle = degrees; }
    virtual float getSpeedScale() const { return speedScale; }
    virtual void setSpeedScale(float scale) { speedScale = scale; }
    // Degrees.
    virtual float getDegree() const { return degree; }
    float getRadian() const { return degree * 0.017453292f; }

    // Adds `dt` seconds and recomputes the direction.
    void update(float dt) override;

protected:
    DirectionUpdater() = default;

private:
    bool isTurn = true;
    int maxAngle = 270;
    int minAngle = 90;
    int offsetAngle = 0;
    float speedScale = 1.0f;
    double elapsed = 0.0;
    float degree = 0.0f;
    bool reportedEmptyRange = false;
};
