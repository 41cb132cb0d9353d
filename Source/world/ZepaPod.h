#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Vector3.h"
#include "objects/Interactable.h"
#include "objects/ObjectType.h"

// A pod: the level's entry and exit, and the doors between levels.
class ZepaPod : public Interactable {
public:
    explicit ZepaPod(GameEngine& engine) : Interactable(engine) {
        m_type = ObjectType::ZepaPod;
    }

    void AddRecord(const char* name) { m_records.emplace_back(name != nullptr ? name : ""); }
    // Starts the level from this pod; until the pod's own behaviour exists
    // this only marks it, so the level road can see where it began.
    void StartLevelHere() { m_startedHere = true; }
    // Closes the door at once.
    void ShutDoor() { m_doorShut = true; }

    bool m_startedHere = false;
    bool m_doorShut = false;

    int32_t m_characterKind = 0;
    float m_force = 0.0f;
    float m_failForce = 0.0f;
    Vector3 m_failDirection{};
    int32_t m_failType = 0;
    bool m_pelicanCharge = false;
    std::string m_nextLevel{};
    bool m_levelPod = false;
    bool m_challengePod = false;
    bool m_shopPod = false;
    bool m_creditsPod = false;
    bool m_challengeEntrance = false;
    bool m_challengeExit = false;
    bool m_checkpoint = false;
    Vector3 m_sleepPosition{};
    float m_levelSplashRadius = 0.0f;
    int32_t m_medalCount = 0;
    Object* m_checkPointTrigger = nullptr;
    Object* m_cameraTrigger = nullptr;
    Object* m_levelSplashCamera = nullptr;
    std::vector<std::string> m_records{};
    bool m_entryPod = false;
    bool m_exitPod = false;
    Vector3 m_entranceOffset{};
    Vector3 m_coreOffset{};
    float m_entranceRadius = 0.0f;
    float m_rotationSpeed = 0.0f;
    float m_coreRadius = 0.0f;
    float m_cameraOffsetValue = 0.0f;
};
