/*
 * Turns messages into file reads and writes: HandleMessage casts a message to its type by id,
 * checks the pointers it carries where the case needs them and calls the matching Load or Save
 * method. Results travel back in the message, as a loaded object or a failure flag, or go into the
 * object the sender passed in. The registers' Init methods read the answer as soon as Broadcast
 * returns, so loading has to finish within the call. FilePath places relative paths under the root
 * folder when one is set.
 */
#include "data/Serializer.h"

#include "characters/Character.h"
#include "data/SaveFile.h"
#include "engine/Console.h"
#include "logic/LevelState.h"
#include "objects/Interactable.h"
#include "objects/Record.h"
#include "screens/Overlay.h"
#include "screens/Word.h"
#include "world/Directive.h"
#include "engine/TweakBar.h"
#include "platform/BarLayer.h"
#include "platform/Paths.h"

Serializer::Serializer(GameEngine& engine)
    : System(engine), m_eventKinds{40, 51, 50, 67, 65, 52, 66, 68, 69, 70} {}

Serializer::~Serializer() = default;

// Without a root folder the path is just normalized and stays relative to wherever the process
// resolves it.
std::string Serializer::FilePath(std::string_view relative) const {
    if (m_rootFolder.empty()) return NormalizePath(relative);
    return JoinPath(m_rootFolder, relative);
}

// Reports and changes nothing: the caller must itself store the value passed as taken. With a
// range of 1 to 64, a read of 100 and 64 taken, the line ends "100 lies outside 1 to 64; 64 is
// taken". The value arrives as 64 bits so that a number too large for the field can still be
// printed.
void Serializer::ReportOutOfRange(const std::string& file, const char* name, int64_t read, int32_t low, int32_t high,
                                  int32_t taken) {
    // The cast matches "%lld", since int64_t is long rather than long long on some platforms.
    ConsoleLine(file.empty() ? "data file" : file.c_str(), "%s %lld lies outside %d to %d; %d is taken", name,
                static_cast<long long>(read), low, high, taken);
}

// The returned query captures the bar's raw handle, not the TweakBar, so it must not be used after
// that handle is gone. It looks the group up anew on each call, so it sees the bar as it is then.
Serializer::BarGroupQuery Serializer::GroupsOf(const TweakBar& bar) {
    const Bar* handle = bar.GetBar();
    return [handle](const std::string& entry) {
        // The bar layer cuts the answer to the buffer; group names are short.
        char group[256] = "";
        // A null handle or a failed lookup gives an empty name, so the two cases look alike to the
        // caller.
        if (handle == nullptr || !bars::GetParamText(handle, entry.c_str(), "group", group, sizeof group)) return std::string();
        return std::string(group);
    };
}

