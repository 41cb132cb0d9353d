/*
 * Turns level scenery into XML elements and back, with one lookup from type id to element name and
 * another from name to type id. Both directions work in two steps: a first switch handles the
 * blocks that a family of kinds shares (interactable, collection, basis or model), and a second
 * one handles what belongs to a single kind. The writer returns whether it took the object, the
 * reader a new object or null. While reading, an object's values are filled in before its Init is
 * called. Attribute names are plain strings on both sides, so a change to one side needs the same
 * change on the other.
 */
#include <algorithm>
#include <cstring>

#include "data/Serializer.h"
#include "engine/Console.h"
#include "logic/CameraPose.h"
#include "objects/Basis.h"
#include "objects/CircleCollection.h"
#include "objects/CurveCollection.h"
#include "objects/LineCollection.h"
#include "objects/ObjectType.h"
#include "physics/CircleShape.h"
#include "physics/CurveShape.h"
#include "physics/LineShape.h"
#include "physics/PolygonShape.h"
#include "rendering/MeshRenderable.h"
#include "world/ArtProp.h"
#include "world/BoosterTube.h"
#include "world/CameraTrigger.h"
#include "world/DeathBall.h"
#include "world/DirectiveTrigger.h"
#include "world/Edge.h"
#include "world/Land.h"
#include "world/LaunchPole.h"
#include "world/Portal.h"
#include "world/PortalTunnel.h"
#include "world/RotatorPole.h"
#include "world/SwingerPole.h"
#include "world/VacuumTube.h"
#include "world/ZepaBall.h"

// The elements of scenery, toys, collectibles, cameras and traps: each kind's
// own attributes and children after the interactable blocks.

