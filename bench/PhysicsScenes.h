#pragma once

// The scenes the physics benchmark steps in our engine and in Box2D: circles
// of radius 5 among static walls, under gravity -100.8, stepped at 0.016 s
// (Box2D in metres, 1 unit = 0.1 m; equal masses, no sleeping, no continuous
// collision, no friction or restitution; 8 velocity and 3 position
// iterations). Each scene lists its walls and its circles, so both engines
// build the same thing, and both are read back the same way: the end state
// is the mean speed, the worst overlap and the circles that left the box.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/GameEngine.h"
#include "engine/Vector3.h"
#include "physics/CircleShape.h"
#include "physics/LineShape.h"
#include "physics/Physics.h"
#include "physics/RigidBody.h"

#ifdef ZEPALUNE_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

namespace scenes {

constexpr float kRadius = 5.0f;
constexpr float kSpacing = 12.0f;
constexpr float kGravity = -100.8f;
constexpr float kStep = 0.016f;
constexpr float kBox2DScale = 0.1f;
// The lowest row starts this high, so it falls freely for a while.
constexpr float kFirstRowHeight = 40.0f;
// How fast the circles of the closed box are kicked, in random directions.
constexpr float kKickSpeed = 500.0f;
// Both engines are at rest below this mean speed (units a second).
constexpr double kRestSpeed = 1.0;
// The worst overlap both must stay under: a fifth of the radius.
constexpr double kOverlapLimit = 0.2 * kRadius;

// A wall from begin to end; the box lies on the side its normal points to,
// the side that LineShape's normal (from begin - end turned a quarter
// clockwise) faces.
struct Wall {
    Vector3 begin;
    Vector3 end;
    Vector3 Inward() const {
        Vector3 direction = begin - end;
        direction.Normalize();
        return Vector3(direction.y, -direction.x, 0.0f);
    }
};

struct Circle {
    float x;
    float y;
    float vx = 0.0f;
    float vy = 0.0f;
};

struct Scene {
    std::vector<Wall> walls;
    std::vector<Circle> circles;
    // Steps from the start to the state the row is about.
    int settleSteps = 0;
};

struct Grid {
    int columns;
    int rows;
    float halfWidth;
};

inline Grid GridFor(int count) {
    const int columns = std::max(10, static_cast<int>(std::lround(std::sqrt(static_cast<double>(count)))));
    const int rows = (count + columns - 1) / columns;
    return {columns, rows, static_cast<float>(columns) * kSpacing * 0.5f + kRadius};
}

// The grid's circles, row by row from the given height; alternate rows are
// set off a little so the pile does not stand in perfect columns.
inline void PlaceGrid(Scene& scene, int count, const Grid& grid, float firstRow) {
    for (int i = 0; i < count; ++i) {
        const int column = i % grid.columns;
        const int row = i / grid.columns;
        float x = -grid.halfWidth + kRadius + kSpacing * 0.5f + static_cast<float>(column) * kSpacing;
        if (row % 2 == 1) x += 1.0f;
        scene.circles.push_back({x, firstRow + static_cast<float>(row) * kSpacing});
    }
}

// An open box: a ground line between two walls, the grid dropped into it.
inline Scene Pile(int count) {
    Scene scene;
    const Grid grid = GridFor(count);
    const float w = grid.halfWidth;
    const float h = kFirstRowHeight + static_cast<float>(grid.rows) * kSpacing + 100.0f;
    scene.walls = {{{-w, 0, 0}, {w, 0, 0}}, {{-w, h, 0}, {-w, 0, 0}}, {{w, 0, 0}, {w, h, 0}}};
    PlaceGrid(scene, count, grid, kFirstRowHeight);
    // Long enough for the top row to land and the pile to settle.
    scene.settleSteps = 250 + grid.rows * 6;
    return scene;
}

// The pile's box and grid before the lowest row lands.
inline Scene FreeFall(int count) {
    Scene scene = Pile(count);
    scene.settleSteps = 40;
    return scene;
}

// A closed box whose floor is a V, its grid of circles each kicked hard in
// a random direction (the same ones for both engines).
inline Scene KickedBox(int count) {
    Scene scene;
    const Grid grid = GridFor(count);
    const float w = grid.halfWidth;
    const float v = w * 0.3f;
    const float h = v + static_cast<float>(grid.rows) * kSpacing + 60.0f;
    scene.walls = {{{-w, v, 0}, {0, 0, 0}}, {{0, 0, 0}, {w, v, 0}}, {{w, v, 0}, {w, h, 0}},
                   {{w, h, 0}, {-w, h, 0}}, {{-w, h, 0}, {-w, v, 0}}};
    PlaceGrid(scene, count, grid, v + 20.0f);
    std::mt19937 random(20240611u);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    for (Circle& circle : scene.circles) {
        const float a = angle(random);
        circle.vx = kKickSpeed * std::cos(a);
        circle.vy = kKickSpeed * std::sin(a);
    }
    scene.settleSteps = 250 + grid.rows * 6;
    return scene;
}

struct EndState {
    double meanSpeed = 0.0;
    double worstOverlap = 0.0;
    int outside = 0;
};

// Circles (units) read back from an engine: centres and velocities.
struct Reading {
    std::vector<float> x;
    std::vector<float> y;
    std::vector<float> speed;
};

// The end state of a reading: the mean speed, the deepest overlap of two
// circles or of a circle and a wall, and the circles whose centres lie
// behind a wall (out of the box).
inline EndState Measure(const Scene& scene, const Reading& reading) {
    EndState state;
    const std::size_t count = reading.x.size();
    if (count == 0) return state;
    double speed = 0.0;
    for (float s : reading.speed) speed += s;
    state.meanSpeed = speed / static_cast<double>(count);

    // Circles by cell of one diameter: an overlapping pair lies in one cell
    // or in neighbouring ones.
    constexpr float kCell = 2.0f * kRadius;
    std::unordered_map<int64_t, std::vector<uint32_t>> cells;
    auto key = [](int64_t cx, int64_t cy) { return cx * 1000003 + cy; };
    auto cell = [kCell](float value) { return static_cast<int64_t>(std::floor(value / kCell)); };
    for (uint32_t i = 0; i < count; ++i) {
        if (!std::isfinite(reading.x[i]) || !std::isfinite(reading.y[i])) continue;
        cells[key(cell(reading.x[i]), cell(reading.y[i]))].push_back(i);
    }
    double worst = 0.0;
    for (uint32_t i = 0; i < count; ++i) {
        const float x = reading.x[i];
        const float y = reading.y[i];
        bool out = !std::isfinite(x) || !std::isfinite(y);
        for (const Wall& wall : scene.walls) {
            if (out) break;
            const Vector3 inward = wall.Inward();
            const float distance = (x - wall.end.x) * inward.x + (y - wall.end.y) * inward.y;
            if (distance < 0.0f) {
                out = true;
                break;
            }
            // Only where the circle lies beside the wall's segment.
            Vector3 along = wall.begin - wall.end;
            const float length = along.Length();
            along.Normalize();
            const float t = (x - wall.end.x) * along.x + (y - wall.end.y) * along.y;
            if (t >= 0.0f && t <= length) worst = std::max(worst, static_cast<double>(kRadius - distance));
        }
        if (out) {
            ++state.outside;
            continue;
        }
        const int64_t cx = cell(x);
        const int64_t cy = cell(y);
        for (int64_t dx = -1; dx <= 1; ++dx) {
            for (int64_t dy = -1; dy <= 1; ++dy) {
                auto found = cells.find(key(cx + dx, cy + dy));
                if (found == cells.end()) continue;
                for (uint32_t j : found->second) {
                    if (j <= i) continue;
                    const float ox = x - reading.x[j];
                    const float oy = y - reading.y[j];
                    const float d = std::sqrt(ox * ox + oy * oy);
                    worst = std::max(worst, static_cast<double>(2.0f * kRadius - d));
                }
            }
        }
    }
    state.worstOverlap = worst;
    return state;
}

// Both at rest or both moving alike (as in free fall), every circle in the
// box in both, and ours overlapping no deeper than a fifth of the radius or
// than Box2D's.
inline bool SameState(const EndState& ours, const EndState& box2d) {
    const bool bothRest = ours.meanSpeed < kRestSpeed && box2d.meanSpeed < kRestSpeed;
    const bool alike = ours.meanSpeed >= kRestSpeed && box2d.meanSpeed >= kRestSpeed &&
                       std::fabs(ours.meanSpeed - box2d.meanSpeed) <= std::max(kRestSpeed, 0.02 * box2d.meanSpeed);
    const bool shallow = ours.worstOverlap < kOverlapLimit || ours.worstOverlap <= box2d.worstOverlap;
    return (bothRest || alike) && shallow && ours.outside == 0 && box2d.outside == 0;
}

class BenchBody : public RigidBody {
public:
    explicit BenchBody(GameEngine& engine) : RigidBody(engine) { m_flags |= ObjectFlags::Solid; }
};
// It moves as every body moves (the compiler checks), so it is registered as
// the game's plain kinds are.
[[maybe_unused]] inline const bool kBenchBodyMovesPlainly = (RigidBody::RegisterPlainMotion<BenchBody>(), true);

class OurWorld {
public:
    explicit OurWorld(const Scene& scene) : m_physics(m_engine.GetPhysics()) {
        m_physics.Init();
        auto gravity = MakeMessage<MsgSetGravity>();
        gravity.x = 0.0f;
        gravity.y = kGravity;
        m_engine.Bus().Broadcast(gravity);
        for (const Wall& wall : scene.walls) AddWall(wall.begin, wall.end);
        for (const Circle& circle : scene.circles) AddCircle(circle);
    }

