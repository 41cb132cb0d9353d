#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/XmlHelpers.h"
#include "engine/System.h"

class Character;
class Directive;
class Model;
class Frog;
class Object;
class Pelican;
class Record;
class Snake;
class SaveFile;
struct CameraPose;
class TweakBar;
struct SoundVolumes;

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

    // ---- Object and Model blocks --------------------------------------------
    // The "Object" block (transform, colour, lock, mounted children) and the
    // "Model" block (the renderable) of an object element.
    TiXmlElement* WriteObjectPart(TiXmlElement& parent, const Object& object);
    void ReadObjectPart(const TiXmlElement* element, Object& object);
    TiXmlElement* WriteModelPart(TiXmlElement& parent, const Model& model);
    void ReadModelPart(const TiXmlElement* element, Model& model);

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
    static void ReadCameraPose(const TiXmlElement* parameters, CameraPose& pose);
    bool SaveLevelPodCamera(const msg::CameraSetup& setup);
    void LoadLevelPodCamera(msg::CameraSetup& setup);
    bool SaveStartLevelId(const std::string& levelName);
    // Sends MsgGoToLevelNamed with the file's level name.
    void LoadStartLevelId();

    // ---- Records (Assets/Records/<name>.xml) -------------------------------
    bool SaveRecord(const Record& record, const std::string& name);
    // A new Record (made with MsgCreateObject and initialised), or null.
    Record* LoadRecord(const std::string& name);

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
    // Written by the tuning-bar writer from the character's bar; read back by
    // these fixed readers, chosen by the character's type id.
    void LoadCharacterTuning(Character& character);
    void LoadPelicanTuning(Pelican& pelican);
    void LoadFrogTuning(Frog& frog);
    void LoadSnakeTuning(Snake& snake);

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
    void ReadMountedObjects(const TiXmlElement& mounted, Object& object);

private:
    bool LoadCharacterRoot(TiXmlDocument& document, const char* path);

    std::string m_rootFolder;
};
