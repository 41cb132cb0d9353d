/*
 * Writes and reads the level elements of enemies, barriers, switches, battles and events, and
 * rebuilds the links between them from stored numbers. WriteEventElement and ReadEventElement
 * branch on the object type in matching order, so each element is read back along the path that
 * wrote it. Writing hands out ids from two running counters and leaves them on the linked objects,
 * so a battle has to be written before the ground enemies and gates that carry its id. Reading
 * goes the other way round: a battle claims those objects from the snapshot, so they must be there
 * first. Event ids are matched against the pending lists of their targets, once when the event is
 * read and again in LinkLateEvents.
 */
#include <algorithm>
#include <cstdio>

#include "data/FileRanges.h"
#include "data/Serializer.h"
#include "objects/ObjectType.h"
#include "world/Battle.h"
#include "world/BattleGate.h"
#include "world/Hornet.h"
#include "world/Snail.h"
#include "world/Switch.h"
#include "world/SwitchGate.h"
#include "world/Tiger.h"
#include "world/VultureSpawner.h"
#include "world/Wall.h"

// The elements of enemies, barriers, switches, battles and event triggers,
// and the two numberings that store the links between them: battle ids tie
// enemies and battle gates to their battle, trigger ids tie event triggers to
// the objects they act on.

namespace {

// The three event families are stored differently: a switch event is a switch body plus an id, a
// trigger event an interactable part plus an id, and a battle event an id with an optional nested
// battle.
bool IsSwitchEvent(int32_t type) { return ObjectKind::Has(type, ObjectKind::kSwitchEvent); }
bool IsTriggerEvent(int32_t type) { return ObjectKind::Has(type, ObjectKind::kTriggerEvent); }
bool IsBattleEvent(int32_t type) { return ObjectKind::Has(type, ObjectKind::kBattleEvent); }

// Gives the battle id an object was read with. Kinds that keep no such id give -1, which can't
// match in ReadBattleBody because it searches for ids of 0 and above.
int32_t BattleIdOf(const Object* object) {
    switch (object->GetType()) {
        case ObjectType::Snail: return static_cast<const Snail*>(object)->m_battleId;
        case ObjectType::Tiger: return static_cast<const Tiger*>(object)->m_battleId;
        case ObjectType::BattleGate: return static_cast<const BattleGate*>(object)->m_battleId;
        default: return -1;
    }
}

// The element name stored for a kind, or null for a kind this code does not handle;
// WriteEventElement turns that null into a false result. The names are part of the file format, so
// changing one makes existing elements unreadable.
const char* EventElementName(int32_t type) {
    switch (type) {
        case ObjectType::Hornet: return "Hornet";
        case ObjectType::VultureSpawner: return "VultureSpawner";
        case ObjectType::Snail: return "Snail";
        case ObjectType::Tiger: return "Tiger";
        case ObjectType::Wall: return "Wall";
        case ObjectType::Gate: return "Gate";
        case ObjectType::BattleGate: return "BattleGate";
        case ObjectType::SwitchGate: return "SwitchGate";
        case ObjectType::Switch: return "Switch";
        case ObjectType::Battle: return "Battle";
        case ObjectType::CreateSwitch: return "CreateSwitch";
        case ObjectType::MoveSwitch: return "MoveSwitch";
        case ObjectType::DestroySwitch: return "DestroySwitch";
        case ObjectType::MoveTrigger: return "MoveTrigger";
        case ObjectType::CreateTrigger: return "CreateTrigger";
        case ObjectType::DestroyTrigger: return "DestroyTrigger";
        case ObjectType::CreateBattle: return "CreateBattle";
        case ObjectType::MoveBattle: return "MoveBattle";
        case ObjectType::DestroyBattle: return "DestroyBattle";
        default: return nullptr;
    }
}

// Inverse of EventElementName, found by trying the name of each listed kind. A new kind needs an
// entry both here and there: a kind listed here without a name would compare a string with a null
// pointer, and a kind named there but not listed could be written but not read. An unknown name
// gives 0, which ReadEventElement takes as failure.
int32_t EventElementType(const std::string& name) {
    for (int32_t type : {ObjectType::Hornet, ObjectType::VultureSpawner, ObjectType::Snail, ObjectType::Tiger,
                         ObjectType::Wall, ObjectType::Gate, ObjectType::BattleGate, ObjectType::SwitchGate,
                         ObjectType::Switch, ObjectType::Battle, ObjectType::CreateSwitch, ObjectType::MoveSwitch,
                         ObjectType::DestroySwitch, ObjectType::MoveTrigger, ObjectType::CreateTrigger,
                         ObjectType::DestroyTrigger, ObjectType::CreateBattle, ObjectType::MoveBattle,
                         ObjectType::DestroyBattle}) {
        if (name == EventElementName(type)) return type;
    }
    return 0;
}

}  // namespace

