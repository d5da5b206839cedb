/*
 * Builds a physics world from one stage file, copies what the checks need out of its bodies and
 * adds the spike bar as one more body. The constructor does it all in order: read the text, load
 * it, record the bodies, place the bar. As the bar is created after readBodies(), it isn't among
 * bodies() and is reached through spikeBar().
 */
#include "StageScene.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "GB2ShapeCache.h"
#include "Manifest.h"
#include "engine/core/LogCapture.h"
#include "engine/io/FileUtils.h"

namespace validate {

b2AABB bodyBox(const b2Body* body) {
    b2AABB box;
    box.lowerBound = box.upperBound = body->GetPosition();
    bool first = true;
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        const b2Shape* shape = fixture->GetShape();
        for (int child = 0; child < shape->GetChildCount(); ++child) {
            b2AABB piece;
            shape->ComputeAABB(&piece, body->GetTransform(), child);
            // The first piece replaces the position instead of joining it, because a body's origin
            // can lie outside its shapes and would stretch the box.
            if (first) {
                box = piece;
            } else {
                box.Combine(piece);
            }
            first = false;
        }
    }
    return box;
}

StageScene::StageScene(const std::string& file, Report& report)
    : world_(std::make_unique<b2World>(b2Vec2(0, -10))) {
    std::string where = "stages/" + file;
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(file);
    if (text.empty()) {
        report.add(where, "-", "missing or empty");
        return;
    }
    std::string error;
    if (!loader_.readFromString(text, error, world_.get())) {
        report.add(where, "-", "the R.U.B.E. loader refuses it: " + error);
        return;
    }
    // Set before the bar is made, so a scene without a "toge" shape still counts as loaded and
    // spikeBar() returns false.
    loaded_ = true;
    readBodies();
    GB2ShapeCache* shapes = GB2ShapeCache::sharedGB2ShapeCache();
    // The cache is shared, so once one scene has loaded the shape, later ones skip the file.
    if (!shapes->hasShape("toge")) {
        engine::LogCapture swallowed;  // the body-shape check reports a bad catalog
        shapes->addShapesWithFile(manifest::kShapeFile);
    }
    if (!shapes->hasShape("toge")) return;
    // A default definition gives a static body at the origin; SetTransform() below puts it at its
    // height.
    b2BodyDef def;
    bar_ = world_->CreateBody(&def);
    shapes->addFixturesToBody(bar_, "toge");
    bar_->SetTransform(b2Vec2(0, manifest::kSpikeBarY), 0);
}

void StageScene::readBodies() {
    std::vector<b2Body*> all = loader_.getAllBodies();
    for (size_t i = 0; i < all.size(); ++i) {
        b2Body* body = all[i];
        StageBody entry;
        entry.body = body;
        entry.label = loader_.getBodyName(body);
        if (entry.label.empty()) entry.label = "body[" + std::to_string(i) + "]";
        // The defaults "" and 0 stand for a property the file lacks, so the checks can't tell
        // absent from empty or zero.
        entry.imageType = loader_.getCustomString(body, "imageType", "");
        entry.imageName = loader_.getCustomString(body, "imageName", "");
        entry.type = loader_.getCustomString(body, "type", "");
        entry.imageScale = loader_.getCustomFloat(body, "imageScale", 0);
        entry.enemyName = loader_.getCustomString(body, "enemyName", "");
        entry.box = bodyBox(body);
        bodies_.push_back(entry);
    }
}

bool StageScene::spikeBar(b2AABB& box) const {
    // Without fixtures, bodyBox() would return a box of no size at the bar's position, which would
    // pass for a real bar.
    if (!bar_ || !bar_->GetFixtureList()) return false;
    box = bodyBox(bar_);
    return true;
}

}  // namespace validate
