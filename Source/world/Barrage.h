#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/CheckedPtr.h"
#include "objects/Interactable.h"

class Model;

// A straight wall made of a vertical stack of tile models, bottom tile first.
// The barrage carries the wall's box and moves, shows, hides and kills its
// tiles with itself; the tiles are ordinary objects, not its children.
class Barrage : public Interactable {
public:
    explicit Barrage(GameEngine& engine);

    void CopyTo(Object* clone) override;
    void OnDestroy() override;
    void SetVisible(bool visible) override;
    void SetActive(bool active) override;
    void Translate(float dx, float dy, float dz) override;
    // The tiles turn about the barrage with it.
    void Rotate(float degrees) override;
    void Transform(const Matrix4& matrix) override;
    void BuildShapes() override;

    // Builds the stack from the tile count and the two art names.
    void BuildTiles();
    // Puts every tile back at its place in the stack after the barrage moved
    // under its own velocity.
    void PlaceTiles();
    // The editor's growing and shrinking: one body tile more or less at each
    // end; a stack never goes below the default count.
    void AddTiles();
    void RemoveTiles();

    // A stack with no count (the level reader gives -1) or a count below 1
    // gets the default count.
    static constexpr int32_t kDefaultTiles = 4;

    int32_t m_tileCount = kDefaultTiles;
    std::vector<ObjectPtr<Model>> m_tiles;
    std::vector<Vector3> m_tileOffsets;
    std::string m_endTileArt;
    std::string m_bodyTileArt;

private:
    // A tile of the art, sized as every tile, with its up vector.
    Model* MakeTile(const std::string& art, const Vector4& up);
    // Where each tile stands from the barrage, kept for PlaceTiles.
    void RecordTileOffsets();
    // The box shape follows the stack's height.
    void FitBoxToStack();
};
