#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/FileRanges.h"
#include "data/Serializer.h"
#include "engine/Console.h"
#include "logic/CameraPose.h"
#include "logic/LevelState.h"
#include "objects/ObjectType.h"
#include "platform/Paths.h"
#include "world/CameraTrigger.h"
#include "world/Fog.h"
#include "world/Light.h"
#include "world/ZepaPod.h"
#include "objects/Record.h"

// The level file as a whole: the document, its "Globals" (gravity, the level
// light, the entry and exit pods, the fog, the medal thresholds, the music),
// the fixed order in which the object elements are read, and the level read
// and write themselves. The elements of the single kinds are in
// SerializerLevelScenery.cpp and SerializerLevelEvents.cpp.

namespace {

// The order in which the object kinds are read. The kinds that link to other
// objects (the battles and the event kinds) come last so that everything they
// link to already exists. A land basis is read after the
// art-prop bases: the writer stores it, and a level that lost it at every
// load would not survive its own save.
constexpr const char* kReadOrder[] = {
    "LaunchPole", "SwingerPole", "RotatorPole", "Planet", "Camera", "DeathTrigger", "Zepapod", "Land",
    "ZepaBall", "BoosterTube", "BoosterRing", "ArtProp", "Hornet", "VultureSpawner", "Snail", "Tiger",
    "Edge", "PortalTunnel", "Trampoline", "VacuumTube", "DeathBall", "LineCollection", "CircleCollection",
    "CurveCollection", "ArtPropBasis", "LandBasis", "Wall", "Gate", "BattleGate", "DirectiveTrigger", "SwitchGate",
    "Switch", "Light", "FogPlane", "Battle", "MoveSwitch", "CreateSwitch", "DestroySwitch", "MoveTrigger",
    "CreateTrigger", "DestroyTrigger", "CreateBattle", "MoveBattle", "DestroyBattle",
};

constexpr const char* kOverworld = "Overworld";

constexpr std::size_t kReadOrderRows = std::size(kReadOrder);

// The row of kReadOrder an element name reads in, or kReadOrderRows for a
// name that is not read.
std::size_t ReadOrderRow(const char* name) {
    static const std::unordered_map<std::string_view, std::size_t> rows = [] {
        std::unordered_map<std::string_view, std::size_t> made;
        for (std::size_t row = 0; row < kReadOrderRows; ++row) made.emplace(kReadOrder[row], row);
        return made;
    }();
    auto found = rows.find(name != nullptr ? std::string_view(name) : std::string_view());
    return found != rows.end() ? found->second : kReadOrderRows;
}

}  // namespace

std::string Serializer::LevelPath(const std::string& name) const {
    return FilePath(std::string(kLevelFolder) + "/" + name + ".xml");
}

namespace {

// What tells a file's contents apart from one moment to the next, short of
// reading it: its time of last change and its size.
struct FileStamp {
    std::filesystem::file_time_type time{};
    std::uintmax_t size = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path) {
    std::error_code error;
    FileStamp stamp;
    stamp.time = std::filesystem::last_write_time(path, error);
    if (error) return FileStamp{};
    stamp.size = std::filesystem::file_size(path, error);
    if (error) return FileStamp{};
    return stamp;
}

}  // namespace

struct Serializer::ParsedLevel {
    std::string path;
    FileStamp stamp;
    std::unique_ptr<xml::Document> document;
};

void Serializer::ParsedLevelDeleter::operator()(ParsedLevel* parsed) const { delete parsed; }

xml::LoadResult Serializer::ParseLevelFile(const std::string& path) {
    m_parsedLevel.reset();
    auto document = std::make_unique<xml::Document>();
    const FileStamp stamp = StampOf(path);
    const xml::LoadResult result = xml::LoadDocument(*document, path);
    if (result == xml::LoadResult::kLoaded) {
        m_parsedLevel.reset(new ParsedLevel{path, stamp, std::move(document)});
    }
    return result;
}

