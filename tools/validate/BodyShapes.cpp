/*
 * Loads the body-shape catalog into the shape cache and builds the shapes named by a few rules as
 * fixtures in a Box2D world. checkShape compares the anchor the cache gives with the rule's, and
 * the category with that of the fixtures Box2D really made. The world is not stepped; it is there
 * because a body needs one.
 */
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <cstdio>

#include "Checks.h"
#include "GB2ShapeCache.h"
#include "LogFaults.h"
#include "Manifest.h"

namespace validate {
namespace {

// What one shape must look like: its name in the catalog, its anchor as a fraction of the picture,
// and the category its fixtures must carry.
struct ShapeRule {
    std::string name;
    engine::Point anchor;
    uint16_t category;  // 0: any
};

std::string pointText(const engine::Point& p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%g, %g)", p.x, p.y);
    return text;
}

// Molds are centred and in category 0x0002, which scrap's mask leaves out; the spike bar is anchored at
// its picture's lower-left corner like "toge.png".
void checkShape(GB2ShapeCache* shapes, b2World& world, const ShapeRule& rule, Report& report) {
    const std::string file = manifest::kShapeFile;
    if (!shapes->hasShape(rule.name)) {
        report.add(file, rule.name, "no shape of that name");
        return;
    }
    engine::Point anchor = shapes->anchorPointForShape(rule.name);
    // The tolerance allows for rounding: 0.5004 passes for 0.5, 0.502 does not. A wrong anchor
    // does not end the check; the fixtures are still looked at.
    if (std::fabs(anchor.x - rule.anchor.x) > 1e-3f || std::fabs(anchor.y - rule.anchor.y) > 1e-3f) {
        report.add(file, rule.name, "anchorpoint " + pointText(anchor) + ", not " + pointText(rule.anchor));
    }
    b2BodyDef def;
    b2Body* body = world.CreateBody(&def);
    shapes->addFixturesToBody(body, rule.name);
    if (!body->GetFixtureList()) report.add(file, rule.name, "the shape has no fixture Box2D can build");
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        // One shape can give several fixtures, and each one with a wrong category gets its own
        // entry.
        if (rule.category && fixture->GetFilterData().categoryBits != rule.category) {
            char text[96];
            std::snprintf(text, sizeof text, "a fixture of category 0x%04x, not 0x%04x",
                          fixture->GetFilterData().categoryBits, rule.category);
            report.add(file, rule.name, text);
        }
    }
}

}  // namespace

void checkBodyShapes(const ContentFolder& folder, Report& report) {
    folder.use(resolutions().front());
    GB2ShapeCache* shapes = GB2ShapeCache::sharedGB2ShapeCache();
    // Shapes kept from an earlier load could otherwise answer for ones this file lacks.
    shapes->removeAllShapes();
    {
        // The inner block limits the capture of "physics" messages to the loading of the file.
        LogFaults faults(report, manifest::kShapeFile, {"physics"});
        shapes->addShapesWithFile(manifest::kShapeFile);
    }
    b2World world(b2Vec2(0, -10));
    const std::vector<ShapeRule> rules{
        {"mold", {0.5f, 0.5f}, 0x0002},
        {"toge", {0, 0}, 0},
        {"scrap1", {0.5f, 0.5f}, 0},
    };
    for (const ShapeRule& rule : rules) checkShape(shapes, world, rule, report);
}

}  // namespace validate
