/*
 * Turns PhysicsEditor property lists into Box2D fixture definitions and puts them on bodies by
 * shape name. addShapesWithFile checks the file and its scale, then a FileReader builds one
 * BodyShape per entry of "bodies", dropping parts Box2D could not use. The results stay in one
 * shared map, from which addFixturesToBody and anchorPointForShape read, so a file has to be
 * loaded before its shapes are asked for. A second map remembers the text of each file, which lets
 * a repeated load return early.
 */
#include "GB2ShapeCache.h"

#include <box2d/b2_settings.h>

#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/core/GeometryStrings.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"

namespace {

constexpr const char* kTag = "physics";

// Why Box2D could not build `vertices` (metres) as the convex polygon they describe; empty when it can.
std::string polygonProblem(const std::vector<b2Vec2>& vertices) {
    const size_t n = vertices.size();
    // Checked first because the steps below rely on it: the index arithmetic divides by n, and the
    // pair loop stays small, 28 pairs at most for 8 vertices.
    if (n < 3 || n > b2_maxPolygonVertices)
        return engine::formatString("%zu vertices (3 to %d allowed)", n, b2_maxPolygonVertices);
    // Box2D welds vertices closer than half the linear slop.
    const float weld = 0.5f * b2_linearSlop;
    // Every pair is compared, not just neighbours, since Box2D would drop either kind of
    // duplicate. Squared distances save the square root.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (b2DistanceSquared(vertices[i], vertices[j]) < weld * weld)
                return engine::formatString("vertices %zu and %zu coincide", i, j);
    // The cross products add up to twice the signed area, positive for a counter-clockwise
    // outline. The triangle (0,0), (1,0), (0,1) gives 0 + 1 + 0 = 1, an area of 0.5. The limit
    // below is doubled to match.
    float twiceArea = 0;
    for (size_t i = 0; i < n; ++i) twiceArea += b2Cross(vertices[i], vertices[(i + 1) % n]);
    if (std::fabs(twiceArea) <= 2 * b2_epsilon) return "no area";
    // Either drawing direction is accepted: the sign turns the corner test round for clockwise
    // outlines.
    const float winding = twiceArea > 0 ? 1.0f : -1.0f;
    // Compares the edges entering and leaving vertex i + 1, which must turn the same way as the
    // whole outline. A straight corner fails too: in (0,0), (1,0), (2,0), (0,1) the two edges at
    // vertex 1 are both (1,0), their cross product is 0, and vertex 1 is named.
    for (size_t i = 0; i < n; ++i) {
        b2Vec2 in = vertices[(i + 1) % n] - vertices[i];
        b2Vec2 out = vertices[(i + 2) % n] - vertices[(i + 1) % n];
        if (winding * b2Cross(in, out) <= 0)
            return engine::formatString("not convex at vertex %zu", (i + 1) % n);
    }
    return {};
}

bool isFinite(const b2Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

// Reads one catalog file into shapes; every problem is logged with the file and the place.
class GB2ShapeCache::FileReader {
public:
    FileReader(std::string fileName, float ptmRatio) : file(std::move(fileName)), ptm(ptmRatio) {}

    BodyShape readBody(const std::string& name, const engine::PropertyMap& body) const {
        BodyShape shape;
        const std::string where = "bodies." + name;
        const engine::PropertyValue& anchor = body.get("anchorpoint");
        // The anchor is a fraction of the picture, so it is not divided by the scale as vertices
        // are. A bad one costs only a report; the fixtures are still read.
        if (std::optional<engine::Point> point = engine::parsePoint(anchor.asString())) {
            shape.anchorPoint = *point;
        } else {
            report(where, "\"anchorpoint\" \"" + anchor.asString() + "\" is not a point; using {0,0}");
        }
        const engine::PropertyVector& fixtures = body.get("fixtures").asVector();
        for (size_t i = 0; i < fixtures.size(); ++i)
            readFixture(where + ".fixtures[" + std::to_string(i) + "]", fixtures[i].asMap(), shape.fixtures);
        return shape;
    }

private:
    // Appends zero or more shapes to `out`. `where` grows on the way down, so a report can name a
    // place such as "bodies.gear.fixtures[0].polygons[2]".
    void readFixture(const std::string& where, const engine::PropertyMap& fixture,
                     std::vector<FixtureShape>& out) const {
        FixtureShape base;
        // The values are read once, before the geometry, because all polygons of the fixture share
        // them. Bad values therefore drop the whole fixture.
        if (!readValues(where, fixture, base)) return;
        const std::string type = fixture.get("fixture_type").asString();
        if (type == "POLYGON") {
            const engine::PropertyVector& polygons = fixture.get("polygons").asVector();
            for (size_t i = 0; i < polygons.size(); ++i)
                readPolygon(where + ".polygons[" + std::to_string(i) + "]", polygons[i].asVector(), base,
                            out);
        } else if (type == "CIRCLE") {
            readCircle(where, fixture, base, out);
        } else {
            engine::logDebug(kTag, "Unknown fixtureType");
            report(where, "\"fixture_type\" \"" + type + "\" is neither POLYGON nor CIRCLE; skipped");
        }
    }

    bool readValues(const std::string& where, const engine::PropertyMap& fixture, FixtureShape& shape) const {
        b2FixtureDef& def = shape.def;
        // A missing key keeps the default that b2FixtureDef gave the field.
        def.friction = number(fixture, "friction", def.friction);
        def.density = number(fixture, "density", def.density);
        def.restitution = number(fixture, "restitution", def.restitution);
        def.isSensor = fixture.get("isSensor").asInt() != 0;
        // Read as 64 bits and then cut to the low 16, so a mask written as 4294967295 becomes
        // 0xFFFF, and so does -1.
        def.filter.categoryBits = static_cast<uint16_t>(integer(fixture, "filter_categoryBits", 0x0001));
        def.filter.maskBits = static_cast<uint16_t>(integer(fixture, "filter_maskBits", 0xFFFF));
        def.filter.groupIndex = static_cast<int16_t>(integer(fixture, "filter_groupIndex", 0));
        shape.userdataCbValue = fixture.get("userdataCbValue").asInt();
        // NaN compares false with everything, so the test for a negative density would let it
        // through without the isfinite checks.
        if (!std::isfinite(def.friction) || !std::isfinite(def.restitution) || !std::isfinite(def.density) ||
            def.density < 0) {
            report(where, engine::formatString("friction %g, density %g, restitution %g: not finite or a "
                                               "negative density; skipped",
                                               def.friction, def.density, def.restitution));
            return false;
        }
        return true;
    }

    // Adds the polygon whole or not at all: leaving out a single unreadable vertex would give a
    // different outline.
    void readPolygon(const std::string& where, const engine::PropertyVector& points, const FixtureShape& base,
                     std::vector<FixtureShape>& out) const {
        std::vector<b2Vec2> vertices;
        for (size_t i = 0; i < points.size(); ++i) {
            std::optional<engine::Point> point = engine::parsePoint(points[i].asString());
            if (!point) {
                report(where, "vertex " + std::to_string(i) + " \"" + points[i].asString() +
                                  "\" is not a point; skipped");
                return;
            }
            vertices.push_back(metres(*point));
        }
        // Must come before Set, which asserts on a wrong vertex count and may weld or reorder the
        // points it is given.
        std::string problem = polygonProblem(vertices);
        if (!problem.empty()) {
            report(where, problem + "; skipped");
            return;
        }
        b2PolygonShape polygon;
        polygon.Set(vertices.data(), static_cast<int32>(vertices.size()));
        // Each polygon gets its own copy of the shared values; only the geometry differs.
        out.push_back(base);
        out.back().geometry = polygon;
    }

    void readCircle(const std::string& where, const engine::PropertyMap& fixture, const FixtureShape& base,
                    std::vector<FixtureShape>& out) const {
        const engine::PropertyMap& circle = fixture.get("circle").asMap();
        // The centre sits in the circle dictionary; one exporter puts it on the fixture as "center".
        const engine::PropertyValue& position =
            circle.contains("position") ? circle.get("position") : fixture.get("center");
        std::optional<engine::Point> centre = engine::parsePoint(position.asString());
        // A null position is accepted and puts the centre at (0, 0). A position that is there but
        // unreadable drops the circle.
        if (!position.isNull() && !centre) {
            report(where, "circle centre \"" + position.asString() + "\" is not a point; skipped");
            return;
        }
        b2CircleShape shape;
        // With a ratio of 32, a radius of 16 becomes 0.5 metres. A missing radius counts as 0 and
        // is refused below.
        shape.m_radius = number(circle, "radius", 0) / ptm;
        shape.m_p = metres(centre.value_or(engine::Point()));
        // Written as "not greater than zero" so that NaN is refused along with zero and negative
        // radii; infinity needs the separate test.
        if (!(shape.m_radius > 0) || !std::isfinite(shape.m_radius) || !isFinite(shape.m_p)) {
            report(where, engine::formatString("circle radius %g is not a positive number; skipped",
                                               number(circle, "radius", 0)));
            return;
        }
        out.push_back(base);
        out.back().geometry = shape;
    }

    static float number(const engine::PropertyMap& map, const char* key, float fallback) {
        return map.contains(key) ? map.get(key).asFloat() : fallback;
    }
    // The whole integer, so its low bits survive values beyond the int range (unsigned 32-bit masks).
    static int64_t integer(const engine::PropertyMap& map, const char* key, int64_t fallback) {
        return map.contains(key) ? map.get(key).asInt64() : fallback;
    }
    // Relies on addShapesWithFile having refused a zero, negative or non-finite ratio. With 32,
    // the point {64,16} becomes (2, 0.5).
    b2Vec2 metres(const engine::Point& p) const { return b2Vec2(p.x / ptm, p.y / ptm); }

    void report(const std::string& where, const std::string& problem) const {
        engine::logError(kTag, "%s: %s: %s", file.c_str(), where.c_str(), problem.c_str());
    }

    std::string file;
    float ptm;
};

// Built on the first call and kept until the program ends; callers must not delete it.
GB2ShapeCache* GB2ShapeCache::sharedGB2ShapeCache() {
    static GB2ShapeCache cache;
    return &cache;
}

void GB2ShapeCache::addShapesWithFile(const std::string& fileName) {
    std::string path = engine::FileUtils::getInstance()->fullPathForFilename(fileName);
    std::string text;
    bool readable = !path.empty() && engine::FileUtils::readFile(path, text);
    auto before = filesRead.find(path);
    // The text is compared as well as the path, so a file that changed on disk is parsed again.
    // removeAllShapes has to clear both maps, or this return would leave the catalog empty.
    if (readable && before != filesRead.end() && before->second == text) return;
    // A missing or unreadable file is reported as the plist reader reports it.
    engine::PlistReadResult read = readable ? engine::readPlistText(text, path, engine::PlistRoot::Map)
                                            : engine::readPlistFile(fileName, engine::PlistRoot::Map);
    const engine::PropertyMap& root = read.value.asMap();
    if (!read.ok() || root.empty()) {
        engine::logDebug(kTag, "plist file empty or not existing");
        return;
    }
    const engine::PropertyMap& metadata = root.get("metadata").asMap();
    if (metadata.get("format").asInt() != 1) engine::logDebug(kTag, "Format not supported");

    const engine::PropertyValue& ptmValue = metadata.get("ptm_ratio");
    const double ptm = ptmValue.asDouble();
    // Tested before any shape is stored, so a refused file leaves earlier shapes of the same names
    // as they were.
    if (!ptmValue.isNumber() || !(ptm > 0) || !std::isfinite(ptm)) {
        engine::logError(kTag, "%s: metadata.ptm_ratio \"%s\" is not a positive number; no shape added",
                         fileName.c_str(), ptmValue.asString().c_str());
        return;
    }
    FileReader reader(fileName, static_cast<float>(ptm));
    // A body whose fixtures were all skipped is stored as well: hasShape says true for it, and
    // addFixturesToBody adds nothing.
    for (const auto& [name, body] : root.get("bodies").asMap())
        shapes[name] = reader.readBody(name, body.asMap());
    // Recorded only here, so a file refused above is parsed and reported again at the next call,
    // while skipped polygons or circles are reported once per version of the text.
    filesRead[path] = std::move(text);
}

// Call this outside the world step: Box2D does not allow fixtures to be created while the world is
// locked.
void GB2ShapeCache::addFixturesToBody(b2Body* body, const std::string& shapeName) const {
    auto found = shapes.find(shapeName);
    if (!body || found == shapes.end()) return;
    for (const FixtureShape& fixture : found->second.fixtures) {
        // Works on a copy because the stored definition has no shape pointer. Pointing into the
        // catalog is enough, as CreateFixture clones the shape.
        b2FixtureDef def = fixture.def;
        std::visit([&](const auto& shape) { def.shape = &shape; }, fixture.geometry);
        body->CreateFixture(&def);
    }
}

engine::Point GB2ShapeCache::anchorPointForShape(const std::string& shapeName) const {
    auto found = shapes.find(shapeName);
    return found == shapes.end() ? engine::Point() : found->second.anchorPoint;
}
