#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/System.h"
#include "engine/XmlHelpers.h"

class Character;
class Battle;
class CameraTrigger;
class CurveShape;
class DeathBallBehavior;
class Interactable;
class LevelState;
class Light;
class LineShape;
class LogicItem;
class ParticleEffectItem;
class PolygonShape;
class RigidBody;
class Shape;
class ShapeCollection;
class Basis;
class Switch;
class Trigger;
class ZepaPod;
struct TextureBlendZone;
class Directive;
class GeometryRenderable;
class Model;
class Frog;
class Object;
class Overlay;
class Pelican;
class Record;
class Snake;
class SaveFile;
struct CameraPose;
class TweakBar;
struct SoundVolumes;
struct UIQuad;
class Word;

// Reads and writes every XML data file of the program. Each request arrives
// as one message; the routine of its id builds or loads one document, works
// through it and drops it before the handler returns, so the Serializer owns
// no file between two requests. Nobody calls it directly.
//
// The routines of one file kind live in their own file (SerializerSaveFile.cpp,
// SerializerSounds.cpp, ...); the conventions they share are in XmlHelpers.h,
// and the Write/Read statics below are the names the file kinds use for them.
class Serializer : public System {
public:
    explicit Serializer(GameEngine& engine);
    ~Serializer() override;

    void HandleMessage(Message& message) override;

    // Every path the Serializer builds ("Data/SaveFile.xml", "Assets/Records/...")
    // is taken below this folder; empty (the default) is the working directory.
    // Tests point it at a scratch folder so they never touch the shipped files.
    void SetRootFolder(const std::string& folder) { m_rootFolder = folder; }
    const std::string& RootFolder() const { return m_rootFolder; }
    // The file path of a relative data path, with either separator.
    std::string FilePath(std::string_view relative) const;

    // ---- Shared conventions (see XmlHelpers.h) ----------------------------
    static TiXmlElement* WriteVector3(TiXmlElement& parent, const char* name, float x, float y, float z) {
        return xml::WriteVector3(parent, name, x, y, z);
    }
    static TiXmlElement* WriteVector4(TiXmlElement& parent, const char* name, float x, float y, float z, float w) {
        return xml::WriteVector4(parent, name, x, y, z, w);
    }
    static TiXmlElement* WriteCurve(TiXmlElement& parent, const BezierSegment& segment) {
        return xml::WriteCurve(parent, segment);
    }
    static void WriteInt(TiXmlElement& element, const char* name, int32_t value) { xml::WriteInt(element, name, value); }
    static void WriteBool(TiXmlElement& element, const char* name, uint8_t value) {
        xml::WriteBool(element, name, value);
    }
    static Vector3 ReadVector3(const TiXmlElement* element, const char* child) {
        return xml::ReadVector3(element, child);
    }
    static Vector4 ReadVector4(const TiXmlElement* element, const char* child) {
        return xml::ReadVector4(element, child);
    }
    static BezierSegment ReadCurve(const TiXmlElement* curve) { return xml::ReadCurve(curve); }
    static Vector3 ReadVector3(const xml::Element* element, const char* child) {
        return xml::ReadVector3(element, child);
    }
    static Vector4 ReadVector4(const xml::Element* element, const char* child) {
        return xml::ReadVector4(element, child);
    }
    static BezierSegment ReadCurve(const xml::Element* curve) { return xml::ReadCurve(curve); }

    // ---- Object and Model blocks --------------------------------------------
    // The "Object" block (transform, colour, lock, mounted children) and the
    // "Model" block (the renderable) of an object element.
    TiXmlElement* WriteObjectPart(TiXmlElement& parent, const Object& object);
    void ReadObjectPart(const xml::Element* element, Object& object);
    // For the kinds whose running state is not their stored one (a
    // diamond's spin, a light's w): one vector of the "Object" block, set
    // anew after the block was written, and read from the element.
    static void OverwriteObjectVector(TiXmlElement& element, const char* name, const Vector4& value);
    static Vector4 ReadObjectVector(const xml::Element* element, const char* name);
    TiXmlElement* WriteModelPart(TiXmlElement& parent, const Model& model);
    void ReadModelPart(const xml::Element* element, Model& model);

