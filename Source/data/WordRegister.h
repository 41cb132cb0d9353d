#pragma once

#include <list>
#include <string>

#include "engine/System.h"
#include "screens/Word.h"

// The stand-alone words of Assets/Words, read once at start and hidden until
// a screen or an editor tool shows them; found by name.
class WordRegister : public System {
public:
    static constexpr const char* kFolder = "Assets/Words";

    explicit WordRegister(GameEngine& engine);

    void Init() override;
    void HandleMessage(Message& message) override;

    void SetFolder(const std::string& folder) { m_folder = folder; }
    // The first listed word of that name, or null.
    Word* Find(const std::string& name);
    // Appends a word sharing the source's quads, with its name, bounds and
    // visibility.
    Word& Add(const Word& source);
    // A list, so that the pointers MsgFindWord hands out stay valid.
    const std::list<Word>& Words() const { return m_words; }

private:
    std::string m_folder = kFolder;
    std::list<Word> m_words;
};
