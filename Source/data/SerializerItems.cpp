/*
 * Converts logic items, particle settings, death-ball behaviours and collision shapes between live
 * objects and XML. Items go through one name table: writing looks up an item's kind to get its
 * element name, while reading walks the table and asks the interactable for an item of each kind
 * it finds, so table order rather than file order decides when an item is filled. The movers share
 * one helper pair for their common block, and the effects share another for their particles. The
 * shape routines stand apart from the items, except that the polygon mover stores its path through
 * the polygon pair.
 */
#include "data/Serializer.h"
#include "engine/Console.h"
#include "logic/CircleMoverItem.h"
#include "logic/CurveMoverItem.h"
#include "logic/LevitationItem.h"
#include "logic/LineMoverItem.h"
#include "logic/PathEffect.h"
#include "logic/PolygonMoverItem.h"
#include "logic/RotationItem.h"
#include "logic/ShootEffect.h"
#include "logic/TargetItem.h"
#include "objects/Interactable.h"
#include "physics/BoxShape.h"
#include "physics/CircleShape.h"
#include "physics/CurveShape.h"
#include "physics/LineShape.h"
#include "physics/PolygonShape.h"
#include "world/DeathBallBehavior.h"

// The logic items of an object's "Items" block, the particle block every
// particle effect shares, the death-ball behaviours and the five shape
// elements.

namespace {

// All four movers write this block ahead of their own geometry, and ReadGeneral takes it back
// under the same names.
void WriteGeneral(TiXmlElement& element, const MoverItem& mover) {
    TiXmlElement* general = xml::AddElement(element, "General");
    xml::WriteInt(*general, "TravelType", mover.m_movementType);
    xml::WriteFloat(*general, "Speed", mover.m_speed);
}

// The element must not be null, since the message for a missing block prints its name. ReadItems
// calls this before reading a mover's path, and the polygon mover depends on that order.
void ReadGeneral(const xml::Element* element, MoverItem& mover) {
    const xml::Element* general = xml::FirstChild(element, "General");
    if (general == nullptr) {
        ConsoleLine("Serializer", "A \"%s\" element has no \"General\"; the mover keeps its travel type and speed",
                    element->Value());
        return;
    }
    // The polygon mover's travel type also opens or closes its path.
    mover.SetMovementType(xml::ReadInt(general, "TravelType", -1));
    mover.m_speed = xml::ReadFloat(general, "Speed");
}

// The element names of the "Items" block, in the order they are read: the
// movers first, so that the path effects find them.
struct ItemElement {
    // Used both as the XML tag and in the message about a path effect without a mover, so changing
    // it makes existing files with the old tag unreadable.
    const char* name;
    // A LogicItemType value, matched against GetType when writing and passed to GetOrAddItem when
    // reading.
    int32_t kind;
};
// A new row makes a kind both written and read, but it also needs its own case in the two switches
// unless the default fits: the default in WriteItems casts to ParticleEffectItem, and the one in
// ReadItems casts to PathEffect.
constexpr ItemElement kItemElements[] = {
    {"LineMover", LogicItemType::LineMover},
    {"CircleMover", LogicItemType::CircleMover},
    {"CurveMover", LogicItemType::CurveMover},
    {"PolygonMover", LogicItemType::PolygonMover},
    {"Target", LogicItemType::Target},
    {"Rotation", LogicItemType::Rotation},
    {"Levitation", LogicItemType::Levitation},
    {"SplashEffect", LogicItemType::SplashEffect},
    {"ShootEffect", LogicItemType::ShootEffect},
    {"LinePathEffect", LogicItemType::LinePathEffect},
    {"CirclePathEffect", LogicItemType::CirclePathEffect},
    {"CurvePathEffect", LogicItemType::CurvePathEffect},
    {"PolygonPathEffect", LogicItemType::PolygonPathEffect},
};

// Null is an ordinary result here, meaning that the kind is not kept in the "Items" block.
const char* ItemElementName(int32_t kind) {
    for (const ItemElement& entry : kItemElements) {
        if (entry.kind == kind) return entry.name;
    }
    return nullptr;
}

}  // namespace