std::unique_ptr<xml::Document> Serializer::TakeParsedLevel(const std::string& path) {
    if (m_parsedLevel == nullptr) return nullptr;
    std::unique_ptr<ParsedLevel> parsed(m_parsedLevel.release());
    // Only the same file, unchanged since it was parsed, is taken.
    std::error_code error;
    if (!std::filesystem::equivalent(parsed->path, path, error) || error) return nullptr;
    if (!(StampOf(path) == parsed->stamp) || parsed->stamp == FileStamp{}) return nullptr;
    return std::move(parsed->document);
}

Object* Serializer::CreateObject(int32_t type) {
    auto create = MakeMessage<MsgCreateObject>();
    create.type = type;
    Broadcast(create);
    if (create.object == nullptr) ConsoleLine(m_levelFile.c_str(), "no object of type %d could be made", type);
    return create.object;
}

void Serializer::ReportMissing(const char* element, const char* child) const {
    ConsoleLine(m_levelFile.empty() ? "level file" : m_levelFile.c_str(),
                "a \"%s\" element has no \"%s\"; that part was skipped", element != nullptr ? element : "?", child);
}

void Serializer::RefreshObjectList() {
    auto all = MakeMessage<MsgGetAllObjects>();
    Broadcast(all);
    // A copy: the answer is the manager's, and readers create objects while
    // they walk it.
    m_snapshot.assign(all.objects, all.objects + std::max(all.count, 0));
    m_objectSnapshot = m_snapshot.data();
    m_objectSnapshotCount = static_cast<int32_t>(m_snapshot.size());
    m_candidatesValid = false;
}

void Serializer::ForgetObjectList() {
    m_snapshot.clear();
    m_objectSnapshot = nullptr;
    m_objectSnapshotCount = 0;
    m_pendingLinks.clear();
    m_candidatesValid = false;
}

// ---- Reading ----------------------------------------------------------------

