#pragma once
#include <optional>
#include <string>

#include "engine/render/BitmapLabel.h"
#include "engine/scene/Node.h"

// The play time.
class TimeField : public engine::Node {
public:
    static TimeField* create();
    bool init() override;

    // Milliseconds, shown as minutes:seconds:hundredths without leading zeros ("2:5:34").
    void setTime(double ms);
    // The text setTime shows for `ms`; a damaged value (not finite, or more minutes than an int holds)
    // reads as a record with no time (-1 ms).
    static std::string formatTime(double ms);
    engine::BitmapLabel* getLabel() const { return label; }

protected:
    TimeField() = default;

private:
    engine::BitmapLabel* label = nullptr;  // a child of the field
    std::optional<double> shownMs;         // what setTime last showed
};
