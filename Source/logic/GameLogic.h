#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/CheckedPtr.h"
#include "engine/BlockPool.h"
#include "engine/CheckedPtr.h"
#include "engine/PooledList.h"
#include "engine/System.h"
#include "engine/Vector3.h"
#include "logic/BehaviorPool.h"
#include "logic/CameraSwitch.h"
#include "logic/InputRecorder.h"
#include "rendering/Camera.h"
#include "screens/OverlayList.h"

class Character;
class Directive;
class Interactable;
class LogicItem;
class Object;
class Overlay;
class Record;
class ZepaPod;
struct FrameTimer;
struct RawPadState;

// A list of pointers that a handler may change while an update walks it: a
// node removed under a walk moves the walk's cursor on first, so the walk
// neither steps on a freed node nor skips the ones after it.
template <class T>
class WalkableList {
public:
    using Node = typename PooledList<T*>::Node;

    // An entry is listed once; listing it again does nothing.
    void Add(T* entry) {
        if (m_nodes.contains(entry)) return;
        m_nodes.emplace(entry, m_list.PushBack(entry));
    }
    bool Contains(const T* entry) const { return m_nodes.contains(entry); }
    // Removes the entry, if listed, without a search: clearing a large level
    // stays linear.
    void Remove(const T* entry) {
        auto found = m_nodes.find(entry);
        if (found == m_nodes.end()) return;
        Node* node = found->second;
        m_nodes.erase(found);
        for (Node** cursor : m_cursors) {
            if (*cursor == node) *cursor = node->next;
        }
        m_list.Erase(node);
    }
    // Removes the entry that is this object, found by walking the list. For
    // the short lists of overlays and prompts this costs less than asking a
    // dying object what it is.
    void RemoveObject(const Object* object) {
        for (T* entry : m_list) {
            if (static_cast<const Object*>(entry) == object) {
                Remove(entry);
                return;
            }
        }
    }
    void Clear() {
        while (m_list.Size() != 0) Remove(m_list.First()->payload);
    }
    std::size_t Size() const { return m_list.Size(); }
    T* First() const { return m_list.Size() != 0 ? m_list.First()->payload : nullptr; }

    // Calls visit(entry) on every entry in order; visit may add or remove
    // any entry, this one included.
    template <class Visit>
    void Walk(Visit visit) {
        Node* cursor = m_list.First();
        m_cursors.push_back(&cursor);
        const Node* end = m_list.End();
        while (cursor != end) {
            T* entry = cursor->payload;
            cursor = cursor->next;
            visit(entry);
        }
        m_cursors.pop_back();
    }

private:
    PooledList<T*> m_list;
    std::unordered_map<const T*, Node*> m_nodes;
    std::vector<Node**> m_cursors;
};

// The per-frame game rules: level time and counters, pause, checkpoints,
// character input, timers, the roster of the three characters, the pod
// registries and the return state that survives a level change.
class GameLogic : public System {
public:
    static constexpr std::size_t kTimersPerBlock = 128;
    static constexpr std::size_t kItemsPerBlock = 128;
    // Dead zones of the sticks (inclusive) and the trigger's held threshold.
    static constexpr int kLeftStickDeadZone = 7848;
    static constexpr int kRightStickDeadZone = 8688;
    static constexpr int kTriggerThreshold = 30;
    static constexpr int32_t kFrameMs = 16;
    static constexpr float kPausedMusicVolume = 0.15f;
    static constexpr float kFallbackCameraHeight = 1000.0f;
    // The level id asked for when nobody answers, and the previous level
    // before any level was left.
    static constexpr int32_t kNoLevel = 5000;

    explicit GameLogic(GameEngine& engine);
    ~GameLogic() override;

    void Init() override;
    // The camera switch, the timers and the screens in every frame; then the
    // editor pass, the death pause, or the play step.
    void Update(float dt) override;
    void Shutdown() override;
    void HandleMessage(Message& message) override;

    CameraSwitch& GetCameraSwitch() { return m_cameraSwitch; }
    OverlayList& Overlays() { return m_screens; }

    // Lends a timer, zeroed and marked in use; DestroyTimer gives it back.
    FrameTimer* CreateTimer();
    void DestroyTimer(FrameTimer* timer);
    std::size_t TimerCount() const { return m_timers.Size(); }

    // Builds, lists and initialises an item of the kind for the owner; null
    // for a kind that builds nothing.
    LogicItem* CreateLogicItem(int32_t kind, Interactable* owner);
    // Releases the item and gives its block back; an item not lent out is
    // left alone.
    void DestroyLogicItem(LogicItem* item);
    std::size_t LogicItemCount() const { return m_items.Size(); }
    // The pool the items and the death balls' behaviours are built in.
    const BlockPool& ItemPool() const { return m_itemPool; }
    BehaviorPool& Behaviors() { return m_behaviors; }