bool Serializer::LoadLevel(LevelState& level) {
    const std::string name = level.GetName();
    if (!CheckSafeFileName(name, "level name")) return false;
    const std::string path = LevelPath(name);
    std::unique_ptr<xml::Document> owned = TakeParsedLevel(path);
    const xml::LoadResult parsed =
        owned != nullptr ? xml::LoadResult::kLoaded : xml::LoadDocument(*(owned = std::make_unique<xml::Document>()), path);
    const xml::Document& document = *owned;
    switch (parsed) {
        case xml::LoadResult::kLoaded:
            break;
        case xml::LoadResult::kMissing:
            ConsoleLine("Serializer", "Could not read %s: the file is missing", path.c_str());
            return false;
        case xml::LoadResult::kUnparsable:
            // The loader has printed the parser's error.
            return false;
    }
    const xml::Element* root = xml::FirstElement(&document);
    if (root == nullptr) {
        ConsoleLine("Serializer", "Could not read %s: the document has no root element", path.c_str());
        return false;
    }

    m_levelFile = path;
    m_snapshotTaken = false;
    m_loadDepth = 0;
    m_readEvents.clear();

    const xml::Element* globals = xml::FirstChild(root, "Globals");
    auto characters = MakeMessage<MsgCreateCharacters>();
    Broadcast(characters);

    level.m_light = nullptr;
    level.m_entryPod = nullptr;
    level.m_exitPod = nullptr;
    level.m_fog = nullptr;
    if (globals == nullptr) {
        ReportMissing(root->Value(), "Globals");
    } else if (xml::FirstElement(globals) != nullptr) {
        level.m_gravity = xml::ReadVector3(globals, "Gravity");
        if (const xml::Element* light = xml::FirstChild(globals, "Light")) {
            level.m_light = ReadLight(light);
            if (level.m_light != nullptr) level.m_light->SetShadowCaster(true);
        } else {
            ReportMissing("Globals", "Light");
        }
        const xml::Element* entry = xml::FirstChild(globals, "Zepapod");
        if (entry != nullptr) {
            level.m_entryPod = ReadZepaPod(entry);
            // Whatever element follows the entry pod is the exit pod.
            if (const xml::Element* exit = xml::NextElement(entry)) {
                level.m_exitPod = ReadZepaPod(exit);
            } else {
                ReportMissing("Globals", "second Zepapod");
            }
        } else {
            ReportMissing("Globals", "Zepapod");
        }
        if (ZepaPod* exit = level.m_exitPod.Get()) {
            exit->m_exitPod = true;
            exit->SetMesh("ZepapodGold");
            if (exit->m_nextLevel.empty()) exit->m_nextLevel = kOverworld;
        }
        level.m_timeMedal = xml::ReadFloat(globals, "TimeMedal");
        level.m_deathMedal = xml::ReadFloat(globals, "DeathMedal");
        level.m_zepaballMedal = xml::ReadFloat(globals, "ZepaballMedal");
        const std::string music = xml::ReadText(globals, "Music");
        if (!music.empty()) level.SetMusic(music);
    }

    m_ballCounter = 0;
    LoadObjects(xml::FirstChild(root, "Objects"), nullptr);
    LinkLateEvents();

    ApplyGameObjectGlobals();

    ChooseStartPod(level);

    if (const xml::Element* fogElement = xml::FirstChild(globals, "Fog")) {
        if (auto* fog = dynamic_cast<Fog*>(CreateObject(ObjectType::Fog))) {
            ReadObjectPart(fogElement, *fog);
            fog->SetFogColor(fog->m_color.x, fog->m_color.y, fog->m_color.z);
            fog->SetFar(xml::ReadFloat(fogElement, "Far"));
            fog->SetVolume(xml::ReadFloat(fogElement, "Volume"));
            fog->SetCap(xml::ReadFloat(fogElement, "Cap"));
            level.m_fog = fog;
        }
    }

    auto editor = MakeMessage<MsgGetEditorMode>();
    Broadcast(editor);
    if (editor.value != 0) {
        auto save = MakeMessage<MsgEditorSaveActiveCamera>();
        Broadcast(save);
        auto camera = MakeMessage<MsgSwitchCamera>();
        camera.cameraType = 9;  // the free editor camera
        Broadcast(camera);
    }

    level.m_totalBallCount = m_ballCounter;
    auto current = MakeMessage<MsgGetCurrentLevel>();
    Broadcast(current);
    if (current.level != nullptr) current.level->m_totalBallCount = m_ballCounter;

    ForgetObjectList();
    m_readEvents.clear();
    m_levelFile.clear();
    return true;
}

void Serializer::ChooseStartPod(LevelState& level) {
    const bool modeOn = InChallengeShopOrCredits();
    auto editor = MakeMessage<MsgGetEditorMode>();
    Broadcast(editor);
    const bool overworld = level.GetName() == kOverworld;

    ZepaPod* start = level.m_entryPod.Get();
    ZepaPod* returnPod = nullptr;
    if (overworld || modeOn) {
        if (modeOn && m_returnPending == 0) {
            // The level is being entered from its pod, not left.
            m_returnPending = 1;
        } else if (editor.value == 0) {
            auto find = MakeMessage<MsgFindReturnPod>();
            Broadcast(find);
            returnPod = dynamic_cast<ZepaPod*>(find.object);
            if (returnPod != nullptr) {
                start = returnPod;
                if (overworld && m_restoreReturn != 0) {
                    auto character = MakeMessage<MsgSetReturnCharacter>();
                    character.value = returnPod->m_characterKind;
                    Broadcast(character);
                    // One record: filled from the level-pod camera file, then
                    // handed on as the pose to return with.
                    auto pose = MakeMessage<MsgReadLevelPodCamera>();
                    Broadcast(pose);
                    pose.id = MsgSetReturnCameraPose;
                    Broadcast(pose);
                    m_restoreReturn = 0;
                }
                if (returnPod->m_shopPod) {
                    auto off = MakeMessage<MsgSetShopMode>();
                    Broadcast(off);
                }
                if (returnPod->m_creditsPod) {
                    auto off = MakeMessage<MsgSetCreditsMode>();
                    Broadcast(off);
                }
            }
            m_returnPending = 0;
        }
    }

    if (start == nullptr) {
        ConsoleLine(m_levelFile.c_str(), "the level has no entry pod to start at");
        return;
    }
    start->m_entryPod = true;
    start->Start();
    start->StartLevelHere();
    if (returnPod != nullptr && returnPod != level.m_entryPod) {
        returnPod->m_entryPod = false;
        if (level.m_entryPod != nullptr) {
            level.m_entryPod->m_entryPod = true;
            level.m_entryPod->ShutDoor();
        }
    }
    auto checkpoint = MakeMessage<MsgSetCheckpoint>();
    checkpoint.object = start;
    Broadcast(checkpoint);
}

