#include "world/ArtProp.h"

#include "objects/ObjectType.h"
#include "rendering/Camera.h"
#include "rendering/MeshRenderable.h"

namespace {

// The perspective that maps a camera-relative point (n x, n y, n z, 1 - z)
// and divides by its w: the same divide the screen image gets.
Vector4 Project(const Vector4& point, const Vector4& eye, float nearPlane) {
    const float x = point.x - eye.x, y = point.y - eye.y, z = point.z - eye.z;
    const float w = 1.0f - z;
    return Vector4(nearPlane * x / w, nearPlane * y / w, nearPlane * z / w, w);
}

}  // namespace

ArtProp::ArtProp(GameEngine& engine) : Interactable(engine) {
    m_type = ObjectType::ArtProp;
    SetFlag(ObjectFlags::Solid, false);
    SetFlag(ObjectFlags::Sensor, false);
}

void ArtProp::CopyTo(Object* clone) {
    Interactable::CopyTo(clone);
    if (auto* prop = dynamic_cast<ArtProp*>(clone)) prop->m_propType = m_propType;
}

void ArtProp::UpdateOrientation(float) { UpdateAngleFromUp(); }

int32_t ArtProp::ArtValue() const {
    const MeshRenderable* mesh = GetMeshRenderable();
    return mesh != nullptr ? mesh->ArtValue() : 0;
}

bool ArtProp::HitTest(float x, float y, float z, float halfWidth, float halfHeight) {
    if (!HasFlag(ObjectFlags::Pickable)) return false;
    auto camera = MakeMessage<MsgGetCamera>();
    Broadcast(camera);
    if (camera.camera == nullptr) return false;
    auto nearPlane = MakeMessage<MsgGetNearPlane>();
    Broadcast(nearPlane);
    const Vector4 eye = camera.camera->m_position;

    const float propHalfWidth = GetWidth() / 2.0f, propHalfHeight = GetHeight() / 2.0f;
    const Vector4 box[2] = {Project(Vector4(x - halfWidth, y - halfHeight, z, 1.0f), eye, nearPlane.value),
                            Project(Vector4(x + halfWidth, y + halfHeight, z, 1.0f), eye, nearPlane.value)};
    const Vector4 prop[2] = {
        Project(Vector4(m_position.x - propHalfWidth, m_position.y - propHalfHeight, m_position.z, 1.0f), eye,
                nearPlane.value),
        Project(Vector4(m_position.x + propHalfWidth, m_position.y + propHalfHeight, m_position.z, 1.0f), eye,
                nearPlane.value)};
    // A corner at or behind the camera plane has no screen image: the
    // divide would mirror it to the other side.
    for (const Vector4& corner : {box[0], box[1], prop[0], prop[1]}) {
        if (corner.w <= 0.0f) return false;
    }
    if (box[0].x > prop[1].x || prop[0].x > box[1].x) return false;
    if (box[0].y > prop[1].y || prop[0].y > box[1].y) return false;

    auto selectable = MakeMessage<MsgIsTypeSelectable>();
    selectable.type = ObjectType::ArtProp;
    Broadcast(selectable);
    return selectable.selectable != 0;
}
