#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "objects/Object.h"
#include "objects/ObjectType.h"
#include "screens/NumberPatch.h"
#include "screens/Word.h"

struct UIQuad;

// The base of the screens: the images, number patches, words and three sound
// names its overlay file gives. The quads are borrowed from Graphics and kept
// for the program's life, as the overlays are: the registers build every
// screen once at start and hand the same objects out until the end, so an
// overlay outlives every level (it is persistent).
class Overlay : public Object {
public:
    explicit Overlay(GameEngine& engine) : Object(engine) {
        m_type = ObjectType::Overlay;
        m_persistent = true;
    }

    ~Overlay() override;

    // Subscribes the overlay to the bus and hides it: a screen is shown by
    // the game state that needs it, and until then nothing of it draws.
    void Init() override;
    // Shows or hides the object with every image, number patch and word.
    void SetVisible(bool visible) override;

    // Adds the quad under its texture's bare name plus the first free letter
    // ("PauseFrameA", then "PauseFrameB"); answers the name.
    std::string AddImage(UIQuad* quad);
    // Adds a copy named "Numbers" plus the first free letter.
    NumberPatch& AddNumberPatch(const NumberPatch& patch);
    // Adds a copy under its name plus the first free letter among the
    // overlay's words, then fits its bounds and applies its visibility.
    Word& AddWord(const Word& word);

    // Kept in name order, which is also the order the file lists them in.
    std::map<std::string, UIQuad*> m_images{};
    // Lists, so that the pointers the screens keep stay valid as they grow.
    std::list<NumberPatch> m_numberPatches{};
    std::list<Word> m_words{};
    std::string m_buttonTransition{};
    std::string m_buttonPress{};
    std::string m_start{};
};
