#pragma once

#include <cstdint>

#include "editor/tools/ZepapodTool.h"

// Places and edits the two pods of a challenge: a new one is entrance and
// exit at once; Ctrl + click on another pod makes the selected one the
// entrance and the clicked one its exit.
class ChallengePodTool : public ZepapodTool {
public:
    ChallengePodTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void ApplyValues() override;
    void Draw(Graphics& graphics) override;
    void DrawHelpers(Graphics& graphics) override;
    void LinkObject(Object* other) override;
    void Select(Object* object) override;
    void InitNewObject() override;

    // A pod that leaves its challenge is a lone one again, entrance and exit.
    static void Release(ZepaPod& pod);

private:
    // From the exit toward the entrance, white turning red.
    void DrawLink(Graphics& graphics);
};
