// Plays one stage file the way the game's rules move bodies and searches for a short way to clear it.
// A rough player: each shot picks a gun angle (-90..90 degrees, 0 straight down) and whether to keep
// touching (the mold sticks to the first robot or mold it meets); greedy, one shot of lookahead.
// Usage: playtest STAGE.json MOLD_RADIUS_M DENSITY FRICTION RESTITUTION
// Prints one JSON line: {"cleared": bool, "shots": n, "plan": [[degrees, sticky], ...]}.
#include <box2d/box2d.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct MoldSpec {
    float radius, density, friction, restitution;
};

struct Shot {
    int degrees;
    bool sticky;
};

enum class Kind { Other, Enemy, Mold, Deadline };

// One Tag hangs on every body through its user data; `dead` is set once a mold has touched a
// deadline, so that it is killed only once.
struct Tag {
    Kind kind = Kind::Other;
    bool dead = false;
};

float num(const rapidjson::Value& v) { return v.IsNumber() ? v.GetFloat() : 0.0f; }

// A vector written as a plain value instead of an object reads as the origin.
b2Vec2 vec(const rapidjson::Value& v) {
    if (!v.IsObject()) return b2Vec2(0, 0);
    return b2Vec2(num(v["x"]), num(v["y"]));
}

// Gives the first property of that name that holds a string; "" otherwise, which makeBody turns
// into Kind::Other.
std::string customString(const rapidjson::Value& body, const char* name) {
    if (!body.HasMember("customProperties")) return "";
    for (const auto& p : body["customProperties"].GetArray()) {
        if (p["name"] == name && p.HasMember("string")) return p["string"].GetString();
    }
    return "";
}

class Sim : public b2ContactListener {
public:
    // Bodies come before joints because a joint names its bodies by their index in the file, which
    // is also their index in bodies_.
    Sim(const rapidjson::Document& scene, const MoldSpec& mold) : world_(b2Vec2(0, -10)), mold_(mold) {
        for (const auto& jb : scene["body"].GetArray()) bodies_.push_back(makeBody(jb));
        for (const auto& jj : scene["joint"].GetArray()) makeJoint(jj);
        makeSpikeBar();
        world_.SetContactListener(this);
    }

    ~Sim() override {
        // Box2D does not free user data, so the tags are owned here; the tag of a body destroyed
        // earlier also stays until now.
        for (Tag* t : tags_) delete t;
    }

    int enemies() const {
        int n = 0;
        // Robots knocked out are destroyed in step(), so those still in the world are the ones
        // left. Every body must carry a tag, since it is read without a null check.
        for (const b2Body* b = world_.GetBodyList(); b; b = b->GetNext()) n += tag(b)->kind == Kind::Enemy;
        return n;
    }

