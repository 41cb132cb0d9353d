#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/CheckedPtr.h"
#include "engine/Matrix4.h"
#include "engine/Message.h"
#include "engine/Vector3.h"
#include "engine/Vector4.h"

class GameEngine;
class Graphics;
struct SoundEntry;

// The bits of the flags word every engine system tests each frame.
struct ObjectFlags {
    enum : uint32_t {
        Visible = 0x1,
        Culled = 0x2,
        Solid = 0x4,
        Sensor = 0x8,
        Dead = 0x10,
        Active = 0x20,
        Pickable = 0x40,
        Interactable = 0x80,
        PathAligned = 0x100,
        CollectionMember = 0x200,
        Frozen = 0x400,
        ShadowCaster = 0x800,
    };
    // What a plain object starts with, and what every drawn kind starts with.
    static constexpr uint32_t kObjectDefault = Visible | Active;
    static constexpr uint32_t kModelDefault = Visible | Active | ShadowCaster;
    // What the interactable kinds start with, and the triggers among them,
    // which Physics registers as sensors.
    static constexpr uint32_t kInteractableDefault = kModelDefault | Pickable | Interactable;
    static constexpr uint32_t kTriggerDefault = (kInteractableDefault & ~Solid) | Sensor;
};

// The base of every game object, screen overlay and record. Objects live in
// the ObjectManager's pool: it constructs them in place, links them into its
// live list and destroys them in place after they were killed. Whoever keeps
// an object beyond one call stores an ObjectPtr, which reads null from the
// object's kill on.
//
// The fields are public because the systems that move, draw, read and edit
// objects read and write them directly every frame.
class Object {
public:
    explicit Object(GameEngine& engine);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The virtual operations, in their fixed order; kinds add theirs after.
    virtual ~Object();
    virtual void Init();
    virtual void Start();
    virtual void Update(float dt);
    virtual void EditorUpdate();
    virtual void Reset();
    virtual void HandleMessage(Message& message);
    virtual void Draw(Graphics& graphics);
    virtual void DebugDraw(Graphics& graphics);
    virtual void EditorDraw(Graphics& graphics);
    virtual void CopyTo(Object* clone);
    virtual Object* Clone();
    virtual void OnDestroy();
    virtual void Kill();
    virtual void SetVisible(bool visible);
    virtual void SetActive(bool active);
    virtual void SetStatic(bool isStatic);
    virtual void SetDisabled(bool disabled);
    virtual void SetFrozen(bool frozen);
    virtual void SetCulled(bool culled);
    virtual void SetShadowCaster(bool caster);
    virtual void SetPosition(float x, float y, float z, float w);
    virtual void Translate(float dx, float dy, float dz);
    virtual void Rotate(float degrees);
    virtual void Transform(const Matrix4& matrix);
    virtual void SetDirection(float x, float y, float z, float w);
    virtual void SetSize(float x, float y, float z);
    virtual void Grow(float dx, float dy, float dz);
    virtual void SetColor(float r, float g, float b, float a);
    virtual float GetHeight();
    virtual float GetWidth();
    virtual float GetDepth();
    virtual Vector3 GetBounds();
    virtual void ComputeBounds();
    virtual void SetHeight(float height);
    virtual void SetWidth(float width);
    virtual void SetDepth(float depth);
    virtual void RemoveChild(Object* child);
    virtual void AddChild(Object* child);
    virtual void SetParent(Object* parent);
    virtual void Detach();
    virtual std::vector<Object*>& GetChildren();
    virtual void KillChildren();
    virtual bool HitTest(float x, float y, float z, float halfWidth, float halfHeight);
    // The editor's click pick; t is the ray parameter of the hit.
    virtual Object* RayPick(float& t);
    virtual void SetPersistent();
    virtual void ClearPersistent();
    virtual bool HasParent();

    // The bus callback of objects that listen.
    static void ForwardMessage(void* listener, Message& message);

    // Named sounds. A name Audio does not know makes each of these do nothing.
    void AddSound(const char* name);
    void PlaySound(const char* name);
    void StopSound(const char* name, bool fade);
    void LoopSound(const char* name);
    void SetCannonShotFade(float factor);
    void PauseSounds();

    void AddTweakFloat(const char* path, float* variable);
    bool IsEditorOn();
    void UpdateAngleFromUp();
    // Intersects the editor's mouse ray with a plane; false when they do not meet.
    bool PickOnPlane(Vector3& point, float& t, float planeX, float planeY, float planeZ, float normalX,
                     float normalY, float normalZ);

    bool HasFlag(uint32_t flag) const { return (m_flags & flag) != 0; }
    void SetFlag(uint32_t flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
    bool IsDead() const { return HasFlag(ObjectFlags::Dead); }
    // The slot handle an ObjectPtr stores; made on first use.
    SlotTable::Handle ReferenceHandle() { return m_referenceSlot.Handle(static_cast<Object*>(this)); }
    int32_t GetType() const { return m_type; }
    GameEngine& Engine() const { return *m_engine; }

    // Subscribes this object to the bus with ForwardMessage.
    void Subscribe();
    void Unsubscribe();
    void Broadcast(Message& message) const;

    int32_t m_type = 0;
    Vector4 m_position{0.0f, 0.0f, 0.0f, 0.0f};
    float m_angle = 0.0f;
    Vector3 m_scale{1.0f, 1.0f, 1.0f};
    Vector3 m_cameraOffset{0.0f, 0.0f, 0.0f};
    // Read by the following cameras; a level file without it gives 0.
    float m_cameraSlowDown = 0.0f;
    Vector4 m_up{0.0f, 1.0f, 0.0f, 0.0f};
    Vector4 m_direction{0.0f, 0.0f, 1.0f, 0.0f};
    Vector4 m_color{1.0f, 1.0f, 1.0f, 1.0f};
    Vector4 m_bounds{0.0f, 0.0f, 0.0f, 0.0f};
    Object* m_parent = nullptr;
    std::string m_name;
    uint32_t m_flags = ObjectFlags::kObjectDefault;
    bool m_persistent = false;
    bool m_locked = false;
    bool m_static = false;
    bool m_disabled = false;
    bool m_hasParent = false;
    std::vector<Object*> m_children;
    std::map<std::string, SoundEntry*> m_sounds;
    GameEngine* m_engine;
    // Links of the ObjectManager's live list; only the manager touches them.
    Object* m_previous = nullptr;
    Object* m_next = nullptr;

private:
    ReferenceSlot m_referenceSlot;

protected:
    // The entry Audio keeps under the name, or null when there is none.
    SoundEntry* FindLoadedSound(const char* name) const;
    // Carries a child about this object's position by a transform that turns
    // vectors about the origin.
    void CarryChild(Object* child, const Matrix4& matrix);
};