// Adds one element for one item, so the caller loops over the items. ReadItems takes the first
// element of each name, which means one item per kind survives a round trip.
void Serializer::WriteItems(LogicItem& item, TiXmlElement& items) {
    const char* name = ItemElementName(item.GetType());
    // Kinds outside the table (the pop, shield and tube-lane effects, ...) are
    // stored by the object-kind globals file, if at all.
    if (name == nullptr) return;
    TiXmlElement* element = xml::AddElement(items, name);
    // Each case casts without a check, relying on GetType to tell the item's concrete class.
    switch (item.GetType()) {
        case LogicItemType::LineMover: {
            auto& mover = static_cast<LineMoverItem&>(item);
            WriteGeneral(*element, mover);
            xml::WriteVector3(*element, "BegPoint", mover.m_line.m_begin);
            xml::WriteVector3(*element, "EndPoint", mover.m_line.m_end);
            break;
        }
        case LogicItemType::CircleMover: {
            auto& mover = static_cast<CircleMoverItem&>(item);
            WriteGeneral(*element, mover);
            const Vector4 centre = mover.m_circle.GetPosition();
            xml::WriteVector3(*element, "Center", centre.x, centre.y, centre.z);
            // The file holds a radius, so the width is halved: a circle 6 wide is written as 3,
            // which ReadItems puts straight into m_radius.
            xml::WriteFloat(*element, "Radius", mover.m_circle.GetWidth() * 0.5f);
            break;
        }
        case LogicItemType::CurveMover: {
            auto& mover = static_cast<CurveMoverItem&>(item);
            WriteGeneral(*element, mover);
            // The order of the segments is kept by the order of the elements, since the reader
            // adds them one after another.
            for (const BezierSegment& segment : mover.m_curve.m_segments) xml::WriteCurve(*element, segment);
            break;
        }
        case LogicItemType::PolygonMover: {
            auto& mover = static_cast<PolygonMoverItem&>(item);
            WriteGeneral(*element, mover);
            // Without a polygon the element holds just its "General" block; reading that back
            // reports the missing shape and leaves the path alone.
            if (mover.m_polygon != nullptr) WritePolygonShape(*element, *mover.m_polygon);
            break;
        }
        case LogicItemType::Target:
            xml::WriteInt(*element, "Priority", static_cast<TargetItem&>(item).m_priority);
            break;
        case LogicItemType::Rotation: {
            auto& rotation = static_cast<RotationItem&>(item);
            xml::WriteFloat(*element, "Speed", rotation.m_angularSpeed);
            xml::WriteFloat(*element, "TotalAngle", rotation.m_totalAngle);
            xml::WriteBool(*element, "ClockWise", rotation.m_clockWise ? 1 : 0);
            break;
        }
        case LogicItemType::Levitation: {
            auto& levitation = static_cast<LevitationItem&>(item);
            xml::WriteFloat(*element, "Force", levitation.m_force);
            xml::WriteFloat(*element, "Frequency", levitation.m_frequency);
            xml::WriteFloat(*element, "Damping", levitation.m_damping);
            break;
        }
        case LogicItemType::ShootEffect:
            WriteParticleBlock(*element, static_cast<ParticleEffectItem&>(item));
            // Separation sits on the effect's own element, beside the particle block and not
            // inside it; the reader looks for it there.
            xml::WriteFloat(*element, "Separation", static_cast<ShootEffect&>(item).m_separation);
            break;
        default:
            // The splash effect and the path effects: the particle block only.
            WriteParticleBlock(*element, static_cast<ParticleEffectItem&>(item));
            break;
    }
}

