#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/CheckedPtr.h"
#include "objects/Model.h"
#include "objects/ObjectType.h"

// An on-screen button prompt drawn as a textured quad above the current
// character: it cycles through its images for a while, then hides itself.
// Built once from its file, it lives across level changes (it is disabled,
// so a level clear leaves it alone and the editor never picks it).
class Directive : public Model {
public:
    explicit Directive(GameEngine& engine);

    // Hidden at every level start.
    void Start() override;
    void Update(float dt) override;

    // Shows the first image above the current character.
    void Show();

    std::vector<std::string> m_images;
    float m_frameTime = 0.0f;
    float m_elapsed = 0.0f;
    float m_totalTime = 0.0f;
    uint8_t m_showing = 0;
    uint32_t m_imageIndex = 0;
    uint32_t m_imageChanges = 0;
    ObjectPtr<Object> m_character;
    // Seconds since Show: with a FrameTime of 0 no image ever changes, and
    // the prompt hides after its total time by this count.
    float m_shownTime = 0.0f;

protected:
    // Keeps the prompt above the character; false (and hidden) once the
    // character is gone.
    bool FollowCharacter();
    void PutImage();
    // The hiding rule shared by the kinds.
    void HideWhenDone();
};