    // ---- Directives (Assets/Directives/<name>.xml) --------------------------
    // Reads the file at the path (relative to the root folder) and makes the
    // directive; null when nothing is made.
    Directive* LoadDirective(const std::string& path);
    bool SaveDirective(const Directive& directive, const std::string& name);

    // ---- Save file (Data/SaveFile.xml) -------------------------------------
    void LoadSaveFile(SaveFile& saveFile);
    // Writes the SaveFile found with MsgGetSaveFile; false when none answers
    // or the write fails.
    bool SaveSaveFile();
    bool SaveSaveFile(const SaveFile& saveFile);

    // ---- Sounds (Data/Sounds.xml) -------------------------------------------
    // The document side of the sounds file, apart from Audio: what a file
    // holds, and the file built from given values.
    bool ReadSoundVolumes(SoundVolumes& volumes);
    bool WriteSoundVolumes(const SoundVolumes& volumes);
    // Applies the file to Audio (found with MsgGetAudio): the master volumes,
    // then each sound's volume and frequency.
    void LoadSounds();
    // Writes the file from Audio; the level writer calls it on every save.
    bool SaveSounds();

    // ---- Camera poses, level-pod camera, start level ------------------------
    // The "Parameters" element of one camera pose.
    static TiXmlElement* WriteCameraPose(TiXmlElement& parent, const CameraPose& pose);
    static void ReadCameraPose(const xml::Element* parameters, CameraPose& pose);
    bool SaveLevelPodCamera(const msg::CameraSetup& setup);
    void LoadLevelPodCamera(msg::CameraSetup& setup);
    bool SaveStartLevelId(const std::string& levelName);
    // Sends MsgGoToLevelNamed with the file's level name.
    void LoadStartLevelId();

    // ---- Records (Assets/Records/<name>.xml) -------------------------------
    bool SaveRecord(const Record& record, const std::string& name);
    // A new Record (made with MsgCreateObject and initialised), or null.
    Record* LoadRecord(const std::string& name);

    // ---- Overlays (Assets/Overlays/<name>.xml) and words (Assets/Words) -----
    // Makes the screen the file describes, initialised; null when the file
    // does not load or names no screen. The file name is taken as given,
    // extension and all.
    Overlay* LoadOverlay(const std::string& fileName);
    bool SaveOverlay(Overlay& overlay, const std::string& name);
    // Fills the word from the file; a file that does not load leaves it as
    // it was.
    void LoadWord(Word& word, const std::string& fileName);
    // Written under the word's own name.
    bool SaveWord(const Word& word);

    // ---- Collections (Assets/Collections/<name>.xml) ------------------------
    // Writes an art-prop or land group with the group at the origin; the
    // group is left where it was.
    bool SaveCollection(Object& group, const std::string& name);
    // The group made from the file, disabled and named after the file; null
    // when the file does not load or holds no group.
    Object* LoadCollection(const std::string& name);

    // ---- Tuning bars (Data/<bar>.xml) ----------------------------------------
    // The group of a bar entry (of a variable, or of a group: its parent);
    // empty for none.
    using BarGroupQuery = std::function<std::string(const std::string& entry)>;
    // The group query of the bar layer for that bar.
    static BarGroupQuery GroupsOf(const TweakBar& bar);
    bool SaveTweakBar(const TweakBar& bar) { return SaveTweakBar(bar, GroupsOf(bar)); }
    bool SaveTweakBar(const TweakBar& bar, const BarGroupQuery& groupOf);
    // Variables whose attribute is missing or unreadable keep their values.
    void LoadTweakBar(TweakBar& bar) { LoadTweakBar(bar, GroupsOf(bar)); }
    void LoadTweakBar(TweakBar& bar, const BarGroupQuery& groupOf);