void Serializer::LoadObjects(const xml::Element* element, Object* parent) {
    if (element == nullptr) return;
    ++m_loadDepth;
    // One walk over the children puts each in its kind's row (in document
    // order); the rows are then read in the fixed order, as a search per
    // kind would find them, without walking every child once per kind.
    std::vector<std::pair<std::size_t, const xml::Element*>> listed;
    // An element of no kind (a misspelt name, a kind of a newer editor) is
    // not read, and a save leaves it out: one line per name says so.
    std::map<std::string_view, int> unread;
    for (const xml::Element* child : xml::Children(element, nullptr)) {
        std::size_t row = ReadOrderRow(child->Value());
        if (row < kReadOrderRows) {
            listed.emplace_back(row, child);
        } else {
            ++unread[child->ValueStr()];
        }
    }
    constexpr std::size_t kNamesReported = 8;
    std::size_t reported = 0;
    for (const auto& [name, count] : unread) {
        if (reported++ == kNamesReported) {
            ConsoleLine("Serializer", "%zu more element names in \"%s\" name no object kind", unread.size() - kNamesReported,
                        element->Value());
            break;
        }
        ConsoleLine("Serializer", "%d \"%.*s\" element(s) in \"%s\" name no object kind; they are not read",
                    count, static_cast<int>(std::min<std::size_t>(name.size(), 200)), name.data(), element->Value());
    }
    std::stable_sort(listed.begin(), listed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t at = 0; at < listed.size();) {
        const std::size_t row = listed[at].first;
        const char* name = kReadOrder[row];
        const bool linksOnLoad = ObjectKind::Has(ObjectKind::FromName(name), ObjectKind::kLinksOnLoad);
        for (; at < listed.size() && listed[at].first == row; ++at) {
            const xml::Element* child = listed[at].second;
            if (linksOnLoad) {
                // One snapshot serves every event of the top level; an event
                // mounted on an object is read while the level is still being
                // built, so it takes one of its own.
                if (!m_snapshotTaken || m_loadDepth > 1) RefreshObjectList();
                if (m_loadDepth == 1) m_snapshotTaken = true;
            }
            Object* object = ReadElement(name, child);
            if (object != nullptr && parent != nullptr) parent->AddChild(object);
        }
    }
    --m_loadDepth;
}

Object* Serializer::ReadElement(const char* name, const xml::Element* element) {
    const std::string kind = name;
    if (kind == "Zepapod") return ReadZepaPod(element);
    if (kind == "Light") return ReadLight(element);
    if (Object* object = ReadSceneryElement(name, element)) return object;
    return ReadEventElement(name, element);
}

