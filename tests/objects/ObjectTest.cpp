/*
 * Exercises game objects through the fixture: killing and cloning subtrees, moving and turning
 * them, picking, sounds and tweak variables. Objects reach the other systems by messages, so a
 * test sets the spy's handler first and lets it answer or record what the object sends. The spy
 * also lists kills and renderable destructions in the order they happen. A killed object stays
 * readable until the manager's next update, and several checks rely on that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "objects/Model.h"
#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"
#include "objects/Record.h"
#include "engine/SoundEntry.h"
#include "rendering/Renderable.h"

namespace {

constexpr float kTolerance = 1e-4f;

class ObjectTest : public ObjectFixture {
protected:
    Model* NewModel() { return CreateAs<Model>(ObjectType::Model); }

    // A model whose renderable's destruction the spy can see.
    Model* NewDrawnModel() {
        Model* model = NewModel();
        model->SetRenderableType(RenderableType::Quad);
        return model;
    }
};

TEST_F(ObjectTest, KillOfParentKillsEachDescendantOnceAndRunsEachDestructionOnce) {
    Model* grandparent = NewModel();
    Model* parent = NewDrawnModel();
    Model* child = NewDrawnModel();
    Model* grandchild = NewDrawnModel();
    grandparent->AddChild(parent);
    parent->AddChild(child);
    child->AddChild(grandchild);
    // Taken before the kill, which destroys the renderables; afterwards the addresses are compared
    // and never followed.
    Renderable* renderables[] = {parent->GetRenderable(), child->GetRenderable(), grandchild->GetRenderable()};

    parent->Kill();
    // The repeated kill, and the kill of a child that already died with its parent, must add
    // nothing to the spy's lists.
    parent->Kill();
    child->Kill();

    // Kills are announced from the top down, the reverse of the order in which the renderables are
    // destroyed.
    EXPECT_EQ(Spy().m_killed, (std::vector<Object*>{parent, child, grandchild}));
    ASSERT_EQ(Spy().m_destroyedRenderables.size(), 3u);
    // Children die first within their parent's destruction, so the deepest
    // renderable goes first.
    EXPECT_EQ(Spy().m_destroyedRenderables[0], renderables[2]);
    EXPECT_EQ(Spy().m_destroyedRenderables[1], renderables[1]);
    EXPECT_EQ(Spy().m_destroyedRenderables[2], renderables[0]);
    // The kill unhooks the dead objects from living and dead parents alike, so the surviving
    // grandparent keeps no link to a dead child.
    EXPECT_TRUE(grandparent->GetChildren().empty());
    EXPECT_TRUE(parent->GetChildren().empty());
    EXPECT_FALSE(child->HasParent());
    EXPECT_FALSE(grandparent->IsDead());
    EXPECT_EQ(Engine().GetGraphics().DrawnRenderables().size(), 0u);
    // The update drops the dead from the manager: four models were made and three killed, which
    // leaves the grandparent.
    Manager().Update(0.016f);
    EXPECT_EQ(Manager().Count(), 1);
}

TEST_F(ObjectTest, RecursiveSettersReachEveryDescendantAndFlagSettersOnlyTheObject) {
    Object* root = NewModel();
    Object* child = NewModel();
    // A different type at the bottom shows that the recursion does not depend on the descendants
    // being models.
    Object* grandchild = Create(ObjectType::Fog);
    root->AddChild(child);
    child->AddChild(grandchild);

    root->SetDisabled(true);
    root->SetPersistent();
    for (Object* o : {root, child, grandchild}) {
        EXPECT_TRUE(o->m_disabled);
        EXPECT_TRUE(o->m_persistent);
    }
    root->ClearPersistent();
    EXPECT_FALSE(grandchild->m_persistent);

    // These three setters stop at the root, so the grandchild keeps the values it was created
    // with.
    root->SetActive(false);
    root->SetStatic(true);
    root->SetFrozen(true);
    EXPECT_TRUE(grandchild->HasFlag(ObjectFlags::Active));
    EXPECT_FALSE(grandchild->m_static);
    EXPECT_FALSE(grandchild->HasFlag(ObjectFlags::Frozen));
    EXPECT_FALSE(root->HasFlag(ObjectFlags::Active));
    EXPECT_TRUE(root->HasFlag(ObjectFlags::Frozen));
}

TEST_F(ObjectTest, PositionMovesChildrenAndKeepsW) {
    Object* parent = NewModel();
    Object* child = NewModel();
    parent->m_position = Vector4(1.0f, 2.0f, 3.0f, 7.0f);
    child->m_position = Vector4(5.0f, 5.0f, 5.0f, 9.0f);
    parent->AddChild(child);
    // The parent moves by the difference from its old place, 11 - 1 = 10 on each axis, and the
    // child gets the same shift: 5 + 10 = 15. The 100 passed as w is ignored, so 7 and 9 stay.
    parent->SetPosition(11.0f, 12.0f, 13.0f, 100.0f);
    EXPECT_EQ(parent->m_position, Vector4(11.0f, 12.0f, 13.0f, 7.0f));
    EXPECT_EQ(child->m_position, Vector4(15.0f, 15.0f, 15.0f, 9.0f));
}

TEST_F(ObjectTest, RotateTurnsChildrenAboutTheParentAndAccumulatesTheAngle) {
    Object* parent = NewModel();
    Object* child = NewModel();
    parent->m_position = Vector4(10.0f, 0.0f, 0.0f, 0.0f);
    child->m_position = Vector4(20.0f, 0.0f, 5.0f, 0.0f);
    parent->AddChild(child);

    // The child stands 10 to the right of the parent, so a quarter turn counterclockwise puts it
    // 10 above, at (10, 10). The turn is about the z axis, which leaves its z at 5. Up goes from
    // +y to -x.
    parent->Rotate(90.0f);
    EXPECT_NEAR(child->m_position.x, 10.0f, kTolerance);
    EXPECT_NEAR(child->m_position.y, 10.0f, kTolerance);
    EXPECT_NEAR(child->m_position.z, 5.0f, kTolerance);
    EXPECT_NEAR(parent->m_up.x, -1.0f, kTolerance);
    EXPECT_NEAR(parent->m_up.y, 0.0f, kTolerance);
    EXPECT_NEAR(child->m_angle, 90.0f, kTolerance);

    // The angle is a running sum that does not wrap at 360: 90 + 270 + 180 = 540, and then 540 -
    // 600 = -60.
    parent->Rotate(270.0f);
    parent->Rotate(180.0f);
    EXPECT_NEAR(parent->m_angle, 540.0f, kTolerance);
    parent->Rotate(-600.0f);
    EXPECT_NEAR(parent->m_angle, -60.0f, kTolerance);
}

TEST_F(ObjectTest, AngleFromUpLiesInZeroTo360CountedCounterClockwiseFromY) {
    struct Case {
        float x, y, angle;
    };
    // The sign of x picks the half of the circle. For y = -0.8 the arc cosine is 143.13 degrees;
    // with x = -0.6 that is the angle, and with x = 0.6 it is 360 - 143.13 = 216.87.
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f},        {0.0f, -1.0f, 180.0f},    {-1.0f, 0.0f, 90.0f},
        {1.0f, 0.0f, 270.0f},      {-0.70710678f, 0.70710678f, 45.0f},
        {0.6f, -0.8f, 216.869898f}, {-0.6f, -0.8f, 143.130102f},
        // Rounded just past unit length: the clamp keeps acos defined.
        {0.0f, 1.00005f, 0.0f},    {0.0001f, -1.00009f, 180.0f},
    };
    // One object serves all the cases, so an angle left over from the case before would show up as
    // a failure.
    Object* object = NewModel();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        object->m_up = Vector4(c.x, c.y, 0.0f, 0.0f);
        object->UpdateAngleFromUp();
        EXPECT_NEAR(object->m_angle, c.angle, 1e-3f);
        EXPECT_GE(object->m_angle, 0.0f);
        // The upper end is excluded: an up vector along +y has to give 0 and not 360.
        EXPECT_LT(object->m_angle, 360.0f);
    }
}

TEST_F(ObjectTest, SetDirectionTurnsUpOntoTheVectorAndSkipsWhenAligned) {
    Object* object = NewModel();
    // A new object already points along +y, so nothing turns and the angle can be compared exactly
    // with 0.
    object->SetDirection(0.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(object->m_angle, 0.0f);
    // Counted counterclockwise from +y, the direction +x lies at 270 degrees.
    object->SetDirection(1.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(object->m_up.x, 1.0f, kTolerance);
    EXPECT_NEAR(object->m_up.y, 0.0f, kTolerance);
    EXPECT_NEAR(object->m_angle, 270.0f, 1e-3f);
    // Straight opposite: the dot product is -1, and the turn is a half turn, not NaN.
    object->SetDirection(-1.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(object->m_up.x, -1.0f, kTolerance);
    EXPECT_FALSE(std::isnan(object->m_angle));
}

TEST_F(ObjectTest, ChildrenAreAListThatMayHoldDuplicates) {
    Object* parent = NewModel();
    Object* child = NewModel();
    parent->AddChild(child);
    parent->AddChild(child);
    EXPECT_EQ(parent->GetChildren().size(), 2u);
    // One removal takes out one entry, so a child that was added twice is still listed once.
    parent->RemoveChild(child);
    EXPECT_EQ(parent->GetChildren().size(), 1u);
    Object* stranger = NewModel();
    // Removing an object that is not a child, and detaching one that has no parent, change
    // nothing.
    parent->RemoveChild(stranger);
    stranger->Detach();
    EXPECT_EQ(parent->GetChildren().size(), 1u);
    parent->RemoveChild(child);
    EXPECT_TRUE(parent->GetChildren().empty());
    EXPECT_FALSE(child->HasParent());
}

TEST_F(ObjectTest, CloneCopiesTheTransformFlagsAndChildrenButNotTheRest) {
    // The source gets values that differ from a new object's, so a field that was not copied
    // cannot pass by chance.
    Model* source = NewModel();
    source->m_position = Vector4(1.0f, 2.0f, 3.0f, 4.0f);
    source->m_up = Vector4(0.0f, -1.0f, 0.0f, 0.0f);
    source->m_direction = Vector4(1.0f, 0.0f, 0.0f, 0.0f);
    source->m_scale = Vector3(5.0f, 6.0f, 7.0f);
    source->m_angle = 180.0f;
    source->m_cameraOffset = Vector3(8.0f, 9.0f, 10.0f);
    source->m_color = Vector4(0.1f, 0.2f, 0.3f, 0.4f);
    source->m_bounds = Vector4(11.0f, 12.0f, 13.0f, 0.0f);
    source->m_cameraSlowDown = 0.5f;
    source->m_name = "Source";
    // Set directly as fields, so neither the children nor the setters' side effects come into
    // play.
    source->m_persistent = source->m_locked = source->m_static = source->m_disabled = true;
    source->SetCulled(true);
    source->SetFlag(ObjectFlags::Solid, true);
    // With a parent on the source, the clone's missing parent shows that the link upward is left
    // out.
    Object* holder = NewModel();
    holder->AddChild(source);
    Model* child = NewModel();
    Record* grandchild = CreateAs<Record>(ObjectType::Record);
    source->AddChild(child);
    child->AddChild(grandchild);

    // Clone returns an Object pointer; the cast yields null unless the copy really is a Model.
    auto* clone = dynamic_cast<Model*>(source->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->m_position, source->m_position);
    EXPECT_EQ(clone->m_up, source->m_up);
    EXPECT_EQ(clone->m_direction, source->m_direction);
    EXPECT_EQ(clone->m_scale.y, 6.0f);
    EXPECT_EQ(clone->m_angle, 180.0f);
    EXPECT_EQ(clone->m_cameraOffset.z, 10.0f);
    EXPECT_EQ(clone->m_color, source->m_color);
    EXPECT_EQ(clone->m_bounds, source->m_bounds);
    EXPECT_EQ(clone->m_flags, source->m_flags);
    EXPECT_TRUE(clone->HasFlag(ObjectFlags::Culled));

    EXPECT_EQ(clone->m_cameraSlowDown, 0.0f);
    EXPECT_TRUE(clone->m_name.empty());
    EXPECT_FALSE(clone->m_persistent || clone->m_locked || clone->m_static || clone->m_disabled);
    EXPECT_FALSE(clone->HasParent());

    // The subtree is cloned, not shared, and every clone was initialised.
    ASSERT_EQ(clone->GetChildren().size(), 1u);
    Object* childClone = clone->GetChildren()[0];
    EXPECT_NE(childClone, child);
    EXPECT_EQ(childClone->m_parent, clone);
    ASSERT_EQ(childClone->GetChildren().size(), 1u);
    Object* grandchildClone = childClone->GetChildren()[0];
    EXPECT_NE(grandchildClone, grandchild);
    EXPECT_EQ(grandchildClone->m_type, ObjectType::Record);
    // The original record was created without Init and is still enabled. Its clone is disabled,
    // which comes from the initialisation that cloning runs and not from a copied field.
    EXPECT_TRUE(grandchildClone->m_disabled);
    EXPECT_FALSE(grandchild->m_disabled);
}

TEST_F(ObjectTest, CloneOfADeadObjectLives) {
    Object* source = NewModel();
    source->SetCulled(true);
    source->Kill();
    // No update has run since the kill, so the source can still be read. Its flags are copied, but
    // its death is not.
    Object* clone = source->Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(clone->IsDead());
    EXPECT_TRUE(clone->HasFlag(ObjectFlags::Culled));
    // This update clears out the dead; the clone must stay in the manager's list.
    Manager().Update(0.016f);
    EXPECT_TRUE(IsLinked(clone));
}

TEST_F(ObjectTest, HitTestIgnoresAngleAndZAndRefusesDisabledObjects) {
    uint8_t selectable = 1;
    // The handler captures selectable by reference, so changing the local below changes the answer
    // to later queries.
    Spy().m_handler = [&](Message& message) {
        if (message.id == MsgIsTypeSelectable) As<MsgIsTypeSelectable>(message).selectable = selectable;
    };
    Object* object = NewModel();
    object->m_scale = Vector3(10.0f, 5.0f, 1.0f);
    // Without the Pickable flag even a hit on the centre is refused.
    EXPECT_FALSE(object->HitTest(0.0f, 0.0f, 0.0f, 1.0f, 1.0f));
    object->SetFlag(ObjectFlags::Pickable, true);
    object->m_angle = 45.0f;
    // The reach in x is the half width 10 plus the margin 1, so 10.5 hits and 11.5 misses; in y it
    // is 5 + 1 = 6. If the 45 degrees counted, the point would turn to about (7.4, 7.4) and miss
    // in y. The z of 900 plays no part.
    EXPECT_TRUE(object->HitTest(10.5f, 0.0f, 900.0f, 1.0f, 1.0f));
    EXPECT_FALSE(object->HitTest(11.5f, 0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_TRUE(object->HitTest(0.0f, 5.9f, 0.0f, 1.0f, 1.0f));
    selectable = 0;
    // The same point that the flag allows is refused once the answer says the type is not
    // selectable.
    EXPECT_FALSE(object->HitTest(0.0f, 0.0f, 0.0f, 1.0f, 1.0f));
    selectable = 1;
    object->SetDisabled(true);
    EXPECT_FALSE(object->HitTest(0.0f, 0.0f, 0.0f, 1.0f, 1.0f));
}

TEST_F(ObjectTest, RayPickHonoursTheAngleAndMissesAParallelRay) {
    // Used as the ray's direction, not as a point: the ray starts at the camera and runs straight
    // along z, so it meets the object's plane at x = 12.
    Vector3 cursor(0.0f, 0.0f, 1.0f);
    Vector3 camera(12.0f, 0.0f, -1000.0f);
    Spy().m_handler = [&](Message& message) { AnswerPickRay(message, camera, cursor); };
    Object* object = NewModel();
    object->m_position = Vector4(0.0f, 0.0f, -200.0f, 0.0f);
    object->m_scale = Vector3(10.0f, 10.0f, 1.0f);
    object->SetFlag(ObjectFlags::Pickable, true);
    float t = -1.0f;
    // Unrotated, the square ends at x = 10 and the ray passes it by. Turned by 45 degrees, its
    // corner reaches 10 * 1.414 = 14.1 and covers x = 12.
    EXPECT_EQ(object->RayPick(t), nullptr);
    object->m_angle = 45.0f;
    EXPECT_EQ(object->RayPick(t), object);
    EXPECT_GT(t, 0.0f);
    EXPECT_LT(t, 1.0f);
    object->SetDisabled(true);
    // Unlike HitTest, the ray pick still returns a disabled object.
    EXPECT_EQ(object->RayPick(t), object);

    // A ray along x never crosses the object's plane, so there is no intersection to divide out.
    cursor = Vector3(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(object->RayPick(t), nullptr);
    object->SetFlag(ObjectFlags::Pickable, false);
    cursor = Vector3(0.0f, 0.0f, 1.0f);
    EXPECT_EQ(object->RayPick(t), nullptr);
}

// Silent entries (no file behind them) keep the fields the operations set.
SoundEntry g_jump, g_cannon;

TEST_F(ObjectTest, SoundOperationsOnNamesAudioDoesNotKnowDoNothing) {
    // The entries live at file scope, so they are put back to their defaults before use.
    g_jump = SoundEntry{};
    g_cannon = SoundEntry{};
    bool knowCannon = false;
    Spy().m_handler = [&](Message& message) {
        if (message.id != MsgGetSound) return;
        auto& m = As<MsgGetSound>(message);
        // Unknown names get no answer, as a null sound would come back.
        m.sound = nullptr;
        if (std::strcmp(m.name, "Jump") == 0) m.sound = &g_jump;
        if (knowCannon && std::strcmp(m.name, "VultureCannonShot") == 0) m.sound = &g_cannon;
    };

    Object* object = NewModel();
    // With no sound behind the name, every operation has to cope with the null answer and leave
    // the object's list empty.
    object->AddSound("Missing");
    object->PlaySound("Missing");
    object->StopSound("Missing", true);
    object->LoopSound("Missing");
    object->SetCannonShotFade(0.5f);
    object->PauseSounds();
    EXPECT_TRUE(object->m_sounds.empty());
    EXPECT_EQ(g_cannon.m_gain, 1.0f);

    object->AddSound("Jump");
    // Adding a name twice keeps a single entry, unlike the list of children.
    object->AddSound("Jump");
    EXPECT_EQ(object->m_sounds.size(), 1u);
    object->PlaySound("Jump");
    EXPECT_FALSE(g_jump.m_stopped);
    object->StopSound("Jump", false);
    EXPECT_TRUE(g_jump.m_stopped);
    object->LoopSound("Jump");
    EXPECT_TRUE(g_jump.m_loop);
    object->PauseSounds();
    // The cannon was never added to this object, so the fade must find it by asking for its name
    // and not through m_sounds.
    knowCannon = true;
    object->SetCannonShotFade(0.25f);
    EXPECT_EQ(g_cannon.m_gain, 0.25f);
}

TEST_F(ObjectTest, TweakFloatAsksForAReadWriteFloatVariable) {
    msg::AddTweakVar seen{};
    Spy().m_handler = [&](Message& message) {
        // Copied out by value, since the message is gone once the call returns. The path stays
        // valid because it points at a string literal.
        if (message.id == MsgAddTweakVar) seen = As<MsgAddTweakVar>(message);
    };
    Object* object = NewModel();
    float value = 1.0f;
    object->AddTweakFloat("Group/Value", &value);
    // The message must carry the caller's own address; a copy of the value could not be tweaked.
    EXPECT_EQ(seen.variable, &value);
    EXPECT_STREQ(seen.path, "Group/Value");
    EXPECT_EQ(seen.mode[0], 'w');
    EXPECT_EQ(seen.type, 12);
}

}  // namespace
