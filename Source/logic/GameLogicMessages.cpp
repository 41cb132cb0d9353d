// The game logic's messages: each id is handed to the operation that
// carries it, and the counters and modes are answered here.

#include "logic/GameLogic.h"

#include "characters/Character.h"
#include "logic/LevelState.h"
#include "logic/LockOn.h"
#include "logic/LogicItem.h"
#include "objects/Interactable.h"
#include "objects/Object.h"
#include "objects/ObjectType.h"
#include "screens/Overlay.h"
#include "world/Directive.h"
#include "world/ZepaPod.h"

namespace {

// Compared with the key of a key-up message, so Escape asks for a pause when it is released, not
// while it is held.
constexpr uint16_t kEscape = 27;
// The pad message carries one button's value and is compared whole, not masked. The recorder's
// buttons (32, 64 and 128) share this number space, so a new button here must not reuse one of
// those.
constexpr int32_t kStartButton = 16;

}  // namespace

// ---- Messages ------------------------------------------------------------------

void GameLogic::HandleMessage(Message& message) {
    // Answers travel back in the message record itself: a sender broadcasts, and reads the reply
    // fields as soon as the broadcast returns. A case that answers must therefore finish its work
    // here and not put it off to a later update.
    switch (message.id) {
        case MsgGoToLevelNamed:
            // GameStateManager listens to this id as well and sets its own next level from the
            // same name, so a change to what the message means has to fit both handlers.
            GoToLevelNamed(As<MsgGoToLevelNamed>(message).name);
            break;
        case MsgKeyUp:
            if (As<MsgKeyUp>(message).key == kEscape) PauseRequest();
            break;
        case MsgPadButtonUp:
            // In a recording run the pad's buttons drive the recorder and
            // Start pauses nothing.
            if (m_recording && m_recordingArmed) {
                // The recorder takes 32 as pause, 64 as rewind and 128 as the editor toggle.
                // Start, 16, falls into its default branch and is swallowed. Both flags have to be
                // set, so clearing m_recording alone is enough to give Start its pause back.
                HandleRecorderMessage(message);
            } else if (As<MsgPadButtonUp>(message).bit == kStartButton) {
                PauseRequest();
            }
            break;
        case MsgCreateTimer:
            As<MsgCreateTimer>(message).timer = CreateTimer();
            break;
        case MsgFindDirective: {
            auto& m = As<MsgFindDirective>(message);
            // The reply is written on a hit and left alone on a miss, so a sender sees "not found"
            // as the value it put there itself. The overlay, character, logic item and behaviour
            // requests below keep to the same rule.
            if (Directive* directive = FindDirective(m.type)) m.directive = directive;
            break;
        }
        case MsgDestroyTimer:
            DestroyTimer(As<MsgDestroyTimer>(message).timer);
            break;
        case MsgGetLeftStick: {
            auto& m = As<MsgGetLeftStick>(message);
            m.x = m_leftStick.x;
            m.y = m_leftStick.y;
            break;
        }
        case MsgGetRightStick: {
            auto& m = As<MsgGetRightStick>(message);
            m.x = m_rightStick.x;
            m.y = m_rightStick.y;
            break;
        }
        case MsgCreateCharacters:
            CreateCharacters();
            break;
        case MsgGetCharacter: {
            auto& m = As<MsgGetCharacter>(message);
            // Kind 0 stands for whichever character is being played. Both the pointer and
            // m_playerKind must agree that there is one; MsgLevelClearing empties the two
            // together, and after it this request leaves the reply untouched.
            if (m.kind == 0) {
                // The current live character, or nothing.
                if (Character* current = m_player.Get(); current != nullptr && m_playerKind != 0) m.character = current;
            } else if (Character* character = CharacterOfKind(m.kind)) {
                m.character = character;
            }
            break;
        }
        case MsgSwitchCharacter:
            SwitchCharacter(As<MsgSwitchCharacter>(message).value);
            break;
        case MsgGetPlayerSlot:
            // Hands out the address of the slot and not the character in it. A holder sees later
            // switches and an emptied slot without asking again, but has to check the slot at each
            // use.
            As<MsgGetPlayerSlot>(message).slot = &m_player;
            break;
        case MsgLevelClearing:
            // The kind and the pointer describe one state and are cleared as a pair, since
            // MsgGetCharacter tests both.
            m_playerKind = 0;
            m_player.Reset();
            break;
        case MsgLeavePlanet:
            LeavePlanet();
            break;
        case MsgEnterPlanet: {
            auto& m = As<MsgEnterPlanet>(message);
            EnterPlanet(m.planet, m.accepted);
            break;
        }
        case MsgSetCheckpoint:
            // The cast turns a null object, or one that is no ZepaPod, into null, and
            // SetCheckpoint is still called with it. GameStateManager::RequestRestart sends such a
            // null when the current level has no entry pod.
            SetCheckpoint(dynamic_cast<ZepaPod*>(As<MsgSetCheckpoint>(message).object));
            break;
        case MsgGetCheckpoint:
            // Unlike the find requests this one overwrites the field in either case, so null comes
            // back when no checkpoint is held.
            As<MsgGetCheckpoint>(message).object = m_checkpoint.Get();
            break;
        case MsgLevelStarted:
            // Objects start before directives, and dead entries still in the lists are passed
            // over. A level switch, a restart and a replayed record each send MsgResetLevel ahead
            // of this message, so Start runs on state that Reset has already handled.
            m_objects.Walk([](Object* object) {
                if (!object->IsDead()) object->Start();
            });
            // The screens start the overlays on the same message.
            m_directives.Walk([](Directive* directive) {
                if (!directive->IsDead()) directive->Start();
            });
            break;
        case MsgResetLevel:
            m_objects.Walk([](Object* object) {
                if (!object->IsDead()) object->Reset();
            });
            m_directives.Walk([](Directive* directive) {
                if (!directive->IsDead()) directive->Reset();
            });
            // The flag belongs to the game logic and not to an object, so no object's Reset call
            // in the walk above stands in for clearing it here.
            m_hornetBuzzPlaying = false;
            break;
        case MsgGetOverlays: {
            auto& m = As<MsgGetOverlays>(message);
            // The list is rebuilt in a member array and the reply points into it. The pointer
            // holds until the next MsgGetOverlays, which clears and refills the array, so a sender
            // must not keep it. With no overlays the reply is null and a count of 0.
            m_overlayArray.clear();
            m_overlays.Walk([&](Overlay* overlay) { m_overlayArray.push_back(overlay); });
            m.overlays = m_overlayArray.empty() ? nullptr : m_overlayArray.data();
            m.count = static_cast<int32_t>(m_overlayArray.size());
            break;
        }
        case MsgFindOverlay: {
            auto& m = As<MsgFindOverlay>(message);
            if (Overlay* overlay = FindOverlay(m.type)) m.overlay = overlay;
            break;
        }
        case MsgSetInputDisabled:
            m_inputDisabled = As<MsgSetInputDisabled>(message).on != 0;
            break;
        case MsgResumeFromCheckpoint:
            ResumeFromCheckpoint();
            break;
        case MsgGetLevelCounters: {
            auto& m = As<MsgGetLevelCounters>(message);
            // Totals since the last MsgReadLevel, which sets all four to zero. GameStateManager
            // sends no MsgReadLevel for a restart, so balls, diamonds, deaths and time are not
            // zeroed by that message when the player restarts the same level.
            m.balls = m_balls;
            m.diamonds = m_diamonds;
            m.deaths = m_deaths;
            m.timeMs = m_levelTime;
            break;
        }
        case MsgCompleteChallenge:
            m_challengeComplete = true;
            break;
        case MsgIsChallengeComplete:
            As<MsgIsChallengeComplete>(message).value = m_challengeComplete ? 1 : 0;
            break;
        case MsgShowWinScreen:
            ShowWinScreen(As<MsgShowWinScreen>(message).value);
            break;
        case MsgAddBalls:
            m_balls += As<MsgAddBalls>(message).value;
            break;
        case MsgAddDiamond:
            ++m_diamonds;
            break;
        case MsgAddDeath:
            ++m_deaths;
            break;
        case MsgShowLoadingScreen:
            // This is where the level change begins when a loading screen covers it: MsgLoadLevel
            // below broadcasts this id with the target level, and the message comes back to this
            // case.
            ChangeLevel(As<MsgShowLoadingScreen>(message).value);
            break;
        case MsgHideLoadingScreen:
            m_loadingScreenUp = false;
            break;
        case MsgHideSplashScreen:
            m_splashScreenUp = false;
            break;
        case MsgPlayerKilled:
            m_playerKilled = true;
            break;
        case MsgEnterMainMenu:
            // Marks the interactables listed at this moment; one listed later is not touched by
            // this walk. GameStateManager sends the message after MsgReadLevel for that reason:
            // the menu level's objects have to exist first.
            m_objects.Walk([](Object* object) {
                if (auto* interactable = dynamic_cast<Interactable*>(object)) interactable->m_menu = 1;
            });
            // Any of the three characters may be absent, so each pointer is tested before it is
            // marked.
            for (Character* character : {m_pelican.Get(), m_frog.Get(), m_snake.Get()}) {
                if (character != nullptr) character->m_inMenu = true;
            }
            break;
        case MsgLoadLevel: {
            // While the loading screen is up a level change is under way;
            // a second request is ignored whole.
            if (m_loadingScreenUp) break;
            auto& m = As<MsgLoadLevel>(message);
            // Stored before the change starts, while CurrentLevelId still names the level being
            // left. Loading level 7 from level 3 stores 3 here and 7 in m_levelGoneTo;
            // GameStateManager::ExitLevel later asks for the 3 and loads it, which in turn stores
            // 7.
            m_previousLevelId = CurrentLevelId();
            m_levelGoneTo = m.level;
            if (FindOverlay(ObjectType::LoadingScreen) != nullptr) {
                // The loading screen covers the switch: the screens and the
                // level change both start from its message.
                auto show = MakeMessage<MsgShowLoadingScreen>();
                show.value = m.level;
                Broadcast(show);
            } else {
                ChangeLevel(m.level);
            }
            if (m.showWinScreen != 0) {
                // The win screen is asked for after the change has been set going, and it is
                // optional: without such an overlay the level change goes ahead alone. ExitLevel
                // passes 0, so going back from a challenge shows none.
                if (Overlay* win = FindOverlay(ObjectType::WinScreen)) win->Start();
            }
            break;
        }
        case MsgSetChallengeMode:
            // The challenge, shop and credits flags are independent. Setting one does not clear
            // the others, so whoever leaves a mode has to send its message with 0.
            m_challengeMode = As<MsgSetChallengeMode>(message).on != 0;
            break;
        case MsgSetShopMode:
            m_shopMode = As<MsgSetShopMode>(message).on != 0;
            break;
        case MsgSetCreditsMode:
            m_creditsMode = As<MsgSetCreditsMode>(message).on != 0;
            break;
        case MsgIsChallengeMode:
            As<MsgIsChallengeMode>(message).value = m_challengeMode ? 1 : 0;
            break;
        case MsgIsShopMode:
            As<MsgIsShopMode>(message).value = m_shopMode ? 1 : 0;
            break;
        case MsgIsCreditsMode:
            As<MsgIsCreditsMode>(message).value = m_creditsMode ? 1 : 0;
            break;
        case MsgSetPaused: {
            auto& m = As<MsgSetPaused>(message);
            // The order of the arguments is on, death, quiet, world only. All four are plain
            // bools, so a swapped pair would still compile.
            SetPaused(m.on != 0, m.death != 0, m.quiet != 0, m.worldOnly != 0);
            break;
        }
        case MsgFindReturnPod:
            As<MsgFindReturnPod>(message).object = FindReturnPod();
            break;
        case MsgGetPreviousLevel:
            As<MsgGetPreviousLevel>(message).value = m_previousLevelId;
            break;
        case MsgLinkChallengePods:
            LinkChallengePods(dynamic_cast<ZepaPod*>(As<MsgLinkChallengePods>(message).object));
            break;
        case MsgRegisterLevelPod:
            // An object that is no ZepaPod is dropped without a word, which keeps null out of the
            // list. The challenge and shop pods are filtered in the same way.
            if (auto* pod = dynamic_cast<ZepaPod*>(As<MsgRegisterLevelPod>(message).object)) m_levelPods.Add(pod);
            break;
        case MsgUnregisterLevelPod:
            m_levelPods.Remove(dynamic_cast<ZepaPod*>(As<MsgUnregisterLevelPod>(message).object));
            break;
        case MsgRegisterChallengePod:
            if (auto* pod = dynamic_cast<ZepaPod*>(As<MsgRegisterChallengePod>(message).object)) {
                m_challengePods.Add(pod);
            }
            break;
        case MsgRegisterShopPod:
            if (auto* pod = dynamic_cast<ZepaPod*>(As<MsgRegisterShopPod>(message).object)) m_shopPods.Add(pod);
            break;
        case MsgSetCreditsPod:
            // There is one credits pod, not a list: a later message replaces the pod held, and an
            // object of another type empties the slot. MsgClearCreditsPod empties it whichever pod
            // it holds.
            m_creditsPod = dynamic_cast<ZepaPod*>(As<MsgSetCreditsPod>(message).object);
            break;
        case MsgUnregisterChallengePod:
            m_challengePods.Remove(dynamic_cast<ZepaPod*>(As<MsgUnregisterChallengePod>(message).object));
            break;
        case MsgUnregisterShopPod:
            m_shopPods.Remove(dynamic_cast<ZepaPod*>(As<MsgUnregisterShopPod>(message).object));
            break;
        case MsgClearCreditsPod:
            m_creditsPod.Reset();
            break;
        case MsgSetReturnCharacter:
            m_returnCharacterKind = As<MsgSetReturnCharacter>(message).value;
            break;
        case MsgGetReturnCharacter:
            As<MsgGetReturnCharacter>(message).value = m_returnCharacterKind;
            break;
        case MsgGetReturnCameraPose: {
            auto& m = As<MsgGetReturnCameraPose>(message);
            // The slots are x, y, z, zoom and angle in that order. MsgSetReturnCameraPose below
            // fills them by the same indices, so the two cases have to be changed together.
            m.x = m_returnPose[0];
            m.y = m_returnPose[1];
            m.z = m_returnPose[2];
            m.zoom = m_returnPose[3];
            m.angle = m_returnPose[4];
            m.cameraType = m_returnCameraType;
            break;
        }
        case MsgSetReturnCameraPose: {
            auto& m = As<MsgSetReturnCameraPose>(message);
            m_returnPose[0] = m.x;
            m_returnPose[1] = m.y;
            m_returnPose[2] = m.z;
            m_returnPose[3] = m.zoom;
            m_returnPose[4] = m.angle;
            m_returnCameraType = m.cameraType;
            break;
        }
        case MsgSetPreviousLevel:
            m_previousLevelId = As<MsgSetPreviousLevel>(message).value;
            break;
        case MsgIsLevelCompleted:
            As<MsgIsLevelCompleted>(message).value = m_levelCompleted ? 1 : 0;
            break;
        case MsgSetLevelCompleted:
            m_levelCompleted = As<MsgSetLevelCompleted>(message).on != 0;
            break;
        case MsgLevelChanged:
            OnLevelChanged();
            break;
        case MsgReadLevel:
            // The counters belong to one reading of a level. They are cleared when the read is
            // announced, so whatever the new level's objects add afterwards counts from zero.
            m_balls = m_diamonds = m_deaths = m_levelTime = 0;
            break;
        case MsgObjectKilled:
            UnlistObject(As<MsgObjectKilled>(message).object);
            break;
        case MsgObjectCreated:
            ListObject(As<MsgObjectCreated>(message).object);
            break;
        case MsgInteractableEnabled:
            // Enabling and disabling an interactable go through the same listing calls as creating
            // and killing an object. Walks over m_objects, such as the ones for start and reset,
            // therefore depend on this message for a disabled one.
            ListObject(As<MsgInteractableEnabled>(message).object);
            break;
        case MsgInteractableDisabled:
            UnlistObject(As<MsgInteractableDisabled>(message).object);
            break;
        case MsgSetEditorMode:
            // Stored first as 0 or 1, because the walk copies the member into each listed
            // interactable. Any non-zero value in the message becomes 1.
            m_editorOn = As<MsgSetEditorMode>(message).on != 0 ? 1 : 0;
            m_objects.Walk([this](Object* object) {
                if (auto* interactable = dynamic_cast<Interactable*>(object)) interactable->m_editor = m_editorOn;
            });
            RefreshTuningBars();
            break;
        case MsgSetDebugDraw:
            // The debug drawing value itself is not kept here; the message just serves as the
            // signal to refresh the bars.
            RefreshTuningBars();
            break;
        case MsgCreateLogicItem: {
            auto& request = As<MsgCreateLogicItem>(message);
            LogicItem* item = CreateLogicItem(request.kind, request.owner);
            if (item != nullptr) request.item = item;
            break;
        }
        case MsgDestroyLogicItem:
            DestroyLogicItem(As<MsgDestroyLogicItem>(message).item);
            break;
        // Lock-on and the behaviour pool live in files of their own.
        case MsgLockOnTarget:
            LockOn::FindLockOnTarget(*this, As<MsgLockOnTarget>(message));
            break;
        case MsgCreateBehavior: {
            auto& request = As<MsgCreateBehavior>(message);
            if (DeathBallBehavior* behavior = m_behaviors.CreateBehavior(request.kind, request.owner)) {
                request.behavior = behavior;
            }
            break;
        }
        case MsgReleaseBehavior:
            // A behaviour is given back by naming its owner, not the behaviour that
            // MsgCreateBehavior returned.
            m_behaviors.ReleaseBehavior(As<MsgReleaseBehavior>(message).owner);
            break;
        default:
            // Ids without a case above may belong to the recorder. Its answer, whether it knew the
            // id, is dropped, so an id known to neither is ignored.
            HandleRecorderMessage(message);
            break;
    }
}
