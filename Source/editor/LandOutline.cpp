/*
 * Finds a polygon collection's outline by dynamic_cast, so null yields null.
 */
#include "editor/LandOutline.h"

#include "objects/PolygonCollection.h"

PolygonShape* OutlineOf(Object* object) {
    auto* collection = dynamic_cast<PolygonCollection*>(object);
    return collection != nullptr ? collection->GetPolygon() : nullptr;
}
