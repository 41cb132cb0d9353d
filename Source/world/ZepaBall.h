#pragma once

#include <cstdint>
#include <string>

#include "engine/CheckedPtr.h"
#include "objects/Interactable.h"
#include "objects/ObjectType.h"

class LogicItem;

// A collectible ball: normal, gold or diamond.
class ZepaBall : public Interactable {
public:
    explicit ZepaBall(GameEngine& engine) : Interactable(engine) {
        m_type = ObjectType::ZepaBall;
    }

    // Stores the name and registers the sound for the ball.
    void SetSound(const char* name) {
        m_soundName = name != nullptr ? name : "";
        AddSound(m_soundName.c_str());
    }

    // Kinds: 0 normal, 1 gold, 2 diamond. The art and size by kind belong
    // to the ball's own behaviour, still to come; the kind is kept.
    void SetBallType(int32_t kind) { m_ballKind = kind; }

    int32_t m_ballKind = 0;
    bool m_inBoosterTube = false;
    bool m_diamondCollected = false;
    std::string m_soundName{};
    ObjectPtr<Object> m_tubeCompanion;
    float m_attractionForce = 0.0f;
    LogicItem* m_popEffect = nullptr;
};