// ---- Shared bodies ------------------------------------------------------------

void Serializer::WriteSwitchBody(TiXmlElement& element, Switch& item) {
    WriteInteractablePart(element, item);
    xml::WriteInt(element, "ResetTime", item.m_resetTime);
    xml::WriteBool(element, "IsInAir", item.m_isInAir ? 1 : 0);
}

int32_t Serializer::ReadTileCount(const xml::Element* element) const {
    // A count the range refuses reads as a missing one: the barrage builds
    // its default stack.
    return ReadIntInRange(element, "TileCount", FileRange::kMinBarrageTiles, FileRange::kMaxBarrageTiles, -1,
                          m_levelFile);
}

void Serializer::ReadSwitchBody(Switch& item, const xml::Element* element) {
    ReadInteractablePart(element, item);
    // -1 is both the lowest accepted value and the fallback, so a missing reset time and a stored
    // -1 read the same.
    item.m_resetTime = ReadIntInRange(element, "ResetTime", -1, FileRange::kMaxMilliseconds, -1, m_levelFile);
    item.SetIsInAir(xml::ReadBool(element, "IsInAir"));
}

// Gives the event the next id and leaves that id with every live target. With the counter at 4 and
// two live targets, both pending lists gain 4, the element stores 4 and the counter moves to 5. An
// event without live targets still uses up an id. Whatever stores a target's pending list has to
// run after this.
void Serializer::WriteTriggerId(TiXmlElement& element, Trigger& trigger) {
    for (Interactable* target : trigger.LiveTargets()) target->m_pendingTriggerIds.push_back(m_nextTriggerId);
    xml::WriteInt(element, "Id", m_nextTriggerId);
    ++m_nextTriggerId;
}

// Writes a battle under the next battle id. Snails and tigers are stamped with the id, while
// hornets and vulture spawners are nested in the battle's element and need none. A ground enemy
// listed in two battles keeps the id of the one written last.
void Serializer::WriteBattleBody(TiXmlElement& element, Battle& battle) {
    WriteInteractablePart(element, battle);
    const int32_t id = m_nextBattleId;
    for (const ObjectPtr<Object>& entry : battle.m_members) {
        Object* member = entry.Get();
        if (member == nullptr) continue;
        switch (member->GetType()) {
            // Ground enemies are written among the objects, carrying the id.
            case ObjectType::Snail:
                static_cast<Snail*>(member)->m_battleId = id;
                break;
            case ObjectType::Tiger:
                static_cast<Tiger*>(member)->m_battleId = id;
                break;
            case ObjectType::Hornet:
            case ObjectType::VultureSpawner:
                WriteObjectElement(element, *member, true);
                break;
            default:
                break;
        }
    }
    xml::WriteInt(element, "Id", id);
    // The battle gate writer takes the id from this field, so a gate written before its battle
    // would store an outdated number.
    battle.m_battleId = id;
    ++m_nextBattleId;
}

// Restores a battle's members from two sources: objects in the snapshot that carry its id, then
// the enemies nested in its element. The saved member order is not kept: a battle saved as hornet,
// snail comes back as snail, hornet.
void Serializer::ReadBattleBody(const xml::Element* element, Battle& battle) {
    ReadInteractablePart(element, battle);
    const int32_t id = xml::ReadInt(element, "Id", -1);
    // Enemies outside every battle carry -1: a battle without an id claims
    // none of them.
    if (id >= 0) {
        for (Object* object : m_snapshot) {
            if (object == nullptr || object->IsDead() || BattleIdOf(object) != id) continue;
            // A gate with the battle's id is no member: the battle becomes one of its triggers.
            // With id 2, a snail carrying 2 joins the members and a battle gate carrying 2 gains
            // the battle as trigger.
            if (object->GetType() == ObjectType::BattleGate) {
                static_cast<BattleGate*>(object)->AddTrigger(&battle);
            } else {
                battle.m_members.push_back(object);
            }
        }
    }
    for (const char* kind : {"Hornet", "VultureSpawner"}) {
        for (const xml::Element* child : xml::Children(element, kind)) {
            Object* member = ReadEventElement(kind, child);
            if (member == nullptr) continue;
            member->SetParent(&battle);
            battle.m_members.push_back(member);
        }
    }
}

