#pragma once

#include <cstdint>

#include "engine/Vector3.h"
#include "objects/ObjectType.h"
#include "world/GroundPatroller.h"

// The tiger: runs along its land's outline, stops near each end, turns,
// hisses for a while, snaps onto the end point and runs back.
class Tiger : public GroundPatroller {
public:
    explicit Tiger(GameEngine& engine) : GroundPatroller(engine) {
        m_type = ObjectType::Tiger;
    }

    void Init() override;
    void Start() override;
    void Update(float dt) override;
    void Reset() override;
    void OnDestroy() override;

    void StartHiss();

    bool m_hasArrived = false;
    bool m_isHissing = false;
    FrameTimer* m_hissTimer = nullptr;
    // Milliseconds; a negative value counts as none.
    int32_t m_hissDuration = -1;
    // Stops within this many units of the leg's end on each axis.
    static constexpr float kArrivalDistance = 30.0f;

protected:
    // The tiger asks the engine whether the editor is on. A reset puts the
    // tiger back on its path and leaves the path where it is.
    bool PatrolPointsFollow() override { return IsEditorOn() && m_resetting == 0; }
};
