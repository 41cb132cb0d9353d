#pragma once

#include <cstdint>
#include <string>

#include "engine/CheckedPtr.h"
#include "engine/Vector3.h"
#include "objects/ObjectType.h"
#include "screens/Overlay.h"

// The title card of a level pod: the level's name in letter images, its
// world's picture and its five medals, gold when won, faded in and out.
class LevelSplash : public Overlay {
public:
    explicit LevelSplash(GameEngine& engine) : Overlay(engine) { m_type = ObjectType::LevelSplash; }

    void Start() override;
    void Update(float dt) override;
    void Reset() override;
    void HandleMessage(Message& message) override { HandleInput(message); }

    void SetLevelName(const std::string& name) { m_levelName = name; }
    void Show();
    void PlaceWorldImage(UIQuad* image);

    bool m_shown = false;
    std::string m_levelName;
    float m_fadeTime = 0.0f;
    float m_wordScale[2]{};
    Vector3 m_wordPos{};
    float m_timer = 0.0f;
    float m_alpha = 0.0f;
    bool m_fadingIn = true;
    int32_t m_world = 0;
    // The level pod whose card this is, from showing to the end of the fade;
    // one pod at a time, so two pods near each other never share it.
    ObjectPtr<Object> m_owner;
};
