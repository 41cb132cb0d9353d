/*
 * Holds a record switch and passes it on to the character pod tools. The button made in BuildBars
 * calls SetRecordCreation, which flips the switch, looks up the pod tools by path with a broadcast
 * message and copies the new value into those it finds.
 */
#include "editor/tools/RecordTool.h"

#include "editor/tools/ZepapodTool.h"
#include "engine/GameEngine.h"
#include "platform/BarLayer.h"

namespace {
// The pod tools that start a play-through at a character's pod.
constexpr const char* kCharacterPodTools[] = {"Zepapod/ZepaSnake", "Zepapod/ZepaFrog", "Zepapod/ZepaPelican"};
}  // namespace

RecordTool::RecordTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : Tool(engine, cursor, input) {
    m_hiddenFromToolsBar = true;
}

void RecordTool::BuildBars() {
    Tool::BuildBars();
    m_bars[1]->AddBool("Record", &m_record, "r");
    m_bars[1]->AddSeparator("", nullptr);
    bars::AddButton(m_bars[2]->GetBar(), "SetRecordCreation", &RecordTool::SetRecordCreation, this, "");
    BuildNameBar();
}

void RecordTool::SetRecordCreation(void* clientData) {
    // The button carries a plain pointer, so the callback is static; the pointer must be the
    // RecordTool that BuildBars registered.
    auto* tool = static_cast<RecordTool*>(clientData);
    tool->m_record = !tool->m_record;
    for (const char* path : kCharacterPodTools) {
        auto find = MakeMessage<MsgFindTool>();
        find.path = path;
        tool->Broadcast(find);
        // The answer comes back in the message itself. A path without a pod tool behind it is
        // passed over, and the switch keeps its new value.
        if (auto* pods = dynamic_cast<ZepapodTool*>(find.tool)) pods->m_recordCreation = tool->m_record;
    }
}
