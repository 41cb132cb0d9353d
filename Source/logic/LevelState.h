#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/CheckedPtr.h"
#include "engine/Vector3.h"
#include "engine/Vector4.h"

class Light;
class ZepaPod;
class Fog;

// The record the GameStateManager keeps for one level file. The level reader
// fills its globals and the level writer stores them; the light, pods and fog
// are objects of the level, valid until the level is cleared or read again.
class LevelState {
public:
    LevelState() = default;
    explicit LevelState(std::string name, int32_t index = 0) : m_name(std::move(name)), m_index(index) {}

    // The level's name is also its file name and its root element's name.
    std::string GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    void SetMusic(const std::string& name) { m_musicName = name; }
    const std::string& GetMusic() const { return m_musicName; }
    // The level id every level message uses: the position in the manager's list.
    int32_t GetIndex() const { return m_index; }

    // The level's bounds, grown by each land piece as its outline closes;
    // the first land sets them (a centre of all zeros means none yet).
    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_timeMedal = 0.0f;
    float m_deathMedal = 0.0f;
    float m_zepaballMedal = 0.0f;
    Vector4 m_centre{0.0f, 0.0f, 0.0f, 0.0f};
    std::string m_name;
    std::string m_musicName = "Default";
    int32_t m_index = 0;
    int32_t m_totalBallCount = 0;
    ObjectPtr<Light> m_light;
    ObjectPtr<ZepaPod> m_entryPod;
    ObjectPtr<ZepaPod> m_exitPod;
    ObjectPtr<Fog> m_fog;
    Vector3 m_gravity{0.0f, 300.0f, 0.0f};
    // Which world picture the level splash shows for this level.
    int32_t m_world = 0;
};

// The level ids that name no level record; every other id is the index of one.
struct LevelStateId {
    enum : int32_t {
        NoLevel = 5000,
        // Asking for it ends the game at the next switch.
        QuitGame = 5001,
        // Asking for it restarts the current level without reading it again.
        RestartLevel = 5002,
    };
};
