/*
 * Expands one table into an enum, a compile-time map from id to payload type and the record types
 * built on both, so that they cannot drift apart. A sender makes a record with MakeMessage, passes
 * it on as a plain Message and reads any answer from the same record afterwards. A handler looks
 * at the id and calls As to reach the payload fields. The payload type is fixed at compile time
 * for the sender, while the handler's view is checked at run time through the payload tags.
 */
#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>

#include "engine/MessagePayloads.h"

// The one numbering of bus messages for the whole program: id, name and the
// payload record every sender and handler of that id uses. Numbers missing
// from the table carry no message.
#define ZEPALUNE_MESSAGES(X) \
    X(0, MsgQuit, None) \
    X(1, MsgGoToLevelNamed, Name) \
    X(2, MsgGoToLevel, Int) \
    X(3, MsgKeyDown, Key) \
    X(4, MsgKeyUp, Key) \
    X(5, MsgPadButtonDown, PadButton) \
    X(6, MsgPadButtonUp, PadButton) \
    X(7, MsgMouseButtonDown, MouseButton) \
    X(8, MsgMouseButtonUp, MouseButton) \
    X(9, MsgMouseMotion, MouseMotion) \
    X(10, MsgMouseWheel, MouseWheel) \
    X(11, MsgRestartLevel, None) \
    X(12, MsgGetCameraPosition, Vector3Answer) \
    X(13, MsgGetCameraAngle, FloatAnswer) \
    X(14, MsgGetCamera, CameraAnswer) \
    X(15, MsgSetCharacterCamera, SetCharacterCamera) \
    X(17, MsgObjectCreated, ObjectRef) \
    X(18, MsgCreateObject, CreateObject) \
    X(19, MsgObjectKilled, ObjectRef) \
    X(20, MsgGetObjectsOfType, ObjectsOfType) \
    X(22, MsgClearLevel, None) \
    X(23, MsgGetAllObjects, ObjectList) \
    X(26, MsgAddRod, RodRef) \
    X(27, MsgRemoveRod, RodRef) \
    X(28, MsgAddShape, AddShape) \
    X(29, MsgRemoveShape, RemoveShape) \
    X(30, MsgRemoveGravity, BodyRef) \
    X(31, MsgAddGravity, BodyRef) \
    X(32, MsgSetGravity, FloatPair) \
    X(33, MsgIgnoreCollision, BodyPair) \
    X(34, MsgGetGravity, FloatPair) \
    X(35, MsgCreateGravityGenerator, CreateGenerator) \
    X(36, MsgDestroyGravityGenerator, DestroyGenerator) \
    X(37, MsgAddForceGenerator, BodyGenerator) \
    X(38, MsgRemoveForceGenerator, BodyGenerator) \
    X(40, MsgSetCollidable, SetCollidable) \
    X(41, MsgAddBodyEntry, BodyRef) \
    X(42, MsgRemoveBodyEntry, BodyRef) \
    X(43, MsgCreateTimer, TimerAnswer) \
    X(44, MsgDestroyTimer, TimerRef) \
    X(45, MsgGetLeftStick, FloatPair) \
    X(46, MsgGetRightStick, FloatPair) \
    X(47, MsgCreateCharacters, None) \
    X(48, MsgGetCharacter, GetCharacter) \
    X(49, MsgSwitchCharacter, Int) \
    X(50, MsgLockOnTarget, LockOnTarget) \
    X(51, MsgGetFrogAimVector, FloatArrayAnswer) \
    X(52, MsgFrogAttachToPole, FrogAttachToPole) \
    X(54, MsgLeavePlanet, None) \
    X(55, MsgEnterPlanet, EnterPlanet) \
    X(56, MsgPlanetReleased, None) \
    X(57, MsgGetPlayerSlot, PlayerSlot) \
    X(58, MsgSetCheckpoint, ObjectRef) \
    X(59, MsgGetCheckpoint, ObjectAnswer) \
    X(60, MsgSetCameraTrigger, ObjectRef) \
    X(61, MsgGetCameraTrigger, ObjectAnswer) \
    X(62, MsgLevelStarted, None) \
    X(63, MsgResetLevel, None) \
    X(64, MsgLevelClearing, None) \
    X(65, MsgGetPelicanFlag, ByteAnswer) \
    X(67, MsgGetOverlays, OverlayList) \
    X(68, MsgFindOverlay, FindOverlay) \
    X(69, MsgSetInputDisabled, Flag) \
    X(70, MsgCreateLogicItem, LogicItemRequest) \
    X(71, MsgDestroyLogicItem, LogicItemRequest) \
    X(72, MsgInteractableEnabled, InteractableRef) \
    X(73, MsgInteractableDisabled, InteractableRef) \
    X(74, MsgResumeFromCheckpoint, None) \
    X(75, MsgGetLevelCounters, LevelCounters) \
    X(76, MsgCompleteChallenge, None) \
    X(77, MsgIsChallengeComplete, ByteAnswer) \
    X(78, MsgShowWinScreen, Int) \
    X(79, MsgAddBalls, Int) \
    X(80, MsgAddDiamond, None) \
    X(81, MsgAddDeath, None) \
    X(82, MsgShowLoadingScreen, Int) \
    X(83, MsgHideLoadingScreen, None) \
    X(84, MsgHideSplashScreen, None) \
    X(85, MsgPlayerKilled, None) \
    X(86, MsgSetRecording, SetRecording) \
    X(87, MsgSetRewind, Flag) \
    X(88, MsgClearRecorder, None) \
    X(89, MsgAppendRecordFrames, RecordRef) \
    X(90, MsgSetRecordPlayback, Flag) \
    X(91, MsgAddPlaybackRecord, RecordRef) \
    X(92, MsgRemovePlaybackRecord, RecordRef) \
    X(93, MsgIsRecording, ByteAnswer) \
    X(94, MsgEnterMainMenu, None) \
    X(95, MsgLoadLevel, LoadLevel) \
    X(96, MsgFindReturnPod, ObjectAnswer) \
    X(97, MsgSetChallengeMode, Flag) \
    X(98, MsgSetShopMode, Flag) \
    X(99, MsgSetCreditsMode, Flag) \
    X(100, MsgIsChallengeMode, ByteAnswer) \
    X(101, MsgIsShopMode, ByteAnswer) \
    X(102, MsgIsCreditsMode, ByteAnswer) \
    X(103, MsgGetPreviousLevel, IntAnswer) \
    X(104, MsgLinkChallengePods, ObjectRef) \
    X(105, MsgRegisterLevelPod, ObjectRef) \
    X(106, MsgUnregisterLevelPod, ObjectRef) \
    X(107, MsgRegisterChallengePod, ObjectRef) \
    X(108, MsgRegisterShopPod, ObjectRef) \
    X(109, MsgSetCreditsPod, ObjectRef) \
    X(110, MsgUnregisterChallengePod, ObjectRef) \
    X(111, MsgUnregisterShopPod, ObjectRef) \
    X(112, MsgClearCreditsPod, None) \
    X(113, MsgSetReturnCharacter, Int) \
    X(114, MsgGetReturnCharacter, IntAnswer) \
    X(115, MsgGetReturnCameraPose, CameraSetup) \
    X(116, MsgSetReturnCameraPose, CameraSetup) \
    X(117, MsgSetPreviousLevel, Int) \
    X(118, MsgIsLevelCompleted, ByteAnswer) \
    X(119, MsgSetLevelCompleted, Flag) \
    X(120, MsgCreateBehavior, CreateBehavior) \
    X(121, MsgReleaseBehavior, OwnerRef) \
    X(122, MsgFindDirective, FindDirective) \
    X(123, MsgReadCharacterTuning, CharacterRef) \
    X(124, MsgWriteCharacterTuning, CharacterRef) \
    X(125, MsgWriteTweakBar, TweakBarRef) \
    X(126, MsgReadTweakBar, TweakBarRef) \
    X(127, MsgWriteCollection, Collection) \
    X(128, MsgReadCollection, Collection) \
    X(129, MsgReadTileOffset, InteractableRef) \
    X(130, MsgWriteTileOffset, InteractableRef) \
    X(131, MsgWriteGameObjectGlobals, None) \
    X(132, MsgReadGameObjectGlobals, InteractableRef) \
    X(133, MsgReadStartLevel, None) \
    X(134, MsgWriteStartLevel, LevelRef) \
    X(135, MsgReadOverlay, OverlayFile) \
    X(136, MsgWriteOverlay, OverlayFile) \
    X(137, MsgReadRecord, RecordFile) \
    X(138, MsgWriteRecord, RecordFile) \
    X(139, MsgWriteSaveFile, SaveFileRef) \
    X(140, MsgReadSaveFile, SaveFileRef) \
    X(141, MsgWriteLevelPodCamera, CameraSetup) \
    X(142, MsgReadLevelPodCamera, CameraSetup) \
    X(143, MsgReadLevel, LevelRef) \
    X(144, MsgWriteLevel, LevelRef) \
    X(145, MsgWriteShape, BodyRef) \
    X(146, MsgReadShape, ReadShape) \
    X(147, MsgReadSounds, None) \
    X(148, MsgWriteSounds, None) \
    X(149, MsgWriteWord, WordRef) \
    X(150, MsgReadWord, WordFile) \
    X(151, MsgRestoreReturnOnLoad, None) \
    X(152, MsgReadDirective, Name) \
    X(153, MsgWriteDirective, WriteDirective) \
    X(156, MsgSetCursorDepth, Float) \
    X(157, MsgGetCursor, FloatTriple) \
    X(158, MsgSetCursorPlane, SetCursorPlane) \
    X(163, MsgGetGameStateManager, GameStateManagerAnswer) \
    X(167, MsgEditorSaveActiveCamera, None) \
    X(168, MsgEditorSaveCamera, CameraRef) \
    X(170, MsgGetSaveFile, SaveFileRef) \
    X(171, MsgCreateLevel, CreateLevel) \
    X(172, MsgGetOverlay, GetOverlay) \
    X(173, MsgSwitchCamera, CameraSetup) \
    X(174, MsgQueueRenderCommand, RenderCommandRecord) \
    X(175, MsgSetRenderCamera, CameraRef) \
    X(176, MsgRunJob, RunJob) \
    X(177, MsgGetObjectManager, ObjectManagerAnswer) \
    X(178, MsgSetFullscreen, None) \
    X(179, MsgSetWindowed, None) \
    X(180, MsgGetPadState, PadStateAnswer) \
    X(181, MsgGetEditorZoom, FloatAnswer) \
    X(182, MsgScreenToWorld, ScreenToWorld) \
    X(183, MsgScreenToUi, FloatPair) \
    X(184, MsgGetUiHalfWidth, FloatAnswer) \
    X(185, MsgGetUiHalfHeight, FloatAnswer) \
    X(186, MsgGetPreviousUiHalfHeight, FloatAnswer) \
    X(187, MsgGetPreviousUiHalfWidth, FloatAnswer) \
    X(188, MsgAllocParticle, ParticleAnswer) \
    X(189, MsgFreeParticle, ParticleRef) \
    X(190, MsgSetToolBusy, Flag) \
    X(191, MsgBlockGroupClear, Flag) \
    X(192, MsgBlockBoxSelection, Flag) \
    X(193, MsgSelectWithTool, SelectWithTool) \
    X(194, MsgInitWithTool, ObjectRef) \
    X(195, MsgSetHandleGrabbed, Flag) \
    X(196, MsgRegisterToolDraw, ToolRef) \
    X(197, MsgPickObject, PickObject) \
    X(198, MsgFindTool, FindTool) \
    X(199, MsgSetCurrentTool, ToolRef) \
    X(200, MsgSuspendBoxSelection, None) \
    X(201, MsgResumeBoxSelection, None) \
    X(202, MsgSaveLevel, None) \
    X(203, MsgSetDebugDraw, Flag) \
    X(204, MsgSetEditorMode, Flag) \
    X(205, MsgGetDebugDraw, ByteAnswer) \
    X(206, MsgGetEditorMode, ByteAnswer) \
    X(207, MsgGetLevelLight, LightAnswer) \
    X(208, MsgGetLevelMusic, GetSound) \
    X(210, MsgGetMesh, GetMesh) \
    X(211, MsgGetTexture, GetTexture) \
    X(212, MsgGetAnimation, GetAnimation) \
    X(214, MsgRebuildBatches, None) \
    X(215, MsgHideRenderable, RenderableRef) \
    X(216, MsgShowRenderable, RenderableRef) \
    X(218, MsgSetResolution, Resolution) \
    X(219, MsgGetResolution, Size) \
    X(220, MsgCreateParticleSystem, ParticleSystemAnswer) \
    X(221, MsgDestroyParticleSystem, ParticleSystemRef) \
    X(222, MsgGetNearPlane, FloatAnswer) \
    X(223, MsgGetFarPlane, FloatAnswer) \
    X(224, MsgGetCurrentLevelId, IntAnswer) \
    X(225, MsgGetCurrentLevel, LevelAnswer) \
    X(226, MsgFindLevel, FindLevel) \
    X(227, MsgAddTweakVar, AddTweakVar) \
    X(229, MsgGetCameraOfType, GetCameraOfType) \
    X(230, MsgReturnToPreviousCamera, None) \
    X(231, MsgSetPreviousCameraPose, CameraSetup) \
    X(232, MsgGetPreviousCameraPose, CameraSetup) \
    X(233, MsgQueueEditorLine, QueueEditorLine) \
    X(234, MsgCreateUiQuad, UIQuadAnswer) \
    X(235, MsgDestroyUiQuad, UIQuadRef) \
    X(236, MsgGetProjectionMatrix, MatrixAnswer) \
    X(237, MsgGetViewMatrix, MatrixAnswer) \
    X(239, MsgSetFogColor, Color3) \
    X(240, MsgSetFogFar, Float) \
    X(241, MsgSetFogVolume, Float) \
    X(242, MsgSetFogCap, Float) \
    X(243, MsgGetSound, GetSound) \
    X(244, MsgGetAudio, AudioAnswer) \
    X(245, MsgExitLevel, None) \
    X(246, MsgSetPaused, SetPaused) \
    X(249, MsgSetMuted, Flag) \
    X(250, MsgSetLevelStarter, ObjectRef) \
    X(251, MsgGetPadBits, PadBits) \
    X(252, MsgGetArtRegister, ArtRegisterAnswer) \
    X(253, MsgGetArt, GetArt) \
    X(254, MsgIsTypeSelectable, IsTypeSelectable) \
    X(255, MsgCreateRenderable, RenderableRef) \
    X(256, MsgDestroyRenderable, RenderableRef) \
    X(257, MsgGetRecordRegister, RecordRegisterAnswer) \
    X(258, MsgSetVertexDragging, Flag) \
    X(259, MsgGetCollectionRegister, CollectionRegisterAnswer) \
    X(260, MsgGetMousePosition, FloatPair) \
    X(261, MsgFindRecord, FindRecord) \
    X(263, MsgLevelChanged, None) \
    X(264, MsgToggleEditor, None) \
    X(265, MsgGetUiRegister, UIRegisterAnswer) \
    X(266, MsgGetWordRegister, WordRegisterAnswer) \
    X(267, MsgFindWord, FindWord) \
    X(268, MsgAddWord, WordRef) \
    X(269, MsgShowBallCounter, None) \
    X(270, MsgShowTimeCounter, None) \
    X(271, MsgShowSaveIcon, None) \
    X(272, MsgLevelReady, None) \
    X(273, MsgGetSfxVolume, FloatAnswer) \
    X(274, MsgGetMusicVolume, FloatAnswer) \
    X(275, MsgSetSfxVolume, Float) \
    X(276, MsgSetMusicVolume, Float) \
    X(277, MsgGetParticleRegister, ParticleRegisterAnswer) \
    X(278, MsgGetParticleEffect, GetParticleEffect)


