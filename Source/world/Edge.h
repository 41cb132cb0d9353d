#pragma once

#include <string>

#include "objects/Interactable.h"

// A piece of border art laid in a row along the top of a land. It knows the
// middle piece and the two end pieces of one edge art; the land picks which
// one it shows by the slope of the outline under it.
class Edge : public Interactable {
public:
    explicit Edge(GameEngine& engine);

    void CopyTo(Object* clone) override;
    // Bounds are the piece's height alone: the row is laid by height.
    void ComputeBounds() override;
    // Shows the art and takes the three names from it: the art is the
    // middle piece, its ends are the art's name with "_Left" and "_Right".
    // An end piece of the names held is shown without renaming them.
    void SetMesh(const char* artName) override;

    // The three names of the edge art the art belongs to, the mesh unchanged.
    void TakeNamesFrom(const std::string& artName);
    // Store the name; a piece that shows no mesh yet also shows it.
    void SetMiddleMesh(const char* name);
    void SetLeftMesh(const char* name);
    void SetRightMesh(const char* name);
    void UseMiddleMesh();
    void UseLeftMesh();
    void UseRightMesh();

    std::string m_middleMesh;
    std::string m_leftMesh;
    std::string m_rightMesh;
    // Degrees; an end piece is shown where the slope passes InclineValue / 45.
    float m_incline = 45.0f;

private:
    void StoreName(std::string& field, const char* name);
    // Shows an end piece: the name held, else the end of the middle art that
    // the art register knows, else the middle piece itself.
    void ShowEnd(const std::string& name, const char* suffix);
    bool ArtExists(const std::string& name);
};
