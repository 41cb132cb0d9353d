#include "physics/ContactResolver.h"

#include <gtest/gtest.h>

#include <set>

#include "PhysicsTestSupport.h"
#include "physics/StepHash.h"

namespace {

class ContactResolverTest : public PhysicsFixture {
protected:
    static Contact Touch(RigidBody* a, RigidBody* b, float penetration, Vector3 normal, float restitution = 0.0f,
                         float friction = 0.0f) {
        Contact contact;
        contact.bodyA = a;
        contact.bodyB = b;
        contact.penetration = penetration;
        contact.normal = normal;
        contact.restitution = restitution;
        contact.friction = friction;
        return contact;
    }

    ContactResolver resolver;
    std::vector<Contact> contacts;
};

}  // namespace

TEST_F(ContactResolverTest, PositionPassMovesOnlyBeyondTheSlop) {
    struct Row {
        float penetration;
        float moved;
    };
    const Row rows[] = {{0.01f, 0.0f}, {0.02f, 0.02f}, {1.0f, 1.0f}};
    for (const Row& row : rows) {
        PlainBody& ball = AddCircleBody(0, 0, 5, 1);
        contacts = {Touch(&ball, nullptr, row.penetration, Vector3(0, 1, 0))};
        resolver.ResolveInterpenetrations(contacts);
        EXPECT_FLOAT_EQ(ball.m_position.y, row.moved) << row.penetration;
        // The shape moved with the body.
        EXPECT_FLOAT_EQ(ball.m_shapes.front()->m_position.y, row.moved);
    }
}

// Two bodies keep a hair of their overlap, so they still touch at the next
// step; a body against a line is pushed clear of it.
TEST_F(ContactResolverTest, EqualMassesShareThePush) {
    PlainBody& a = AddCircleBody(0, 0, 5, 1);
    PlainBody& b = AddCircleBody(0, 0, 5, 1);
    contacts = {Touch(&a, &b, 1.0f, Vector3(1, 0, 0))};
    resolver.ResolveInterpenetrations(contacts);
    const float each = (1.0f - ContactResolver::kKeptOverlap) * 0.5f;
    EXPECT_FLOAT_EQ(a.m_position.x, each);
    EXPECT_FLOAT_EQ(b.m_position.x, -each);
    EXPECT_NEAR(contacts[0].penetration, ContactResolver::kKeptOverlap, 1e-6f);
    EXPECT_EQ(resolver.m_iterationLimit, 3u);
}

TEST_F(ContactResolverTest, ResolvingOneContactUpdatesThePenetrationOfItsNeighbours) {
    PlainBody& a = AddCircleBody(0, 0, 5, 1);
    PlainBody& b = AddCircleBody(0, 0, 5, 1);
    PlainBody& c = AddCircleBody(0, 0, 5, 1);
    PlainBody& d = AddCircleBody(0, 0, 5, 1);
    // Contact 0 moves a by +1 and b by -1 along x. Contact 1 has b as its A:
    // -(movement B . its normal); contact 2 has a as its B: +(movement A . its
    // normal). Both normals point along -x, so both end below the slop.
    contacts = {Touch(&a, &b, 2.0f, Vector3(1, 0, 0)), Touch(&b, &c, 0.005f, Vector3(-1, 0, 0)),
                Touch(&d, &a, 0.005f, Vector3(-1, 0, 0))};
    resolver.ResolveInterpenetrations(contacts);
    EXPECT_EQ(resolver.m_iterationsUsed, 1u);
    const float each = (2.0f - ContactResolver::kKeptOverlap) * 0.5f;
    EXPECT_NEAR(contacts[0].penetration, ContactResolver::kKeptOverlap, 1e-6f);
    EXPECT_NEAR(contacts[1].penetration, 0.005f - each, 1e-5f);
    EXPECT_NEAR(contacts[2].penetration, 0.005f - each, 1e-5f);
}

TEST_F(ContactResolverTest, ContactsThatCannotMoveAnythingDoNotStarveThePass) {
    PlainBody& wall = AddCircleBody(0, 0, 5, 0);
    PlainBody& post = AddCircleBody(0, 0, 5, 0);
    PlainBody& ball = AddCircleBody(0, 0, 5, 1);
    contacts = {Touch(&wall, &post, 5.0f, Vector3(1, 0, 0)), Touch(&ball, nullptr, 1.0f, Vector3(0, 1, 0))};
    resolver.ResolveInterpenetrations(contacts);
    EXPECT_FLOAT_EQ(ball.m_position.y, 1.0f);
    EXPECT_EQ(resolver.m_iterationsUsed, 1u);
    EXPECT_FLOAT_EQ(wall.m_position.x, 0.0f);

    wall.m_velocity = Vector3(-10, 0, 0);
    ball.m_velocity = Vector3(0, -10, 0);
    contacts[1].restitution = 0.5f;
    resolver.ResolveVelocities(contacts, Physics::kStep);
    EXPECT_FLOAT_EQ(ball.m_velocity.y, 5.0f);
    EXPECT_FLOAT_EQ(wall.m_velocity.x, -10.0f);
}

