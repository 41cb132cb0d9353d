/*
 * Keeps the list of known levels and carries the game from one to another. The scan turns level
 * files into LevelState entries whose id is their position in the list; requests merely store the
 * wanted id, and Update makes the switch when it differs from the current one. A switch runs in a
 * fixed order: check the file, reset, clear or restart, read, announce, resume, start. Other
 * systems take part through broadcasts and reply in the message, so each step is finished before
 * the next begins. A restart keeps the level and places the player at the checkpoint or the entry
 * pod, as m_restartAtCheckpoint says.
 */
#include "logic/GameStateManager.h"

#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <vector>

#include "characters/Character.h"
#include "data/Serializer.h"
#include "engine/Console.h"
#include "engine/GameEngine.h"
#include "engine/SoundEntry.h"
#include "engine/XmlHelpers.h"
#include "objects/Object.h"
#include "platform/AtomicFile.h"
#include "platform/FolderScan.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "world/Light.h"
#include "world/ZepaPod.h"

namespace {

constexpr std::size_t kStatesPerBlock = 128;

}  // namespace

GameStateManager::GameStateManager(GameEngine& engine)
    : System(engine), m_statePool(sizeof(LevelState), kStatesPerBlock) {}

// The states were built by placement new in pool memory, so each destructor is called by hand
// before its block is released. The pool's own memory goes last, when no state lives in it.
GameStateManager::~GameStateManager() {
    for (LevelState* state : m_states) {
        state->~LevelState();
        m_statePool.Release(state);
    }
    m_states.clear();
    m_statePool.FreeAll();
}

void GameStateManager::Init() {
    // The list has to be filled before the start level is asked for, because a level name can be
    // turned into an id only once FindLevel knows it.
    ScanLevels();
    auto readStart = MakeMessage<MsgReadStartLevel>();
    Broadcast(readStart);
}

void GameStateManager::Shutdown() { BroadcastEmpty(MsgClearLevel); }

// ---- Level list ----------------------------------------------------------------

std::string GameStateManager::LevelPath(const std::string& name) const {
    return JoinPath(JoinPath(m_rootFolder, kLevelFolder), name + ".xml");
}

// The id is the list's size before the push: with three states the new one gets 3 and lands at
// index 3. States leave the list only in the destructor, so an id stays good for the manager's
// lifetime. Duplicate names are not checked here; both callers look the name up first.
LevelState* GameStateManager::AddState(const std::string& name) {
    void* block = m_statePool.Allocate();
    auto* state = new (block) LevelState(name, static_cast<int32_t>(m_states.size()));
    m_states.push_back(state);
    return state;
}

void GameStateManager::ScanLevels() {
    for (const FolderEntry& entry : ScanFolder(JoinPath(m_rootFolder, kLevelFolder))) {
        // The template is the inner text that CreateLevel wraps in a root element, not a level of
        // its own. Ids follow the order in which the folder scan returns the files, so they should
        // not be stored as lasting names.
        if (entry.name == kTemplateName) continue;
        const std::string name = FileKey(entry.name);
        // A hidden file names no level, and a second file of one level (a
        // backup, a half-written save) must not give the level two ids.
        if (name.empty() || FindLevel(name) != nullptr) continue;
        AddState(name);
    }
}

LevelState* GameStateManager::FindLevel(const std::string& name) const {
    for (LevelState* state : m_states) {
        if (state->m_name == name) return state;
    }
    return nullptr;
}

// With five levels, 0 to 4 give a state; a negative id or 5 and above gives null. Update relies on
// this null to skip the file check for ids that name no level.
LevelState* GameStateManager::StateAt(int32_t id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= m_states.size()) return nullptr;
    return m_states[static_cast<std::size_t>(id)];
}

