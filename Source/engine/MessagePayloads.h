#pragma once

#include <cstdint>

// The payload records of the bus messages. Each record lists its fields in the
// order every sender and handler agrees on; pointers keep their full width, so
// nothing here squeezes a pointer into 32 bits. Senders get their records
// zero-filled (Msg<> value-initialises the payload), so an unanswered query
// reads zero, null or false.

class Object;
class Model;
class Interactable;
class Character;
class ZepaPod;
template <class T>
class ObjectPtr;
class RigidBody;
class Rod;
class ForceGenerator;
struct FrameTimer;
class LogicItem;
class Overlay;
class Record;
class Directive;
class DeathBallBehavior;
class TweakBar;
class SaveFile;
class LevelState;
class GameStateManager;
class ObjectManager;
class Audio;
struct SoundEntry;
class Camera;
class Light;
class Tool;
class Renderable;
class ParticleSystem;
struct Particle;
struct UIQuad;
struct Texture;
class Mesh;
class AnimationClip;
class ArtRegister;
struct ArtEntry;
class RecordRegister;
class CollectionRegister;
class UIRegister;
class WordRegister;
class ParticleRegister;
class Word;
struct PadState;

namespace msg {

struct None {};

// A one-byte flag (0 false, non-zero true).
struct Flag { uint8_t on; };
struct Int { int32_t value; };
struct Float { float value; };
struct Name { const char* name; };
struct ObjectRef { Object* object; };
struct ObjectAnswer { Object* object; };

// Keys: the key code in the low 16 bits and the modifier bits in the high 16
// bits of one 32-bit word, key first.
struct Key {
    uint16_t key;
    uint16_t modifiers;
};
static_assert(sizeof(Key) == 4, "the key record packs key and modifiers in one word");

struct PadButton { int32_t bit; };
struct MouseButton { int32_t button; int32_t x; int32_t y; };
struct MouseMotion { int32_t buttonState; int32_t x; int32_t y; int32_t dx; int32_t dy; };
struct MouseWheel { int32_t x; int32_t y; };

struct Vector3Answer { int32_t unused; float x; float y; float z; };
struct FloatPair { float x; float y; };
struct FloatTriple { float x; float y; float z; };
struct CameraAnswer { Camera* camera; };
struct CameraRef { Camera* camera; };

struct SetCharacterCamera { void* target; int32_t kind; };
struct CreateObject { int32_t type; Object* object; };
struct ObjectList { Object** objects; int32_t count; };
struct ObjectsOfType { int32_t type; Object** objects; int32_t count; };

struct RodRef { Rod* rod; };
struct AddShape { int32_t kind; RigidBody* body; };
struct RemoveShape { int32_t index; RigidBody* body; };
struct BodyRef { RigidBody* body; };
struct BodyPair { RigidBody* a; RigidBody* b; };
struct CreateGenerator { int32_t kind; ForceGenerator* generator; };
struct DestroyGenerator { int32_t unused; ForceGenerator* generator; };
struct BodyGenerator { RigidBody* body; ForceGenerator* generator; };
struct SetCollidable { RigidBody* body; uint8_t on; };

struct TimerAnswer { FrameTimer* timer; };
struct TimerRef { FrameTimer* timer; };
struct GetCharacter { int32_t kind; Character* character; };
struct LockOnTarget {
    float halfWidth;
    float halfHeight;
    float offsetX, offsetY, offsetZ;
    float directionX;
    float directionY;
    float centreX, centreY, centreZ;
    float angle;
    uint8_t keep;
};
struct FloatArrayAnswer { float* values; };
struct FrogAttachToPole {
    float launchForce;
    float radius;
    float launchDirectionX;
    float launchDirectionY;
    float tongueLength;
    float launchPointX;
    float launchPointY;
    uint8_t direction;
    Object* pole;  // null from a pod
};
struct EnterPlanet { Object* planet; uint8_t accepted; };
// The address of the game logic's field that holds the current character.
struct PlayerSlot { ObjectPtr<Character>* slot; };
struct OverlayList { Overlay** overlays; int32_t count; };
struct FindOverlay { Overlay* overlay; int32_t type; };
struct LogicItemRequest { int32_t kind; Interactable* owner; LogicItem* item; };
struct InteractableRef { Interactable* object; };
struct LevelCounters { int32_t balls; int32_t diamonds; int32_t deaths; int32_t timeMs; };
struct SetRecording { Record* source; ZepaPod* pod; const char* name; uint8_t on; };
struct RecordRef { Record* record; };
struct LoadLevel { int32_t level; uint8_t showWinScreen; };

// The camera set-up record: the same values as a CameraPose. The followed
// object has a full-width field of its own; the cut time keeps its word.
struct CameraSetup {
    float x, y, z;
    float zoom;
    float angle;
    float speed;
    int32_t cutTime;     // -1 none
    Object* target;      // the object a target camera (types 4 to 8) follows
    int32_t cameraType;  // 1 to 10
};

// The pause request: all four bytes, so a death or quiet pause is never
// mistaken for a plain one.
struct SetPaused { uint8_t on; uint8_t death; uint8_t quiet; uint8_t worldOnly; };

struct CreateBehavior { int32_t kind; Object* owner; DeathBallBehavior* behavior; };
struct OwnerRef { Object* owner; };
struct FindDirective { int32_t type; Directive* directive; };
struct CharacterRef { Character* character; };
struct TweakBarRef { TweakBar* bar; };
struct Collection { Object* collection; const char* name; };
struct OverlayFile { Overlay* overlay; const char* fileName; };
struct RecordFile { Record* record; const char* name; };
struct SaveFileRef { SaveFile* saveFile; };
// failed: answered by the Serializer when the level file could not be read
// or written.
struct LevelRef { LevelState* level; uint8_t failed; };
struct ReadShape { const char* folder; RigidBody* body; };
struct WordRef { Word* word; };
struct WordFile { Word* word; const char* fileName; };
struct WriteDirective { Directive* directive; const char* name; };
struct SetCursorPlane { float plane; int32_t mode; };
struct GameStateManagerAnswer { GameStateManager* manager; };
struct CreateLevel { const char* name; LevelState* level; };
struct GetOverlay { int32_t type; Overlay* overlay; };

// A render command: the kind and sixteen parameter words, typed per kind in
// the documented order of its parameters. The mesh kinds carry a full-width
// pointer in the same sixteen words. Zero-filling fills every view.
struct RenderCommandRecord {
    struct Circle { float x, y, z; float radiusX; float radiusY; float r, g, b, a; float width; };
    // Kinds 5 (line) and 6 (arrow).
    struct Line { float fromX, fromY, fromZ; float toX, toY, toZ; float width; float r, g, b, a; };
    struct FilledQuad { float corners[4][3]; float r, g, b, a; };
    struct Box { float halfWidth; float halfHeight; float x, y, z; float r, g, b, a; float angle; float width; };
    struct Curve { float points[4][3]; float r, g, b, a; };
    struct MeshUpload { Mesh* mesh; };

