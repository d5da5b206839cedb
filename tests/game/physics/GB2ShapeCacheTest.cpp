/*
 * Writes small property lists, loads them into the shared GB2ShapeCache and inspects the Box2D
 * fixtures that it puts on a body. The string helpers nest: polygons or circle gives the geometry,
 * fixture wraps it with physical values, catalog wraps the fixtures in a complete file, and write
 * stores it for loading. Results are read in two ways, through fixturesOf and through the lines
 * logged under "physics". Because the cache is shared by the whole process, it is emptied before
 * and after each test.
 */
#include <fstream>
#include <string>
#include <vector>

#include "GB2ShapeCache.h"
#include "PhysicsTestWorld.h"

namespace {

const std::string kParts = std::string(ZORVEL_SOURCE_DIR) + "/assets/physics/parts.plist";

// `shape` and `extra` are pasted in as raw XML inside the fixture's dictionary, so both must be
// complete key and value pairs. The mask 65529 is 0xFFF9, which does not fit a signed 16-bit
// number.
std::string fixture(const std::string& type, const std::string& shape, const std::string& extra = "") {
    return "<dict><key>density</key><real>2</real><key>friction</key><real>0.25</real>"
           "<key>restitution</key><real>0.5</real><key>filter_categoryBits</key><integer>4</integer>"
           "<key>filter_maskBits</key><integer>65529</integer><key>filter_groupIndex</key><integer>-1</"
           "integer>"
           "<key>isSensor</key><integer>0</integer><key>fixture_type</key><string>" +
           type + "</string>" + shape + extra + "</dict>";
}

// Each inner list becomes a polygon of its own, and the cache makes a separate fixture from each:
// two triangles in one entry give two fixtures.
std::string polygons(const std::vector<std::vector<std::string>>& pieces) {
    std::string text = "<key>polygons</key><array>";
    for (const auto& piece : pieces) {
        text += "<array>";
        for (const std::string& point : piece) text += "<string>" + point + "</string>";
        text += "</array>";
    }
    return text + "</array>";
}

// Passing an empty `position` leaves the key out, which lets a test put a "center" key in its
// place or none at all.
std::string circle(const std::string& radius,
                   const std::string& position = "<key>position</key><string>{0,0}</string>") {
    return "<key>circle</key><dict><key>radius</key><real>" + radius + "</real>" + position + "</dict>";
}

// Ten units a side, which is 1 m at the default ptm_ratio of 10.
const std::string kSquare = polygons({{"{0,0}", "{10,0}", "{10,10}", "{0,10}"}});

// The file holds a single shape named "piece". Lengths in it are divided by ptm_ratio, so with the
// default metadata 10 units become 1 m; tests pass other metadata to spoil the ratio or the
// format.
std::string catalog(const std::string& fixtures, const std::string& metadata =
                                                     "<key>format</key><integer>1</integer>"
                                                     "<key>ptm_ratio</key><real>10</real>") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>bodies</key><dict>"
           "<key>piece</key><dict><key>anchorpoint</key><string>{0.25,0.75}</string><key>fixtures</"
           "key><array>" +
           fixtures + "</array></dict></dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>";
}

class GB2ShapeCacheTest : public PhysicsTestWorld {
protected:
    void SetUp() override {
        PhysicsTestWorld::SetUp();
        // Shapes loaded by an earlier test in the same process would otherwise still be found
        // under their names.
        cache->removeAllShapes();
    }
    void TearDown() override {
        cache->removeAllShapes();
        PhysicsTestWorld::TearDown();
    }