    void Step() { m_physics.Update(kStep); }
    std::size_t Contacts() const { return m_physics.LastContactCount(); }
    // The processor time the resolver's own thread spent on passes so far.
    double SideSeconds() const { return m_physics.Resolver().SideProcessorSeconds(); }
    Reading Read() const {
        Reading reading;
        for (const BenchBody* body : m_circles) {
            reading.x.push_back(body->m_position.x);
            reading.y.push_back(body->m_position.y);
            reading.speed.push_back(body->m_velocity.Length());
        }
        return reading;
    }

private:
    BenchBody& Announce() {
        m_bodies.push_back(std::make_unique<BenchBody>(m_engine));
        BenchBody& body = *m_bodies.back();
        auto created = MakeMessage<MsgObjectCreated>();
        created.object = &body;
        m_engine.Bus().Broadcast(created);
        return body;
    }

    void AddWall(const Vector3& begin, const Vector3& end) {
        BenchBody& body = Announce();
        body.m_static = true;
        const Vector3 middle = (begin + end) * 0.5f;
        body.SetPosition(middle.x, middle.y, 0, 0);
        body.SetSize(std::fabs(end.x - begin.x) * 0.5f + 1.0f, std::fabs(end.y - begin.y) * 0.5f + 1.0f, 1.0f);
        static_cast<LineShape*>(body.AddShape(ShapeKind::Line))->SetEndPoints(begin, end);
        body.Init();
        auto remove = MakeMessage<MsgRemoveGravity>();
        remove.body = &body;
        m_engine.Bus().Broadcast(remove);
    }