namespace {

// The element name of a kind this file writes, or null.
const char* SceneryElementName(int32_t type) {
    // Two pairs of kinds share a name here: both planets are "Planet" and both death triggers are
    // "DeathTrigger". The name alone can't restore them, so WriteSceneryElement also stores the
    // type id in the element.
    switch (type) {
        case ObjectType::LaunchPole: return "LaunchPole";
        case ObjectType::SwingerPole: return "SwingerPole";
        case ObjectType::RotatorPole: return "RotatorPole";
        case ObjectType::RotatorPlanet:
        case ObjectType::MagnetPlanet: return "Planet";
        case ObjectType::CameraTrigger: return "Camera";
        case ObjectType::LogicalDeathTrigger:
        case ObjectType::DeathTrigger: return "DeathTrigger";
        case ObjectType::Land: return "Land";
        case ObjectType::ZepaBall: return "ZepaBall";
        case ObjectType::BoosterTube: return "BoosterTube";
        case ObjectType::BoosterRing: return "BoosterRing";
        case ObjectType::ArtProp: return "ArtProp";
        case ObjectType::Edge: return "Edge";
        case ObjectType::PortalTunnel: return "PortalTunnel";
        case ObjectType::Trampoline: return "Trampoline";
        case ObjectType::VacuumTube: return "VacuumTube";
        case ObjectType::DeathBall: return "DeathBall";
        case ObjectType::LineCollection: return "LineCollection";
        case ObjectType::CircleCollection: return "CircleCollection";
        case ObjectType::CurveCollection: return "CurveCollection";
        case ObjectType::ArtPropBasis: return "ArtPropBasis";
        case ObjectType::LandBasis: return "LandBasis";
        case ObjectType::DirectiveTrigger: return "DirectiveTrigger";
        case ObjectType::FogPlane: return "FogPlane";
        // Null makes WriteSceneryElement return false before it has added anything to the parent.
        default: return nullptr;
    }
}

// The type id a scenery element creates; 0 for the elements that choose it
// themselves or that this file does not read.
int32_t SceneryType(const std::string& name) {
    // "DeathTrigger" has no entry because ReadSceneryElement settles its type from an attribute
    // before it looks here. A new kind needs an entry here, a case in SceneryElementName and, if
    // it has values of its own, a case in the second switch of both the writer and the reader.
    static const struct {
        const char* name;
        int32_t type;
    } kTypes[] = {
        {"LaunchPole", ObjectType::LaunchPole},
        {"SwingerPole", ObjectType::SwingerPole},
        {"RotatorPole", ObjectType::RotatorPole},
        // A "Planet" names its kind in "PlanetType"; without it, a rotator.
        {"Planet", ObjectType::RotatorPlanet},
        {"Camera", ObjectType::CameraTrigger},
        {"Land", ObjectType::Land},
        {"ZepaBall", ObjectType::ZepaBall},
        {"BoosterTube", ObjectType::BoosterTube},
        {"BoosterRing", ObjectType::BoosterRing},
        {"ArtProp", ObjectType::ArtProp},
        {"Edge", ObjectType::Edge},
        {"PortalTunnel", ObjectType::PortalTunnel},
        {"Trampoline", ObjectType::Trampoline},
        {"VacuumTube", ObjectType::VacuumTube},
        {"DeathBall", ObjectType::DeathBall},
        {"LineCollection", ObjectType::LineCollection},
        {"CircleCollection", ObjectType::CircleCollection},
        {"CurveCollection", ObjectType::CurveCollection},
        {"ArtPropBasis", ObjectType::ArtPropBasis},
        {"LandBasis", ObjectType::LandBasis},
        {"DirectiveTrigger", ObjectType::DirectiveTrigger},
        {"FogPlane", ObjectType::FogPlane},
    };
    // The comparison is by content and case-sensitive, so "land" does not match "Land" and ends in
    // 0.
    for (const auto& entry : kTypes) {
        if (name == entry.name) return entry.type;
    }
    return 0;
}

// Adds one curve entry per segment straight under the kind's element, in path order. A null curve
// writes nothing, so callers can pass the result of GetCurve unchecked.
void WriteCurves(TiXmlElement& element, const CurveShape* curve) {
    if (curve == nullptr) return;
    for (const BezierSegment& segment : curve->m_segments) xml::WriteCurve(element, segment);
}

// Feeds the "Curve" children to the shape in file order, which is the order WriteCurves stored
// them in. It doesn't compute the curve's bounds; the tube cases do that once the segments are in.
void ReadCurves(const xml::Element* element, CurveShape* curve) {
    if (curve == nullptr) return;
    for (const xml::Element* segment : xml::Children(element, "Curve")) curve->AddSegment(xml::ReadCurve(segment));
}

}  // namespace

// ---- Shared parts -------------------------------------------------------------

void Serializer::WriteCollectionPart(TiXmlElement& element, ShapeCollection& collection) {
    // An empty marker that readers look up and ignore.
    xml::AddElement(element, "Collection");
    // The interactable blocks go on the element itself, while the three layout values below go on
    // a "General" child, where ReadCollectionPart looks for them.
    WriteInteractablePart(element, collection);
    TiXmlElement* general = xml::AddElement(element, "General");
    xml::WriteInt(*general, "TravelType", collection.m_travelType);
    xml::WriteFloat(*general, "Speed", collection.m_speed);
    xml::WriteFloat(*general, "Separation", collection.m_separation);
}

// Loads the values WriteCollectionPart stores. Without a "General" child the problem is reported
// and travel type, speed and separation stay as the new collection had them; the object itself is
// still kept.
void Serializer::ReadCollectionPart(const xml::Element* element, ShapeCollection& collection) {
    ReadInteractablePart(element, collection);
    const xml::Element* general = xml::FirstChild(element, "General");
    if (general == nullptr) {
        ReportMissing(element->Value(), "General");
        return;
    }
    // Travel type and speed pass through setters, while the separation goes straight into its
    // field after the check below. An absent "TravelType" hands -1 to the setter.
    collection.SetTravelType(xml::ReadInt(general, "TravelType", -1));
    collection.SetSpeed(xml::ReadFloat(general, "Speed"));
    float separation = xml::ReadFloat(general, "Separation");
    // A negative spacing is logged and replaced: -3 is stored as 0, and a later save then writes
    // 0. Zero itself is accepted without a message.
    if (separation < 0.0f) {
        ConsoleLine(m_levelFile.c_str(), "a \"%s\" has the separation %g; members are laid out without one",
                    element->Value(), static_cast<double>(separation));
        separation = 0.0f;
    }
    collection.m_separation = separation;
}