TEST_F(ContactResolverTest, VelocityPassRestitutionTable) {
    struct Row {
        float restitution;
        float acceleration;
        float expected;
    };
    const Row rows[] = {{0.5f, 0.0f, 5.0f}, {0.0f, 0.0f, 0.0f}, {0.5f, -100.0f, 4.2f}};
    for (const Row& row : rows) {
        PlainBody& ball = AddCircleBody(0, 0, 5, 1);
        ball.m_velocity = Vector3(0, -10, 0);
        ball.m_acceleration = Vector3(3, row.acceleration, 0);
        contacts = {Touch(&ball, nullptr, 0.0f, Vector3(0, 1, 0), row.restitution)};
        resolver.m_iterationLimit = 3;
        resolver.ResolveVelocities(contacts, Physics::kStep);
        EXPECT_NEAR(ball.m_velocity.y, row.expected, 1e-5f) << row.restitution << " " << row.acceleration;
        if (row.acceleration < 0.0f) {
            EXPECT_FLOAT_EQ(ball.m_acceleration.x, 0.0f);
            EXPECT_FLOAT_EQ(ball.m_acceleration.y, 0.0f);
        }
    }
}

TEST_F(ContactResolverTest, SeparatingOrRestingContactsAreLeftAlone) {
    PlainBody& ball = AddCircleBody(0, 0, 5, 1);
    for (float vy : {3.0f, 0.0f}) {
        ball.m_velocity = Vector3(1, vy, 0);
        contacts = {Touch(&ball, nullptr, 0.0f, Vector3(0, 1, 0), 1.0f, 0.5f)};
        resolver.m_iterationLimit = 3;
        resolver.ResolveVelocities(contacts, Physics::kStep);
        EXPECT_TRUE(ball.m_velocity == Vector3(1, vy, 0));
        EXPECT_EQ(resolver.m_iterationsUsed, 0u);
    }
}

TEST_F(ContactResolverTest, FrictionSlowsOnlyAlongTheSurface) {
    PlainBody& slider = AddCircleBody(0, 0, 5, 1);
    slider.m_velocity = Vector3(10, -1, 0);
    contacts = {Touch(&slider, nullptr, 0.0f, Vector3(0, 1, 0), 0.0f, 0.5f)};
    resolver.m_iterationLimit = 3;
    resolver.ResolveVelocities(contacts, Physics::kStep);
    EXPECT_NEAR(slider.m_velocity.x, 5.0f, 1e-5f);
    EXPECT_NEAR(slider.m_velocity.y, 0.0f, 1e-6f);

    PlainBody& dropped = AddCircleBody(0, 0, 5, 1);
    dropped.m_velocity = Vector3(0, -10, 0);
    contacts = {Touch(&dropped, nullptr, 0.0f, Vector3(0, 1, 0), 0.5f, 0.5f)};
    resolver.ResolveVelocities(contacts, Physics::kStep);
    EXPECT_NEAR(dropped.m_velocity.x, 0.0f, 1e-6f);
    EXPECT_NEAR(dropped.m_velocity.y, 5.0f, 1e-5f);
}

TEST_F(ContactResolverTest, RodPartnerAboveGetsTheTransferAndTheOneBelowNothing) {
    PlainBody& link = AddCircleBody(0, 0, 5, 1);
    PlainBody& above = AddCircleBody(0, 10, 5, 1);
    PlainBody& below = AddCircleBody(0, -10, 5, 1);
    link.m_rodPartners = {&above, &below};
    link.m_velocity = Vector3(0, -10, 0);
    contacts = {Touch(&link, nullptr, 0.0f, Vector3(0, 1, 0))};
    resolver.m_iterationLimit = 3;
    resolver.ResolveVelocities(contacts, Physics::kStep);
    EXPECT_NEAR(link.m_velocity.y, 0.0f, 1e-6f);
    EXPECT_NEAR(above.m_velocity.y, 1.2f * 10.0f, 1e-4f);
    EXPECT_TRUE(below.m_velocity == Vector3());
}

TEST_F(ContactResolverTest, ResolveEmptiesTheList) {
    PlainBody& ball = AddCircleBody(0, 0, 5, 1);
    contacts = {Touch(&ball, nullptr, 1.0f, Vector3(0, 1, 0))};
    resolver.Resolve(contacts, Physics::kStep);
    EXPECT_TRUE(contacts.empty());
}

