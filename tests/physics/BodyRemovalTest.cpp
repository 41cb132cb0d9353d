// Removing bodies and force pairs without searching: what is left, and in
// which order, is what the searching removals left.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "PhysicsTestSupport.h"
#include "physics/ForceRegistry.h"
#include "physics/GravityGenerator.h"

namespace {

class BodyRemovalTest : public PhysicsFixture {};

template <class List>
std::vector<RigidBody*> Entries(const List& list) {
    std::vector<RigidBody*> entries;
    for (RigidBody* body : list) entries.push_back(body);
    return entries;
}

TEST_F(BodyRemovalTest, ListsKeepTheirOrderThroughScatteredRemovalsAndRepeatedEntries) {
    std::vector<RigidBody*> expected;
    for (int i = 0; i < 300; ++i) expected.push_back(&AddCircleBody(i * 20.0f, 0.0f, 2.0f, 1.0f));
    // A body announced twice is listed twice and leaves one entry per removal,
    // the earlier one first.
    auto again = MakeMessage<MsgObjectCreated>();
    again.object = expected[10];
    engine.Bus().Broadcast(again);
    for (int i = 0; i < 300; i += 3) physics.RemoveBody(expected[i]);
    std::vector<RigidBody*> left;
    for (int i = 0; i < 300; ++i) {
        if (i % 3 != 0) left.push_back(expected[i]);
    }
    std::vector<RigidBody*> withRepeat = left;
    withRepeat.push_back(expected[10]);
    EXPECT_EQ(Entries(physics.Bodies()), withRepeat);
    EXPECT_EQ(Entries(physics.CollisionList()), withRepeat);
    physics.RemoveBody(expected[10]);
    std::vector<RigidBody*> afterRepeat = left;
    std::erase(afterRepeat, expected[10]);
    afterRepeat.push_back(expected[10]);
    EXPECT_EQ(Entries(physics.Bodies()), afterRepeat);

    // Taken out of collisions and put back: at the end of that list only.
    auto collidable = MakeMessage<MsgSetCollidable>();
    collidable.body = expected[1];
    collidable.on = 0;
    engine.Bus().Broadcast(collidable);
    collidable.on = 1;
    engine.Bus().Broadcast(collidable);
    EXPECT_EQ(Entries(physics.CollisionList()).back(), expected[1]);
    EXPECT_EQ(Entries(physics.Bodies()), afterRepeat);
}

// A body whose lists were found empty at one removal fills them again in a
// later step; the removal of what it then touches must still reach it.
TEST_F(BodyRemovalTest, ABodyThatTouchesAgainForgetsTheShapesOfARemovedPartner) {
    physics.Gravity().m_gravity = Vector3();
    PlainBody& a = AddCircleBody(0, 0, 5, 1, ObjectFlags::Solid | ObjectFlags::Sensor);
    PlainBody& b = AddCircleBody(100, 0, 5, 1, ObjectFlags::Solid | ObjectFlags::Sensor);
    PlainBody& spare = AddCircleBody(-200, 0, 5, 1);
    Step();
    physics.RemoveBody(&spare);
    ASSERT_TRUE(a.m_solidContacts.empty() && a.m_sensorContacts.empty());

    b.Translate(-92, 0, 0);
    Step();
    ASSERT_FALSE(a.m_solidContacts.empty() && a.m_sensorContacts.empty() && a.m_candidateShapes.empty());
    Shape* shapeOfB = b.m_shapes.front();
    b.Kill();
    for (const auto* list : {&a.m_solidContacts, &a.m_sensorContacts, &a.m_candidateShapes}) {
        EXPECT_EQ(std::count(list->begin(), list->end(), shapeOfB), 0);
    }
    EXPECT_FALSE(a.m_inSensorContact);
}

TEST_F(BodyRemovalTest, RegistryKeepsTheAddingOrderThroughManyRemovals) {
    ForceRegistry registry;
    GravityGenerator down(Vector3(0, -10, 0));
    GravityGenerator side(Vector3(3, 0, 0));
    std::vector<PlainBody*> registered;
    for (int i = 0; i < 400; ++i) registered.push_back(&AddBody());
    std::vector<std::pair<RigidBody*, ForceGenerator*>> expected;
    for (int i = 0; i < 400; ++i) {
        registry.AddForceRegistration(registered[i], &down);
        if (i % 4 == 0) registry.AddForceRegistration(registered[i], &side);
    }
    registry.AddForceRegistration(registered[7], &down);
    registry.AddForceRegistration(nullptr, &down);
    for (int i = 0; i < 400; ++i) {
        if (i % 5 == 1) {
            registry.RemoveBody(registered[i]);
        } else if (i % 5 == 2) {
            registry.RemoveForceRegistration(registered[i], &down);
        }
    }
    // Put back after its removal: at the end.
    registry.AddForceRegistration(registered[2], &down);
    for (int i = 0; i < 400; ++i) {
        if (i % 5 != 1 && i % 5 != 2) expected.emplace_back(registered[i], &down);
        if (i % 4 == 0 && i % 5 != 1) expected.emplace_back(registered[i], &side);
    }
    expected.emplace_back(registered[2], &down);
    std::vector<std::pair<RigidBody*, ForceGenerator*>> listed;
    for (const ForceRegistration& r : registry.Registrations()) listed.emplace_back(r.body, r.generator);
    EXPECT_EQ(listed, expected);

    registry.RemoveGenerator(&side);
    listed.clear();
    for (const ForceRegistration& r : registry.Registrations()) listed.emplace_back(r.body, r.generator);
    std::erase_if(expected, [&side](const auto& pair) { return pair.second == &side; });
    EXPECT_EQ(listed, expected);
    // The removed generator's pairs are gone from each body's record too.
    registry.RemoveBody(registered[0]);
    registry.AddForceRegistration(registered[0], &side);
    EXPECT_EQ(registry.Registrations().back().generator, &side);
}

}  // namespace