// The marker is added before the interactable blocks and gets its "Name" after them. Unlike the
// "Collection" marker it carries data, since ReadBasisPart takes the basis name from it.
void Serializer::WriteBasisPart(TiXmlElement& element, Basis& basis) {
    TiXmlElement* marker = xml::AddElement(element, "Basis");
    WriteInteractablePart(element, basis);
    xml::WriteText(*marker, "Name", basis.m_basisName);
}

void Serializer::ReadBasisPart(const xml::Element* element, Basis& basis) {
    ReadInteractablePart(element, basis);
    const xml::Element* marker = xml::FirstChild(element, "Basis");
    if (marker == nullptr) ReportMissing(element->Value(), "Basis");
    basis.m_basisName = xml::ReadText(marker, "Name");
}

// Takes a plain Object because the tunnel's ends need not be Portal instances. One of another
// class still gets a "Portal" element, with the direction 0, which ReadPortal treats as facing
// front.
void Serializer::WritePortal(TiXmlElement& tunnel, Object& portal) {
    TiXmlElement* element = xml::AddElement(tunnel, "Portal");
    WriteInteractablePart(*element, portal);
    auto* kind = dynamic_cast<Portal*>(&portal);
    xml::WriteFloat(*element, "Direction", kind != nullptr ? kind->m_portalDirection : 0.0f);
}

// Builds one end of a tunnel and initialises it here, because portals are created inside their
// tunnel's element and don't pass through the end of ReadSceneryElement. Null means the object
// could not be created as a Portal.
Object* Serializer::ReadPortal(const xml::Element* element) {
    auto* portal = dynamic_cast<Portal*>(CreateObject(ObjectType::Portal));
    if (portal == nullptr) return nullptr;
    ReadInteractablePart(element, *portal);
    portal->m_portalDirection = xml::ReadFloat(element, "Direction");
    // The sign of the direction picks the side the portal faces and the
    // shape layout that goes with it.
    const bool front = portal->m_portalDirection >= 0.0f;
    // Zero counts as front. A direction of 0 or 2 gives z = 1 and basis 1; a direction of -2 gives
    // z = -1 and basis 0. Both are set before Init runs.
    portal->m_direction.z = front ? 1.0f : -1.0f;
    portal->SwitchBasis(front ? 1 : 0);
    portal->Init();
    return portal;
}

// Handles the whole "Camera" element, including bounds and Init, so ReadSceneryElement returns its
// result directly.
CameraTrigger* Serializer::ReadCameraTrigger(const xml::Element* element) {
    auto* camera = dynamic_cast<CameraTrigger*>(CreateObject(ObjectType::CameraTrigger));
    if (camera == nullptr) return nullptr;
    ReadInteractablePart(element, *camera);
    camera->m_cameraKind = xml::ReadInt(element, "Type", -1);
    // The file holds a radius and the setter takes a full width, so a "Radius" of 3 is passed as
    // 6. WriteCameraTrigger writes m_scale.x as the radius without halving it, so a round trip
    // depends on that field holding half the width.
    camera->SetWidth(2.0f * xml::ReadFloat(element, "Radius"));
    // Kind 5 collects a pose from each "Parameters" child, in file order. Any other kind takes
    // just the first such child into m_pose, and with none it keeps the pose it was created with.
    if (camera->m_cameraKind == 5) {
        for (const xml::Element* parameters : xml::Children(element, "Parameters")) {
            CameraPose pose;
            ReadCameraPose(parameters, pose);
            camera->m_poses.push_back(pose);
        }
    } else if (const xml::Element* parameters = xml::FirstChild(element, "Parameters")) {
        ReadCameraPose(parameters, camera->m_pose);
    }
    // The bounds are computed once the width is known and before Init.
    camera->ComputeBounds();
    camera->Init();
    return camera;
}

