/*
 * Expands the tool list into builders, a largest size and the catalogue table, all in the same row
 * order, so one index means the same tool in each.
 */
#include "editor/ToolCatalogue.h"

#include <algorithm>
#include <new>

namespace {

using ToolBuilder = Tool* (*)(void* block, GameEngine& engine, const Vector4* cursor, const uint32_t* input);

// Placement new: the caller supplies the block and must later run the destructor itself.
template <class Kind>
Tool* Build(void* block, GameEngine& engine, const Vector4* cursor, const uint32_t* input) {
    return new (block) Kind(engine, cursor, input);
}

#define ZEPALUNE_TOOL_BUILDER(name, path, base, type, hidden) &Build<name>,
constexpr ToolBuilder kBuilders[kToolCount] = {ZEPALUNE_TOOLS(ZEPALUNE_TOOL_BUILDER, ZEPALUNE_TOOL_BUILDER)};
#undef ZEPALUNE_TOOL_BUILDER

#define ZEPALUNE_TOOL_SIZE(name, path, base, type, hidden) sizeof(name),
// Each row adds a size and a comma, and sizeof(Tool) closes the list.
constexpr std::size_t kLargestSize = std::max({ZEPALUNE_TOOLS(ZEPALUNE_TOOL_SIZE, ZEPALUNE_TOOL_SIZE) sizeof(Tool)});
#undef ZEPALUNE_TOOL_SIZE

}  // namespace

#define ZEPALUNE_TOOL_ROW(name, path, base, type, hidden) {#name, path, #base, type, hidden},
const ToolCatalogueRow kToolCatalogue[kToolCount] = {ZEPALUNE_TOOLS(ZEPALUNE_TOOL_ROW, ZEPALUNE_TOOL_ROW)};
#undef ZEPALUNE_TOOL_ROW

std::size_t LargestToolSize() { return kLargestSize; }

Tool* BuildTool(int row, void* block, GameEngine& engine, const Vector4* cursor, const uint32_t* input) {
    // A bad row or a null block gives null and builds nothing.
    if (row < 0 || row >= kToolCount || block == nullptr) return nullptr;
    return kBuilders[row](block, engine, cursor, input);
}