    // Successive calls overwrite the same path, so a test that loads twice also relies on the
    // cache noticing changed contents.
    std::string write(const std::string& text) {
        std::string path = harness->writableDir() + "shapes.plist";
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is handed to the cache.
        std::ofstream(path, std::ios::trunc) << text;
        return path;
    }
    std::vector<b2Fixture*> fixturesOf(const std::string& shape) {
        b2Body* body = makeBody(b2_dynamicBody, b2Vec2(0, 0));
        cache->addFixturesToBody(body, shape);
        std::vector<b2Fixture*> fixtures;
        // Box2D puts a new fixture at the head of the body's list. Inserting at the front turns
        // the order round again, so index 0 is the fixture created first.
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) fixtures.insert(fixtures.begin(), f);
        return fixtures;
    }

    GB2ShapeCache* cache = GB2ShapeCache::sharedGB2ShapeCache();
};

TEST_F(GB2ShapeCacheTest, LoadsTheGameCatalog) {
    cache->addShapesWithFile(kParts);
    EXPECT_TRUE(log().messages("physics").empty());
    for (const char* name : {"mold", "toge", "scrap1"}) EXPECT_TRUE(cache->hasShape(name)) << name;
    EXPECT_EQ(cache->anchorPointForShape("mold"), engine::Point(0.5f, 0.5f));
    EXPECT_EQ(cache->anchorPointForShape("toge"), engine::Point(0, 0));

    std::vector<b2Fixture*> mold = fixturesOf("mold");
    ASSERT_EQ(mold.size(), 1u);
    auto* octagon = static_cast<b2PolygonShape*>(mold[0]->GetShape());
    EXPECT_EQ(octagon->m_count, 8);
    EXPECT_EQ(mold[0]->GetFilterData().categoryBits, 0x0002);
    EXPECT_EQ(mold[0]->GetFilterData().maskBits, 0xFFFF);
    EXPECT_FLOAT_EQ(mold[0]->GetFriction(), 0.5f);
    EXPECT_FLOAT_EQ(mold[0]->GetDensity(), 1);
    EXPECT_FLOAT_EQ(mold[0]->GetRestitution(), 0.3f);
    EXPECT_FALSE(mold[0]->IsSensor());
    EXPECT_EQ(mold[0]->GetUserData().pointer, 0u);
    // The body sits unrotated at the origin, so this box is in shape coordinates. For a polygon
    // Box2D widens it by b2_polygonRadius on each side, hence that term in the expected values.
    b2AABB box = mold[0]->GetAABB(0);
    EXPECT_NEAR(box.upperBound.x, 0.110866f + b2_polygonRadius, 1e-5);

    std::vector<b2Fixture*> toge = fixturesOf("toge");
    ASSERT_EQ(toge.size(), 1u);
    box = toge[0]->GetAABB(0);
    // The shape starts at its own origin, which agrees with the anchor point (0, 0) checked above,
    // and measures 3.2 by 0.72 m.
    EXPECT_NEAR(box.lowerBound.x, -b2_polygonRadius, 1e-5);
    EXPECT_NEAR(box.upperBound.x, 3.2f + b2_polygonRadius, 1e-5);
    EXPECT_NEAR(box.upperBound.y, 0.72f + b2_polygonRadius, 1e-5);
}

