#include "data/FileRanges.h"
#include "data/Serializer.h"
#include "engine/Console.h"
#include "logic/CameraPose.h"

// The "Parameters" element (one camera pose, shared with the camera elements
// of level files), Data/LevelPodCamera.xml and Data/StartLevelId.xml.

namespace {

constexpr const char* kLevelPodCameraPath = "Data/LevelPodCamera.xml";
constexpr const char* kStartLevelPath = "Data/StartLevelId.xml";

}  // namespace

TiXmlElement* Serializer::WriteCameraPose(TiXmlElement& parent, const CameraPose& pose) {
    TiXmlElement* parameters = xml::AddElement(parent, "Parameters");
    xml::WriteInt(*parameters, "CameraType", pose.m_cameraType);
    xml::WriteVector4(*parameters, "CamPosition", pose.m_position);
    xml::WriteFloat(*parameters, "Zoom", pose.m_zoom);
    xml::WriteFloat(*parameters, "Angle", pose.m_angle);
    xml::WriteFloat(*parameters, "Speed", pose.m_speed);
    xml::WriteInt(*parameters, "CutTime", pose.m_cutTime);
    return parameters;
}

void Serializer::ReadCameraPose(const xml::Element* parameters, CameraPose& pose) {
    pose.m_position = Vector4();
    pose.m_angle = xml::ReadFloat(parameters, "Angle");
    pose.m_position = xml::ReadVector4(parameters, "CamPosition");
    pose.m_speed = xml::ReadFloat(parameters, "Speed");
    pose.m_cameraType = xml::ReadInt(parameters, "CameraType", -1);
    pose.m_zoom = xml::ReadFloat(parameters, "Zoom");
    pose.m_cutTime = ReadIntInRange(parameters, "CutTime", -1, FileRange::kMaxMilliseconds, -1, "camera pose");
}

bool Serializer::SaveLevelPodCamera(const msg::CameraSetup& setup) {
    // The block's position goes out with w = 0; speed and cut time are the
    // block's own, though no reader passes them on.
    CameraPose pose;
    pose.m_position = Vector4(setup.x, setup.y, setup.z, 0.0f);
    pose.m_zoom = setup.zoom;
    pose.m_angle = setup.angle;
    pose.m_speed = setup.speed;
    pose.m_cutTime = setup.cutTime;
    pose.m_cameraType = setup.cameraType;

    TiXmlDocument document;
    TiXmlElement* root = xml::AddElement(document, "LevelPodCamera");
    WriteCameraPose(*root, pose);
    return xml::SaveDocument(document, FilePath(kLevelPodCameraPath));
}

void Serializer::LoadLevelPodCamera(msg::CameraSetup& setup) {
    xml::Document document;
    if (xml::LoadDocument(document, FilePath(kLevelPodCameraPath)) != xml::LoadResult::kLoaded) return;
    const xml::Element* root = xml::FirstChild(&document, "LevelPodCamera");
    if (root == nullptr) return;
    CameraPose pose;
    ReadCameraPose(xml::FirstChild(root, "Parameters"), pose);
    // Only zoom, angle and camera type come back; the camera finds its own
    // position from the pod, and the block's speed and cut time stay.
    setup.zoom = pose.m_zoom;
    setup.angle = pose.m_angle;
    setup.cameraType = pose.m_cameraType;
    setup.x = 0.0f;
    setup.y = 0.0f;
    setup.z = 0.0f;
}

bool Serializer::SaveStartLevelId(const std::string& levelName) {
    TiXmlDocument document;
    TiXmlElement* root = xml::AddElement(document, "StartLevelId");
    xml::WriteText(*root, "StartLevel", levelName);
    return xml::SaveDocument(document, FilePath(kStartLevelPath));
}

void Serializer::LoadStartLevelId() {
    xml::Document document;
    if (xml::LoadDocument(document, FilePath(kStartLevelPath)) != xml::LoadResult::kLoaded) return;
    const std::string name = xml::ReadText(xml::FirstElement(&document), "StartLevel");
    // No level change is asked for with an empty name.
    if (name.empty()) {
        ConsoleLine("Serializer", "%s names no StartLevel", kStartLevelPath);
        return;
    }
    auto go = MakeMessage<MsgGoToLevelNamed>();
    go.name = name.c_str();
    Broadcast(go);
}
