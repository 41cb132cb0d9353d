/*
 * Loads and saves one control hint as its own small XML document. The numeric type on the root is
 * turned into the name of the kind's element, and both directions use that same lookup, so they
 * agree on which kinds exist. Loading obtains the object through a broadcast, fills it from the
 * kind's element and initialises it last. Saving writes the same blocks and times under the same
 * names.
 */
#include "data/Serializer.h"
#include "engine/Console.h"
#include "objects/ObjectType.h"
#include "platform/Paths.h"
#include "world/Directive.h"

// Assets/Directives/<name>.xml: one on-screen control hint. The root
// "Directive" names the kind by "Type"; the kind's element holds the Object
// and Model blocks, "FrameTime" and "TotalTime".

namespace {

// Null means the type is not a directive: loading then stops before an object is requested, and
// saving writes a root that carries just its Type.
const char* DirectiveElement(int32_t type) {
    switch (type) {
        case ObjectType::AnalogDirective:
            return "AnalogDirective";
        case ObjectType::TriggerDirective:
            return "TriggerDirective";
        case ObjectType::TriggerHoldDirective:
            return "TriggerHoldDirective";
        default:
            return nullptr;
    }
}

}  // namespace

Directive* Serializer::LoadDirective(const std::string& path) {
    xml::Document document;
    if (xml::LoadDocument(document, FilePath(path)) != xml::LoadResult::kLoaded) return nullptr;
    const xml::Element* root = xml::FirstChild(&document, "Directive");
    // A missing Type becomes -1, which matches no case in DirectiveElement and so ends in the
    // rejection below.
    const int32_t type = xml::ReadInt(root, "Type", -1);
    const char* kind = DirectiveElement(type);
    if (kind == nullptr) {
        // A document without a Directive root returns null with no message here; the console line
        // is for a root whose type is unknown.
        if (root != nullptr) ConsoleLine(path.c_str(), "directive type %d is none of 90, 91, 93; nothing is made",
                                         type);
        return nullptr;
    }
    auto create = MakeMessage<MsgCreateObject>();
    create.type = type;
    // The answer comes back in the message itself, so create.object can be read as soon as the
    // broadcast returns; null means nothing made the object.
    Broadcast(create);
    if (create.object == nullptr) return nullptr;
    // The cast is unchecked and relies on DirectiveElement having let through just the three
    // directive types.
    auto* directive = static_cast<Directive*>(create.object);
    // Without its kind's element the directive keeps its constructor values.
    if (const xml::Element* element = xml::FirstChild(root, kind)) {
        ReadObjectPart(element, *directive);
        ReadModelPart(element, *directive);
        directive->m_frameTime = xml::ReadFloat(element, "FrameTime");
        directive->m_totalTime = xml::ReadFloat(element, "TotalTime");
    }
    // Init follows the reads so that it runs with the file's values in place; it also runs when
    // the kind's element was absent.
    directive->Init();
    return directive;
}

bool Serializer::SaveDirective(const Directive& directive, const std::string& name) {
    // The name becomes part of the output path, so it is checked before anything is built or
    // written.
    if (!CheckSafeFileName(name, "directive")) return false;
    TiXmlDocument document;
    TiXmlElement* root = xml::AddElement(document, "Directive");
    xml::WriteInt(*root, "Type", directive.GetType());
    if (const char* kind = DirectiveElement(directive.GetType())) {
        TiXmlElement* element = xml::AddElement(*root, kind);
        WriteObjectPart(*element, directive);
        WriteModelPart(*element, directive);
        xml::WriteFloat(*element, "FrameTime", directive.m_frameTime);
        xml::WriteFloat(*element, "TotalTime", directive.m_totalTime);
    }
    return xml::SaveDocument(document, FilePath("Assets/Directives/" + name + ".xml"));
}
