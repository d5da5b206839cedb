#pragma once
#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/io/PropertyMap.h"

// The body-shape catalog: named shapes from PhysicsEditor property lists ("parts.plist"), whose
// fixtures are added to bodies on request. Coordinates and radii in the file are divided by its
// "ptm_ratio" to give metres.
//
// Bad content is reported with the file, the place and the reason and the smallest part is skipped: a
// file without a positive "ptm_ratio" adds nothing; a polygon of fewer than 3 or more than 8 vertices,
// or one Box2D cannot build as given (coinciding vertices, not convex, no area), a circle without a
// positive radius and a fixture of an unknown type are skipped.
class GB2ShapeCache {
public:
    static GB2ShapeCache* sharedGB2ShapeCache();

    // Stores every shape of the file under its name; a name loaded again replaces the earlier shape.
    // A file read before (found at the same full path) and unchanged since is not parsed again.
    void addShapesWithFile(const std::string& fileName);
    // One fixture per stored polygon or circle of the shape, in file order, with the stored friction,
    // density, restitution, sensor flag and filter; fixture user data stays null. Nothing happens for
    // a shape that is not loaded.
    void addFixturesToBody(b2Body* body, const std::string& shapeName) const;
    // The shape's "anchorpoint" (relative to its picture, 0..1); (0, 0) for a shape not loaded.
    engine::Point anchorPointForShape(const std::string& shapeName) const;

    bool hasShape(const std::string& shapeName) const { return shapes.count(shapeName) != 0; }
    // Forgets every shape (tests start from an empty catalog).
    void removeAllShapes() {
        shapes.clear();
        filesRead.clear();
    }

private:
    struct FixtureShape {
        b2FixtureDef def;  // everything but the shape, which `geometry` holds
        std::variant<b2PolygonShape, b2CircleShape> geometry;
        int userdataCbValue = 0;  // PhysicsEditor's callback value; kept, not given to Box2D
    };
    struct BodyShape {
        engine::Point anchorPoint;
        std::vector<FixtureShape> fixtures;
    };
    class FileReader;

    GB2ShapeCache() = default;

    std::map<std::string, BodyShape> shapes;
    std::map<std::string, std::string> filesRead;  // the text of each file read, by full path
};