TEST_F(GB2ShapeCacheTest, FixturesKeepTheirValuesAndFileOrder) {
    // Four entries give five fixtures, because the first holds two triangles. The circles cover
    // the three ways to place a centre: a "position" key, a "center" key outside the circle's
    // dictionary, and neither, which means the origin.
    cache->addShapesWithFile(write(catalog(
        fixture("POLYGON", polygons({{"{0,0}", "{10,0}", "{0,10}"}, {"{10,0}", "{10,10}", "{0,10}"}})) +
        fixture("CIRCLE", circle("5", "<key>position</key><string>{20,-10}</string>"),
                "<key>userdataCbValue</key><integer>7</integer>") +
        fixture("CIRCLE", circle("2", ""), "<key>center</key><string>{0,30}</string>") +
        fixture("CIRCLE", circle("1", "")))));
    EXPECT_TRUE(log().messages("physics").empty());
    EXPECT_EQ(cache->anchorPointForShape("piece"), engine::Point(0.25f, 0.75f));
    std::vector<b2Fixture*> fixtures = fixturesOf("piece");
    ASSERT_EQ(fixtures.size(), 5u);
    EXPECT_EQ(fixtures[0]->GetType(), b2Shape::e_polygon);
    EXPECT_EQ(fixtures[1]->GetType(), b2Shape::e_polygon);
    for (b2Fixture* f : fixtures) {
        EXPECT_FLOAT_EQ(f->GetDensity(), 2);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.25f);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.5f);
        EXPECT_EQ(f->GetFilterData().categoryBits, 4);
        EXPECT_EQ(f->GetFilterData().maskBits, 0xFFF9);
        EXPECT_EQ(f->GetFilterData().groupIndex, -1);
    }
    struct Circle {
        float radius;
        b2Vec2 centre;
    };
    // These are the file's numbers divided by 10: radius 5 at {20,-10} becomes 0.5 at (2, -1), and
    // {0,30} becomes (0, 3).
    const Circle circles[] = {{0.5f, b2Vec2(2, -1)}, {0.2f, b2Vec2(0, 3)}, {0.1f, b2Vec2(0, 0)}};
    for (int i = 0; i < 3; ++i) {
        // Indices 0 and 1 are the triangles, so the circles start at 2. The type is asserted
        // before circle members are read through the cast pointer.
        auto* shape = static_cast<b2CircleShape*>(fixtures[2 + i]->GetShape());
        ASSERT_EQ(shape->GetType(), b2Shape::e_circle);
        EXPECT_FLOAT_EQ(shape->m_radius, circles[i].radius);
        EXPECT_FLOAT_EQ(shape->m_p.x, circles[i].centre.x);
        EXPECT_FLOAT_EQ(shape->m_p.y, circles[i].centre.y);
    }
    // An unknown name leaves the body without fixtures.
    EXPECT_TRUE(fixturesOf("not loaded").empty());
}

