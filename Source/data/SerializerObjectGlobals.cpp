/*
 * Moves per-kind tuning values between live objects and named elements of one XML file. A type is
 * first mapped to its element name, then WriteObjectGlobals and ReadObjectGlobals take the same
 * route through enemies, poles and a switch over the remaining types, so a value added to one
 * needs its counterpart in the other. Saving edits the loaded document, which keeps the elements
 * of kinds the level does not contain. Reading also creates some of the logic items that the
 * values belong to and adds to m_ballCounter. Both whole-level passes take their objects from
 * m_snapshot after refreshing it.
 */
#include <algorithm>

#include "data/FileRanges.h"
#include "data/Serializer.h"
#include "engine/Console.h"
#include "engine/MathUtil.h"
#include "logic/LevitationItem.h"
#include "logic/PathEffect.h"
#include "logic/ShieldEffect.h"
#include "logic/ShootEffect.h"
#include "logic/TubeLaneEffect.h"
#include "objects/ObjectType.h"
#include "physics/CircleShape.h"
#include "physics/Rope.h"
#include "world/BoosterTube.h"
#include "world/DeathBall.h"
#include "world/Edge.h"
#include "world/Enemy.h"
#include "world/Gate.h"
#include "world/Shield.h"
#include "world/Tiger.h"
#include "world/Trampoline.h"
#include "world/VacuumTube.h"
#include "world/Vine.h"
#include "world/VultureSpawner.h"
#include "world/ZepaBall.h"
#include "world/ZepaPod.h"

// Data/GameObjectGlobals.xml: the values all objects of one kind share. The
// editor's save updates the file from the first object of each kind in the
// level; every level read gives every object its kind's values and counts the
// level's balls on the way.

namespace {

// Null means the type has no shared values, and both the writer and the reader stop there. The
// three gate types share one element and so do the three switch types, so a value saved from one
// of them is read by all three. The spelling is part of the file format: Zepapod and Zepaball
// differ in case from the type names.
const char* GlobalsElementName(int32_t type) {
    switch (type) {
        case ObjectType::Snail: return "Snail";
        case ObjectType::Tiger: return "Tiger";
        case ObjectType::Hornet: return "Hornet";
        case ObjectType::VultureSpawner: return "VultureSpawner";
        case ObjectType::LaunchPole: return "LaunchPole";
        case ObjectType::SwingerPole: return "SwingerPole";
        case ObjectType::RotatorPole: return "RotatorPole";
        case ObjectType::BoosterTube: return "BoosterTube";
        case ObjectType::ZepaPod: return "Zepapod";
        case ObjectType::ZepaBall: return "Zepaball";
        case ObjectType::Gate:
        case ObjectType::BattleGate:
        case ObjectType::SwitchGate: return "Gate";
        case ObjectType::CreateSwitch:
        case ObjectType::MoveSwitch:
        case ObjectType::DestroySwitch: return "Switch";
        case ObjectType::Edge: return "Edge";
        case ObjectType::Vine: return "Vine";
        case ObjectType::Portal: return "Portal";
        case ObjectType::Trampoline: return "Trampoline";
        case ObjectType::VacuumTube: return "VacuumTube";
        case ObjectType::Shield: return "Shield";
        case ObjectType::DeathBall: return "DeathBall";
        default: return nullptr;
    }
}

// Each behaviour kind has its own child under the DeathBall element, so the settings of several
// kinds can stand side by side in the file.
const char* BehaviorElementName(int32_t kind) {
    switch (kind) {
        case DeathBallBehavior::Kind::Attack: return "AttackBehavior";
        case DeathBallBehavior::Kind::Follow: return "FollowBehavior";
        case DeathBallBehavior::Kind::Stalk: return "StalkBehavior";
        default: return nullptr;
    }
}

// These tests depend on the order of the ObjectType values. A type placed between the two ends is
// treated as part of the group, and for enemies that means a static_cast to Enemy once the type
// has an element name.
bool IsEnemy(int32_t type) { return type >= ObjectType::Snail && type <= ObjectType::VultureSpawner; }
bool IsPole(int32_t type) { return type >= ObjectType::LaunchPole && type <= ObjectType::RotatorPole; }

// Removes the child elements and leaves the attributes and other nodes.
void RemoveChildElements(TiXmlElement& element) {
    TiXmlNode* child = element.FirstChild();
    while (child != nullptr) {
        // RemoveChild deletes the node, so its successor has to be fetched beforehand.
        TiXmlNode* next = child->NextSibling();
        if (child->ToElement() != nullptr) element.RemoveChild(child);
        child = next;
    }
}

// Reusing an element keeps its place and its attributes, and stops repeated saves from piling up
// elements of the same name.
TiXmlElement* FindOrAdd(TiXmlElement& parent, const char* name) {
    if (TiXmlElement* found = xml::FirstChild(&parent, name)) return found;
    return xml::AddElement(parent, name);
}

// A vector child kept in place when present, so that the nodes around it stay.
void SetVector3(TiXmlElement& parent, const char* name, const Vector3& v) {
    if (TiXmlElement* found = xml::FirstChild(&parent, name)) {
        xml::WriteFloat(*found, "x", v.x);
        xml::WriteFloat(*found, "y", v.y);
        xml::WriteFloat(*found, "z", v.z);
        return;
    }
    xml::WriteVector3(parent, name, v);
}

// Both a missing and a zero Bloom become 1, so zero cannot be set through the file; a value such
// as 0.5 is kept.
float ReadBloom(const xml::Element* element) {
    const float bloom = xml::ReadFloat(element, "Bloom", 1.0f);
    return bloom == 0.0f ? 1.0f : bloom;
}

// The file holds one number for the scale, taken from the x axis when saving. An object scaled (2,
// 3, 2) is saved as 2 and comes back as (2, 2, 2).
void SetScale(Object& object, float scale) { object.m_scale = Vector3(scale, scale, scale); }

}  // namespace