Light* Serializer::ReadLight(const xml::Element* element) {
    auto* light = dynamic_cast<Light*>(CreateObject(ObjectType::Light));
    if (light == nullptr) return nullptr;
    ReadInteractablePart(element, *light);
    light->m_storedPositionW = ReadObjectVector(element, "Position").w;
    light->m_lightType = xml::ReadInt(element, "Type", -1);
    Vector3 direction = xml::ReadVector3(element, "Direction");
    const float length = direction.Length();
    if (length > 0.0f && std::isfinite(length)) direction = direction * (1.0f / length);
    light->m_lightDirection = direction;
    light->m_diffuse = xml::ReadVector3(element, "Diffuse");
    light->m_specular = xml::ReadVector3(element, "Specular");
    light->m_ambient = xml::ReadVector3(element, "Ambient");
    light->m_constantAttenuation = xml::ReadFloat(element, "ConstantAtt");
    light->m_linearAttenuation = xml::ReadFloat(element, "LinearAtt");
    light->m_quadraticAttenuation = xml::ReadFloat(element, "QuadraticAtt");
    // The inner angle is held to the outer angle the light has now, the outer
    // one to its own range by its setter.
    float inner = std::min(xml::ReadFloat(element, "InnerAngle"), light->m_outerAngle);
    light->m_innerAngle = std::max(inner, 0.0f);
    light->SetOuterAngle(xml::ReadFloat(element, "OuterAngle"));
    light->m_targetDistance = xml::ReadFloat(element, "TargetDistance");
    light->m_bloomFactor = xml::ReadFloat(element, "BloomFactor");
    const float radius = xml::ReadFloat(element, "Radius");
    if (radius != 0.0f) light->m_radius = radius;
    if (light->m_bloomFactor == 0.0f) light->m_bloomFactor = 1.0f;
    int32_t caster = 0;
    if (xml::QueryInt(element, "ShadowCaster", caster)) light->SetShadowCaster(caster != 0);
    light->Init();
    return light;
}

ZepaPod* Serializer::ReadZepaPod(const xml::Element* element) {
    auto* pod = dynamic_cast<ZepaPod*>(CreateObject(ObjectType::ZepaPod));
    if (pod == nullptr) return nullptr;
    ReadInteractablePart(element, *pod);
    pod->m_characterKind = xml::ReadInt(element, "Type", -1);
    pod->m_force = xml::ReadFloat(element, "Force");
    pod->m_cameraSlowDown = xml::ReadFloat(element, "CameraSpeed");
    if (const xml::Element* first = xml::FirstChild(element, "Camera")) {
        pod->m_cameraTrigger = ReadCameraTrigger(first);
        if (pod->m_cameraTrigger != nullptr) pod->m_cameraTrigger->SetDisabled(true);
        // The level-splash camera is the next "Camera"; another element after
        // the first camera (a "Record") is not a camera.
        if (const xml::Element* second = xml::NextElement(first); second != nullptr && second->ValueStr() == "Camera") {
            pod->m_levelSplashCamera = ReadCameraTrigger(second);
            if (pod->m_levelSplashCamera != nullptr) pod->m_levelSplashCamera->SetDisabled(true);
        }
    }
    pod->m_challengePod = xml::ReadBool(element, "ChallengePod");
    pod->m_shopPod = xml::ReadBool(element, "ShopPod");
    pod->m_levelPod = xml::ReadBool(element, "LevelPod");
    pod->m_creditsPod = xml::ReadBool(element, "CreditsPod");
    pod->m_challengeEntrance = xml::ReadBool(element, "ChallengeEntrance");
    pod->m_challengeExit = xml::ReadBool(element, "ChallengeExit");
    pod->m_checkpoint = xml::ReadBool(element, "Checkpoint");
    pod->m_sleepPosition = xml::ReadVector3(element, "SleepPos");
    pod->m_levelSplashRadius = xml::ReadFloat(element, "LevelSplashRadius");
    pod->m_failForce = xml::ReadFloat(element, "FailForce");
    pod->m_failType = xml::ReadInt(element, "FailType", -1);
    pod->m_failDirection = xml::ReadVector3(element, "FailDirection");
    pod->m_medalCount = ReadIntInRange(element, "MedalCount", 0, FileRange::kMaxPodMedals, 0, m_levelFile);
    if (const xml::Element* checkpoint = xml::FirstChild(element, "CheckpointTrigger")) {
        if (Object* trigger = CreateObject(ObjectType::CheckPointTrigger)) {
            ReadInteractablePart(checkpoint, *trigger);
            trigger->Init();
            pod->m_checkPointTrigger = trigger;
        }
    }
    pod->m_pelicanCharge = xml::ReadBool(element, "PelicanCharge", true);
    const std::string next = xml::ReadText(element, "NextLevel");
    if (!next.empty()) pod->m_nextLevel = next;
    for (const xml::Element* record : xml::Children(element, "Record")) {
        const std::string name = xml::ReadText(record, "Name");
        pod->AddRecord(name.c_str());
        auto find = MakeMessage<MsgFindRecord>();
        find.name = name.c_str();
        Broadcast(find);
        if (find.record != nullptr) find.record->m_startPod = pod;
    }
    pod->Init();
    return pod;
}