// Links the event to the targets already in the snapshot and records it for the second pass in
// LinkLateEvents. The event must still exist when that pass runs, since it is dereferenced there.
// An id of -1 is recorded too, but LinkTriggerId ignores it.
void Serializer::LinkEventTargets(const xml::Element* element, Trigger& trigger) {
    const int32_t id = xml::ReadInt(element, "Id", -1);
    LinkTriggerId(trigger, id);
    m_readEvents.emplace_back(&trigger, id);
}

// Adds the trigger to every live object waiting for the id. The first call builds an index from id
// to waiting places, so later calls need not scan the snapshot again while m_candidatesValid
// holds.
void Serializer::LinkTriggerId(Trigger& trigger, int32_t id) {
    // A missing "Id" reads -1, as do the missing entries of a pending list:
    // they name no event.
    if (id < 0) return;
    if (!m_candidatesValid) {
        // Pending lists only lose ids while a snapshot lasts, so the ids
        // waiting now are the only ones worth finding.
        m_pendingLinks.clear();
        for (Object* object : m_snapshot) {
            // The cast gives null for a null snapshot entry as well, so empty entries need no test
            // of their own.
            auto* interactable = dynamic_cast<Interactable*>(object);
            if (interactable == nullptr || interactable->IsDead()) continue;
            const std::vector<int32_t>& pending = interactable->m_pendingTriggerIds;
            for (std::size_t place = 0; place < pending.size(); ++place) {
                if (pending[place] >= 0) m_pendingLinks[pending[place]].push_back({interactable, place});
            }
        }
        m_candidatesValid = true;
    }
    auto waiting = m_pendingLinks.find(id);
    if (waiting == m_pendingLinks.end()) return;
    for (const PendingLink& link : waiting->second) {
        // An event is never made its own trigger, even if its pending list names its own id.
        if (link.waiter == &trigger) continue;
        std::vector<int32_t>& pending = link.waiter->m_pendingTriggerIds;
        // The index may be older than the list, so the place is checked again before use.
        if (link.place >= pending.size() || pending[link.place] != id) continue;
        // Linked: the entry names no event any more.
        pending[link.place] = -1;
        link.waiter->AddTrigger(&trigger);
    }
    m_pendingLinks.erase(waiting);
}

// Second linking pass, to be run once all objects have been read. It goes through every recorded
// event again; targets linked earlier hold -1 for that id and are not touched.
void Serializer::LinkLateEvents() {
    // Events mounted on an object were read before the objects of later
    // kinds existed; whoever still waits for one of their ids is linked now.
    RefreshObjectList();
    for (const auto& [trigger, id] : m_readEvents) LinkTriggerId(*trigger, id);
    // The ids numbered this file's events only: one left unlinked would name
    // another event once a save numbers them anew.
    for (Object* object : m_snapshot) {
        if (auto* interactable = dynamic_cast<Interactable*>(object)) interactable->m_pendingTriggerIds.clear();
    }
}

// ---- Writers --------------------------------------------------------------------