// ---- Requests -------------------------------------------------------------------

bool Serializer::SaveGameObjectGlobals() {
    // The existing file is loaded first and then changed, since the level may hold only some of
    // the kinds. The result is false when the file cannot be parsed, with nothing written, and
    // otherwise whatever SaveDocument reports.
    const std::string path = FilePath(kObjectGlobalsPath);
    TiXmlDocument document;
    switch (xml::LoadDocument(document, path)) {
        case xml::LoadResult::kLoaded:
            break;
        case xml::LoadResult::kMissing:
            // The first save makes the file, so that the values are kept.
            ConsoleLine("Serializer", "%s did not exist; it is made from the level's objects", path.c_str());
            // A new document drops anything the failed load may have left in this one.
            document = TiXmlDocument();
            break;
        case xml::LoadResult::kUnparsable:
            // Writing would replace what the file holds with this level's
            // kinds alone; the loader has said what is wrong.
            return false;
    }
    TiXmlElement* root = xml::FirstElement(&document);
    // This serves a newly made document as well as a file without a root. An existing root is
    // accepted under whatever name it has.
    if (root == nullptr) root = xml::AddElement(document, "GameObjectGlobals");

    RefreshObjectList();
    std::vector<int32_t> written;
    for (Object* object : m_snapshot) {
        if (object == nullptr) continue;
        // The list holds types, not element names. If a level has a Gate and later a BattleGate,
        // both write the Gate element and the values of the BattleGate remain.
        if (std::find(written.begin(), written.end(), object->GetType()) != written.end()) continue;
        WriteObjectGlobals(*object, *root);
        // The type is noted even if its first object had nothing to give, such as a vine without a
        // rope; later objects of that type are not tried.
        written.push_back(object->GetType());
    }
    ForgetObjectList();
    return xml::SaveDocument(document, path);
}

