#include "characters/Character.h"

#include "characters/Frog.h"
#include "data/CharacterTuningKeys.h"
#include "platform/BarLayer.h"

// The bar is the character's; a handle the layer dropped already is ignored.
Character::~Character() { bars::DeleteBar(m_tweakBar.GetBar()); }

void Character::CreateTuningBar() {
    const std::string name = m_tweakBar.Name();
    if (name.empty()) return;
    if (m_tweakBar.GetBar() == nullptr) m_tweakBar.SetBar(bars::NewBar(name.c_str()), name);
    for (const CharacterTuningKey& key : CharacterTuningKeys(*this)) {
        if (m_tweakBar.Variables().count(key.attribute) != 0) continue;
        if (key.isInt) {
            m_tweakBar.AddInt(key.attribute, static_cast<int*>(key.field), "w");
        } else {
            m_tweakBar.AddFloat(key.attribute, static_cast<float*>(key.field), "w");
        }
        m_tweakBar.SetGroup(key.attribute, key.group);
    }
    auto* frog = dynamic_cast<Frog*>(this);
    if (frog == nullptr || frog->m_tongueAnchors.size() < 2 || m_tweakBar.Variables().count("TonguePosAX") != 0) return;
    // The frog's reader sets the first two anchors from "Shape".
    const char* names[2][3] = {{"TonguePosAX", "TonguePosAY", "TonguePosAZ"},
                               {"TonguePosBX", "TonguePosBY", "TonguePosBZ"}};
    for (int anchor = 0; anchor < 2; ++anchor) {
        Vector3& point = frog->m_tongueAnchors[anchor];
        float* components[3] = {&point.x, &point.y, &point.z};
        for (int axis = 0; axis < 3; ++axis) {
            m_tweakBar.AddFloat(names[anchor][axis], components[axis], "w");
            m_tweakBar.SetGroup(names[anchor][axis], "Shape");
        }
    }
}