// Null means that the name cannot be used. In the other cases a state comes back, even if the
// template could not be read or the write failed; Update then refuses to enter that level for as
// long as its file cannot be read.
LevelState* GameStateManager::CreateLevel(const std::string& name) {
    // The name becomes a file name and the root element's name, and the
    // file must read back as a level.
    if (!CheckSafeFileName(name, "level name")) return nullptr;
    if (!xml::IsXmlName(name)) {
        ConsoleLine("GameStateManager", "The level name \"%s\" cannot name an XML element; no level was created",
                    name.c_str());
        return nullptr;
    }
    if (LevelState* existing = FindLevel(name)) {
        ConsoleLine("GameStateManager", "A level named \"%s\" exists already; its file is left as it is", name.c_str());
        return existing;
    }

    const std::string templatePath = JoinPath(JoinPath(m_rootFolder, kLevelFolder), kTemplateName);
    std::error_code error;
    std::vector<uint8_t> templateBytes;
    std::string templateReason;
    const bool readable = regular_file::Read(templatePath, regular_file::kXmlCap, templateBytes, templateReason);
    if (std::filesystem::exists(LevelPath(name), error)) {
        // A file that came after the scan is a level already: it is listed, not replaced.
        ConsoleLine("GameStateManager", "%s exists already; it is listed as it is", LevelPath(name).c_str());
    } else if (!readable) {
        ConsoleLine("GameStateManager", "Could not read %s; the level \"%s\" has no file yet", templatePath.c_str(),
                    name.c_str());
    } else {
        std::ostringstream text;
        // The new level's name becomes the root around the template's text. For the name Cave and
        // a template holding <Light/>, the file reads <Cave>, <Light/> and </Cave>, each on its
        // own line. The opening tag means the contents are not empty, so back() is valid even for
        // an empty template.
        text << '<' << name << ">\n" << std::string(templateBytes.begin(), templateBytes.end());
        std::string contents = text.str();
        if (contents.back() != '\n') contents += '\n';
        contents += "</" + name + ">\n";
        // A failed write is reported by the writer; the level is still listed.
        WriteFileAtomically(LevelPath(name), contents);
    }
    return AddState(name);
}

// ---- Requests ------------------------------------------------------------------

void GameStateManager::RequestLevel(int32_t id) {
    // Quitting and restarting are ids without a state and are let through by name. Nothing is
    // switched here, so of several requests before the next Update the last one counts. A restart
    // asked for this way leaves m_restartAtCheckpoint as it is.
    if (StateAt(id) == nullptr && id != LevelStateId::QuitGame && id != LevelStateId::RestartLevel) {
        ConsoleLine("GameStateManager", "No level has the id %d; the game stays in its current level", id);
        return;
    }
    m_nextLevel = id;
}

void GameStateManager::RequestRestart() {
    m_nextLevel = LevelStateId::RestartLevel;
    auto checkpoint = MakeMessage<MsgSetCheckpoint>();
    LevelState* current = CurrentState();
    // The checkpoint is moved to the level's entry pod first, so the respawn at the checkpoint
    // that follows takes the player back to the start and not to the last one reached.
    checkpoint.object = current != nullptr ? static_cast<Object*>(current->m_entryPod.Get()) : nullptr;
    Broadcast(checkpoint);
    m_restartAtCheckpoint = true;
}

void GameStateManager::ExitLevel() {
    // In an ordinary level, leaving means respawning at the checkpoint already reached;
    // RequestRestart, by contrast, moves the checkpoint first.
    if (!InChallengeShopOrCredits()) {
        m_nextLevel = LevelStateId::RestartLevel;
        m_restartAtCheckpoint = true;
        return;
    }
    // Back to the level the challenge, shop or credits level was entered from.
    auto previous = MakeMessage<MsgGetPreviousLevel>();
    Broadcast(previous);
    if (StateAt(previous.value) == nullptr) {
        // No level to go back to: the player respawns at the checkpoint.
        ConsoleLine("GameStateManager", "no previous level to go back to; restarting at the checkpoint");
        m_nextLevel = LevelStateId::RestartLevel;
        m_restartAtCheckpoint = true;
        return;
    }
    // The way back goes through the game logic's level load and not straight to m_nextLevel, so
    // the loading screen is used and the level being left is noted as the previous one.
    auto load = MakeMessage<MsgLoadLevel>();
    load.level = previous.value;
    load.showWinScreen = 0;
    Broadcast(load);
}