void Serializer::WriteCameraTrigger(TiXmlElement& parent, CameraTrigger& camera) {
    TiXmlElement* element = xml::AddElement(parent, "Camera");
    WriteInteractablePart(*element, camera);
    xml::WriteInt(*element, "Type", camera.m_cameraKind);
    xml::WriteFloat(*element, "Radius", camera.m_scale.x);
    // The single pose has to be written ahead of the list, because the reader of such a camera
    // takes the first "Parameters" child. For kind 5 it is left out, or it would come back as an
    // extra entry at the front of m_poses.
    if (camera.m_cameraKind != 5) WriteCameraPose(*element, camera.m_pose);
    for (const CameraPose& pose : camera.m_poses) WriteCameraPose(*element, pose);
}

// ---- Writers --------------------------------------------------------------------

bool Serializer::WriteSceneryElement(TiXmlElement& parent, Object& object) {
    // The type id picks the element name and both switches, and the static casts below trust it to
    // match the object's real class. A false result means that the kind isn't handled here; true
    // means that it is, even when no element was added.
    const int32_t type = object.GetType();
    const char* name = SceneryElementName(type);
    if (name == nullptr) return false;
    if (type == ObjectType::CameraTrigger) {
        WriteCameraTrigger(parent, static_cast<CameraTrigger&>(object));
        return true;
    }
    // A land basis that has a parent counts as handled but gets no element here. The test must
    // stay ahead of AddElement, or an empty "LandBasis" would be left in the file.
    if (type == ObjectType::LandBasis && object.HasParent()) return true;
    TiXmlElement* element = xml::AddElement(parent, name);
    // Shared blocks first. The cases that return have nothing further to write; those that break
    // go on to the second switch.
    switch (type) {
        case ObjectType::FogPlane:
            // A fog plane carries a model part in place of the interactable blocks, and the reader
            // makes the same exception.
            if (auto* model = dynamic_cast<Model*>(&object)) WriteModelPart(*element, *model);
            return true;
        case ObjectType::Land:
        case ObjectType::BoosterTube:
        // The vacuum tube writes its full "General" block like the other collections, although the
        // reader takes nothing but the separation from it.
        case ObjectType::VacuumTube:
        case ObjectType::LineCollection:
        case ObjectType::CircleCollection:
        case ObjectType::CurveCollection:
            WriteCollectionPart(*element, static_cast<ShapeCollection&>(object));
            break;
        case ObjectType::ArtPropBasis:
        case ObjectType::LandBasis:
            WriteBasisPart(*element, static_cast<Basis&>(object));
            return true;
        default:
            WriteInteractablePart(*element, object);
            break;
    }
    switch (type) {
        case ObjectType::LaunchPole: {
            auto& pole = static_cast<LaunchPole&>(object);
            xml::WriteFloat(*element, "Force", pole.m_force);
            xml::WriteBool(*element, "OnTrigger", pole.m_onTrigger ? 1 : 0);
            break;
        }
        case ObjectType::SwingerPole:
            xml::WriteFloat(*element, "MaxTongueLength", static_cast<SwingerPole&>(object).m_maxTongueLength);
            break;
        case ObjectType::RotatorPole: {
            auto& pole = static_cast<RotatorPole&>(object);
            xml::WriteFloat(*element, "Radius", pole.m_radius);
            xml::WriteInt(*element, "RotationDirection", pole.m_rotationDirection ? 1 : 0);
            break;
        }
        case ObjectType::LogicalDeathTrigger:
        case ObjectType::DeathTrigger:
            // The object's own type id is stored, which tells the two death triggers apart on
            // reading. The reader rejects any value other than those two ids, so renumbering them
            // would make existing levels lose their triggers.
            xml::WriteInt(*element, "DeathTriggerType", type);
            break;
        case ObjectType::RotatorPlanet:
        case ObjectType::MagnetPlanet:
            xml::WriteInt(*element, "PlanetType", type);
            break;
        case ObjectType::Land: {
            auto& land = static_cast<Land&>(object);
            if (const PolygonShape* outline = land.GetPolygon()) {
                // The points are written in outline order, and the reader adds them in the same
                // order. The coordinates sit directly on "Vertex" as x, y and z, which is why the
                // reader passes a null name for that vector.
                for (const Vector3& point : outline->m_points) {
                    TiXmlElement* vertex = xml::AddElement(*element, "Vertex");
                    xml::WriteFloat(*vertex, "x", point.x);
                    xml::WriteFloat(*vertex, "y", point.y);
                    xml::WriteFloat(*vertex, "z", point.z);
                }
            }
            for (const LandBlendZone& zone : land.m_blendZones) {
                TiXmlElement* blend = xml::AddElement(*element, "WorldBlendZone");
                xml::WriteVector3(*blend, "BegPoint", zone.begin);
                xml::WriteVector3(*blend, "EndPoint", zone.end);
                xml::WriteInt(*blend, "ClockWise", zone.clockWise ? 1 : 0);
            }
            break;
        }
        case ObjectType::ZepaBall: {
            auto& ball = static_cast<ZepaBall&>(object);
            // For kind 2 the "Dir" entry takes the ball's stored direction. The reader puts "Dir"
            // into m_storedDirection for all kinds.
            if (ball.m_ballKind == 2) OverwriteObjectVector(*element, "Dir", ball.m_storedDirection);
            xml::WriteInt(*element, "ZepaType", ball.m_ballKind);
            xml::WriteBool(*element, "InBoosterTube", ball.m_inBoosterTube ? 1 : 0);
            xml::WriteBool(*element, "DiamondCollected", ball.m_diamondCollected ? 1 : 0);
            xml::WriteText(*element, "Sound", ball.m_soundName);
            break;
        }
        case ObjectType::BoosterTube: {
            auto& tube = static_cast<BoosterTube&>(object);
            WriteCurves(*element, tube.GetCurve());
            xml::WriteFloat(*element, "StartRingZOffset", tube.m_startRingZOffset);
            break;
        }
        case ObjectType::ArtProp:
            xml::WriteInt(*element, "Type", static_cast<ArtProp&>(object).m_propType);
            break;
        case ObjectType::PortalTunnel: {
            auto& tunnel = static_cast<PortalTunnel&>(object);
            // Order is the sole thing that tells the ends apart: both elements are named "Portal",
            // and the reader assigns the first to m_portalA and the second to m_portalB.
            if (tunnel.m_portalA != nullptr) WritePortal(*element, *tunnel.m_portalA);
            if (tunnel.m_portalB != nullptr) WritePortal(*element, *tunnel.m_portalB);
            break;
        }
        case ObjectType::VacuumTube: {
            auto& tube = static_cast<VacuumTube&>(object);
            WriteCurves(*element, tube.GetCurve());
            xml::WriteFloat(*element, "InitialSpeed", tube.m_initialSpeed);
            xml::WriteFloat(*element, "Acceleration", tube.m_acceleration);
            break;
        }
        case ObjectType::DeathBall: {
            auto& ball = static_cast<DeathBall&>(object);
            // A ball without a behavior is saved as 0, whereas an element that lacks the attribute
            // is read as -1.
            xml::WriteInt(*element, "BehaviorType", ball.m_behavior != nullptr ? ball.m_behavior->GetType() : 0);
            break;
        }
        case ObjectType::LineCollection: {
            const LineShape* line = static_cast<LineCollection&>(object).GetLine();
            // Both end points are written even when the collection has no line; they then hold a
            // default vector.
            xml::WriteVector3(*element, "BegPoint", line != nullptr ? line->m_begin : Vector3());
            xml::WriteVector3(*element, "EndPoint", line != nullptr ? line->m_end : Vector3());
            break;
        }
        case ObjectType::CircleCollection: {
            const CircleShape* circle = static_cast<CircleCollection&>(object).GetCircle();
            xml::WriteFloat(*element, "Radius", circle != nullptr ? circle->m_radius : 0.0f);
            break;
        }
        case ObjectType::CurveCollection:
            WriteCurves(*element, static_cast<CurveCollection&>(object).GetCurve());
            break;
        case ObjectType::DirectiveTrigger:
            xml::WriteInt(*element, "DirectiveType", static_cast<DirectiveTrigger&>(object).m_directiveType);
            break;
        default:
            // Booster rings, trampolines and edges carry the blocks alone.
            break;
    }
    return true;
}