bool Serializer::WriteEventElement(TiXmlElement& parent, Object& object) {
    const int32_t type = object.GetType();
    const char* name = EventElementName(type);
    if (name == nullptr) return false;
    TiXmlElement* element = xml::AddElement(parent, name);
    if (IsBattleEvent(type)) {
        auto& battle = static_cast<Battle&>(object);
        // The nested element keeps two ids apart that share the name "Id": inside it stands the
        // battle id, on the event itself the trigger id. A battle event that has a parent stores
        // just its trigger id.
        if (!object.HasParent()) WriteBattleBody(*xml::AddElement(*element, "Battle"), battle);
        WriteTriggerId(*element, battle);
        return true;
    }
    if (type == ObjectType::Battle) {
        WriteBattleBody(*element, static_cast<Battle&>(object));
        return true;
    }
    if (type == ObjectType::Switch || IsSwitchEvent(type)) {
        WriteSwitchBody(*element, static_cast<Switch&>(object));
        if (IsSwitchEvent(type)) WriteTriggerId(*element, static_cast<Trigger&>(object));
        return true;
    }
    WriteInteractablePart(*element, object);
    switch (type) {
        case ObjectType::VultureSpawner: {
            auto& spawner = static_cast<VultureSpawner&>(object);
            xml::WriteInt(*element, "VultureType", spawner.m_vultureType);
            xml::WriteFloat(*element, "VultureSpeed", spawner.m_vultureSpeed);
            xml::WriteFloat(*element, "SpawnTime", spawner.m_spawnTime);
            // A path is stored just for the type that uses it, 0 for the line and 1 for the curve;
            // any other type stores none.
            if (spawner.m_vultureType == 0 && spawner.m_linePath != nullptr) WriteLineShape(*element, *spawner.m_linePath);
            if (spawner.m_vultureType == 1 && spawner.m_curvePath != nullptr) {
                WriteCurveShape(*element, *spawner.m_curvePath);
            }
            if (spawner.m_activationTrigger != nullptr) {
                WriteInteractablePart(*xml::AddElement(*element, "CheckpointTrigger"), *spawner.m_activationTrigger);
            }
            break;
        }
        case ObjectType::Snail: {
            auto& snail = static_cast<Snail&>(object);
            xml::WriteInt(*element, "Class", snail.m_classValue);
            xml::WriteBool(*element, "ClockWisePath", snail.m_clockWisePath ? 1 : 0);
            xml::WriteInt(*element, "BattleId", snail.m_battleId);
            xml::WriteVector3(*element, "PathStart", snail.m_pathStart);
            xml::WriteVector3(*element, "PathEnd", snail.m_pathEnd);
            break;
        }
        case ObjectType::Tiger: {
            auto& tiger = static_cast<Tiger&>(object);
            xml::WriteInt(*element, "Class", tiger.m_classValue);
            xml::WriteBool(*element, "ClockWisePath", tiger.m_clockWisePath ? 1 : 0);
            xml::WriteInt(*element, "BattleId", tiger.m_battleId);
            // The fourth component is a constant 0 and carries no information.
            xml::WriteVector4(*element, "PathStart", tiger.m_pathStart.x, tiger.m_pathStart.y, tiger.m_pathStart.z, 0.0f);
            xml::WriteVector4(*element, "PathEnd", tiger.m_pathEnd.x, tiger.m_pathEnd.y, tiger.m_pathEnd.z, 0.0f);
            break;
        }
        case ObjectType::Wall:
            xml::WriteInt(*element, "TileCount", static_cast<Wall&>(object).m_tileCount);
            break;
        case ObjectType::Gate:
            xml::WriteInt(*element, "TileCount", static_cast<Gate&>(object).m_tileCount);
            break;
        case ObjectType::BattleGate: {
            auto& gate = static_cast<BattleGate&>(object);
            xml::WriteInt(*element, "TileCount", gate.m_tileCount);
            // The gate's battle is the first battle among its triggers; a
            // gate that no battle opens stores no battle.
            int32_t battleId = -1;
            for (Trigger* trigger : gate.GetTriggers()) {
                if (trigger != nullptr && trigger->GetType() == ObjectType::Battle) {
                    battleId = static_cast<Battle*>(trigger)->m_battleId;
                    break;
                }
            }
            xml::WriteInt(*element, "BattleId", battleId);
            break;
        }
        case ObjectType::SwitchGate: {
            auto& gate = static_cast<SwitchGate&>(object);
            xml::WriteInt(*element, "TileCount", gate.m_tileCount);
            // Only the gate's own switches: an event acting on the gate is
            // written among the events and would come back as a switch.
            for (Trigger* trigger : gate.GetTriggers()) {
                if (trigger != nullptr && trigger->GetType() == ObjectType::Switch) {
                    WriteSwitchBody(*xml::AddElement(*element, "Switch"), static_cast<Switch&>(*trigger));
                }
            }
            break;
        }
        default:
            if (IsTriggerEvent(type)) WriteTriggerId(*element, static_cast<Trigger&>(object));
            break;
    }
    return true;
}

// ---- Readers --------------------------------------------------------------------