namespace {

// Which side of each contact rests on something, from the whole list: the
// lower body, when a contact of its own pushes it up and the upper body can
// be moved, neither being held by rods.
void MarkRestingSides(std::vector<Contact>& contacts) {
    auto usable = [](const Contact& c) { return c.TotalInverseMass() > 0.0f; };
    std::set<const RigidBody*> supported;
    for (const Contact& c : contacts) {
        if (!usable(c)) continue;
        if (c.normal.y > kSupportSlope) supported.insert(c.bodyA);
        if (c.bodyB != nullptr && c.normal.y < -kSupportSlope) supported.insert(c.bodyB);
    }
    for (Contact& c : contacts) {
        c.resting = RestingSide::Neither;
        if (!usable(c) || c.bodyB == nullptr) continue;
        if (!c.bodyA->m_rodPartners.empty() || !c.bodyB->m_rodPartners.empty()) continue;
        if (c.normal.y > kSupportSlope && supported.count(c.bodyB) && c.bodyA->m_inverseMass > 0.0f) {
            c.resting = RestingSide::B;
        } else if (c.normal.y < -kSupportSlope && supported.count(c.bodyA) && c.bodyB->m_inverseMass > 0.0f) {
            c.resting = RestingSide::A;
        }
    }
}

// After a resolution of r that pushed one body alone, without bounce or
// friction, and whose bodies have no rod partners: the hold of that body's
// own, alike, that it still closes on fastest (the first of equal speeds)
// is met with r's at once.
void HoldSecondSupport(std::vector<Contact>& contacts, const Contact& r, const Vector3& beforeA,
                       const Vector3& beforeB) {
    auto plain = [](const Contact& c) { return c.restitution == 0.0f && c.friction == 0.0f; };
    if (!plain(r) || r.bodyA == r.bodyB) return;
    if (r.resting == RestingSide::Neither) return;
    const bool pushedA = r.resting == RestingSide::B;
    RigidBody* held = pushedA ? r.bodyA : r.bodyB;
    const Vector3 none;
    auto velocityOf = [&none](const RigidBody* body) { return body != nullptr ? body->m_velocity : none; };
    const RigidBody* other = pushedA ? r.bodyB : r.bodyA;
    if (!(velocityOf(other) == (pushedA ? beforeB : beforeA))) return;
    float fastest = 0.0f;
    Vector3 secondNormal;
    const RigidBody* secondOther = nullptr;
    for (const Contact& k : contacts) {
        if (&k == &r || k.TotalInverseMass() <= 0.0f || k.bodyA == k.bodyB || !plain(k)) continue;
        Vector3 n;
        const RigidBody* o;
        if (k.bodyA == held && k.resting == RestingSide::B) {
            n = k.normal;
            o = k.bodyB;
        } else if (k.bodyB == held && k.resting == RestingSide::A) {
            n = -k.normal;
            o = k.bodyA;
        } else {
            continue;
        }
        Vector3 relative = held->m_velocity;
        relative -= velocityOf(o);
        const float closing = relative.Dot(n);
        if (closing < fastest) {
            fastest = closing;
            secondNormal = n;
            secondOther = o;
        }
    }
    if (!(fastest < 0.0f)) return;
    HoldOnTwoSupports(pushedA ? beforeA : beforeB, held->m_velocity, pushedA ? r.normal : -r.normal,
                      velocityOf(other), secondNormal, velocityOf(secondOther));
}

// The passes in their plainest form: a scan of the whole list for every
// selection. The resolver must choose the same contacts in the same
// order, so the bodies end bit for bit where these leave them.
void ReferencePasses(std::vector<Contact>& contacts, float dt) {
    auto usable = [](const Contact& c) { return c.TotalInverseMass() > 0.0f; };
    MarkRestingSides(contacts);
    unsigned limit = 3 * static_cast<unsigned>(contacts.size());
    for (unsigned used = 0; used < limit; ++used) {
        float deepest = 0.01f;
        Contact* r = nullptr;
        for (Contact& c : contacts) {
            if (usable(c) && c.penetration > deepest) {
                deepest = c.penetration;
                r = &c;
            }
        }
        if (r == nullptr) break;
        r->ResolveInterpenetration();
        for (Contact& k : contacts) {
            if (k.bodyA == r->bodyA) {
                k.penetration -= r->movementA.Dot(k.normal);
            } else if (r->bodyB != nullptr && k.bodyA == r->bodyB) {
                k.penetration -= r->movementB.Dot(k.normal);
            }
            if (k.bodyB != nullptr) {
                if (k.bodyB == r->bodyA) {
                    k.penetration += r->movementA.Dot(k.normal);
                } else if (k.bodyB == r->bodyB) {
                    k.penetration += r->movementB.Dot(k.normal);
                }
            }
        }
    }
    for (unsigned used = 0; used < limit; ++used) {
        float fastest = 0.0f;
        Contact* r = nullptr;
        for (Contact& c : contacts) {
            if (!usable(c)) continue;
            float sv = c.SeparatingVelocity();
            if (sv < fastest) {
                fastest = sv;
                r = &c;
            }
        }
        if (r == nullptr) break;
        const bool partners =
            !r->bodyA->m_rodPartners.empty() || (r->bodyB != nullptr && !r->bodyB->m_rodPartners.empty());
        const Vector3 beforeA = r->bodyA->m_velocity;
        const Vector3 beforeB = r->bodyB != nullptr ? r->bodyB->m_velocity : Vector3();
        r->ResolveVelocity(dt);
        if (!partners) HoldSecondSupport(contacts, *r, beforeA, beforeB);
    }
}

}  // namespace

