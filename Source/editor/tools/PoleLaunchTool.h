#pragma once

#include <vector>

#include "editor/tools/PoleTool.h"
#include "engine/CheckedPtr.h"
#include "engine/Vector3.h"
#include "engine/Vector4.h"

class Frog;
class LaunchPole;

// Places launch poles, the cannons that throw the frog: the aim is the
// launch direction and "Force" the launch force. While a pole is selected
// (or aimed) the frog's flight is simulated every frame and drawn as a red
// line, leaving the frog and the poles as they were; "Launch" plays the
// flight for real a step a frame, leaving a red trail, until a click.
class PoleLaunchTool : public PoleTool {
public:
    PoleLaunchTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void ApplyValues() override;
    void SetObject(Object* object) override;
    void TweakCtrlKeyMouseWheelUp() override;
    void TweakCtrlKeyMouseWheelDown() override;
    void Select(Object* object) override;
    void Deselect() override;
    bool SelectedUpdate() override;
    void InitNewObject() override;
    void BuildBars() override;
    void AimAtCursor() override;

    LaunchPole* EditedPole() const;
    // The flight: the frog held by the pole, then steps of 16 ms, then
    // everything put back. False when there is no frog or no pole.
    bool BeginFlight();
    void FlightStep();
    void EndFlight();
    // The whole flight of the frame, drawn and undone.
    void PreviewFlight();
    void StopLaunch();
    // Force at once into the bar and the pole.
    void SetForce(float force);
    static void Launch(void* clientData);

    // The launch pole's Force is (Force + 6) x 3.
    static float PoleForce(float force) { return (force + 6.0f) * 3.0f; }

    static constexpr int kPreviewSteps = 350;

    ObjectPtr<Frog> m_frog;
    float m_force = 1.0f;
    // The force as the bar showed it: a pole's own Force outside the bar's
    // scale is written back only once the shown value changes.
    float m_shownForce = 1.0f;
    bool m_launched = false;
    bool m_trigger = false;
    Vector4 m_savedFrogPosition;
    Vector4 m_savedFrogUp;

private:
    // The launch poles the flight steps, fetched once for it.
    std::vector<ObjectPtr<LaunchPole>> m_flightPoles;
};