    // ---- Character tuning (Data/Pelican.xml, Data/Frog.xml, Data/Snake.xml) ---
    // Read by these fixed readers, chosen by the character's type id, and
    // written from the same key table in the same shape: each group an
    // element, each bar value an attribute of its group's element. A
    // character whose bar was never built, or whose file was never read,
    // writes nothing (its fields hold no tuning to keep).
    void LoadCharacterTuning(Character& character);
    bool SaveCharacterTuning(Character& character);
    void LoadPelicanTuning(Pelican& pelican);
    void LoadFrogTuning(Frog& frog);
    void LoadSnakeTuning(Snake& snake);

    // ---- Level files (Assets/Levels/<name>.xml) ----------------------------
    // Builds the level named by the record: globals, objects in the fixed
    // order of kinds, event links, the object-kind globals, the start pod.
    // False, with the parser's error on the console, when the file is missing
    // or does not parse; nothing of the level is built then.
    bool LoadLevel(LevelState& level);
    // Parses a level file to check it, and keeps the document for the next
    // LoadLevel of the same file, unchanged since, so that a switch of level
    // parses its file once.
    xml::LoadResult ParseLevelFile(const std::string& path);
    // Writes the level's globals and every object that is neither disabled
    // nor mounted; false when the file could not be written.
    bool SaveLevel(LevelState& level);
    // The folder of the level files, relative to the root folder.
    static constexpr const char* kLevelFolder = "Assets/Levels";

    // Reads the object elements below an element in the fixed kind order;
    // each new object is appended to the parent when there is one.
    void LoadObjects(const xml::Element* element, Object* parent);
    // Appends the element of one object by its type id; other types write
    // nothing. Objects with a parent are written only when mounted.
    void WriteObjectElement(TiXmlElement& parent, Object& object, bool mounted);
    void WriteEventObjects(TiXmlElement& element);
    void RefreshObjectList();

    // The blocks that open nearly every object element.
    void WriteInteractablePart(TiXmlElement& element, Object& object);
    void ReadInteractablePart(const xml::Element* element, Object& object);
    void WriteRigidBodyPart(Object& object, TiXmlElement& element);
    void ReadRigidBodyPart(const xml::Element* element, Object& object);
    static void WriteTextureBlendZone(const TextureBlendZone& zone, TiXmlElement& element);
    static void ReadTextureBlendZone(GeometryRenderable& geometry, const xml::Element* element);
    // The attribute that holds pending trigger id number i: "TriggerIdA" to
    // "TriggerIdZ", then "TriggerId26", "TriggerId27", ...
    static std::string TriggerIdName(int32_t index);
    // The number of an attribute TriggerIdName names; -1 for any other name.
    static int32_t TriggerIdIndex(std::string_view name);

    // Logic items and shape elements.
    void WriteItems(LogicItem& item, TiXmlElement& items);
    void ReadItems(Interactable& interactable, const xml::Element* element);
    static void WriteParticleBlock(TiXmlElement& effect, const ParticleEffectItem& item);
    static void ReadParticleBlock(const xml::Element* effect, ParticleEffectItem& item);
    static void WriteBehavior(TiXmlElement& element, const DeathBallBehavior& behavior);
    static void ReadBehavior(const xml::Element* element, DeathBallBehavior& behavior);
    static TiXmlElement* WriteLineShape(TiXmlElement& parent, const LineShape& line);
    static void ReadLineShape(const xml::Element* element, LineShape& line);
    static TiXmlElement* WriteCircleShape(TiXmlElement& parent, Shape& circle);
    static void ReadCircleShape(const xml::Element* element, Shape& circle);
    static TiXmlElement* WriteBoxShape(TiXmlElement& parent, Shape& box);
    static void ReadBoxShape(const xml::Element* element, Shape& box);
    static TiXmlElement* WritePolygonShape(TiXmlElement& parent, const PolygonShape& polygon);
    static void ReadPolygonShape(const xml::Element* element, PolygonShape& polygon);
    static TiXmlElement* WriteCurveShape(TiXmlElement& parent, const CurveShape& curve);
    static void ReadCurveShape(const xml::Element* element, CurveShape& curve);