// The fixed underlying type lets an id convert to the int32_t that MessageName and
// MessagePayloadTag take. It also means a MessageId can hold a number that has no enumerator,
// which is why those lookups check the range and can return null.
enum MessageId : int32_t {
// The number is written out for each enumerator, so a gap in the table stays a gap:
// MsgSetCharacterCamera is 15 and the next row, MsgObjectCreated, is 17. Adding or removing a row
// does not renumber the others.
#define ZEPALUNE_MESSAGE_ENUM(number, name, payload) name = number,
    ZEPALUNE_MESSAGES(ZEPALUNE_MESSAGE_ENUM)
#undef ZEPALUNE_MESSAGE_ENUM
};

// One past the highest number, 278, and not the number of messages, since the gaps are included.
// It sizes the lookup array and bounds the range checks, and it is kept by hand: a row numbered
// 279 needs 280 here, or filling the array would write past its end.
constexpr int32_t kMessageIdCount = 279;

// The head of every record: the id, then the payload fields of that id.
struct Message {
    // The only thing that tells a handler holding a plain Message which payload follows, so it has
    // to agree with the type the record was created as.
    MessageId id;
};

// A record of one payload shape. Value-initialising the payload zero-fills
// it, so an unanswered query reads zero.
template <class Payload>
struct Msg : Message, Payload {
    // Does not check that the id belongs to this payload; MakeMessage takes both from one template
    // argument and so keeps them in step. Since the payload is a base class, its fields are
    // reached directly on the record, as in shop.value. A payload field named id would make
    // record.id ambiguous.
    explicit Msg(MessageId messageId) : Message{messageId}, Payload{} {}
};

