/*
 * Passes one texture name on to the terrain pieces of the land. Only direct children are walked,
 * not their own children, and one that is not a Model fails the cast and is stepped over before
 * its renderable is asked for.
 */
#include "objects/LandBasis.h"

#include "objects/Model.h"
#include "objects/ObjectType.h"
#include "rendering/GeometryRenderable.h"

LandBasis::LandBasis(GameEngine& engine) : Basis(engine) { m_type = ObjectType::LandBasis; }

void LandBasis::SetFrontTexture(const char* artName) {
    for (Object* member : m_children) {
        auto* model = dynamic_cast<Model*>(member);
        if (GeometryRenderable* geometry = model != nullptr ? model->GetGeometryRenderable() : nullptr) {
            geometry->SetFrontTexture(artName);
        }
    }
}

void LandBasis::SetTopTexture(const char* artName) {
    for (Object* member : m_children) {
        auto* model = dynamic_cast<Model*>(member);
        if (GeometryRenderable* geometry = model != nullptr ? model->GetGeometryRenderable() : nullptr) {
            geometry->SetTopTexture(artName);
        }
    }
}