    // Fires one mold and runs until the flight ends plus a short wait; returns robots knocked out.
    int shoot(const Shot& shot) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(1.61f, 4.05f);
        latest_ = world_.CreateBody(&def);
        b2PolygonShape shape;
        b2Vec2 pts[8];
        for (int i = 0; i < 8; ++i) {
            // The corners of a regular octagon, turned by half a corner (22.5 degrees) so that it
            // has a flat side at the bottom, between the corners at 247.5 and 292.5 degrees; the
            // radius reaches to the corners.
            float a = b2_pi * 2 * i / 8 + b2_pi / 8;
            pts[i].Set(mold_.radius * std::cos(a), mold_.radius * std::sin(a));
        }
        shape.Set(pts, 8);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = mold_.density;
        fd.friction = mold_.friction;
        fd.restitution = mold_.restitution;
        fd.filter.categoryBits = 0x0002;
        latest_->CreateFixture(&fd);
        setTag(latest_, Kind::Mold);
        double th = shot.degrees * 0.017453292;
        // At 0 degrees the force is (0, -6.5), straight down; at 90 it is (-6.5, 0), to the left.
        // Box2D clears forces after a step, so it acts for one step of 1/60 s only, and a heavier
        // mold leaves more slowly.
        latest_->ApplyForceToCenter(b2Vec2(float(-6.5 * std::sin(th)), float(-6.5 * std::cos(th))), true);
        latest_->SetLinearDamping(1.0f);
        sticky_ = shot.sticky;
        int knocked = 0;
        // At most 360 steps, 6 s of game time. The flight ends sooner when step() clears latest_
        // (the mold stuck, died or fell out), or below when the mold is slower than 1 m/s or
        // higher than 5.68.
        for (int frame = 0; frame < 360 && latest_; ++frame) {
            knocked += step();
            if (latest_ && (latest_->GetLinearVelocity().Length() < 1.0f || latest_->GetPosition().y > 5.68f)) {
                latest_ = nullptr;
            }
        }
        // After a flight that ran out of time the mold must not stick during the wait, and
        // PostSolve joins only while latest_ is set.
        latest_ = nullptr;
        // One more second, so that robots still toppling from the hit count for this shot.
        for (int frame = 0; frame < 60; ++frame) knocked += step();
        return knocked;
    }

    // Sum over the remaining robots of how far they moved from where they started.
    float disturbance() const {
        float d = 0;
        for (size_t i = 0; i < bodies_.size(); ++i) {
            // alive_ is tested first because bodies_ keeps the pointers of destroyed robots, which
            // must not be followed.
            if (!alive_[i] || tag(bodies_[i])->kind != Kind::Enemy) continue;
            // A robot 0.5 m from its start with an angle of 1 radian adds 0.5 + 0.2 = 0.7.
            d += (bodies_[i]->GetPosition() - start_[i]).Length() + 0.2f * std::fabs(bodies_[i]->GetAngle());
        }
        return d;
    }