// ---- The switch ----------------------------------------------------------------

bool GameStateManager::LevelFileReadable(const LevelState& level) const {
    const std::string path = LevelPath(level.m_name);
    // The reader keeps what is parsed here for the read that follows, so the
    // file is parsed once per switch.
    switch (Engine().GetSerializer().ParseLevelFile(path)) {
        case xml::LoadResult::kLoaded:
            return true;
        case xml::LoadResult::kMissing:
            ConsoleLine("GameStateManager", "Could not read %s: the file is missing", path.c_str());
            break;
        case xml::LoadResult::kUnparsable:
            break;  // the loader has printed the parser's error
    }
    ConsoleLine("GameStateManager", "The level \"%s\" was not loaded; the game stays in its current level",
                level.m_name.c_str());
    return false;
}

void GameStateManager::Update(float) {
    // Asking for the level that is already current does nothing; playing it again takes the
    // restart id, which differs from any current level.
    if (m_currentLevel == m_nextLevel) return;

    // A restart needs a level to restart, and a level is only left for one
    // that can be read.
    if (m_nextLevel == LevelStateId::RestartLevel && CurrentState() == nullptr) {
        // The request is taken back, or the same test would fail again at each update. The
        // checkpoint flag goes with it, so that it does not affect a later restart.
        m_nextLevel = m_currentLevel;
        m_restartAtCheckpoint = false;
        return;
    }
    if (LevelState* next = StateAt(m_nextLevel); next != nullptr && !LevelFileReadable(*next)) {
        // Dropping the request keeps the unreadable file from being parsed and reported again at
        // each update. Nothing of the current level has been touched yet.
        m_nextLevel = m_currentLevel;
        return;
    }

    // The reset goes out while the old level's objects still exist. m_currentLevel changes after
    // this block, so a listener that asks for the current level id during the clear still gets the
    // old one.
    BroadcastEmpty(MsgResetLevel);
    if (m_nextLevel != LevelStateId::RestartLevel) {
        BroadcastEmpty(MsgClearLevel);
    } else {
        RestartCurrentLevel();
    }

    // Restarting level 4 makes the previous level 4 and the current one the restart id, and the
    // branch below then sets both current and next back to 4. Without that the restart id would
    // remain as the current level.
    m_previousLevel = m_currentLevel;
    m_currentLevel = m_nextLevel;

    if (m_currentLevel == LevelStateId::QuitGame) {
        // Current and next are now equal, so later updates return at the top and the quit message
        // is not sent again.
        BroadcastEmpty(MsgQuit);
        return;
    }
    if (m_currentLevel == LevelStateId::RestartLevel) {
        m_nextLevel = m_currentLevel = m_previousLevel;
    } else {
        LevelState* level = CurrentState();
        auto read = MakeMessage<MsgReadLevel>();
        read.level = level;
        Broadcast(read);
        if (read.failed != 0) {
            // The reader found the file unfit after the old level was gone:
            // nothing of this level is announced, and the level left is read
            // again at the next update.
            ConsoleLine("GameStateManager", "The level \"%s\" could not be built; going back to the level before it",
                        level->m_name.c_str());
            // Going from 2 to 6 with a failed read leaves 6 as current and 2 as next, so the next
            // update clears what was built and reads 2. If there was no level before, next stays
            // equal to current and nothing is tried again.
            if (StateAt(m_previousLevel) != nullptr) m_nextLevel = m_previousLevel;
            return;
        }

        ReportUnknownNextLevels(*level);

        // The first entry into the menu level is the game's start, which the
        // splash screens open; every later one is a return from play.
        if (level->m_name == kMenuLevel) {
            BroadcastEmpty(MsgEnterMainMenu);
            if (m_firstMenuEntry) {
                m_firstMenuEntry = false;
            } else {
                BroadcastEmpty(MsgLevelReady);
                PlayMusicLooping(level->m_musicName);
            }
        } else {
            PlayMusicLooping(level->m_musicName);
            BroadcastEmpty(MsgLevelReady);
        }
        // Sent for a newly read level, not for a restart, which skips this whole branch.
        BroadcastEmpty(MsgLevelChanged);
    }
    // Both paths meet here. The resume comes before the start, because the game logic calls Start
    // on the objects and directives when MsgLevelStarted arrives.
    BroadcastEmpty(MsgResumeFromCheckpoint);
    BroadcastEmpty(MsgLevelStarted);
}