// Without a readable file the objects keep the values they have. Balls are added to m_ballCounter
// without resetting it, so a second pass over the same objects would count them again.
void Serializer::ApplyGameObjectGlobals() {
    xml::Document document;
    if (xml::LoadDocument(document, FilePath(kObjectGlobalsPath)) != xml::LoadResult::kLoaded) return;
    RefreshObjectList();
    const xml::Element* root = xml::FirstElement(&document);
    if (root == nullptr) return;
    // A copy: the readers may make objects (a vine's rope) while this walks.
    const std::vector<Object*> objects = m_snapshot;
    for (Object* object : objects) {
        // Dead objects are passed over, so their balls do not enter the total either.
        if (object != nullptr && !object->IsDead()) ReadObjectGlobals(root, *object);
    }
}

// Gives one object its shared values, for instance when it is made outside a whole-level pass. The
// file is loaded anew on each call, and an enemy with balls or a ball given here also raises
// m_ballCounter.
void Serializer::LoadGameObjectGlobals(Interactable& interactable) {
    xml::Document document;
    if (xml::LoadDocument(document, FilePath(kObjectGlobalsPath)) != xml::LoadResult::kLoaded) return;
    if (const xml::Element* root = xml::FirstElement(&document)) ReadObjectGlobals(root, interactable);
}

// ---- One element ------------------------------------------------------------------