// Declared without a body on purpose of the lookup: only ids with a row get a specialisation, so
// PayloadOf on any other value does not compile.
template <MessageId Id>
struct MessagePayload;

// Adds the msg:: prefix, so the table names its payloads bare. Row 13 makes
// MessagePayload<MsgGetCameraAngle>::Type the type msg::FloatAnswer.
#define ZEPALUNE_MESSAGE_PAYLOAD(number, name, payload) \
    template <>                                         \
    struct MessagePayload<name> {                       \
        using Type = msg::payload;                      \
    };
// Has to follow the enum, whose names are the template arguments here. Specialisations are keyed
// by value, so two rows with the same number fail to compile as a redefinition; the enum alone
// would accept them.
ZEPALUNE_MESSAGES(ZEPALUNE_MESSAGE_PAYLOAD)
#undef ZEPALUNE_MESSAGE_PAYLOAD

template <MessageId Id>
using PayloadOf = typename MessagePayload<Id>::Type;

// Depends on the payload type alone, not on the id: MsgKeyDown and MsgKeyUp both use Key, so their
// records have the same C++ type and differ only in the stored id.
template <MessageId Id>
using MessageOf = Msg<PayloadOf<Id>>;

// A zero-filled record of the id's own payload shape.
template <MessageId Id>
MessageOf<Id> MakeMessage() {
    // Id is used twice, once to choose the type and once as the stored value, which is what keeps
    // the two in agreement.
    return MessageOf<Id>(Id);
}