// An object without an "Items" block is normal and returns silently. Items the object already has
// are left untouched when the file has no element for their kind.
void Serializer::ReadItems(Interactable& interactable, const xml::Element* element) {
    const xml::Element* items = xml::FirstChild(element, "Items");
    if (items == nullptr) return;
    // Walking the table makes the result independent of the file's order. If a file lists
    // "CurvePathEffect" before "CurveMover", the mover in row 3 is still filled before the effect
    // in row 12 looks for it.
    for (const ItemElement& entry : kItemElements) {
        const xml::Element* child = xml::FirstChild(items, entry.name);
        if (child == nullptr) continue;
        // An item the object already has is reused and its values overwritten; if none can be
        // supplied, the kind is skipped and the rest are still read.
        LogicItem* item = interactable.GetOrAddItem(entry.kind);
        if (item == nullptr) continue;
        switch (entry.kind) {
            case LogicItemType::LineMover: {
                auto& mover = static_cast<LineMoverItem&>(*item);
                ReadGeneral(child, mover);
                mover.m_line.m_begin = xml::ReadVector3(child, "BegPoint");
                mover.m_line.Recompute();
                mover.m_line.m_end = xml::ReadVector3(child, "EndPoint");
                // This second call is the one that sees both new end points; the values derived
                // from the line would otherwise still rest on the old end.
                mover.m_line.Recompute();
                break;
            }
            case LogicItemType::CircleMover: {
                auto& mover = static_cast<CircleMoverItem&>(*item);
                ReadGeneral(child, mover);
                mover.m_circle.m_radius = xml::ReadFloat(child, "Radius");
                // The mover's centre has three components in the file, so w is set to 0 here,
                // whereas a "CircleShape" element stores all four.
                mover.m_circle.SetPosition(Vector4(xml::ReadVector3(child, "Center"), 0.0f));
                break;
            }
            case LogicItemType::CurveMover: {
                auto& mover = static_cast<CurveMoverItem&>(*item);
                ReadGeneral(child, mover);
                for (const xml::Element* curve : xml::Children(child, "Curve")) {
                    mover.m_curve.AddSegment(xml::ReadCurve(curve));
                }
                // The bounds cover the whole curve, so they are computed once, after the last
                // segment has been added.
                mover.m_curve.ComputeBounds(true);
                break;
            }
            case LogicItemType::PolygonMover: {
                auto& mover = static_cast<PolygonMoverItem&>(*item);
                ReadGeneral(child, mover);
                const xml::Element* polygon = xml::FirstChild(child, "PolygonShape");
                if (polygon == nullptr) {
                    ConsoleLine("Serializer",
                                "A \"PolygonMover\" element has no \"PolygonShape\"; the path was left as it is");
                } else if (mover.m_polygon != nullptr) {
                    // The open-path flag belongs to the travel type just read.
                    const uint8_t open = mover.m_polygon->m_openPath;
                    ReadPolygonShape(polygon, *mover.m_polygon);
                    // ReadPolygonShape finishes by closing the polygon. Putting the saved flag
                    // back afterwards means that a path opened by its travel type stays open,
                    // whatever the closing step does to the flag.
                    mover.m_polygon->m_openPath = open;
                }
                break;
            }
            case LogicItemType::Target:
                // A target without a Priority gets -1.
                static_cast<TargetItem&>(*item).m_priority = xml::ReadInt(child, "Priority", -1);
                break;
            case LogicItemType::Rotation: {
                auto& rotation = static_cast<RotationItem&>(*item);
                rotation.m_angularSpeed = xml::ReadFloat(child, "Speed");
                rotation.m_totalAngle = xml::ReadFloat(child, "TotalAngle");
                // A missing ClockWise counts as true, so leaving the attribute out gives a
                // clockwise rotation.
                rotation.m_clockWise = xml::ReadBool(child, "ClockWise", true);
                break;
            }
            case LogicItemType::Levitation: {
                auto& levitation = static_cast<LevitationItem&>(*item);
                levitation.m_force = xml::ReadFloat(child, "Force");
                levitation.m_frequency = xml::ReadFloat(child, "Frequency");
                levitation.m_damping = xml::ReadFloat(child, "Damping");
                break;
            }
            case LogicItemType::SplashEffect:
                // The splash effect needs its own case although it has nothing beyond particles,
                // because the default below would treat it as a path effect.
                ReadParticleBlock(child, static_cast<ParticleEffectItem&>(*item));
                break;
            case LogicItemType::ShootEffect:
                ReadParticleBlock(child, static_cast<ParticleEffectItem&>(*item));
                static_cast<ShootEffect&>(*item).m_separation = xml::ReadFloat(child, "Separation");
                break;
            default: {
                // A path effect: its particles, then the path of the owner's
                // mover of the matching kind, along which it emits at once.
                auto& effect = static_cast<PathEffect&>(*item);
                ReadParticleBlock(child, effect);
                // The mover rows have been read by now, so the path found here already has the
                // file's geometry. The particle values are set first as well, because Emit uses
                // the effect straight away.
                if (effect.BindToMover()) {
                    effect.Emit();
                } else {
                    ConsoleLine("Serializer", "A \"%s\" has no mover of its kind to follow; it does not emit",
                                entry.name);
                }
                break;
            }
        }
    }
}