void Serializer::WriteObjectGlobals(Object& object, TiXmlElement& root) {
    const int32_t type = object.GetType();
    const char* name = GlobalsElementName(type);
    if (name == nullptr) return;
    // The element may still hold what an earlier save put there. Each branch below either
    // overwrites values in place or empties the element first, and that choice decides what
    // survives when the object lacks an item.
    TiXmlElement& element = *FindOrAdd(root, name);
    // Null for an object that is not an Interactable; the path effect helper then does nothing.
    auto* interactable = dynamic_cast<Interactable*>(&object);

    // Writes Bloom and PathScale from the object's path effects. The loop does not stop at the
    // first one: each match clears the children and writes again, so with two path effects the
    // values of the second remain.
    auto writePathEffects = [&]() {
        if (interactable == nullptr) return;
        for (LogicItem* item : interactable->GetItems()) {
            if (item == nullptr || !LogicItemType::IsPathEffect(item->GetType())) continue;
            const auto* effect = static_cast<const PathEffect*>(item);
            // WriteVector3 adds a child element, so without this each save would leave one more
            // PathScale. Attributes are not touched, which lets the callers write Scale before or
            // after this.
            RemoveChildElements(element);
            xml::WriteFloat(element, "Bloom", effect->m_bloom);
            xml::WriteVector3(element, "PathScale", effect->m_scale);
        }
    };

    // Enemies share one set of values, followed by the extras of the single types. The branch
    // returns, so enemy types never reach the switch further down.
    if (IsEnemy(type)) {
        auto& enemy = static_cast<Enemy&>(object);
        xml::WriteFloat(element, "Scale", object.m_scale.x);
        xml::WriteFloat(element, "Speed", enemy.m_speed);
        xml::WriteInt(element, "ZepaballCount", enemy.m_ballCount);
        xml::WriteFloat(element, "RotateSpeed", enemy.m_rotationSpeed);
        // An enemy without this item leaves a SplashEffect element from an earlier save as it was.
        // The same holds for Levitation and ShootEffect below.
        if (auto* splash = static_cast<ParticleEffectItem*>(enemy.FindItem(LogicItemType::SplashEffect))) {
            WriteParticleBlock(*FindOrAdd(element, "SplashEffect"), *splash);
        }
        if (type == ObjectType::Tiger) xml::WriteInt(element, "HissDuration", static_cast<Tiger&>(object).m_hissDuration);
        if (type == ObjectType::Hornet) {
            if (auto* levitation = static_cast<LevitationItem*>(enemy.FindItem(LogicItemType::Levitation))) {
                TiXmlElement& child = *FindOrAdd(element, "Levitation");
                xml::WriteFloat(child, "Force", levitation->m_force);
                xml::WriteFloat(child, "Frequency", levitation->m_frequency);
                xml::WriteFloat(child, "Damping", levitation->m_damping);
            }
        }
        if (type == ObjectType::VultureSpawner) {
            auto& spawner = static_cast<VultureSpawner&>(object);
            xml::WriteFloat(element, "VultureOffset", spawner.m_vultureOffset);
            xml::WriteFloat(element, "VultureShootTime", spawner.m_shootTime);
            xml::WriteFloat(element, "InnerSoundRadius", spawner.m_innerSoundRadius);
            xml::WriteFloat(element, "OuterSoundRadius", spawner.m_outerSoundRadius);
            if (auto* shoot = static_cast<ShootEffect*>(enemy.FindItem(LogicItemType::ShootEffect))) {
                TiXmlElement& child = *FindOrAdd(element, "ShootEffect");
                // The common particle values and the separation go into the same child, and the
                // reader takes both from there.
                WriteParticleBlock(child, *shoot);
                xml::WriteFloat(child, "Separation", shoot->m_separation);
            }
        }
        return;
    }
    if (IsPole(type)) {
        writePathEffects();
        xml::WriteFloat(element, "Scale", object.m_scale.x);
        return;
    }

    switch (type) {
        case ObjectType::Portal:
            // An element of an older layout is emptied first.
            if (xml::FirstChild(&element, "BoxShape") != nullptr) RemoveChildElements(element);
            xml::WriteFloat(element, "Scale", object.m_scale.x);
            writePathEffects();
            break;
        case ObjectType::BoosterTube: {
            auto& tube = static_cast<BoosterTube&>(object);
            // The element is rebuilt from nothing because the colours are added as new children. A
            // tube without a lane effect thus also drops a TubeLaneEffect saved before, unlike the
            // enemy items above.
            RemoveChildElements(element);
            xml::WriteFloat(element, "StartRingZOffset", tube.m_startRingZOffset);
            if (auto* lanes = static_cast<TubeLaneEffect*>(tube.FindItem(LogicItemType::TubeLaneEffect))) {
                TiXmlElement& child = *xml::AddElement(element, "TubeLaneEffect");
                WriteParticleBlock(child, *lanes);
                // The colours have three components in memory; the fourth is written as 0 and the
                // reader takes back only three.
                xml::WriteVector4(child, "ColorA", lanes->m_colorA.x, lanes->m_colorA.y, lanes->m_colorA.z, 0.0f);
                xml::WriteVector4(child, "ColorB", lanes->m_colorB.x, lanes->m_colorB.y, lanes->m_colorB.z, 0.0f);
            }
            break;
        }
        case ObjectType::ZepaPod: {
            auto& pod = static_cast<ZepaPod&>(object);
            // The offsets are changed in place, so the pod's element needs no clearing and keeps
            // its other children.
            SetVector3(element, "EntranceOffset", pod.m_entranceOffset);
            SetVector3(element, "CoreOffset", pod.m_coreOffset);
            xml::WriteFloat(element, "EntranceRadius", pod.m_entranceRadius);
            xml::WriteFloat(element, "RotationSpeed", pod.m_rotationSpeed);
            xml::WriteFloat(element, "CoreRadius", pod.m_coreRadius);
            // The attribute names differ from the members: CameraSpeed carries m_cameraSlowDown,
            // and CameraOffset carries the single number m_cameraOffsetValue, not the vector that
            // the Object block stores under the same name.
            xml::WriteFloat(element, "CameraSpeed", pod.m_cameraSlowDown);
            xml::WriteFloat(element, "CameraOffset", pod.m_cameraOffsetValue);
            xml::WriteFloat(element, "LevelSplashRadius", pod.m_levelSplashRadius);
            break;
        }
        case ObjectType::ZepaBall: {
            auto& ball = static_cast<ZepaBall&>(object);
            if (auto* pop = static_cast<ParticleEffectItem*>(ball.FindItem(LogicItemType::PopEffect))) {
                WriteParticleBlock(*FindOrAdd(element, "PopEffect"), *pop);
            }
            xml::WriteFloat(element, "AttractionForce", ball.m_attractionForce);
            xml::WriteFloat(element, "Scale", object.m_scale.x);
            break;
        }
        case ObjectType::Gate:
        case ObjectType::BattleGate:
        case ObjectType::SwitchGate: {
            auto& gate = static_cast<Gate&>(object);
            const GateMovement* movement = gate.m_movement;
            // The speeds live in the movement object. A gate without one writes 0 for all three
            // values, the area included.
            xml::WriteFloat(element, "OpenSpeed", movement != nullptr ? movement->m_openSpeed : 0.0f);
            xml::WriteFloat(element, "CloseSpeed", movement != nullptr ? movement->m_closeSpeed : 0.0f);
            xml::WriteFloat(element, "AreaOfEffect", movement != nullptr ? gate.m_areaOfEffect : 0.0f);
            break;
        }
        case ObjectType::CreateSwitch:
        case ObjectType::MoveSwitch:
        case ObjectType::DestroySwitch:
            xml::WriteFloat(element, "Scale", object.m_scale.x);
            break;
        case ObjectType::Edge:
            xml::WriteFloat(element, "InclineValue", static_cast<Edge&>(object).m_incline);
            break;
        case ObjectType::Vine: {
            // A vine without its rope has no values to give.
            if (Rope* rope = static_cast<Vine&>(object).GetRope()) {
                // This is the length of one segment, not of the whole rope.
                xml::WriteFloat(element, "Length", rope->m_segmentLength);
                xml::WriteInt(element, "Relaxation", rope->m_relaxation);
            }
            break;
        }
        case ObjectType::Trampoline: {
            auto& trampoline = static_cast<Trampoline&>(object);
            xml::WriteFloat(element, "Scale", object.m_scale.x);
            xml::WriteFloat(element, "BoingAmplitude", trampoline.m_bounceAmplitude);
            xml::WriteFloat(element, "BoingFrequency", trampoline.m_bounceFrequency);
            xml::WriteFloat(element, "BoingDamping", trampoline.m_bounceDamping);
            xml::WriteFloat(element, "TrampolineForce", trampoline.m_trampolineForce);
            break;
        }
        case ObjectType::VacuumTube: {
            auto& tube = static_cast<VacuumTube&>(object);
            // The entrance is the second shape of the tube and counts only if it is a circle;
            // otherwise the radius is written as 0. The reader depends on the same position in the
            // list.
            const auto* entrance =
                tube.m_shapes.size() >= 2 ? dynamic_cast<const CircleShape*>(tube.m_shapes[1]) : nullptr;
            xml::WriteFloat(element, "EntranceRadius", entrance != nullptr ? entrance->m_radius : 0.0f);
            xml::WriteFloat(element, "EntranceAngle", tube.m_entranceAngle);
            xml::WriteFloat(element, "MaxSpeed", tube.m_maxSpeed);
            break;
        }
        case ObjectType::Shield: {
            auto& shield = static_cast<Shield&>(object);
            // Clearing first means a shield without its effect also removes a ShieldEffect saved
            // earlier. The ball count is an attribute and is not affected by this.
            RemoveChildElements(element);
            if (auto* effect = static_cast<ShieldEffect*>(shield.FindItem(LogicItemType::ShieldEffect))) {
                TiXmlElement& child = *xml::AddElement(element, "ShieldEffect");
                WriteParticleBlock(child, *effect);
                // The stored radius is written, not m_radius. The reader sets both from this
                // number, so a differing m_radius at the time of saving does not reach the file.
                xml::WriteFloat(child, "Radius", effect->m_storedRadius);
            }
            xml::WriteFloat(element, "TotalZepaballCount", shield.m_totalBallCount);
            break;
        }
        case ObjectType::DeathBall: {
            auto& ball = static_cast<DeathBall&>(object);
            xml::WriteFloat(element, "Scale", object.m_scale.x);
            // A ball without a behaviour has saved its scale by now and leaves the behaviour
            // blocks alone.
            if (ball.m_behavior == nullptr) break;
            const char* behavior = BehaviorElementName(ball.m_behavior->GetType());
            if (behavior == nullptr) break;
            TiXmlElement& child = *FindOrAdd(element, behavior);
            // Only the block of this ball's behaviour is emptied and written anew. With a
            // following ball, for example, AttackBehavior and StalkBehavior keep their saved
            // values.
            RemoveChildElements(child);
            WriteBehavior(child, *ball.m_behavior);
            break;
        }
        default:
            break;
    }
}