private:
    static Tag* tag(const b2Body* b) { return reinterpret_cast<Tag*>(const_cast<b2Body*>(b)->GetUserData().pointer); }

    void setTag(b2Body* b, Kind kind) {
        Tag* t = new Tag{kind, false};
        tags_.push_back(t);
        b->GetUserData().pointer = reinterpret_cast<uintptr_t>(t);
    }

    b2Body* makeBody(const rapidjson::Value& jb) {
        b2BodyDef def;
        int type = jb["type"].GetInt();
        def.type = type == 0 ? b2_staticBody : type == 1 ? b2_kinematicBody : b2_dynamicBody;
        def.position = vec(jb["position"]);
        def.angle = num(jb["angle"]);
        if (jb.HasMember("angularVelocity")) def.angularVelocity = num(jb["angularVelocity"]);
        b2Body* body = world_.CreateBody(&def);
        for (const auto& jf : jb["fixture"].GetArray()) {
            b2FixtureDef fd;
            fd.density = num(jf["density"]);
            fd.friction = num(jf["friction"]);
            fd.restitution = num(jf["restitution"]);
            fd.filter.categoryBits = uint16_t(jf["filter-categoryBits"].GetInt());
            // Both shapes are declared outside the branches because fd.shape only points at one of
            // them until CreateFixture, which makes its own copy.
            b2PolygonShape poly;
            b2CircleShape circle;
            if (jf.HasMember("polygon")) {
                const auto& xs = jf["polygon"]["vertices"]["x"];
                const auto& ys = jf["polygon"]["vertices"]["y"];
                std::vector<b2Vec2> pts;
                for (rapidjson::SizeType i = 0; i < xs.Size(); ++i) pts.emplace_back(num(xs[i]), num(ys[i]));
                poly.Set(pts.data(), int(pts.size()));
                fd.shape = &poly;
            } else {
                circle.m_radius = num(jf["circle"]["radius"]);
                fd.shape = &circle;
            }
            body->CreateFixture(&fd);
        }
        std::string type_name = customString(jb, "type");
        setTag(body, type_name == "enemy" ? Kind::Enemy : type_name == "deadline" ? Kind::Deadline : Kind::Other);
        // start_, alive_ and bodies_ share one index; the constructor appends the returned body to
        // bodies_. Molds are never entered in them.
        start_.push_back(body->GetPosition());
        alive_.push_back(true);
        return body;
    }

    void makeJoint(const rapidjson::Value& jj) {
        b2RevoluteJointDef def;
        def.bodyA = bodies_[jj["bodyA"].GetInt()];
        def.bodyB = bodies_[jj["bodyB"].GetInt()];
        def.localAnchorA = vec(jj["anchorA"]);
        def.localAnchorB = vec(jj["anchorB"]);
        def.enableLimit = jj["enableLimit"].GetBool();
        def.lowerAngle = num(jj["lowerLimit"]);
        def.upperAngle = num(jj["upperLimit"]);
        world_.CreateJoint(&def);
    }

    void makeSpikeBar() {
        b2BodyDef def;
        def.position.Set(0, -0.3f);
        b2Body* bar = world_.CreateBody(&def);
        b2PolygonShape box;
        // Half sizes around an offset centre: with the body at y -0.3 the bar covers x 0 to 3.2
        // and y -0.3 to 0.42. It is static, the default body type.
        box.SetAsBox(1.6f, 0.36f, b2Vec2(1.6f, 0.36f), 0);  // "toge" of parts.toml
        bar->CreateFixture(&box, 0);
        setTag(bar, Kind::Deadline);
    }

    // Advances the world by 1/60 s and returns the robots knocked out. Box2D locks the world while
    // it steps, so PostSolve only queues joints and dying molds, and the changes are made here
    // afterwards.
    int step() {
        joins_.clear();
        dying_.clear();
        world_.Step(1.0f / 60, 10, 10);
        for (b2Body* m : dying_) {
            for (b2JointEdge* je = m->GetJointList(); je;) {
                b2Joint* j = je->joint;
                // The next edge is read first, because destroying the joint frees the edge with
                // it.
                je = je->next;
                world_.DestroyJoint(j);
            }
            // A dead mold hops up and then falls through everything, as its fixtures no longer
            // collide, until the loop below removes it.
            m->SetLinearVelocity(b2Vec2(0, 2));
        }
        for (const auto& j : joins_) {
            b2RevoluteJointDef def;
            // Initialize turns the world point of the contact into an anchor on each body, so the
            // two can still swing about it.
            def.Initialize(j.a, j.b, j.at);
            world_.CreateJoint(&def);
        }
        int knocked = 0;
        for (size_t i = 0; i < bodies_.size(); ++i) {
            // A robot is out once its body's origin is below y 1.0. Destroying it also destroys
            // its joints, which frees the molds stuck to it.
            if (alive_[i] && tag(bodies_[i])->kind == Kind::Enemy && bodies_[i]->GetPosition().y < 1.0f) {
                alive_[i] = false;
                world_.DestroyBody(bodies_[i]);
                ++knocked;
            }
        }
        for (b2Body* b = world_.GetBodyList(); b;) {
            // Read before the body may be destroyed, since the list link goes with it.
            b2Body* next = b->GetNext();
            if (b->GetPosition().y < -1.0f && tag(b)->kind == Kind::Mold) {
                if (b == latest_) latest_ = nullptr;
                world_.DestroyBody(b);
            }
            b = next;
        }
        return knocked;
    }

    // Box2D calls this during Step for contacts it has solved, possibly more than once for a pair.
    // Deadlines are handled before sticking, so a mold that dies here is not joined by the same
    // call.
    void PostSolve(b2Contact* contact, const b2ContactImpulse*) override {
        b2Body* a = contact->GetFixtureA()->GetBody();
        b2Body* b = contact->GetFixtureB()->GetBody();
        Kind ka = tag(a)->kind, kb = tag(b)->kind;
        auto kill = [&](b2Body* m) {
            if (tag(m)->dead) return;
            tag(m)->dead = true;
            if (m == latest_) latest_ = nullptr;
            for (b2Fixture* f = m->GetFixtureList(); f; f = f->GetNext()) {
                b2Filter filter = f->GetFilterData();
                // With no category bits the fixture matches no other's mask, so it stops
                // colliding; the body itself must wait for step().
                filter.categoryBits = 0;
                f->SetFilterData(filter);
            }
            dying_.push_back(m);
        };
        if (ka == Kind::Mold && kb == Kind::Deadline) kill(a);
        if (kb == Kind::Mold && ka == Kind::Deadline) kill(b);
        // Only the mold in flight can stick; older molds touching each other or a robot are left
        // alone.
        if (!sticky_ || !latest_ || (a != latest_ && b != latest_)) return;
        bool pair = (ka == Kind::Mold && kb == Kind::Mold) || (ka == Kind::Mold && kb == Kind::Enemy) ||
                    (ka == Kind::Enemy && kb == Kind::Mold);
        if (!pair || tag(a)->dead || tag(b)->dead) return;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        joins_.push_back({a, b, wm.points[0]});
        // Ends the flight in shoot() and keeps the same mold from getting a second joint.
        latest_ = nullptr;
    }

    struct Join {
        b2Body* a;
        b2Body* b;
        b2Vec2 at;
    };

    b2World world_;
    MoldSpec mold_;
    std::vector<b2Body*> bodies_;
    std::vector<b2Vec2> start_;
    std::vector<bool> alive_;
    std::vector<Tag*> tags_;
    std::vector<Join> joins_;
    std::vector<b2Body*> dying_;
    b2Body* latest_ = nullptr;
    bool sticky_ = false;
};