    int32_t kind;
    union {
        float words[16];
        Circle circle;
        Line line;
        FilledQuad quad;
        Box box;
        Curve curve;
        MeshUpload mesh;
    };
};
static_assert(sizeof(RenderCommandRecord) == 4 + 4 + 64 || sizeof(RenderCommandRecord) == 4 + 64,
              "a render command holds its kind and sixteen parameter words");

struct RunJob { void (*job)(void*); void* argument; };
struct ObjectManagerAnswer { ObjectManager* manager; };
struct PadStateAnswer { PadState* pad; };
struct FloatAnswer { float value; };
struct ScreenToWorld { float x; float y; float z; float w; };
struct ParticleAnswer { Particle* particle; };
struct ParticleRef { Particle* particle; };
struct SelectWithTool { uint8_t activate; Object* object; Tool* sender; };
struct ToolRef { Tool* tool; };
struct PickObject { Object* object; int32_t typeFilter; };
struct FindTool { Tool* tool; const char* path; };
struct ByteAnswer { uint8_t value; };
struct LightAnswer { Light* light; };
struct GetLevelMusic { SoundEntry* sound; const char* name; };
struct GetMesh { const char* path; Mesh* mesh; };
struct GetTexture { const char* path; Texture* texture; };
struct GetAnimation { const char* path; AnimationClip* clip; };
struct RenderableRef { int32_t kind; Model* owner; Renderable* renderable; };
struct Resolution { int32_t width; int32_t height; int32_t oldWidth; int32_t oldHeight; };
struct Size { int32_t width; int32_t height; };
struct ParticleSystemAnswer { ParticleSystem* system; };
struct ParticleSystemRef { ParticleSystem* system; };
struct IntAnswer { int32_t value; };
struct LevelAnswer { LevelState* level; };
struct FindLevel { const char* name; LevelState* level; };
struct AddTweakVar { void* variable; const char* path; char mode[4]; int32_t type; };
struct GetCameraOfType { int32_t type; Camera* camera; };
struct QueueEditorLine { int32_t add; RenderCommandRecord line; };
struct UIQuadAnswer { UIQuad* quad; };
struct UIQuadRef { UIQuad* quad; };
struct MatrixAnswer { float (*matrix)[16]; };
struct Color3 { float r; float g; float b; };
struct GetSound { SoundEntry* sound; const char* name; };
struct AudioAnswer { Audio* audio; };
struct PadBits { uint32_t* bits; };
struct ArtRegisterAnswer { ArtRegister* art; };
struct GetArt { const char* name; ArtEntry* entry; };
struct IsTypeSelectable { int32_t type; uint8_t selectable; };
struct RecordRegisterAnswer { RecordRegister* records; };
struct CollectionRegisterAnswer { CollectionRegister* collections; };
struct FindRecord { Record* record; const char* name; };
struct UIRegisterAnswer { UIRegister* ui; };
struct WordRegisterAnswer { WordRegister* words; };
struct FindWord { Word* word; const char* name; };
struct ParticleRegisterAnswer { ParticleRegister* particles; };
struct GetParticleEffect { const char* name; Texture* texture; };

}  // namespace msg