// The name of an id ("MsgQuit"), or null for a number that carries no message.
const char* MessageName(int32_t id);

// One address per payload shape, so a typed view can be checked against the
// table in debug builds.
template <class Payload>
const void* PayloadTag() {
    // Each instantiation has its own static, so different payload types get different addresses
    // and the same type gives the same address in every source file of the program. The value is
    // not used, only where it lives. Types are told apart even if their fields are identical.
    static const char tag = 0;
    return &tag;
}

// The payload tag of an id, or null for a number that carries no message.
const void* MessagePayloadTag(int32_t id);

// A handler's typed view of a record whose id it has switched on. The id must
// use the payload shape of Id (ids that share a shape may be viewed as each
// other, as the music query turns into a sound query on the same record).
template <MessageId Id>
MessageOf<Id>& As(Message& message) {
    // Compares tags rather than ids, so viewing a MsgGetLevelMusic record as MsgGetSound passes,
    // both being GetSound. A number without a row has a null tag and fails for every Id. With
    // NDEBUG defined the check is gone, and picking the right Id rests on the handler's switch
    // alone.
    assert(MessagePayloadTag(message.id) == PayloadTag<PayloadOf<Id>>());
    // An unchecked downcast, valid only because the record was created as this same Msg type. It
    // yields a reference into the sender's record, so an answer written through it is what the
    // sender reads after the broadcast.
    return static_cast<MessageOf<Id>&>(message);
}

// Whether the game logic answers that a shop or the credits level is in
// play: both questions, shop first, through any asker's Broadcast (an
// object's, or the bus itself).
template <class Asker>
bool InShopOrCredits(Asker&& asker) {
    // Kept in a named variable because handlers write their answer into it. It starts at zero, so
    // if nobody answers, the result is no.
    auto shop = MakeMessage<MsgIsShopMode>();
    asker.Broadcast(shop);
    // A fresh record, not the first one reused: that one carries the shop id and perhaps a nonzero
    // answer. This question goes out even when the shop has already said yes, so handlers see both
    // each time.
    auto credits = MakeMessage<MsgIsCreditsMode>();
    asker.Broadcast(credits);
    return shop.value != 0 || credits.value != 0;
}