// ---- Writing ----------------------------------------------------------------

bool Serializer::SaveLevel(LevelState& level) {
    const std::string name = level.GetName();
    if (!CheckSafeFileName(name, "level name")) return false;
    if (!xml::IsXmlName(name)) {
        ConsoleLine("Serializer", "The level \"%s\" was not written: its name cannot name an XML element",
                    name.c_str());
        return false;
    }
    m_savingLevel = &level;
    // A level without its light or either pod could not be read back into a
    // level that starts; it gets default ones, which it keeps from now on.
    if (level.m_light == nullptr) {
        level.m_light = dynamic_cast<Light*>(CreateObject(ObjectType::Light));
        if (level.m_light != nullptr) {
            ConsoleLine("Serializer", "The level \"%s\" had no level light; a directional one was added", name.c_str());
            level.m_light->m_lightType = Light::Kind::Directional;
            level.m_light->SetShadowCaster(true);
            level.m_light->Init();
        }
    }
    for (ObjectPtr<ZepaPod>* pod : {&level.m_entryPod, &level.m_exitPod}) {
        if (*pod != nullptr && !(pod == &level.m_exitPod && *pod == level.m_entryPod)) continue;
        *pod = dynamic_cast<ZepaPod*>(CreateObject(ObjectType::ZepaPod));
        if (*pod == nullptr) continue;
        ConsoleLine("Serializer", "The level \"%s\" had no %s pod; one was added at the origin", name.c_str(),
                    pod == &level.m_entryPod ? "entry" : "exit");
        (*pod)->m_characterKind = 2;
        (*pod)->m_pelicanCharge = true;
        (*pod)->Init();
        if (pod == &level.m_entryPod) {
            (*pod)->m_entryPod = true;
        } else {
            (*pod)->m_exitPod = true;
            (*pod)->m_nextLevel = kOverworld;
        }
    }

    TiXmlDocument document;
    TiXmlElement* root = xml::AddElement(document, name);
    TiXmlElement* globals = xml::AddElement(*root, "Globals");
    xml::WriteVector3(*globals, "Gravity", level.m_gravity);
    // The globals' light and pods are written even when mounted on an
    // object: without them the file could not start.
    if (level.m_light != nullptr) WriteLight(*globals, *level.m_light);
    if (ZepaPod* entry = level.m_entryPod.Get()) {
        entry->m_entryPod = false;
        if (!entry->m_exitPod) WriteZepaPod(*globals, *entry);
        entry->m_entryPod = true;
    }
    if (ZepaPod* exit = level.m_exitPod.Get()) {
        // The file keeps the plain mesh name; the exit pod shows the gold one.
        exit->m_exitPod = false;
        exit->SetMesh("Zepapod");
        if (exit->m_nextLevel.empty()) exit->m_nextLevel = kOverworld;
        if (!exit->m_entryPod) WriteZepaPod(*globals, *exit);
        exit->m_exitPod = true;
        exit->SetMesh("ZepapodGold");
    }
    if (Fog* fog = level.m_fog.Get(); fog != nullptr && !fog->HasParent()) {
        TiXmlElement* element = xml::AddElement(*globals, "Fog");
        WriteObjectPart(*element, *fog);
        xml::WriteFloat(*element, "Far", fog->m_far);
        xml::WriteFloat(*element, "Volume", fog->m_volume);
        xml::WriteFloat(*element, "Cap", fog->m_cap);
    }
    xml::WriteFloat(*globals, "TimeMedal", level.m_timeMedal);
    xml::WriteFloat(*globals, "DeathMedal", level.m_deathMedal);
    xml::WriteFloat(*globals, "ZepaballMedal", level.m_zepaballMedal);
    xml::WriteText(*globals, "Music", level.GetMusic());

    TiXmlElement* objects = xml::AddElement(*root, "Objects");
    m_nextBattleId = 0;
    m_nextTriggerId = 0;
    // Events first: they number themselves and hand their ids to their
    // targets and members, which are written after them.
    WriteEventObjects(*objects);
    SaveSounds();
    RefreshObjectList();
    for (Object* object : m_snapshot) {
        if (object->m_disabled || object->IsDead() || IsEventKind(object->GetType())) continue;
        WriteObjectElement(*objects, *object, false);
    }
    ForgetObjectList();
    m_savingLevel = nullptr;
    return xml::SaveDocument(document, LevelPath(name));
}