void Serializer::HandleMessage(Message& message) {
    switch (message.id) {
        case MsgReadCharacterTuning: {
            auto& m = As<MsgReadCharacterTuning>(message);
            // The Load and Save methods take references, so null is filtered out here before the
            // pointer is dereferenced.
            if (m.character != nullptr) LoadCharacterTuning(*m.character);
            break;
        }
        case MsgWriteCharacterTuning: {
            // The character's own bar, whose file is its tuning file.
            auto& m = As<MsgWriteCharacterTuning>(message);
            if (m.character != nullptr) SaveCharacterTuning(*m.character);
            break;
        }
        case MsgWriteTweakBar: {
            auto& m = As<MsgWriteTweakBar>(message);
            if (m.bar != nullptr) SaveTweakBar(*m.bar);
            break;
        }
        case MsgReadTweakBar: {
            auto& m = As<MsgReadTweakBar>(message);
            if (m.bar != nullptr) LoadTweakBar(*m.bar);
            break;
        }
        case MsgWriteSaveFile:
            // The message's contents are not used: SaveSaveFile gets no argument, unlike the read
            // below, which is told which SaveFile to fill.
            SaveSaveFile();
            break;
        case MsgReadSaveFile: {
            auto& m = As<MsgReadSaveFile>(message);
            if (m.saveFile != nullptr) LoadSaveFile(*m.saveFile);
            break;
        }
        case MsgReadStartLevel:
            LoadStartLevelId();
            break;
        case MsgWriteStartLevel: {
            auto& m = As<MsgWriteStartLevel>(message);
            // A null level leaves the stored start level as it is.
            if (m.level != nullptr) SaveStartLevelId(m.level->GetName());
            break;
        }
        case MsgReadOverlay: {
            auto& m = As<MsgReadOverlay>(message);
            // Returning early keeps the sender's initial value; OverlayRegister::Init takes a null
            // overlay as "nothing to list".
            if (m.fileName == nullptr) break;
            // A file that does not load leaves the answer as it was.
            if (Overlay* overlay = LoadOverlay(m.fileName)) m.overlay = overlay;
            break;
        }
        case MsgWriteOverlay: {
            auto& m = As<MsgWriteOverlay>(message);
            if (m.overlay != nullptr && m.fileName != nullptr) SaveOverlay(*m.overlay, m.fileName);
            break;
        }
        case MsgReadWord: {
            auto& m = As<MsgReadWord>(message);
            // The word already exists and is filled in place, so nothing is handed back through
            // the message.
            if (m.word != nullptr && m.fileName != nullptr) LoadWord(*m.word, m.fileName);
            break;
        }
        case MsgWriteWord: {
            auto& m = As<MsgWriteWord>(message);
            if (m.word != nullptr) SaveWord(*m.word);
            break;
        }
        case MsgReadCollection: {
            auto& m = As<MsgReadCollection>(message);
            if (m.name == nullptr) break;
            // Assigned on success alone, so a sender that starts from null can tell a failed load
            // by the null that remains, as CollectionRegister::Init does.
            if (Object* collection = LoadCollection(m.name)) m.collection = collection;
            break;
        }
        case MsgWriteCollection: {
            auto& m = As<MsgWriteCollection>(message);
            if (m.collection != nullptr && m.name != nullptr) SaveCollection(*m.collection, m.name);
            break;
        }
        case MsgWriteLevelPodCamera:
            // The whole message is passed on, as no pointer is checked here; any such check is
            // left to the method.
            SaveLevelPodCamera(As<MsgWriteLevelPodCamera>(message));
            break;
        case MsgReadLevelPodCamera:
            LoadLevelPodCamera(As<MsgReadLevelPodCamera>(message));
            break;
        case MsgReadRecord: {
            auto& m = As<MsgReadRecord>(message);
            if (m.name == nullptr) break;
            // A file that does not load leaves the answer as it was.
            if (Record* record = LoadRecord(m.name)) m.record = record;
            break;
        }
        case MsgWriteRecord: {
            auto& m = As<MsgWriteRecord>(message);
            if (m.record != nullptr && m.name != nullptr) SaveRecord(*m.record, m.name);
            break;
        }
        case MsgReadSounds:
            LoadSounds();
            break;
        case MsgWriteSounds:
            SaveSounds();
            break;
        case MsgReadDirective: {
            auto& m = As<MsgReadDirective>(message);
            // No result is put into the message, so the sender cannot learn from it whether the
            // load worked.
            if (m.name != nullptr) LoadDirective(m.name);
            break;
        }
        case MsgWriteDirective: {
            auto& m = As<MsgWriteDirective>(message);
            if (m.directive != nullptr && m.name != nullptr) SaveDirective(*m.directive, m.name);
            break;
        }
        case MsgReadLevel: {
            auto& m = As<MsgReadLevel>(message);
            // The flag is raised on failure and not cleared on success, so the sender has to start
            // it at 0. A null level skips the load and does not count as a failure.
            if (m.level != nullptr && !LoadLevel(*m.level)) m.failed = 1;
            break;
        }
        case MsgWriteLevel: {
            auto& m = As<MsgWriteLevel>(message);
            // Same convention as reading: failed is set to 1 or left alone.
            if (m.level != nullptr && !SaveLevel(*m.level)) m.failed = 1;
            break;
        }
        case MsgReadShape: {
            auto& m = As<MsgReadShape>(message);
            if (m.body != nullptr) LoadShapes(*m.body);
            break;
        }
        case MsgWriteShape: {
            auto& m = As<MsgWriteShape>(message);
            if (m.body != nullptr) SaveShapes(*m.body);
            break;
        }
        case MsgReadTileOffset: {
            auto& m = As<MsgReadTileOffset>(message);
            if (m.object != nullptr) LoadTileOffset(*m.object);
            break;
        }
        case MsgWriteTileOffset: {
            auto& m = As<MsgWriteTileOffset>(message);
            if (m.object != nullptr) SaveTileOffset(*m.object);
            break;
        }
        case MsgReadGameObjectGlobals: {
            auto& m = As<MsgReadGameObjectGlobals>(message);
            if (m.object != nullptr) LoadGameObjectGlobals(*m.object);
            break;
        }
        case MsgWriteGameObjectGlobals:
            // Reading fills one object, while writing takes no object from the message.
            SaveGameObjectGlobals();
            break;
        case MsgRestoreReturnOnLoad:
            // Just raises a flag; no file is read or written when this message arrives.
            m_restoreReturn = 1;
            break;
        default:
            break;
    }
}
