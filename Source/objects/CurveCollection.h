#pragma once

#include <cstdint>

#include "objects/ShapeCollection.h"

class CurveShape;

// Members along a chain of Bezier segments; the tubes stand on it.
class CurveCollection : public ShapeCollection {
public:
    // The parameter step of the walk along each segment.
    static constexpr float kParameterStep = 0.01f;

    explicit CurveCollection(GameEngine& engine);

    void Translate(float dx, float dy, float dz) override;
    // The collection stands on its path's centre before it keeps its start:
    // a reset then puts it back where it stands, and leaves the path there.
    void Start() override;
    void BuildShapes() override;
    // Members about half a member width plus the separation apart, measured
    // in straight lines, across segment joins; path-aligned members are
    // turned along the curve.
    void LayOutMembers(Object* member, float separation) override;
    // The same over a stretch: from segment a at parameter a to segment b at
    // parameter b; a range given backwards is walked from b to a.
    virtual void LayOutMembersInRange(Object* member, float separation, uint32_t segmentA, uint32_t segmentB,
                                      float parameterA, float parameterB);

    CurveShape* GetCurve() const;

    uint8_t m_inRange = 0;
    uint32_t m_firstSegment = 0;
    uint32_t m_lastSegment = 0;
    float m_startParameter = 0.0f;
    float m_endParameter = 0.0f;

private:
    // Turns a path-aligned member's up vector onto the curve's normal at t.
    void AlignToCurve(Object* member, const Vector3& tangent);
};