bool Serializer::IsEventKind(int32_t type) const {
    return std::find(m_eventKinds.begin(), m_eventKinds.end(), type) != m_eventKinds.end();
}

void Serializer::WriteEventObjects(TiXmlElement& element) {
    auto all = MakeMessage<MsgGetAllObjects>();
    Broadcast(all);
    std::vector<Object*> objects(all.objects, all.objects + std::max(all.count, 0));
    for (Object* object : objects) {
        if (object->m_disabled || object->IsDead() || !IsEventKind(object->GetType())) continue;
        WriteObjectElement(element, *object, false);
    }
}

void Serializer::WriteObjectElement(TiXmlElement& parent, Object& object, bool mounted) {
    // A mounted object is stored once, inside its owner.
    if (!mounted && object.HasParent()) return;
    switch (object.GetType()) {
        case ObjectType::ZepaPod: {
            auto& pod = static_cast<ZepaPod&>(object);
            // The entry and exit pods live in the globals.
            if (pod.m_entryPod || pod.m_exitPod) return;
            WriteZepaPod(parent, pod);
            return;
        }
        case ObjectType::Light: {
            auto& light = static_cast<Light&>(object);
            // Directional lights and the level light are never objects.
            if (light.m_lightType == Light::Kind::Directional) return;
            if (m_savingLevel != nullptr && m_savingLevel->m_light == &light) return;
            WriteLight(parent, light);
            return;
        }
        default:
            break;
    }
    if (!WriteSceneryElement(parent, object)) WriteEventElement(parent, object);
}