// Exporters write filter bits as 16-bit values, but also signed or as unsigned 32-bit integers.
TEST_F(GB2ShapeCacheTest, FilterBitsAreTheLowSixteenBits) {
    struct Case {
        const char* written;
        uint16_t bits;
        int16_t group;
    };
    // 65529 is 65536 - 7 and 4294967289 is 2^32 - 7, so both share their low sixteen bits with -7:
    // 0xFFF9. 131074 is 0x20002, whose upper part is dropped to leave 2. The group index reads the
    // same bits as a signed number.
    const Case cases[] = {
        {"65529", 0xFFF9, -7},
        {"-7", 0xFFF9, -7},
        {"4294967289", 0xFFF9, -7},
        {"131074", 0x0002, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        const std::string value = std::string("<integer>") + c.written + "</integer>";
        // These fixtures carry no density, friction or restitution, so the case also needs a file
        // without those keys to load.
        cache->addShapesWithFile(
            write(catalog("<dict><key>fixture_type</key><string>POLYGON</string>" + kSquare +
                          "<key>filter_categoryBits</key>" + value + "<key>filter_maskBits</key>" + value +
                          "<key>filter_groupIndex</key>" + value + "</dict>")));
        std::vector<b2Fixture*> fixtures = fixturesOf("piece");
        ASSERT_EQ(fixtures.size(), 1u);
        EXPECT_EQ(fixtures[0]->GetFilterData().categoryBits, c.bits);
        EXPECT_EQ(fixtures[0]->GetFilterData().maskBits, c.bits);
        EXPECT_EQ(fixtures[0]->GetFilterData().groupIndex, c.group);
    }
}

TEST_F(GB2ShapeCacheTest, ANameLoadedAgainReplacesTheShape) {
    // Two circles are loaded first, so that finding one polygon afterwards proves replacement;
    // appending would give three fixtures.
    cache->addShapesWithFile(write(catalog(fixture("CIRCLE", circle("5")) + fixture("CIRCLE", circle("5")))));
    cache->addShapesWithFile(write(catalog(fixture("POLYGON", kSquare))));
    std::vector<b2Fixture*> fixtures = fixturesOf("piece");
    ASSERT_EQ(fixtures.size(), 1u);
    EXPECT_EQ(fixtures[0]->GetType(), b2Shape::e_polygon);
}

// The title and the stage launch both ask for the catalog: a file unchanged since it was read is not
// parsed again (its unknown fixture is not reported twice), until the catalog is emptied.
TEST_F(GB2ShapeCacheTest, AFileAddedAgainUnchangedIsNotParsedAgain) {
    // The unknown type "CHAIN" serves as a marker, since parsing it logs a line. A second line
    // would mean a second parse.
    std::string path = write(catalog(fixture("CHAIN", kSquare)));
    cache->addShapesWithFile(path);
    // If the first load logged nothing, the silence expected below would prove nothing.
    ASSERT_TRUE(log().contains("Unknown fixtureType"));
    log().clear();
    cache->addShapesWithFile(path);
    EXPECT_FALSE(log().contains("Unknown fixtureType"));
    EXPECT_TRUE(cache->hasShape("piece"));

    // Emptying the cache must also forget that the file was read; otherwise the next load would be
    // skipped and "piece" would stay missing.
    cache->removeAllShapes();
    cache->addShapesWithFile(path);
    EXPECT_TRUE(log().contains("Unknown fixtureType"));
    EXPECT_TRUE(cache->hasShape("piece"));
}

TEST_F(GB2ShapeCacheTest, UnusableFilesAddNothing) {
    struct Case {
        const char* name;
        std::string text;  // empty: no file at all
        const char* line;
    };
    // A null `line` marks the ratio cases. Lengths are divided by ptm_ratio, so a missing, zero,
    // negative or textual one rejects the whole file instead of a single fixture.
    const Case cases[] = {
        {"missing", "", "plist file empty or not existing"},
        {"empty", " \n", "plist file empty or not existing"},
        {"empty dictionary", "<plist version=\"1.0\"><dict/></plist>", "plist file empty or not existing"},
        {"no ptm_ratio", catalog(fixture("POLYGON", kSquare), "<key>format</key><integer>1</integer>"),
         nullptr},
        {"zero ptm_ratio",
         catalog(fixture("POLYGON", kSquare),
                 "<key>format</key><integer>1</integer>"
                 "<key>ptm_ratio</key><real>0</real>"),
         nullptr},
        {"negative ptm_ratio",
         catalog(fixture("POLYGON", kSquare),
                 "<key>format</key><integer>1</integer>"
                 "<key>ptm_ratio</key><real>-10</real>"),
         nullptr},
        {"text ptm_ratio",
         catalog(fixture("POLYGON", kSquare),
                 "<key>format</key><integer>1</integer>"
                 "<key>ptm_ratio</key><string>ten</string>"),
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log().clear();
        // Nothing is ever written to this path, so the first case really loads a file that does
        // not exist.
        std::string path = harness->writableDir() + "absent.plist";
        if (!c.text.empty()) path = write(c.text);
        cache->addShapesWithFile(path);
        EXPECT_FALSE(cache->hasShape("piece"));
        if (c.line) {
            EXPECT_TRUE(log().contains(c.line));
        } else {
            std::vector<std::string> lines = log().messages("physics");
            // The ratio cases must log exactly one line naming the file and the key, which rules
            // out further complaints about the fixtures in it.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("shapes.plist: metadata.ptm_ratio"), std::string::npos) << lines[0];
        }
    }
}

TEST_F(GB2ShapeCacheTest, AnotherFormatIsReportedAndReadAllTheSame) {
    cache->addShapesWithFile(write(catalog(fixture("POLYGON", kSquare),
                                           "<key>format</key><integer>2</integer>"
                                           "<key>ptm_ratio</key><real>10</real>")));
    // A format other than 1 is just a warning: the fixture is still created.
    EXPECT_TRUE(log().contains("Format not supported"));
    EXPECT_EQ(fixturesOf("piece").size(), 1u);
}

// Each bad piece is skipped with a line naming the file, the place and the reason; its good neighbour
// is kept.
TEST_F(GB2ShapeCacheTest, BadFixturesAreSkippedWithTheirLine) {
    struct Case {
        const char* name;
        std::string bad;
        const char* reason;
    };
    // Each row breaks one rule. The nine vertices form a convex outline, so the count alone is
    // wrong. {10,0} and {10,0.001} end up 0.0001 m apart. {2,2} lies inside the triangle of the
    // other three points, so the outline turns inwards there. Radius -3 is quoted as written in
    // the file, not as the scaled -0.3.
    const Case cases[] = {
        {"unknown type", fixture("EDGE", kSquare), "\"fixture_type\" \"EDGE\" is neither POLYGON nor CIRCLE"},
        {"two vertices", fixture("POLYGON", polygons({{"{0,0}", "{10,0}"}})), "2 vertices (3 to 8 allowed)"},
        {"nine vertices",
         fixture("POLYGON", polygons({{"{10,0}", "{8,6}", "{3,9.5}", "{-3,9.5}", "{-8,6}", "{-10,0}",
                                       "{-8,-6}", "{0,-10}", "{8,-6}"}})),
         "9 vertices (3 to 8 allowed)"},
        {"coinciding", fixture("POLYGON", polygons({{"{0,0}", "{10,0}", "{10,0.001}", "{0,10}"}})),
         "vertices 1 and 2 coincide"},
        {"collinear", fixture("POLYGON", polygons({{"{0,0}", "{5,0}", "{10,0}"}})), "no area"},
        {"concave", fixture("POLYGON", polygons({{"{0,0}", "{10,0}", "{2,2}", "{0,10}"}})),
         "not convex at vertex 2"},
        {"not a point", fixture("POLYGON", polygons({{"{0,0}", "ten", "{0,10}"}})),
         "vertex 1 \"ten\" is not a point"},
        {"zero radius", fixture("CIRCLE", circle("0")), "circle radius 0 is not a positive number"},
        {"negative radius", fixture("CIRCLE", circle("-3")), "circle radius -3 is not a positive number"},
        {"negative density",
         "<dict><key>density</key><real>-1</real><key>fixture_type</key><string>CIRCLE</string>" +
             circle("1") + "</dict>",
         "not finite or a negative density"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log().clear();
        // The bad entry comes first, so its line must name fixtures[0], and the square after it
        // shows that reading goes on.
        cache->addShapesWithFile(write(catalog(c.bad + fixture("POLYGON", kSquare))));
        std::vector<b2Fixture*> fixtures = fixturesOf("piece");
        ASSERT_EQ(fixtures.size(), 1u);
        EXPECT_EQ(fixtures[0]->GetType(), b2Shape::e_polygon);
        std::vector<std::string> lines = log().messages("physics");
        ASSERT_FALSE(lines.empty());
        // Just the last line is examined, which allows a case to log something else before it.
        const std::string& line = lines.back();
        EXPECT_NE(line.find("shapes.plist: bodies.piece.fixtures[0]"), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find("skipped"), std::string::npos) << line;
    }
}

TEST_F(GB2ShapeCacheTest, UnknownFixtureTypeLogsItsLine) {
    cache->addShapesWithFile(write(catalog(fixture("CHAIN", kSquare))));
    EXPECT_TRUE(log().contains("Unknown fixtureType"));
    // The name is registered even though its sole fixture was dropped, so hasShape does not
    // promise that a body will receive fixtures.
    EXPECT_TRUE(cache->hasShape("piece"));
    EXPECT_TRUE(fixturesOf("piece").empty());
}

TEST_F(GB2ShapeCacheTest, ClockwisePolygonsAreAccepted) {
    cache->addShapesWithFile(
        write(catalog(fixture("POLYGON", polygons({{"{0,10}", "{10,10}", "{10,0}", "{0,0}"}})))));
    EXPECT_TRUE(log().messages("physics").empty());
    EXPECT_EQ(fixturesOf("piece").size(), 1u);
}

}  // namespace