    const std::vector<Interactable*>& Interactables() const { return m_interactables; }
    // When the object was listed, earliest lowest; unlisted objects last.
    uint64_t ListingOrder(const Object* object) const;
    bool IsEditorOn() const { return m_editorOn != 0; }

    // The current character: live, or null.
    Character* GetCurrentCharacter() const;
    // The slot interactables read the player through; stable for the whole run.
    ObjectPtr<Character>* GetPlayerSlot() { return &m_player; }
    Character* CharacterOfKind(int32_t kind) const;
    int32_t PlayerKind() const { return m_playerKind; }

    // Reading the pad into the twelve input bytes of all three characters.
    Vector3 ReadLeftStick();
    Vector3 ReadRightStick();
    void ReadLeftTrigger();
    void ReadRightTrigger();
    void UpdateCharacter(float dt);

    void CreateCharacters();
    void SwitchCharacter(int32_t kind);
    void RefreshTuningBars();
    void SetPaused(bool on, bool death, bool quiet, bool worldOnly);
    void PauseRequest();
    void SetCheckpoint(ZepaPod* pod);
    void ResumeFromCheckpoint();
    void ShowWinScreen(int32_t nextLevel);
    void ChangeLevel(int32_t level);
    ZepaPod* FindReturnPod();
    void LinkChallengePods(ZepaPod* pod);
    void OnLevelChanged();
    Overlay* FindOverlay(int32_t type);

    // State the tests and screens read.
    bool IsPaused() const { return m_paused; }
    bool IsDeathPause() const { return m_deathPause; }
    bool IsPlayerKilled() const { return m_playerKilled; }
    bool IsLevelStarted() const { return m_levelStarted; }
    bool IsPauseMenuUp() const { return m_pauseMenuUp; }
    bool IsLoadingScreenUp() const { return m_loadingScreenUp; }
    ZepaPod* GetCheckpoint() const;
    int32_t Balls() const { return m_balls; }
    int32_t Diamonds() const { return m_diamonds; }
    int32_t Deaths() const { return m_deaths; }
    int32_t LevelTime() const { return m_levelTime; }
    // The game state manager's current level, asked with MsgGetCurrentLevelId:
    // the level id has that one source.
    int32_t CurrentLevelId() const;
    // The level a win screen or a level request is taking the player to, where
    // the loading screen goes; the level gone to last once it is reached.
    int32_t LevelGoneTo() const { return m_levelGoneTo; }
    int32_t PreviousLevelId() const { return m_previousLevelId; }
    const Vector3& LeftStick() const { return m_leftStick; }
    const Vector3& RightStick() const { return m_rightStick; }
    std::size_t ListedObjectCount() const { return m_objects.Size(); }
    std::size_t ListedOverlayCount() const { return m_overlays.Size(); }
    std::size_t ListedDirectiveCount() const { return m_directives.Size(); }
    std::size_t LevelPodCount() const { return m_levelPods.Size(); }
    std::size_t ChallengePodCount() const { return m_challengePods.Size(); }

    // Recording and playback of the player's input.
    void SetRecording(Record* source, ZepaPod* pod, const char* name, bool on);
    // The quiet pause of a recording run; it also ends a running rewind.
    void ToggleSessionPause();
    bool IsRecording() const { return m_recording; }
    bool IsPlayback() const { return m_playback; }
    bool IsRewind() const { return m_rewind; }
    const InputRecorder& Recorder() const { return m_recorder; }
    Record* OwnRecord();

private:
    // Until a camera switch hands the renderer a camera, the view is this
    // one, which follows the character in play, so the world around the
    // player is neither culled nor frozen.
    void UpdateFallbackCamera();
    void UpdateObjects(float dt);
    void PlayStep(float dt);
    void ReleaseTimers();
    void ReleaseItems();
    void ListObject(Object* object);
    void UnlistObject(const Object* object);
    // The interactables in no set order, each listed once; dropping one
    // moves the last into its place.
    void ListInteractable(Interactable* interactable);
    void DropInteractable(const Object* object);
    void EnterPlanet(Object* planet, uint8_t& accepted);
    void LeavePlanet();
    void GoToLevelNamed(const char* name);
    // The pad, or null in a test without a window.
    const struct PadState* Pad();
    // The three flags of one held input on a character.
    struct HeldInput {
        bool Character::*held;
        bool Character::*pressed;
        bool Character::*released;
    };
    // Every character's flags of the input for this frame: pressed on the
    // frame it comes, released on the frame it goes.
    void StepHeldInput(const HeldInput& input, bool isHeld);
    // One stick or trigger read from the playing record or the pad into the
    // characters' flags; `recorded` writes the stick into the frame being recorded.
    Vector3 ReadStick(int16_t RawPadState::*padX, int16_t RawPadState::*padY, int deadZone, const HeldInput& input,
                      bool recorded);
    void ReadTrigger(uint8_t RawPadState::*padValue, const HeldInput& input);
    int32_t LevelIdOfPod(const ZepaPod* pod);
    bool CurrentLevelIsMenu();
    // The recorder's messages; false for any other id.
    bool HandleRecorderMessage(Message& message);
    // The record that feeds the input this frame, or null: playback off, or
    // the first record is gone, empty or has no pod to start over at.
    Record* PlayingRecord() const;
    // The playing record's frame, or null when the pad is read.
    const InputFrame* PlaybackFrame() const;
    // A record that ran out starts over at its pod; true when it did.
    bool RestartFinishedPlayback();
    void AdvancePlayback();
    void RecorderStep();