void Serializer::WriteParticleBlock(TiXmlElement& effect, const ParticleEffectItem& item) {
    // Looking for an existing block first keeps a second write to the same element from leaving
    // two. Clearing it drops the child elements; otherwise the old vectors would remain beside the
    // new ones, and a search for the first match would return the old.
    TiXmlElement* block = xml::FirstChild(&effect, "ParticleEffect");
    if (block != nullptr) {
        // An existing block is rewritten in place: new values, new vectors.
        block->Clear();
    } else {
        block = xml::AddElement(effect, "ParticleEffect");
    }
    // With no texture set, the name kept in m_missingTextureName is written instead, so a save
    // does not lose the reference. If neither name is available, no Texture is written.
    if (item.m_texture != nullptr && !item.m_textureName.empty()) {
        xml::WriteText(*block, "Texture", item.m_textureName);
    } else if (!item.m_missingTextureName.empty()) {
        xml::WriteText(*block, "Texture", item.m_missingTextureName);
    }
    xml::WriteFloat(*block, "Force", item.m_force);
    xml::WriteFloat(*block, "Count", item.m_count);
    xml::WriteFloat(*block, "LifeTime", item.m_lifeTime);
    xml::WriteFloat(*block, "Damping", item.m_damping);
    xml::WriteFloat(*block, "Bloom", item.m_bloom);
    xml::WriteVector3(*block, "Gravity", item.m_gravity);
    xml::WriteVector3(*block, "Scale", item.m_scale);
    xml::WriteVector4(*block, "Color", item.m_color);
    xml::WriteVector4(*block, "Offset", item.m_offset);
}

// Used for every kind of particle effect. When the block is missing, nothing in the item changes;
// when it is present, the numbers and vectors are all replaced.
void Serializer::ReadParticleBlock(const xml::Element* effect, ParticleEffectItem& item) {
    const xml::Element* block = xml::FirstChild(effect, "ParticleEffect");
    if (block == nullptr) {
        ConsoleLine("Serializer", "A \"%s\" element has no \"ParticleEffect\"; the effect keeps its values",
                    effect != nullptr ? effect->Value() : "?");
        return;
    }
    // Without the attribute SetTexture is not called, so the effect keeps the texture it had,
    // unlike the numeric values below.
    if (const char* texture = xml::AttributeText(block, "Texture")) item.SetTexture(texture);
    item.m_force = xml::ReadFloat(block, "Force");
    item.m_lifeTime = xml::ReadFloat(block, "LifeTime");
    item.m_count = xml::ReadFloat(block, "Count");
    item.m_bloom = xml::ReadFloat(block, "Bloom");
    // Zero stands for "not set" and becomes the neutral 1, while 0.25 stays 0.25. An effect saved
    // with a bloom of 0 therefore comes back with 1.
    if (item.m_bloom == 0.0f) item.m_bloom = 1.0f;
    item.m_damping = xml::ReadFloat(block, "Damping");
    item.m_color = xml::ReadVector4(block, "Color");
    item.m_offset = xml::ReadVector4(block, "Offset");
    item.m_scale = xml::ReadVector3(block, "Scale");
    item.m_gravity = xml::ReadVector3(block, "Gravity");
}

