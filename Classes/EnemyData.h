#pragma once
#include <string>

#include "engine/io/PropertyMap.h"

namespace engine {
class Sprite;
}

// One robot kind that stages place as enemies: the sprite frames of its outline and broken pieces are
// named after it ("<name>_shape.png", "<name>_broken1.png" ...).
class EnemyData {
public:
    virtual ~EnemyData() = default;

    // A unique tag, 1, 2, 3 ... in catalog order.
    virtual int getId() const { return id; }
    virtual void setId(int value) { id = value; }
    virtual std::string getName() const { return name; }
    virtual void setName(const std::string& value) { name = value; }
    virtual int getNumBroken() const { return numBroken; }
    virtual void setNumBroken(int value) { numBroken = value; }

    // Reads "numBroken"; `where` names the entry in content error reports.
    void init(const engine::PropertyMap& entry, const std::string& where);
    // A new sprite of the frame "<name>_shape.png"; an empty sprite and a log line when it is missing.
    engine::Sprite* makeShape() const;

private:
    int id = 0;
    std::string name;
    int numBroken = 0;
};