    void AddCircle(const Circle& circle) {
        BenchBody& body = Announce();
        body.SetPosition(circle.x, circle.y, 0, 0);
        body.SetSize(kRadius, kRadius, kRadius);
        auto* shape = static_cast<CircleShape*>(body.AddShape(ShapeKind::Circle));
        shape->SetPosition(body.m_position);
        shape->m_radius = kRadius;
        body.m_inverseMass = 1.0f;
        body.Init();
        body.m_velocity = Vector3(circle.vx, circle.vy, 0.0f);
        m_circles.push_back(&body);
    }

    GameEngine m_engine;
    Physics& m_physics;
    std::vector<std::unique_ptr<BenchBody>> m_bodies;
    std::vector<BenchBody*> m_circles;
};

#ifdef ZEPALUNE_HAVE_BOX2D
// Box2D's walls are slabs behind the wall lines, as thick as a kicked circle
// moves in several steps: without continuous collision a fast circle passes
// through a bare edge.
constexpr float kSlabThickness = 10.0f;

class Box2DWorld {
public:
    // warmStarting false: each step starts its contacts from no push at all,
    // keeping nothing of a contact from the step before, as ours does.
    explicit Box2DWorld(const Scene& scene, bool warmStarting = true)
        : m_world(b2Vec2(0.0f, kGravity * kBox2DScale)) {
        m_world.SetAllowSleeping(false);
        m_world.SetWarmStarting(warmStarting);
        m_world.SetContinuousPhysics(false);
        b2BodyDef groundDef;
        b2Body* ground = m_world.CreateBody(&groundDef);
        for (const Wall& wall : scene.walls) {
            const Vector3 inward = wall.Inward();
            const b2Vec2 begin(wall.begin.x * kBox2DScale, wall.begin.y * kBox2DScale);
            const b2Vec2 end(wall.end.x * kBox2DScale, wall.end.y * kBox2DScale);
            const b2Vec2 along = begin - end;
            const float length = along.Length();
            const b2Vec2 centre = 0.5f * (begin + end) - (0.5f * kSlabThickness) * b2Vec2(inward.x, inward.y);
            b2PolygonShape slab;
            // Longer than the wall by a slab at each end, so corners close.
            slab.SetAsBox(0.5f * length + kSlabThickness, 0.5f * kSlabThickness, centre,
                          std::atan2(along.y, along.x));
            ground->CreateFixture(&slab, 0.0f);
        }
        b2CircleShape shape;
        shape.m_radius = kRadius * kBox2DScale;
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.0f;
        fixture.friction = 0.0f;
        fixture.restitution = 0.0f;
        for (const Circle& circle : scene.circles) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(circle.x * kBox2DScale, circle.y * kBox2DScale);
            def.linearVelocity.Set(circle.vx * kBox2DScale, circle.vy * kBox2DScale);
            def.allowSleep = false;
            def.bullet = false;
            b2Body* body = m_world.CreateBody(&def);
            body->CreateFixture(&fixture);
            m_circles.push_back(body);
        }
    }

    void Step() { m_world.Step(kStep, 8, 3); }
    std::size_t Contacts() const {
        std::size_t touching = 0;
        for (const b2Contact* c = m_world.GetContactList(); c != nullptr; c = c->GetNext()) {
            if (c->IsTouching()) ++touching;
        }
        return touching;
    }
    // Box2D steps on the caller's thread alone.
    double SideSeconds() const { return 0.0; }
    Reading Read() const {
        Reading reading;
        for (const b2Body* body : m_circles) {
            reading.x.push_back(body->GetPosition().x / kBox2DScale);
            reading.y.push_back(body->GetPosition().y / kBox2DScale);
            reading.speed.push_back(body->GetLinearVelocity().Length() / kBox2DScale);
        }
        return reading;
    }

private:
    b2World m_world;
    std::vector<b2Body*> m_circles;
};
#endif

}  // namespace scenes
