#pragma once

#include <functional>
#include <list>
#include <string>
#include <vector>

struct UIQuad;

// A named group of UI images that reads as one word on screen ("Resume",
// "LevelDone"). The quads are borrowed from Graphics; a word copied from
// another shares its quads, so moving one moves both. Nested words are the
// word's own copies; linked words are other words it moves, fades, shows and
// hides with itself.
//
// Sizes are half extents in UI units, where each image counts as reaching
// one full scale (its drawn width) from its centre.
class Word {
public:
    // Shows or hides the word's quads and its nested and linked words.
    void SetVisible(bool visible);
    // Moves every quad and every nested and linked word by the delta.
    void Move(float dx, float dy, float dz);
    // Moves the word so that its centre lands on the point.
    void MoveTo(float x, float y, float z);
    void SetAlpha(float alpha);
    // Lays the own quads out as a row of touching images of the new size,
    // keeping the centre.
    void SetSize(float width, float height);
    // Records the size and changes the quads by the opposite amount; the
    // centre stays.
    void Squish(float width, float height);
    // Sets the centre (and with setSize the size) from the box around the own
    // quads and the own quads of every nested and linked word. A word with
    // no quad at all keeps its centre and size.
    void ComputeBounds(bool setSize);
    // Without link, adds a nested word that takes the word's quads (named
    // after the word plus 'A', or the next free letter among the nested
    // words, when unique); with link, only links the word, which the caller
    // keeps alive. Answers the nested word or the linked word.
    Word* AddChild(Word& word, bool unique, bool link);
    void AddQuadsOf(const Word& other);
    void AddQuads(const std::vector<UIQuad*>& quads);

    // The base name plus the first letter suffix ('A', 'B', ...) that isTaken
    // refuses. Past 'Z' the suffix goes on with the single characters up to
    // '~', so that a stored name read back (which drops its last character)
    // names the same element again.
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
    void Move(float dx, float dy, float dz, std::vector<const Word*>& visited);
    void SetAlpha(float alpha, std::vector<const Word*>& visited);
};