struct Outcome {
    int remaining;
    float disturbance;
};

// Plays the whole plan from the start in a world of its own, so trials share nothing but the scene
// and the mold, which they only read. An empty plan gives the starting state.
Outcome replay(const rapidjson::Document& scene, const MoldSpec& mold, const std::vector<Shot>& plan) {
    Sim sim(scene, mold);
    for (const Shot& s : plan) {
        sim.shoot(s);
        if (sim.enemies() == 0) break;
    }
    return {sim.enemies(), sim.disturbance()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: playtest STAGE.json RADIUS DENSITY FRICTION RESTITUTION\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document scene;
    if (scene.Parse(text.str().c_str()).HasParseError() || !scene.IsObject()) {
        std::fprintf(stderr, "%s: not a JSON scene\n", argv[1]);
        return 2;
    }
    MoldSpec mold{std::stof(argv[2]), std::stof(argv[3]), std::stof(argv[4]), std::stof(argv[5])};
    std::vector<Shot> candidates;
    // 61 angles, each with and without sticking: 122 candidates a shot.
    for (int d = -90; d <= 90; d += 3) {
        candidates.push_back({d, false});
        candidates.push_back({d, true});
    }
    std::vector<Shot> plan;
    // A stage without robots skips the search and is printed as cleared with 0 shots.
    int remaining = replay(scene, mold, plan).remaining;
    const int max_shots = 20;
    while (remaining > 0 && int(plan.size()) < max_shots) {
        std::vector<Outcome> results(candidates.size());
        // The workers draw indices from this counter, so each result slot is written by one thread
        // and needs no lock; results has its full size beforehand.
        std::atomic<size_t> next{0};
        std::vector<std::thread> pool;
        // hardware_concurrency may return 0 when the count is unknown.
        unsigned workers = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned w = 0; w < workers; ++w) {
            pool.emplace_back([&] {
                for (size_t i; (i = next++) < candidates.size();) {
                    std::vector<Shot> trial = plan;
                    trial.push_back(candidates[i]);
                    results[i] = replay(scene, mold, trial);
                }
            });
        }
        for (auto& t : pool) t.join();
        size_t best = 0;
        for (size_t i = 1; i < candidates.size(); ++i) {
            const Outcome& r = results[i];
            const Outcome& b = results[best];
            // Fewer robots left wins; at equal counts the greater disturbance does, so a shot that
            // only shifts robots still guides the search. With 2 left each, 0.9 beats 0.4. A full
            // tie keeps the earlier candidate, so thread timing has no influence on the plan.
            if (r.remaining < b.remaining || (r.remaining == b.remaining && r.disturbance > b.disturbance)) best = i;
        }
        plan.push_back(candidates[best]);
        remaining = results[best].remaining;
    }
    std::printf("{\"cleared\": %s, \"shots\": %d, \"plan\": [", remaining == 0 ? "true" : "false", int(plan.size()));
    for (size_t i = 0; i < plan.size(); ++i) {
        std::printf("%s[%d, %s]", i ? ", " : "", plan[i].degrees, plan[i].sticky ? "true" : "false");
    }
    std::printf("]}\n");
    // A stage that was not cleared also exits with 0; only "cleared" in the output tells.
    return 0;
}