// Copies the values of the matching element into one object. Items are fetched with GetOrAddItem
// where the file has a block for them, so reading can add items to the object; path effects are
// the exception and are only filled if already there.
void Serializer::ReadObjectGlobals(const xml::Element* root, Object& object) {
    const int32_t type = object.GetType();
    const char* name = GlobalsElementName(type);
    if (name == nullptr) return;
    const xml::Element* element = xml::FirstChild(root, name);
    // Without an element the object stays as it is. A ball is then not counted either, because
    // counting happens in the branches below.
    if (element == nullptr) return;
    auto* interactable = dynamic_cast<Interactable*>(&object);

    auto readPathEffect = [&]() {
        PathEffect* effect = interactable != nullptr ? interactable->FindPathEffect() : nullptr;
        if (effect == nullptr) return;
        effect->m_scale = xml::ReadVector3(element, "PathScale");
        effect->m_bloom = ReadBloom(element);
    };

    if (IsEnemy(type)) {
        auto& enemy = static_cast<Enemy&>(object);
        enemy.m_speed = xml::ReadFloat(element, "Speed");
        enemy.m_rotationSpeed = xml::ReadFloat(element, "RotateSpeed");
        // The bounds passed are -1 and kMaxEnemyBalls, and the last -1 is the value for a missing
        // attribute.
        enemy.m_ballCount =
            ReadIntInRange(element, "ZepaballCount", -1, FileRange::kMaxEnemyBalls, -1, kObjectGlobalsPath);
        SetScale(object, xml::ReadFloat(element, "Scale"));
        // -1 (no attribute) means no balls, and takes none off the total.
        if (enemy.m_ballCount > 0) m_ballCounter = SaturatingAdd(m_ballCounter, enemy.m_ballCount);
        if (const xml::Element* splash = xml::FirstChild(element, "SplashEffect")) {
            // The item is made only when the file has a block for it. The enemy's own pointer is
            // then set to the same item that the item list holds, so the two must be kept in step.
            if (auto* item = static_cast<ParticleEffectItem*>(enemy.GetOrAddItem(LogicItemType::SplashEffect))) {
                ReadParticleBlock(splash, *item);
                enemy.m_splashEffect = item;
            }
        }
        switch (type) {
            case ObjectType::Tiger:
                // A missing duration reads as -1, and the upper bound shows that the unit is
                // milliseconds.
                static_cast<Tiger&>(object).m_hissDuration =
                    ReadIntInRange(element, "HissDuration", -1, FileRange::kMaxMilliseconds, -1, kObjectGlobalsPath);
                break;
            case ObjectType::Hornet:
                if (const xml::Element* child = xml::FirstChild(element, "Levitation")) {
                    if (auto* item = static_cast<LevitationItem*>(enemy.GetOrAddItem(LogicItemType::Levitation))) {
                        item->m_force = xml::ReadFloat(child, "Force");
                        item->m_frequency = xml::ReadFloat(child, "Frequency");
                        item->m_damping = xml::ReadFloat(child, "Damping");
                    }
                }
                break;
            case ObjectType::VultureSpawner: {
                auto& spawner = static_cast<VultureSpawner&>(object);
                spawner.m_vultureOffset = xml::ReadFloat(element, "VultureOffset");
                spawner.m_shootTime = xml::ReadFloat(element, "VultureShootTime");
                spawner.m_innerSoundRadius = xml::ReadFloat(element, "InnerSoundRadius");
                spawner.m_outerSoundRadius = xml::ReadFloat(element, "OuterSoundRadius");
                if (const xml::Element* child = xml::FirstChild(element, "ShootEffect")) {
                    if (auto* item = static_cast<ShootEffect*>(enemy.GetOrAddItem(LogicItemType::ShootEffect))) {
                        // Fills the common particle values first and then the one value particular
                        // to this effect, in the same child the writer used.
                        ReadParticleBlock(child, *item);
                        item->m_separation = xml::ReadFloat(child, "Separation");
                        spawner.m_shootEffect = item;
                    }
                }
                break;
            }
            default:
                break;
        }
        return;
    }
    if (IsPole(type)) {
        // The path effect is filled only if the pole already has one; the scale is set in either
        // case.
        readPathEffect();
        SetScale(object, xml::ReadFloat(element, "Scale"));
        return;
    }

    switch (type) {
        case ObjectType::Portal:
            SetScale(object, xml::ReadFloat(element, "Scale"));
            readPathEffect();
            break;
        case ObjectType::BoosterTube: {
            auto& tube = static_cast<BoosterTube&>(object);
            tube.m_startRingZOffset = xml::ReadFloat(element, "StartRingZOffset");
            if (const xml::Element* child = xml::FirstChild(element, "TubeLaneEffect")) {
                if (auto* lanes = static_cast<TubeLaneEffect*>(tube.GetOrAddItem(LogicItemType::TubeLaneEffect))) {
                    ReadParticleBlock(child, *lanes);
                    lanes->m_colorA = xml::ReadVector3(child, "ColorA");
                    lanes->m_colorB = xml::ReadVector3(child, "ColorB");
                    // The lanes are built from the tube's curve as it stands now, so the curve
                    // must be loaded before the shared values are applied. The particle values and
                    // colours are set first, so they are in place when the lanes are built.
                    lanes->BuildLanes(tube.GetCurve());
                    tube.m_laneEffect = lanes;
                }
            }
            break;
        }
        case ObjectType::ZepaPod: {
            auto& pod = static_cast<ZepaPod&>(object);
            pod.m_entranceOffset = xml::ReadVector3(element, "EntranceOffset");
            pod.m_coreOffset = xml::ReadVector3(element, "CoreOffset");
            pod.m_entranceRadius = xml::ReadFloat(element, "EntranceRadius");
            pod.m_rotationSpeed = xml::ReadFloat(element, "RotationSpeed");
            pod.m_coreRadius = xml::ReadFloat(element, "CoreRadius");
            pod.m_cameraSlowDown = xml::ReadFloat(element, "CameraSpeed");
            pod.m_cameraOffsetValue = xml::ReadFloat(element, "CameraOffset");
            pod.m_levelSplashRadius = xml::ReadFloat(element, "LevelSplashRadius");
            break;
        }
        case ObjectType::ZepaBall: {
            auto& ball = static_cast<ZepaBall&>(object);
            ball.m_attractionForce = xml::ReadFloat(element, "AttractionForce");
            // A diamond keeps its own size.
            if (ball.m_ballKind != 2) SetScale(object, xml::ReadFloat(element, "Scale"));
            // Unlike the enemy items, the pop effect is requested even when the file has no block
            // for it, and m_popEffect is set in either case. The block, if there is one, then
            // fills the item.
            auto* pop = static_cast<ParticleEffectItem*>(ball.GetOrAddItem(LogicItemType::PopEffect));
            ball.m_popEffect = pop;
            if (const xml::Element* child = xml::FirstChild(element, "PopEffect"); child != nullptr && pop != nullptr) {
                ReadParticleBlock(child, *pop);
            }
            // Each ball adds exactly one, diamonds included, on top of the balls that enemies
            // carry.
            m_ballCounter = SaturatingAdd(m_ballCounter, 1);
            break;
        }
        case ObjectType::Gate:
        case ObjectType::BattleGate:
        case ObjectType::SwitchGate: {
            auto& gate = static_cast<Gate&>(object);
            // The speeds have nowhere to go without a movement, and the area of effect is then
            // left unchanged as well.
            if (gate.m_movement == nullptr) break;
            gate.m_movement->m_openSpeed = xml::ReadFloat(element, "OpenSpeed");
            gate.m_movement->m_closeSpeed = xml::ReadFloat(element, "CloseSpeed");
            gate.m_areaOfEffect = xml::ReadFloat(element, "AreaOfEffect");
            break;
        }
        case ObjectType::CreateSwitch:
        case ObjectType::MoveSwitch:
        case ObjectType::DestroySwitch: {
            const float size = xml::ReadFloat(element, "Scale");
            // Switches and trampolines take their scale through SetSize, with the same number for
            // all three axes, where the other kinds have m_scale set directly.
            object.SetSize(size, size, size);
            break;
        }
        case ObjectType::Trampoline: {
            auto& trampoline = static_cast<Trampoline&>(object);
            const float size = xml::ReadFloat(element, "Scale");
            object.SetSize(size, size, size);
            trampoline.m_bounceAmplitude = xml::ReadFloat(element, "BoingAmplitude");
            trampoline.m_bounceFrequency = xml::ReadFloat(element, "BoingFrequency");
            trampoline.m_bounceDamping = xml::ReadFloat(element, "BoingDamping");
            trampoline.m_trampolineForce = xml::ReadFloat(element, "TrampolineForce");
            break;
        }
        case ObjectType::Edge:
            static_cast<Edge&>(object).m_incline = xml::ReadFloat(element, "InclineValue");
            break;
        case ObjectType::Vine: {
            auto& vine = static_cast<Vine&>(object);
            // The rope is made on demand so that the values have something to be stored in. This
            // is what can add objects during a whole-level pass.
            if (vine.GetRope() == nullptr) vine.CreateRope();
            if (Rope* rope = vine.GetRope()) {
                rope->m_segmentLength = xml::ReadFloat(element, "Length");
                rope->SetRelaxation(
                    ReadIntInRange(element, "Relaxation", -1, FileRange::kMaxRelaxation, -1, kObjectGlobalsPath));
            }
            break;
        }
        case ObjectType::VacuumTube: {
            auto& tube = static_cast<VacuumTube&>(object);
            const float radius = xml::ReadFloat(element, "EntranceRadius");
            // The radius is applied only to a circle in second place, the one the writer takes it
            // from, so the tube's shapes must exist before this runs. The angle and speed are set
            // regardless.
            if (tube.m_shapes.size() >= 2) {
                if (auto* entrance = dynamic_cast<CircleShape*>(tube.m_shapes[1])) entrance->m_radius = radius;
            }
            tube.m_entranceAngle = xml::ReadFloat(element, "EntranceAngle");
            tube.m_maxSpeed = xml::ReadFloat(element, "MaxSpeed");
            break;
        }
        case ObjectType::Shield: {
            auto& shield = static_cast<Shield&>(object);
            // Kept as a float on both sides, and not added to m_ballCounter.
            shield.m_totalBallCount = xml::ReadFloat(element, "TotalZepaballCount");
            if (const xml::Element* child = xml::FirstChild(element, "ShieldEffect")) {
                if (auto* effect = static_cast<ShieldEffect*>(shield.GetOrAddItem(LogicItemType::ShieldEffect))) {
                    ReadParticleBlock(child, *effect);
                    effect->m_radius = xml::ReadFloat(child, "Radius");
                    // Both radii start out equal; the stored one is what a later save writes back.
                    effect->m_storedRadius = effect->m_radius;
                }
            }
            break;
        }
        case ObjectType::DeathBall: {
            auto& ball = static_cast<DeathBall&>(object);
            SetScale(object, xml::ReadFloat(element, "Scale"));
            // A ball without a behaviour gets its scale only, and its bounds are not computed
            // here.
            if (ball.m_behavior == nullptr) break;
            const char* behavior = BehaviorElementName(ball.m_behavior->GetType());
            // Only the block of the ball's current behaviour is read, so the behaviour must be
            // chosen before the shared values are applied. Blocks of other kinds are ignored, and
            // a missing block leaves the behaviour's settings alone while the bounds are still
            // computed.
            if (const xml::Element* child = behavior != nullptr ? xml::FirstChild(element, behavior) : nullptr) {
                ReadBehavior(child, *ball.m_behavior);
            }
            // The ball's bounds are its behaviour's reach, known only now.
            ball.ComputeBounds();
            break;
        }
        default:
            break;
    }
}