    // Constructed after the logic subscribes, so it listens right after it.
    CameraSwitch m_cameraSwitch;
    // The screens' rules; the overlays are updated here and nowhere else.
    OverlayList m_screens;
    BlockPool m_timerPool;
    PooledList<FrameTimer*> m_timers;
    // Each lent timer's and live item's node, so giving one back costs no search.
    std::unordered_map<FrameTimer*, PooledList<FrameTimer*>::Node*> m_timerNodes;
    BlockPool m_itemPool;
    PooledList<LogicItem*> m_items;
    // Lends blocks of the item pool as death-ball behaviours.
    BehaviorPool m_behaviors{m_itemPool};
    std::unordered_map<LogicItem*, PooledList<LogicItem*>::Node*> m_itemNodes;
    // Every announced object with the interactable flag, while enabled.
    // Listed interactables in no set order, and where each one sits.
    std::vector<Interactable*> m_interactables;
    // Where each listed object stands in the list, and when it was listed:
    // the list's own order changes as objects leave it.
    struct ListingSlot {
        std::size_t index;
        uint64_t order;
    };
    std::unordered_map<const Object*, ListingSlot> m_interactableSlots;
    uint64_t m_nextListingOrder = 0;

    ObjectPtr<Character> m_pelican;
    ObjectPtr<Character> m_frog;
    ObjectPtr<Character> m_snake;
    ObjectPtr<Character> m_player;
    int32_t m_playerKind = 0;
    int32_t m_returnCharacterKind = 0;
    Vector3 m_rightStick{};
    Vector3 m_leftStick{};
    Vector3 m_keptLightDirection{};

    WalkableList<Overlay> m_overlays;
    WalkableList<Directive> m_directives;
    // The prompt templates, read once at Init; they live across levels.
    void LoadDirectives();
    Directive* FindDirective(int32_t type);
    WalkableList<ZepaPod> m_levelPods;
    WalkableList<ZepaPod> m_challengePods;
    WalkableList<ZepaPod> m_shopPods;
    ObjectPtr<ZepaPod> m_creditsPod;
    WalkableList<Object> m_objects;
    // Ropes damp their masses once a frame, whatever their flags.
    WalkableList<Object> m_ropes;
    std::vector<Overlay*> m_overlayArray;

    uint8_t m_editorOn = 0;
    bool m_inputDisabled = false;
    bool m_paused = false;
    bool m_deathPause = false;
    bool m_quietPause = false;
    bool m_playerKilled = false;
    bool m_recordingArmed = false;
    bool m_recording = false;
    bool m_playback = false;
    bool m_rewind = false;
    std::vector<ObjectPtr<Record>> m_playbackRecords;
    InputRecorder m_recorder;
    InputFrame m_inputFrame;
    ObjectPtr<Record> m_ownRecord;
    ObjectPtr<Object> m_currentPlanet;
    ObjectPtr<Object> m_leftPlanet;
    uint8_t* m_leftPlanetByte = nullptr;
    ObjectPtr<ZepaPod> m_checkpoint;
    float m_returnPose[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    int32_t m_returnCameraType = 0;
    int32_t m_levelGoneTo = 5000;
    int32_t m_previousLevelId = 5000;
    int32_t m_balls = 0;
    int32_t m_diamonds = 0;
    int32_t m_deaths = 0;
    int32_t m_levelTime = 0;
    std::vector<ObjectPtr<Object>> m_hornets;
    float m_keptMusicVolume = 1.0f;
    bool m_hornetBuzzPlaying = false;
    bool m_levelStarted = false;
    bool m_winScreenUp = false;
    bool m_loadingScreenUp = false;
    bool m_splashScreenUp = true;
    bool m_pauseMenuUp = false;
    bool m_challengeMode = false;
    bool m_creditsMode = false;
    bool m_shopMode = false;
    bool m_challengeComplete = false;
    bool m_levelCompleted = true;
    Camera m_fallbackCamera;
};