// The fields go straight onto the given element, with no element of their own, and the kind itself
// is not written; the caller has to store it. Kinds without a case write nothing.
void Serializer::WriteBehavior(TiXmlElement& element, const DeathBallBehavior& behavior) {
    switch (behavior.GetType()) {
        case DeathBallBehavior::Kind::Attack:
            xml::WriteFloat(element, "AttackRadius", behavior.m_attackRadius);
            xml::WriteFloat(element, "Speed", behavior.m_speedOrForce);
            xml::WriteFloat(element, "PrepareTime", behavior.m_prepareTime);
            xml::WriteFloat(element, "RumbleFrequency", behavior.m_rumbleFrequency);
            xml::WriteFloat(element, "RumbleAngle", behavior.m_rumbleAngle);
            break;
        case DeathBallBehavior::Kind::Follow:
            xml::WriteFloat(element, "AttackRadius", behavior.m_attackRadius);
            xml::WriteFloat(element, "Speed", behavior.m_speedOrForce);
            break;
        case DeathBallBehavior::Kind::Stalk:
            xml::WriteFloat(element, "AttackRadius", behavior.m_attackRadius);
            // One member serves two meanings: it is written as "Speed" for the attack and follow
            // kinds and as "Force" for the stalk kind. The reader has to choose the name by the
            // same kind.
            xml::WriteFloat(element, "Force", behavior.m_speedOrForce);
            break;
        default:
            break;
    }
}

// The behaviour must already be of the right kind, because GetType decides which attributes are
// read. The attack radius is read for every kind, including those for which WriteBehavior stores
// none.
void Serializer::ReadBehavior(const xml::Element* element, DeathBallBehavior& behavior) {
    behavior.m_attackRadius = xml::ReadFloat(element, "AttackRadius");
    switch (behavior.GetType()) {
        case DeathBallBehavior::Kind::Attack:
            behavior.m_speedOrForce = xml::ReadFloat(element, "Speed");
            behavior.m_prepareTime = xml::ReadFloat(element, "PrepareTime");
            behavior.m_rumbleAngle = xml::ReadFloat(element, "RumbleAngle");
            behavior.m_rumbleFrequency = xml::ReadFloat(element, "RumbleFrequency");
            break;
        case DeathBallBehavior::Kind::Follow:
            behavior.m_speedOrForce = xml::ReadFloat(element, "Speed");
            break;
        case DeathBallBehavior::Kind::Stalk:
            behavior.m_speedOrForce = xml::ReadFloat(element, "Force");
            break;
        default:
            break;
    }
}

// ---- Shape elements ---------------------------------------------------------------

TiXmlElement* Serializer::WriteLineShape(TiXmlElement& parent, const LineShape& line) {
    // Like the other shape writers, this returns the new element so that the caller can add to it;
    // the element belongs to its parent and must not be deleted.
    TiXmlElement* element = xml::AddElement(parent, "LineShape");
    xml::WriteVector3(*element, "BegPoint", line.m_begin);
    xml::WriteVector3(*element, "EndPoint", line.m_end);
    return element;
}

