#pragma once

#include "editor/InteractableTool.h"
#include "objects/ObjectType.h"

// The base of the pod tools: it places a pod and aims it, and edits its
// character, launch force, camera and checkpoint role. Only its subclasses
// are built.
class ZepapodTool : public InteractableTool {
public:
    ZepapodTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
        : InteractableTool(engine, cursor, input) {
        m_objectType = ObjectType::ZepaPod;
        m_shapeCommand = "Void";
        m_renderKind = 1;
        // Replaces the bases' word: a pod shows none of the optional
        // sections; its checkpoint role switches DepthDrag on and off.
        m_flags = ToolFlags::TurnDrag;
    }

    // Set by the record tool on the three character pod tools: while on,
    // "StartSequence" asks for a record name and records the play-through.
    bool m_recordCreation = false;
};