TEST_F(ContactResolverTest, ChoosesExactlyAsTheFullScanDoes) {
    constexpr int kBodies = 40;
    // The third scene also has contacts that name one body twice. The
    // fourth has accelerations (resting contacts), -0 in velocities,
    // normals and depths, and fewer bodies with rod partners, so most
    // resolutions take the resolver's copies of the bodies and some the
    // general path. The fifth is a pile: normals rising, bodies falling, no
    // bounce, friction or rod partners, so that bodies pushed off two holds
    // of their own meet both at once.
    for (int scene = 0; scene < 5; ++scene) {
        const bool signedZeros = scene == 3;
        const bool pile = scene == 4;
        std::vector<PlainBody*> left, right;
        for (int i = 0; i < kBodies; ++i) {
            float inverseMass = i % 7 == 0 ? 0.0f : 1.0f + (i % 3);
            left.push_back(&AddCircleBody(0, 0, 5, inverseMass));
            right.push_back(&AddCircleBody(0, 0, 5, inverseMass));
        }
        for (int i = 0; i < kBodies && !pile; i += signedZeros ? 13 : 5) {
            left[i]->m_rodPartners = {left[(i + 1) % kBodies]};
            right[i]->m_rodPartners = {right[(i + 1) % kBodies]};
        }
        unsigned seed = 12345u + scene;
        auto next = [&seed]() {
            seed = seed * 1103515245u + 12345u;
            return static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
        };
        // In the fourth scene about one value in four is -0.
        auto maybeZero = [&](float value) { return signedZeros && next() < 0.25f ? -0.0f : value; };
        if (signedZeros) {
            for (int i = 0; i < kBodies; ++i) {
                Vector3 acceleration(maybeZero(next() * 4 - 2), maybeZero(-9.81f * next()), maybeZero(0.0f));
                left[i]->m_acceleration = acceleration;
                right[i]->m_acceleration = acceleration;
            }
        }
        std::vector<Contact> a, b;
        for (int i = 0; i < 150; ++i) {
            int first = static_cast<int>(next() * (kBodies - 1));
            int second = static_cast<int>(next() * (kBodies - 1));
            bool withB = next() < 0.7f && (second != first || scene == 2);
            float angle = pile ? 1.5707963f + (next() - 0.5f) * 2.0f : next() * 6.2831853f;
            Vector3 normal(maybeZero(std::cos(angle)), maybeZero(std::sin(angle)), maybeZero(0));
            // Repeated depths make ties, which must go to the first contact.
            float penetration = maybeZero(std::floor(next() * 8.0f) * 0.25f);
            float restitution = next() < 0.5f || pile ? 0.0f : 0.5f;
            float friction = next() < 0.5f || pile ? 0.0f : 0.3f;
            a.push_back(Touch(left[first], withB ? left[second] : nullptr, penetration, normal, restitution, friction));
            b.push_back(Touch(right[first], withB ? right[second] : nullptr, penetration, normal, restitution, friction));
            Vector3 velocity(maybeZero(next() * 20 - 10), maybeZero(next() * 20 - (pile ? 20 : 10)), maybeZero(0));
            left[first]->m_velocity = velocity;
            right[first]->m_velocity = velocity;
        }
        ReferencePasses(a, Physics::kStep);
        resolver.ResolveInterpenetrations(b);
        resolver.ResolveVelocities(b, Physics::kStep);
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(StateBits().Add(a[i].penetration).Bits(), StateBits().Add(b[i].penetration).Bits())
                << "scene " << scene << " contact " << i;
        }
        for (int i = 0; i < kBodies; ++i) {
            EXPECT_EQ(StateBits().AddMotion(*left[i]).Bits(), StateBits().AddMotion(*right[i]).Bits())
                << "scene " << scene << " body " << i;
        }
    }
}