void Serializer::WriteLight(TiXmlElement& parent, Light& light) {
    TiXmlElement* element = xml::AddElement(parent, "Light");
    WriteInteractablePart(*element, light);
    Vector4 position = light.m_position;
    position.w = light.m_storedPositionW;
    OverwriteObjectVector(*element, "Position", position);
    xml::WriteInt(*element, "Type", light.m_lightType);
    xml::WriteVector3(*element, "Direction", light.m_lightDirection);
    xml::WriteVector3(*element, "Diffuse", light.m_diffuse);
    xml::WriteVector3(*element, "Specular", light.m_specular);
    xml::WriteVector3(*element, "Ambient", light.m_ambient);
    xml::WriteFloat(*element, "ConstantAtt", light.m_constantAttenuation);
    xml::WriteFloat(*element, "LinearAtt", light.m_linearAttenuation);
    xml::WriteFloat(*element, "QuadraticAtt", light.m_quadraticAttenuation);
    xml::WriteFloat(*element, "InnerAngle", light.m_innerAngle);
    xml::WriteFloat(*element, "OuterAngle", light.m_outerAngle);
    xml::WriteFloat(*element, "TargetDistance", light.m_targetDistance);
    xml::WriteFloat(*element, "BloomFactor", light.m_bloomFactor);
    xml::WriteFloat(*element, "Radius", light.m_radius);
    xml::WriteBool(*element, "ShadowCaster", light.m_shadowCaster ? 1 : 0);
}

void Serializer::WriteZepaPod(TiXmlElement& parent, ZepaPod& pod) {
    TiXmlElement* element = xml::AddElement(parent, "Zepapod");
    WriteInteractablePart(*element, pod);
    xml::WriteInt(*element, "Type", pod.m_characterKind);
    xml::WriteFloat(*element, "Force", pod.m_force);
    xml::WriteFloat(*element, "FailForce", pod.m_failForce);
    xml::WriteVector3(*element, "FailDirection", pod.m_failDirection);
    xml::WriteInt(*element, "FailType", pod.m_failType);
    xml::WriteFloat(*element, "CameraSpeed", pod.m_cameraSlowDown);
    xml::WriteBool(*element, "PelicanCharge", pod.m_pelicanCharge ? 1 : 0);
    xml::WriteText(*element, "NextLevel", pod.m_nextLevel);
    xml::WriteBool(*element, "LevelPod", pod.m_levelPod ? 1 : 0);
    xml::WriteBool(*element, "ChallengePod", pod.m_challengePod ? 1 : 0);
    xml::WriteBool(*element, "ShopPod", pod.m_shopPod ? 1 : 0);
    xml::WriteBool(*element, "CreditsPod", pod.m_creditsPod ? 1 : 0);
    xml::WriteBool(*element, "ChallengeExit", pod.m_challengeExit ? 1 : 0);
    xml::WriteBool(*element, "ChallengeEntrance", pod.m_challengeEntrance ? 1 : 0);
    xml::WriteBool(*element, "Checkpoint", pod.m_checkpoint ? 1 : 0);
    xml::WriteVector3(*element, "SleepPos", pod.m_sleepPosition);
    xml::WriteInt(*element, "MedalCount", pod.m_medalCount);
    if (pod.m_checkPointTrigger != nullptr) {
        WriteInteractablePart(*xml::AddElement(*element, "CheckpointTrigger"), *pod.m_checkPointTrigger);
    }
    // A camera the pod makes again as it was made is not kept in the file.
    if (pod.KeepsCameraTrigger()) WriteObjectElement(*element, *pod.m_cameraTrigger, true);
    if (pod.KeepsLevelSplashCamera()) WriteObjectElement(*element, *pod.m_levelSplashCamera, true);
    for (const std::string& record : pod.m_records) xml::WriteText(*xml::AddElement(*element, "Record"), "Name", record);
}

// ---- Mounted objects ------------------------------------------------------------

void Serializer::WriteMountedObjects(TiXmlElement& mounted, const Object& object) {
    // A child's element is written even when the child is disabled.
    for (Object* child : object.m_children) {
        if (child != nullptr) WriteObjectElement(mounted, *child, true);
    }
}

void Serializer::ReadMountedObjects(const xml::Element& mounted, Object& object) {
    // The top level of a level's objects is load depth 1.
    if (m_loadDepth > kMaxMountDepth) {
        ConsoleLine("Level", "Mounted objects nest deeper than %d levels; the deeper ones are not loaded",
                    kMaxMountDepth);
        return;
    }
    LoadObjects(&mounted, &object);
}
