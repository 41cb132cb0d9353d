// The level reader's fast paths give the same level as the plain read: a
// generated level of every common kind (balls, poles, snails, land outlines,
// art props with logic items, trampolines, rings, and move triggers linked to
// several objects) read back writes the very file it was read from, whether
// its document was parsed by the read itself or handed over by a check made
// before it; and a document kept by a check is never used for a file that
// changed after it.

#include <gtest/gtest.h>

#include <map>

#include "LevelTestSupport.h"
#include "logic/LevitationItem.h"
#include "logic/RotationItem.h"
#include "objects/Interactable.h"
#include "objects/ObjectType.h"
#include "world/Land.h"
#include "world/LaunchPole.h"
#include "world/MoveTrigger.h"
#include "world/Snail.h"

namespace {

class LevelLoadPath : public LevelFixture {
protected:
    // Builds and writes the level; answers the live objects by type.
    std::map<int32_t, int> WriteMixedLevel(const std::string& name, int count) {
        LevelState& level = NewLevel(name);
        std::vector<Interactable*> recent;
        for (int i = 0; i < count; ++i) {
            const float x = static_cast<float>(i) * 40.0f;
            Object* object = nullptr;
            switch (i % 8) {
                case 0:
                case 1:
                    object = Create(ObjectType::ZepaBall);
                    break;
                case 2:
                    object = Create(ObjectType::LaunchPole);
                    static_cast<LaunchPole*>(object)->m_force = 600.0f + static_cast<float>(i);
                    break;
                case 3:
                    object = Create(ObjectType::Snail);
                    static_cast<Snail*>(object)->m_pathEnd = Vector3(x + 300.0f, 5.0f, 0.0f);
                    break;
                case 4: {
                    auto* land = static_cast<Land*>(Create(ObjectType::Land));
                    land->BuildShapes();
                    for (int p = 0; p < 6; ++p) {
                        land->AddVertex(x + 30.0f * static_cast<float>(p % 3), (p < 3 ? 0.0f : 80.0f), -200.0f);
                    }
                    land->ClosePolygon(false);
                    object = land;
                    break;
                }
                case 5: {
                    auto* prop = static_cast<Interactable*>(Create(ObjectType::ArtProp));
                    static_cast<RotationItem*>(prop->GetOrAddItem(LogicItemType::Rotation))->m_totalAngle =
                        10.0f + static_cast<float>(i);
                    static_cast<LevitationItem*>(prop->GetOrAddItem(LogicItemType::Levitation))->m_force = 5.0f;
                    object = prop;
                    break;
                }
                case 6:
                    object = Create(ObjectType::Trampoline);
                    break;
                default:
                    object = Create(ObjectType::BoosterRing);
                    break;
            }
            EXPECT_NE(object, nullptr) << i;
            if (object == nullptr) continue;
            object->m_position = Vector4(x, 100.0f + static_cast<float>(i % 7), -200.0f, 0.0f);
            if (auto* interactable = dynamic_cast<Interactable*>(object)) recent.push_back(interactable);
            if ((i + 1) % 20 == 0) {
                auto* trigger = static_cast<MoveTrigger*>(Create(ObjectType::MoveTrigger));
                for (std::size_t t = 0; t < 3 && t < recent.size(); ++t) {
                    recent[recent.size() - 1 - 5 * t % recent.size()]->AddTrigger(trigger);
                }
                recent.clear();
            }
        }
        EXPECT_TRUE(Save(level));
        return Counts();
    }

    std::map<int32_t, int> Counts() {
        std::map<int32_t, int> counts;
        ObjectManager& manager = engine->GetObjectManager();
        for (Object* o = manager.First(); o != nullptr && o != manager.End(); o = o->m_next) {
            if (!o->IsDead()) ++counts[o->GetType()];
        }
        return counts;
    }

    std::string LevelFile(const std::string& name) { return scratch.Path("Assets/Levels/" + name + ".xml"); }
};

TEST_F(LevelLoadPath, ALevelReadBackWritesTheFileItWasReadFromWithOrWithoutAHandedOverDocument) {
    const std::map<int32_t, int> made = WriteMixedLevel("Mixed", 240);
    ASSERT_GT(made.at(ObjectType::MoveTrigger), 0);
    // Once read and written, the file holds what a read makes of it (a new
    // object's unset fields take their read defaults): that is the text
    // every later read must write again.
    Restart();
    LevelState* first = Load("Mixed");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(Save(*first));
    const std::string written = LevelText("Mixed");

    for (bool checkedFirst : {false, true}) {
        SCOPED_TRACE(checkedFirst ? "document handed over by the check" : "document parsed by the read");
        Restart();
        if (checkedFirst) {
            ASSERT_EQ(serializer().ParseLevelFile(LevelFile("Mixed")), xml::LoadResult::kLoaded);
        }
        LevelState* level = Load("Mixed");
        ASSERT_NE(level, nullptr);
        std::map<int32_t, int> loaded = Counts();
        // The read makes the characters and the level's own light as well.
        for (const auto& [type, count] : made) EXPECT_EQ(loaded[type], count) << "type " << type;
        ASSERT_TRUE(Save(*level));
        const std::string again = LevelText("Mixed");
        EXPECT_TRUE(again == written) << FirstDifference(written, again);
    }
}

TEST_F(LevelLoadPath, AKeptDocumentIsNotUsedForAFileThatChangedOrForAnotherFile) {
    WriteLevel("Small", MinimalLevel("Small", "<ZepaBall Type=\"0\">" + Blocks(10.0f) + "</ZepaBall>\n"));
    WriteLevel("Other", MinimalLevel("Other", ""));
    ASSERT_EQ(serializer().ParseLevelFile(LevelFile("Small")), xml::LoadResult::kLoaded);
    // Changed after the check: two balls now.
    WriteLevel("Small", MinimalLevel("Small", "<ZepaBall Type=\"0\">" + Blocks(10.0f) + "</ZepaBall>\n" +
                                                  "<ZepaBall Type=\"0\">" + Blocks(90.0f) + "</ZepaBall>\n"));
    ASSERT_NE(Load("Small"), nullptr);
    EXPECT_EQ(OfType(ObjectType::ZepaBall).size(), 2u);

    Restart();
    ASSERT_EQ(serializer().ParseLevelFile(LevelFile("Small")), xml::LoadResult::kLoaded);
    ASSERT_NE(Load("Other"), nullptr);
    EXPECT_TRUE(OfType(ObjectType::ZepaBall).empty()) << "the other level's document was read";
    // The check's document went with that read; the next read parses.
    ASSERT_NE(Load("Small"), nullptr);
    EXPECT_EQ(OfType(ObjectType::ZepaBall).size(), 2u);

    // A file that cannot be read keeps nothing.
    EXPECT_EQ(serializer().ParseLevelFile(LevelFile("Missing")), xml::LoadResult::kMissing);
}

}  // namespace