    // Shape files (<model folder>/Shape.xml) and tile-offset files
    // (<model folder>/<folder name>TileOffset.xml).
    bool SaveShapes(RigidBody& body);
    void LoadShapes(RigidBody& body);
    bool SaveTileOffset(Interactable& interactable);
    void LoadTileOffset(Interactable& interactable);

    // Object-kind globals (Data/GameObjectGlobals.xml).
    static constexpr const char* kObjectGlobalsPath = "Data/GameObjectGlobals.xml";
    bool SaveGameObjectGlobals();
    void LoadGameObjectGlobals(Interactable& interactable);
    void ApplyGameObjectGlobals();
    void WriteObjectGlobals(Object& object, TiXmlElement& root);
    void ReadObjectGlobals(const xml::Element* root, Object& object);
    int32_t BallCounter() const { return m_ballCounter; }

    // An int attribute held to the range its use allows (FileRange): the
    // value when it lies in range, else the fallback (quietly for a missing
    // attribute, with a console line naming the file for one outside).
    template <xml::AttributeElement E>
    static int32_t ReadIntInRange(const E* element, const char* name, int32_t low, int32_t high, int32_t fallback,
                                  const std::string& file) {
        int32_t value = fallback;
        int64_t read = 0;
        if (xml::QueryIntInRange(element, name, low, high, value, read) == xml::IntRead::kOutside) {
            ReportOutOfRange(file, name, read, low, high, fallback);
        }
        return value;
    }
    static void ReportOutOfRange(const std::string& file, const char* name, int64_t read, int32_t low, int32_t high,
                                 int32_t taken);

    // ---- Flags the level routines share ------------------------------------
    bool RestoreReturnFlag() const { return m_restoreReturn != 0; }
    void ClearRestoreReturnFlag() { m_restoreReturn = 0; }

    // The object type ids written ahead of every other kind in a level file.
    const std::vector<int32_t>& EventKinds() const { return m_eventKinds; }

protected:
    // Set by MsgRestoreReturnOnLoad; consumed by the next overworld load.
    uint8_t m_restoreReturn = 0;
    // Battles and event triggers are numbered while a level is written.
    int32_t m_nextBattleId = 0;
    int32_t m_nextTriggerId = 0;
    // A MsgGetAllObjects answer kept while a level or the object-kind globals
    // are worked on; the array belongs to the ObjectManager.
    Object** m_objectSnapshot = nullptr;
    int32_t m_objectSnapshotCount = 0;
    // Counts the balls of a level while the object-kind globals are applied.
    int32_t m_ballCounter = 0;
    // A level entered in challenge, shop or credits mode: the next overworld
    // load looks for the return pod.
    int32_t m_returnPending = 0;
    std::vector<int32_t> m_eventKinds;

    // The children of an object's "MountedObjects" element: whole object
    // elements, written and read by the level routines. Until those exist an
    // object's children are neither written nor read.
    void WriteMountedObjects(TiXmlElement& mounted, const Object& object);
    void ReadMountedObjects(const xml::Element& mounted, Object& object);
    // Objects mounted on objects deeper than this are refused with a console
    // line: no level needs a longer chain, and every link costs a walk.
    static constexpr int kMaxMountDepth = 32;

private:
    // The level routines' own state: the file being read (for the console
    // lines about it), whether the snapshot still lists every object, and
    // the event triggers read with their ids, linked again at the end of a
    // read for objects made after them.
    std::string m_levelFile;
    // The level document ParseLevelFile kept, taken (and so dropped) by the
    // next LoadLevel.
    struct ParsedLevel;
    struct ParsedLevelDeleter {
        void operator()(ParsedLevel* parsed) const;
    };
    std::unique_ptr<ParsedLevel, ParsedLevelDeleter> m_parsedLevel;
    std::unique_ptr<xml::Document> TakeParsedLevel(const std::string& path);
    bool m_snapshotTaken = false;
    bool m_snapshotStale = true;
    int32_t m_loadDepth = 0;
    std::vector<std::pair<Trigger*, int32_t>> m_readEvents;
    std::vector<Object*> m_snapshot;

