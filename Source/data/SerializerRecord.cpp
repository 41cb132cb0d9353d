#include "data/Serializer.h"
#include "engine/Console.h"
#include "objects/ObjectType.h"
#include "objects/Record.h"
#include "platform/Paths.h"

// Assets/Records/<name>.xml: one recorded input track. The root is named
// after the record and holds one "RecordData" per frame, in frame order.

namespace {

std::string RecordPath(const std::string& name) { return "Assets/Records/" + name + ".xml"; }

// A name that cannot be an element name (a record typed "run 2") still gets a
// readable file; the reader never looks at the root's name.
constexpr const char* kFallbackRoot = "Record";

}  // namespace

bool Serializer::SaveRecord(const Record& record, const std::string& name) {
    if (!CheckSafeFileName(name, "record")) return false;
    TiXmlDocument document;
    TiXmlElement* root = xml::AddElement(document, xml::IsXmlName(name) ? name.c_str() : kFallbackRoot);
    for (const InputFrame& frame : record.m_frames) {
        TiXmlElement* data = xml::AddElement(*root, "RecordData");
        xml::WriteInt(*data, "Trigger", frame.trigger);
        xml::WriteInt(*data, "AnalogX", frame.stickX);
        xml::WriteInt(*data, "AnalogY", frame.stickY);
        xml::WriteVector4(*data, "Position", frame.position);
    }
    return xml::SaveDocument(document, FilePath(RecordPath(name)));
}

Record* Serializer::LoadRecord(const std::string& name) {
    if (!CheckSafeFileName(name, "record")) return nullptr;
    TiXmlDocument document;
    if (xml::LoadDocument(document, FilePath(RecordPath(name))) != xml::LoadResult::kLoaded) return nullptr;
    const TiXmlElement* root = xml::FirstElement(&document);
    if (root == nullptr) return nullptr;

    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::Record;
    Broadcast(create);
    if (create.object == nullptr || create.object->GetType() != ObjectType::Record) {
        ConsoleLine("Serializer", "No record object could be made for %s", RecordPath(name).c_str());
        return nullptr;
    }
    auto* record = static_cast<Record*>(create.object);
    record->Init();
    record->m_recordName = name;
    record->m_name = name;

    std::vector<InputFrame> frames;
    for (const TiXmlElement* data : xml::Children(root, "RecordData")) {
        // Values keep the low bits of their field, as a narrowing store does.
        InputFrame frame;
        frame.trigger = static_cast<uint8_t>(xml::ReadInt(data, "Trigger", 255));
        frame.stickX = static_cast<int16_t>(xml::ReadInt(data, "AnalogX", -1));
        frame.stickY = static_cast<int16_t>(xml::ReadInt(data, "AnalogY", -1));
        frame.position = xml::ReadVector4(data, "Position");
        frames.push_back(frame);
    }
    record->SetFrames(frames);
    return record;
}