// This just reports and changes no pod. A pod with an empty next level is passed over, and a null
// entry in the list drops out at the cast.
void GameStateManager::ReportUnknownNextLevels(const LevelState& level) {
    auto all = MakeMessage<MsgGetAllObjects>();
    Broadcast(all);
    for (int32_t i = 0; i < all.count; ++i) {
        const auto* pod = dynamic_cast<const ZepaPod*>(all.objects[i]);
        if (pod == nullptr || pod->IsDead() || pod->m_nextLevel.empty()) continue;
        if (FindLevel(pod->m_nextLevel) == nullptr) {
            ConsoleLine("GameStateManager",
                        "A pod of the level \"%s\" leads to \"%s\", which is no level; it will not be entered",
                        level.m_name.c_str(), pod->m_nextLevel.c_str());
        }
    }
}

// Needs a current level, which Update has checked before calling. The pod chosen in either branch
// is kept, since its position is used again further down.
void GameStateManager::RestartCurrentLevel() {
    LevelState* level = CurrentState();
    Object* pod = nullptr;
    if (m_restartAtCheckpoint) {
        auto checkpoint = MakeMessage<MsgGetCheckpoint>();
        Broadcast(checkpoint);
        pod = checkpoint.object;
        // With no checkpoint, or one that is no ZepaPod, a line is printed and the restart goes
        // on; the music is still asked for.
        if (auto* respawn = dynamic_cast<ZepaPod*>(pod)) {
            respawn->RespawnPlayer();
        } else {
            ConsoleLine("GameStateManager", "the level \"%s\" has no checkpoint to respawn at", level->m_name.c_str());
        }
    } else {
        pod = level->m_entryPod.Get();
        // Starting from the entry pod also makes it the checkpoint, so one reached earlier in the
        // level no longer counts. A level without an entry pod sends null.
        auto checkpoint = MakeMessage<MsgSetCheckpoint>();
        checkpoint.object = pod;
        Broadcast(checkpoint);
        if (level->m_entryPod != nullptr) level->m_entryPod->StartLevelHere();
    }
    PlayMusicLooping(level->m_musicName);

    auto character = MakeMessage<MsgGetCharacter>();
    // Kind 0 asks for the character being played. The question comes after the pod has done its
    // work, so the answer is whoever is current by then.
    character.kind = 0;
    Broadcast(character);
    if (character.character != nullptr && pod != nullptr) {
        const Vector4& at = pod->m_position;
        character.character->SetPosition(at.x, at.y, at.z, at.w);
    }
    // The flag serves one restart. Left set, it would turn a later restart through RequestLevel
    // into a respawn at the checkpoint.
    m_restartAtCheckpoint = false;
}

