#pragma once

#include <cstdint>
#include <vector>

#include "engine/CheckedPtr.h"
#include "engine/Vector3.h"
#include "objects/Interactable.h"
#include "objects/Model.h"
#include "physics/Rope.h"

// A pinned mass of a vine: the inverse mass it had before it was pinned.
struct VinePin {
    float savedInverseMass = 0.0f;
    int32_t massIndex = 0;
};

// A hanging rope of masses drawn as a chain of tongue-segment models, one over
// each link, that follow the links as the masses swing. Pinned masses stay in
// place; the editor's vine tool builds a vine along a drawn line and pins its
// top. Level files hold no vines.
class Vine : public Interactable {
public:
    explicit Vine(GameEngine& engine);

    void Init() override;
    void Start() override;
    void Update(float dt) override;
    // Rebuilds the vine straight from its recorded top.
    void Reset() override;
    // Pins are not copied.
    void CopyTo(Object* clone) override;
    void OnDestroy() override;
    void SetCulled(bool culled) override;
    void Translate(float dx, float dy, float dz) override;
    void Rotate(float degrees) override;

    // Creates the vine's rope and keeps it.
    Rope* CreateRope();
    Rope* GetRope() const { return m_rope.Get(); }
    // Rebuilds the vine from top along vector: ceil(|vector| / segment
    // length) links; a zero vector or a segment length of 0 or less builds
    // none.
    void BuildSegments(const Vector3& vector, const Vector3& top);
    void PinMass(int32_t index);
    void UnpinMass(int32_t index);
    Vector3 GetTopPosition() const;
    int32_t SegmentCount() const { return m_segmentCount; }
    const std::vector<VinePin>& Pins() const { return m_pins; }
    Model* Segment(std::size_t index) const { return index < m_segments.size() ? m_segments[index].Get() : nullptr; }

    ObjectPtr<Rope> m_rope;
    std::vector<ObjectPtr<Model>> m_segments;
    Vector3 m_hangDirection{0.0f, -1.0f, 0.0f};
    Vector3 m_top{0.0f, 0.0f, 0.0f};
    int32_t m_segmentCount = 0;
    std::vector<VinePin> m_pins;

private:
    // False when the rope made no link: the walk stops there.
    bool AddSegment(const Vector3& direction, const Vector3& top);
    void UpdateSegments();
    void UpdateBounds(bool recentre);
    void ClearSegments(bool killRope);
    // The rope when it has at least one link; the operations on masses need it.
    Rope* BuiltRope() const;
    RigidBody* Mass(int32_t index) const;
};