Object* Serializer::ReadEventElement(const char* name, const xml::Element* element) {
    const int32_t type = EventElementType(name);
    if (type == 0) return nullptr;
    Object* object = CreateObject(type);
    if (object == nullptr) return nullptr;

    if (IsBattleEvent(type)) {
        auto& battle = static_cast<Battle&>(*object);
        // The nested body may be absent, as for an event written with a parent; the event is still
        // linked and initialised.
        if (const xml::Element* body = xml::FirstChild(element, "Battle")) ReadBattleBody(body, battle);
        LinkEventTargets(element, battle);
        battle.Init();
        return object;
    }
    if (type == ObjectType::Battle) {
        ReadBattleBody(element, static_cast<Battle&>(*object));
        object->Init();
        return object;
    }
    if (type == ObjectType::Switch || IsSwitchEvent(type)) {
        ReadSwitchBody(static_cast<Switch&>(*object), element);
        if (IsSwitchEvent(type)) LinkEventTargets(element, static_cast<Trigger&>(*object));
        // A switch in the air has another shape, and with it another size.
        object->ComputeBounds();
        object->Init();
        return object;
    }

    ReadInteractablePart(element, *object);
    switch (type) {
        case ObjectType::VultureSpawner: {
            auto& spawner = static_cast<VultureSpawner&>(*object);
            spawner.m_vultureType = xml::ReadInt(element, "VultureType", -1);
            spawner.m_vultureSpeed = xml::ReadFloat(element, "VultureSpeed");
            spawner.m_spawnTime = xml::ReadFloat(element, "SpawnTime");
            // The type has to be read before this point, since it decides which shape is looked
            // up. A missing type reads -1 and leaves both paths as they were created.
            if (spawner.m_vultureType == 0 && spawner.m_linePath != nullptr) {
                ReadLineShape(xml::FirstChild(element, "LineShape"), *spawner.m_linePath);
            } else if (spawner.m_vultureType == 1 && spawner.m_curvePath != nullptr) {
                ReadCurveShape(xml::FirstChild(element, "CurveShape"), *spawner.m_curvePath);
            }
            spawner.ComputeBounds();
            // The activation trigger is created just when the element stores one. Its initial
            // shapes are removed before the stored values are read, so they don't remain beside
            // them.
            if (const xml::Element* checkpoint = xml::FirstChild(element, "CheckpointTrigger")) {
                if (auto* trigger = dynamic_cast<RigidBody*>(spawner.CreateActivationTrigger())) {
                    trigger->RemoveAllShapes();
                    ReadInteractablePart(checkpoint, *trigger);
                    trigger->Init();
                }
            }
            break;
        }
        case ObjectType::Snail: {
            auto& snail = static_cast<Snail&>(*object);
            snail.m_clockWisePath = xml::ReadBool(element, "ClockWisePath", true);
            snail.m_pathEnd = xml::ReadVector3(element, "PathEnd");
            snail.m_pathStart = xml::ReadVector3(element, "PathStart");
            // The id is merely kept here; ReadBattleBody finds the snail by it later. -1 leaves
            // the snail outside every battle.
            snail.m_battleId = xml::ReadInt(element, "BattleId", -1);
            break;
        }
        case ObjectType::Tiger: {
            auto& tiger = static_cast<Tiger&>(*object);
            tiger.m_clockWisePath = xml::ReadBool(element, "ClockWisePath", true);
            tiger.m_pathEnd = xml::ReadVector3(element, "PathEnd");
            tiger.m_pathStart = xml::ReadVector3(element, "PathStart");
            tiger.m_battleId = xml::ReadInt(element, "BattleId", -1);
            break;
        }
        case ObjectType::Wall:
            static_cast<Wall&>(*object).m_tileCount = ReadTileCount(element);
            break;
        case ObjectType::Gate:
            static_cast<Gate&>(*object).m_tileCount = ReadTileCount(element);
            break;
        case ObjectType::BattleGate: {
            auto& gate = static_cast<BattleGate&>(*object);
            gate.m_tileCount = ReadTileCount(element);
            gate.m_battleId = xml::ReadInt(element, "BattleId", -1);
            break;
        }
        case ObjectType::SwitchGate: {
            auto& gate = static_cast<SwitchGate&>(*object);
            gate.m_tileCount = ReadTileCount(element);
            for (const xml::Element* child : xml::Children(element, "Switch")) {
                // The nested switch comes back already initialised. The gate takes it both as
                // trigger and as child, and m_switchCount grows with m_switches. The gate's own
                // Init runs after this loop and so meets the full list.
                auto* item = dynamic_cast<Switch*>(ReadEventElement("Switch", child));
                if (item == nullptr) continue;
                gate.AddTrigger(item);
                item->SetParent(&gate);
                gate.m_switches.push_back(item);
                ++gate.m_switchCount;
            }
            break;
        }
        default:
            // Kinds without values of their own, such as the hornet, also end up here and need
            // nothing beyond the interactable part.
            if (IsTriggerEvent(type)) LinkEventTargets(element, static_cast<Trigger&>(*object));
            break;
    }
    // The kind's own values may have changed the object's size.
    object->ComputeBounds();
    object->Init();
    return object;
}