void GameStateManager::PlayMusicLooping(const std::string& name) {
    // A level without a music name, or with one for which no sound is found, leaves whatever is
    // playing as it is; nothing is stopped here.
    if (name.empty()) return;
    auto get = MakeMessage<MsgGetSound>();
    get.name = name.c_str();
    Broadcast(get);
    if (get.sound == nullptr) return;
    get.sound->SetLoop(true);
    get.sound->Play(true);
}

void GameStateManager::BroadcastEmpty(MessageId id) {
    // The message carries an id and no fields, so this is meant for ids whose listeners read
    // nothing from the record.
    Msg<msg::None> message(id);
    Broadcast(message);
}

// ---- Messages ------------------------------------------------------------------

void GameStateManager::HandleMessage(Message& message) {
    switch (message.id) {
        case MsgGoToLevelNamed: {
            const char* name = As<MsgGoToLevelNamed>(message).name;
            LevelState* level = name != nullptr ? FindLevel(name) : nullptr;
            if (level == nullptr) {
                ConsoleLine("GameStateManager", "No level is named \"%s\"; the game stays in its current level",
                            name != nullptr ? name : "");
                break;
            }
            // The index found is a valid id by construction, so it is stored without the check
            // that RequestLevel makes.
            m_nextLevel = level->m_index;
            break;
        }
        case MsgGoToLevel:
            RequestLevel(As<MsgGoToLevel>(message).value);
            break;
        case MsgRestartLevel:
            RequestRestart();
            break;
        case MsgGetGameStateManager:
            As<MsgGetGameStateManager>(message).manager = this;
            break;
        case MsgCreateLevel: {
            auto& m = As<MsgCreateLevel>(message);
            // The test comes first because CreateLevel takes a std::string, which must not be
            // built from a null pointer. MsgFindLevel below tests its name for the same reason.
            m.level = m.name != nullptr ? CreateLevel(m.name) : nullptr;
            break;
        }
        case MsgSaveLevel:
            // Outside the editor, or with no level loaded, the request is dropped silently and
            // nothing is written.
            if (m_editorFlag && CurrentState() != nullptr) {
                auto write = MakeMessage<MsgWriteLevel>();
                write.level = CurrentState();
                Broadcast(write);
            }
            break;
        case MsgGetLevelLight: {
            LevelState* level = CurrentState();
            As<MsgGetLevelLight>(message).light = level != nullptr ? level->m_light.Get() : nullptr;
            break;
        }
        case MsgGetLevelMusic: {
            // The same record asks Audio for the entry, then carries its own
            // id again for the listeners after this one.
            LevelState* level = CurrentState();
            if (level == nullptr) break;
            As<MsgGetLevelMusic>(message).name = level->m_musicName.c_str();
            message.id = MsgGetSound;
            Broadcast(message);
            message.id = MsgGetLevelMusic;
            break;
        }
        case MsgGetCurrentLevelId:
            As<MsgGetCurrentLevelId>(message).value = m_currentLevel;
            break;
        case MsgGetCurrentLevel:
            As<MsgGetCurrentLevel>(message).level = CurrentState();
            break;
        case MsgFindLevel: {
            auto& m = As<MsgFindLevel>(message);
            m.level = m.name != nullptr ? FindLevel(m.name) : nullptr;
            break;
        }
        case MsgExitLevel:
            ExitLevel();
            break;
        case MsgSetLevelStarter: {
            LevelState* level = CurrentState();
            auto* pod = dynamic_cast<ZepaPod*>(As<MsgSetLevelStarter>(message).object);
            // Both are checked before anything changes, so an object that is no pod leaves the
            // present starter in place.
            if (level == nullptr || pod == nullptr) break;
            // A level has one entry pod, and the old one's mark is cleared before the new one is
            // set. The order matters when both are the same pod: it is cleared and then marked
            // again, where the reverse order would leave it unmarked.
            if (level->m_entryPod != nullptr) level->m_entryPod->m_entryPod = false;
            level->m_entryPod = pod;
            pod->m_entryPod = true;
            break;
        }
        default:
            break;
    }
}
