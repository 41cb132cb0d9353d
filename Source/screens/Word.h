#pragma once

#include <functional>
#include <list>
#include <string>
#include <vector>

struct UIQuad;

// A named group of UI images that reads as one word on screen ("Resume",
// "LevelDone"). The quads are borrowed from Graphics; a word copied from
// another shares its quads, so moving one moves both. Nested words are the
// word's own copies; linked words are other words it shows and hides with
// itself.
class Word {
public:
    // Shows or hides the word's quads and its nested and linked words.
    void SetVisible(bool visible);
    // Sets the centre (and with setSize the half size) from the box around
    // every quad and every nested and linked word. A word with nothing in it
    // keeps its centre and size.
    void ComputeBounds(bool setSize);
    // Without link, adds a nested copy (with unique, named after the word
    // plus 'A', or the next free letter among the nested words); with link,
    // only links the word, which the caller keeps alive. Answers the nested
    // copy or the linked word.
    Word* AddChild(Word& word, bool unique, bool link);

    // The base name plus the first letter suffix ('A', 'B', ...) that isTaken
    // refuses; past 'Z' the suffix is a number from 26 on.
    static std::string UniqueName(const std::string& base, const std::function<bool(const std::string&)>& isTaken);

    float m_halfWidth = 0.0f;
    float m_halfHeight = 0.0f;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;
    float m_alpha = 1.0f;
    bool m_visible = true;
    std::vector<UIQuad*> m_quads;
    std::string m_name;
    std::list<Word> m_children;
    std::vector<Word*> m_links;

private:
    void SetVisible(bool visible, std::vector<const Word*>& visited);
};
