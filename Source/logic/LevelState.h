#pragma once

#include <cstdint>
#include <string>

#include "engine/Vector3.h"

class Light;
class ZepaPod;
class Fog;

// The record the GameStateManager keeps for one level file. The level reader
// fills its globals and the level writer stores them; the light, pods and fog
// are objects of the level, valid until the level is cleared or read again.
class LevelState {
public:
    LevelState() = default;
    explicit LevelState(std::string name) : m_name(std::move(name)) {}

    // The level's name is also its file name and its root element's name.
    std::string GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    void SetMusic(const std::string& name) { m_musicName = name; }
    const std::string& GetMusic() const { return m_musicName; }

    std::string m_name;
    std::string m_musicName = "Default";
    float m_timeMedal = 0.0f;
    float m_deathMedal = 0.0f;
    float m_zepaballMedal = 0.0f;
    int32_t m_totalBallCount = 0;
    Light* m_light = nullptr;
    ZepaPod* m_entryPod = nullptr;
    ZepaPod* m_exitPod = nullptr;
    Fog* m_fog = nullptr;
    Vector3 m_gravity{0.0f, 300.0f, 0.0f};
};
