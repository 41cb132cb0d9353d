#include "editor/tools/CollectionShapeTool.h"

#include "objects/ShapeCollection.h"

CollectionShapeTool::CollectionShapeTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : CollectionTool(engine, cursor, input) {}

void CollectionShapeTool::TakeObject(Object*, Tool*) {}

ShapeCollection* CollectionShapeTool::GetShapeCollection() const {
    return dynamic_cast<ShapeCollection*>(m_shapeCollection.Get());
}

void CollectionShapeTool::RebuildMembers() {}