    // Level routines of one kind family each (SerializerLevel*.cpp).
    LevelState* m_savingLevel = nullptr;
    std::string LevelPath(const std::string& name) const;
    void ForgetObjectList();
    void ChooseStartPod(LevelState& level);
    bool IsEventKind(int32_t type) const;
    Object* CreateObject(int32_t type);
    void ReportMissing(const char* element, const char* child) const;
    Object* ReadElement(const char* name, const xml::Element* element);
    Light* ReadLight(const xml::Element* element);
    void WriteLight(TiXmlElement& parent, Light& light);
    ZepaPod* ReadZepaPod(const xml::Element* element);
    void WriteZepaPod(TiXmlElement& parent, ZepaPod& pod);
    CameraTrigger* ReadCameraTrigger(const xml::Element* element);
    void WriteCameraTrigger(TiXmlElement& parent, CameraTrigger& camera);
    void WriteCollectionPart(TiXmlElement& element, ShapeCollection& collection);
    void ReadCollectionPart(const xml::Element* element, ShapeCollection& collection);
    void WriteBasisPart(TiXmlElement& element, Basis& basis);
    void ReadBasisPart(const xml::Element* element, Basis& basis);
    Object* ReadPortal(const xml::Element* element);
    void WritePortal(TiXmlElement& tunnel, Object& portal);
    bool WriteSceneryElement(TiXmlElement& parent, Object& object);
    Object* ReadSceneryElement(const char* name, const xml::Element* element);
    bool WriteEventElement(TiXmlElement& parent, Object& object);
    Object* ReadEventElement(const char* name, const xml::Element* element);
    void WriteSwitchBody(TiXmlElement& element, Switch& item);
    void ReadSwitchBody(Switch& item, const xml::Element* element);
    int32_t ReadTileCount(const xml::Element* element) const;
    void WriteTriggerId(TiXmlElement& element, Trigger& trigger);
    void WriteBattleBody(TiXmlElement& element, Battle& battle);
    void ReadBattleBody(const xml::Element* element, Battle& battle);
    void LinkEventTargets(const xml::Element* element, Trigger& trigger);
    void LinkTriggerId(Trigger& trigger, int32_t id);
    void LinkLateEvents();
    std::string ModelFilePath(const std::string& folder, const std::string& name) const;
    static void ReadShapeElement(const xml::Element* element, Shape& shape);
    static void WriteShapeElement(TiXmlElement& parent, Shape& shape);
    // The pending ids of the snapshot's objects, each with the objects that
    // wait for it and the place of the id in their lists: a link is found
    // without a walk over every object, and consumed once.
    struct PendingLink {
        Interactable* waiter;
        std::size_t place;
    };
    std::unordered_map<int32_t, std::vector<PendingLink>> m_pendingLinks;
    bool m_candidatesValid = false;

    bool LoadCharacterRoot(TiXmlDocument& document, const char* path);

    // The "UI" image and "Word" elements of the overlay and word files; file
    // names the file in console lines.
    static void WriteUiElement(TiXmlElement& parent, const UIQuad& quad);
    UIQuad* ReadUiElement(const TiXmlElement* ui, const std::string& file);
    static void WriteWordElement(TiXmlElement& parent, const Word& word);
    void ReadWordElement(const TiXmlElement* element, Word& word, const std::string& file);

    std::string m_rootFolder;
};
