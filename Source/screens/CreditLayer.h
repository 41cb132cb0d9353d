#pragma once

#include "screens/Word.h"

// One page of the credits: a word whose nested words are the page's lines,
// shown for its own time.
class CreditLayer : public Word {
public:
    float m_onScreenTime = 0.0f;
};