void Serializer::ReadLineShape(const xml::Element* element, LineShape& line) {
    line.m_begin = xml::ReadVector3(element, "BegPoint");
    line.m_end = xml::ReadVector3(element, "EndPoint");
    // Recompute comes after both ends are set, since what it derives depends on the pair.
    line.Recompute();
}

// The parameter is a plain Shape but is cast to CircleShape without a check, so the caller must
// know that it holds a circle. The same holds for the reader and for the box pair.
TiXmlElement* Serializer::WriteCircleShape(TiXmlElement& parent, Shape& circle) {
    TiXmlElement* element = xml::AddElement(parent, "CircleShape");
    xml::WriteVector4(*element, "Center", circle.GetPosition());
    xml::WriteFloat(*element, "Radius", static_cast<CircleShape&>(circle).m_radius);
    return element;
}

void Serializer::ReadCircleShape(const xml::Element* element, Shape& circle) {
    circle.SetPosition(xml::ReadVector4(element, "Center"));
    static_cast<CircleShape&>(circle).m_radius = xml::ReadFloat(element, "Radius");
}

TiXmlElement* Serializer::WriteBoxShape(TiXmlElement& parent, Shape& box) {
    auto& shape = static_cast<BoxShape&>(box);
    TiXmlElement* element = xml::AddElement(parent, "BoxShape");
    xml::WriteVector4(*element, "Center", box.GetPosition());
    // Scale holds half extents, not full sizes: a box 4 wide and 2 high is written as 2, 1, 0. The
    // third number is filler that ReadBoxShape ignores.
    xml::WriteVector3(*element, "Scale", shape.m_halfWidth, shape.m_halfHeight, 0.0f);
    xml::WriteFloat(*element, "Angle", box.GetAngle());
    return element;
}

void Serializer::ReadBoxShape(const xml::Element* element, Shape& box) {
    auto& shape = static_cast<BoxShape&>(box);
    box.SetPosition(xml::ReadVector4(element, "Center"));
    const Vector3 scale = xml::ReadVector3(element, "Scale");
    shape.m_halfWidth = scale.x;
    shape.m_halfHeight = scale.y;
    // The angle goes through unconverted, in whatever unit GetAngle and SetAngle share.
    box.SetAngle(xml::ReadFloat(element, "Angle"));
}

TiXmlElement* Serializer::WritePolygonShape(TiXmlElement& parent, const PolygonShape& polygon) {
    TiXmlElement* element = xml::AddElement(parent, "PolygonShape");
    // Each vertex is stored with four components, the last always 0; the reader takes just the
    // first three.
    for (const Vector3& point : polygon.m_points) xml::WriteVector4(*element, "Vertex", point.x, point.y, point.z, 0.0f);
    return element;
}

// Nothing is cleared first, so the points join those the polygon already holds.
void Serializer::ReadPolygonShape(const xml::Element* element, PolygonShape& polygon) {
    // Points are appended in file order; the file's winding is kept.
    for (const xml::Element* vertex : xml::Children(element, "Vertex")) polygon.AddPoint(xml::ReadVector3(vertex, nullptr));
    // Closing waits until the last point is in, and it runs even when the element has no vertices.
    polygon.Close(false);
}

TiXmlElement* Serializer::WriteCurveShape(TiXmlElement& parent, const CurveShape& curve) {
    TiXmlElement* element = xml::AddElement(parent, "CurveShape");
    // The "Curve" children have the same form as those of a "CurveMover", but here they sit inside
    // a "CurveShape" element.
    for (const BezierSegment& segment : curve.m_segments) xml::WriteCurve(*element, segment);
    return element;
}

// As with the polygon, the segments are added to those already present, so a caller that wants the
// file's curve alone passes an empty one. The bounds are then computed over everything the curve
// holds.
void Serializer::ReadCurveShape(const xml::Element* element, CurveShape& curve) {
    for (const xml::Element* segment : xml::Children(element, "Curve")) curve.AddSegment(xml::ReadCurve(segment));
    curve.ComputeBounds(true);
}
