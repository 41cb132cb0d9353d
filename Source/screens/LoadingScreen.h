#pragma once

#include <cstdint>

#include "engine/CheckedPtr.h"
#include "objects/ObjectType.h"
#include "screens/Overlay.h"

class ZepaPod;

// The cover of a level change: a background fades in, the loading picture
// grows to its size, the new level is asked for once the old level's music
// has stopped, and when the level is ready the screen fades out and the
// checkpoint pod's door opens.
class LoadingScreen : public Overlay {
public:
    explicit LoadingScreen(GameEngine& engine) : Overlay(engine) { m_type = ObjectType::LoadingScreen; }

    void Start() override;
    void Update(float dt) override;
    void HandleMessage(Message& message) override;
    void OnLevelReady();

    bool m_closing = false;
    bool m_zooming = false;
    float m_fade = 0.0f;
    float m_scaleSpeed = 0.0f;
    float m_targetSize[2] = {0.0f, 0.0f};
    int32_t m_targetLevel = 0;
    // Reads null once the pod is killed, as a level clear does.
    ObjectPtr<ZepaPod> m_pod;
    // Set by Start, cleared once the screen has faded out again.
    bool m_started = false;
};