// ---- Readers --------------------------------------------------------------------

Object* Serializer::ReadSceneryElement(const char* name, const xml::Element* element) {
    // Cameras and death triggers are finished in their own branches; the other kinds share the two
    // switches below. Null covers an unknown name, a rejected type and an object that could not be
    // created.
    const std::string kind = name;
    if (kind == "Camera") return ReadCameraTrigger(element);
    if (kind == "DeathTrigger") {
        // The element names its own type id, which must be one of the two
        // death triggers: any other number would build some other object.
        const int32_t type = xml::ReadInt(element, "DeathTriggerType", -1);
        if (type != ObjectType::LogicalDeathTrigger && type != ObjectType::DeathTrigger) {
            ConsoleLine(m_levelFile.c_str(), "a \"DeathTrigger\" with the type %d was skipped", type);
            return nullptr;
        }
        Object* trigger = CreateObject(type);
        if (trigger == nullptr) return nullptr;
        ReadInteractablePart(element, *trigger);
        trigger->Init();
        return trigger;
    }
    // This is 0 for a name the table doesn't know. Such an element yields null below without a
    // console message, unlike a planet or death trigger with a bad type.
    int32_t type = SceneryType(kind);
    if (kind == "Planet") {
        // The element keeps its kind; one without it is a rotator planet.
        type = xml::ReadInt(element, "PlanetType", ObjectType::RotatorPlanet);
        if (type != ObjectType::RotatorPlanet && type != ObjectType::MagnetPlanet) {
            ConsoleLine(m_levelFile.c_str(), "a \"Planet\" with the type %d was skipped", type);
            return nullptr;
        }
    }
    if (type == 0) return nullptr;
    Object* object = CreateObject(type);
    if (object == nullptr) return nullptr;

    // Mirrors the first switch of the writer: shared blocks are loaded before the kind's own
    // values, some of which depend on them. The booster tube, for example, lays out its rings with
    // the separation read here.
    switch (type) {
        case ObjectType::FogPlane:
            if (auto* model = dynamic_cast<Model*>(object)) {
                if (xml::FirstChild(element, "Model") == nullptr) ReportMissing(name, "Model");
                ReadModelPart(element, *model);
            }
            // The fog plane returns early, so it needs its own Init call and skips the bounds step
            // at the end.
            object->Init();
            return object;
        case ObjectType::VacuumTube:
            // Of the vacuum tube's "General" only the separation is read, so
            // that a save writes back what the file held; its rings are laid
            // out close whatever it says.
            ReadInteractablePart(element, *object);
            // A negative separation is raised to 0 without a message, so -2 becomes 0. An absent
            // "General" isn't reported either and leaves the separation as created.
            if (const xml::Element* general = xml::FirstChild(element, "General")) {
                static_cast<ShapeCollection&>(*object).m_separation =
                    std::max(0.0f, xml::ReadFloat(general, "Separation"));
            }
            break;
        case ObjectType::Land:
        case ObjectType::BoosterTube:
        case ObjectType::LineCollection:
        case ObjectType::CircleCollection:
        case ObjectType::CurveCollection:
            ReadCollectionPart(element, static_cast<ShapeCollection&>(*object));
            break;
        case ObjectType::ArtPropBasis:
        case ObjectType::LandBasis:
            ReadBasisPart(element, static_cast<Basis&>(*object));
            break;
        default:
            ReadInteractablePart(element, *object);
            break;
    }

    switch (type) {
        case ObjectType::LaunchPole: {
            auto& pole = static_cast<LaunchPole&>(*object);
            pole.m_force = xml::ReadFloat(element, "Force");
            pole.m_onTrigger = xml::ReadBool(element, "OnTrigger");
            break;
        }
        case ObjectType::SwingerPole:
            static_cast<SwingerPole&>(*object).m_maxTongueLength = xml::ReadFloat(element, "MaxTongueLength");
            break;
        case ObjectType::RotatorPole: {
            auto& pole = static_cast<RotatorPole&>(*object);
            pole.m_radius = xml::ReadFloat(element, "Radius");
            // An absent attribute means true here, while the other flags in this function are read
            // without an explicit fallback.
            pole.m_rotationDirection = xml::ReadBool(element, "RotationDirection", true);
            break;
        }
        case ObjectType::Land: {
            auto& land = static_cast<Land&>(*object);
            for (const xml::Element* vertex : xml::Children(element, "Vertex")) {
                const Vector3 point = xml::ReadVector3(vertex, nullptr);
                land.AddVertex(point.x, point.y, point.z);
            }
            for (const xml::Element* blend : xml::Children(element, "WorldBlendZone")) {
                LandBlendZone zone;
                zone.begin = xml::ReadVector3(blend, "BegPoint");
                zone.end = xml::ReadVector3(blend, "EndPoint");
                zone.clockWise = xml::ReadBool(blend, "ClockWise");
                land.m_blendZones.push_back(zone);
            }
            // Closing the outline has to wait until all vertices have been added.
            land.ClosePolygon(false);
            break;
        }
        case ObjectType::ZepaBall: {
            auto& ball = static_cast<ZepaBall&>(*object);
            ball.m_storedDirection = ReadObjectVector(element, "Dir");
            ball.m_inBoosterTube = xml::ReadBool(element, "InBoosterTube");
            // A ball outside a booster tube gives up its companion. The raw pointer is fetched
            // first because clearing m_tubeCompanion drops the ball's own way to reach it, and
            // both RemoveChild and Kill still have to act on that object.
            if (!ball.m_inBoosterTube && ball.m_tubeCompanion != nullptr) {
                Object* companion = ball.m_tubeCompanion.Get();
                ball.m_tubeCompanion = nullptr;
                ball.RemoveChild(companion);
                companion->Kill();
            }
            // An absent "ZepaType" arrives as -1 and so takes the same path as a number such as 7:
            // a console line, then kind 0. SetBallType therefore receives 0, 1 or 2.
            int32_t ballKind = xml::ReadInt(element, "ZepaType", -1);
            // Only the three kinds have art and a size; a ball of no kind
            // is a normal one.
            if (ballKind < 0 || ballKind > 2) {
                ConsoleLine(m_levelFile.c_str(), "a \"ZepaBall\" has the kind %d; it is read as a normal ball", ballKind);
                ballKind = 0;
            }
            ball.SetBallType(ballKind);
            ball.m_diamondCollected = xml::ReadBool(element, "DiamondCollected");
            const std::string sound = xml::ReadText(element, "Sound");
            // An empty name leaves the ball with whatever sound it has by now.
            if (!sound.empty()) ball.SetSound(sound.c_str());
            break;
        }
        case ObjectType::BoosterTube: {
            auto& tube = static_cast<BoosterTube&>(*object);
            ReadCurves(element, tube.GetCurve());
            // The curve's bounds are refreshed after its segments are loaded and before the rings
            // are laid out.
            if (CurveShape* curve = tube.GetCurve()) curve->ComputeBounds(true);
            // The ring model is not described in the file. It is created here and announced
            // through a message that carries it, before the tube receives it for layout.
            Object* ring = CreateObject(ObjectType::Model);
            if (ring != nullptr) {
                auto init = MakeMessage<MsgInitWithTool>();
                init.object = ring;
                Broadcast(init);
            }
            // The offset is in place before LayOutMembers is called, so the layout runs with the
            // file's value. The separation passed to it comes from ReadCollectionPart, which has
            // already replaced a negative one with 0.
            tube.m_startRingZOffset = xml::ReadFloat(element, "StartRingZOffset");
            tube.LayOutMembers(ring, tube.m_separation);
            break;
        }
        case ObjectType::ArtProp:
            static_cast<ArtProp&>(*object).m_propType = xml::ReadInt(element, "Type", -1);
            break;
        case ObjectType::Edge: {
            auto& edge = static_cast<Edge&>(*object);
            // An edge's side meshes are named after its middle mesh, so a middle name has to exist
            // first; if there is none, it is taken from the art name of the edge's mesh. "Rock"
            // then gives "RockLeft" and "RockRight". Neither name is written by this serializer's
            // edge case, so both are worked out at each load.
            if (edge.m_middleMesh.empty()) {
                if (const MeshRenderable* mesh = edge.GetMeshRenderable()) edge.TakeNamesFrom(mesh->GetArtName());
            }
            const std::string middle = edge.m_middleMesh;
            edge.SetLeftMesh((middle + "Left").c_str());
            edge.SetRightMesh((middle + "Right").c_str());
            break;
        }
        case ObjectType::PortalTunnel: {
            auto& tunnel = static_cast<PortalTunnel&>(*object);
            const xml::Element* first = xml::FirstChild(element, "Portal");
            const xml::Element* second = xml::NextSibling(first, "Portal");
            // One portal is enough to trigger the report, but the tunnel is still built with the
            // end that was found.
            if (first == nullptr || second == nullptr) ReportMissing(name, "Portal");
            if (first != nullptr) tunnel.m_portalA = ReadPortal(first);
            if (second != nullptr) tunnel.m_portalB = ReadPortal(second);
            break;
        }
        case ObjectType::VacuumTube: {
            auto& tube = static_cast<VacuumTube&>(*object);
            tube.m_initialSpeed = xml::ReadFloat(element, "InitialSpeed");
            tube.m_acceleration = xml::ReadFloat(element, "Acceleration");
            ReadCurves(element, tube.GetCurve());
            if (CurveShape* curve = tube.GetCurve()) curve->ComputeBounds(false);
            // The rings are laid out close, and the tube keeps the separation
            // its file holds, which a save writes back.
            const float separation = tube.m_separation;
            tube.LayOutMembers(CreateObject(ObjectType::Model), 0.0f);
            // With a separation of 4 in the file, the rings are laid out with 0 and the field
            // holds 4 again afterwards.
            tube.m_separation = separation;
            break;
        }
        case ObjectType::DeathBall:
            static_cast<DeathBall&>(*object).SetBehavior(xml::ReadInt(element, "BehaviorType", -1));
            break;
        case ObjectType::LineCollection: {
            if (LineShape* line = static_cast<LineCollection&>(*object).GetLine()) {
                line->m_begin = xml::ReadVector3(element, "BegPoint");
                // The ends are assigned straight to the fields, so Recompute has to be called for
                // the shape to follow them. The call after m_end is the one that sees both new
                // ends.
                line->Recompute();
                line->m_end = xml::ReadVector3(element, "EndPoint");
                line->Recompute();
            }
            break;
        }
        case ObjectType::CircleCollection:
            if (CircleShape* circle = static_cast<CircleCollection&>(*object).GetCircle()) {
                circle->m_radius = xml::ReadFloat(element, "Radius");
            }
            break;
        case ObjectType::CurveCollection:
            ReadCurves(element, static_cast<CurveCollection&>(*object).GetCurve());
            break;
        case ObjectType::DirectiveTrigger:
            static_cast<DirectiveTrigger&>(*object).m_directiveType = xml::ReadInt(element, "DirectiveType", -1);
            break;
        default:
            break;
    }
    // The kind's own values may have changed the object's size.
    object->ComputeBounds();
    // Init comes last so that it sees the finished object. The paths that return earlier, for
    // cameras, death triggers and fog planes, call it themselves, and a new early return would
    // have to do the same.
    object->Init();
    return object;
}
