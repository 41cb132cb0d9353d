#pragma once

#include <string>

// The mesh a new object of a placing tool gets, by tool path: the model
// folders the content ships under, which are not always the kind's own name
// (the launch pole's folder is "LaunchPole", the vulture's cannon
// "VultureCannon").
struct ToolMesh {
    const char* path;
    const char* mesh;
};
inline constexpr ToolMesh kToolMeshes[] = {
    {"Pole/Launch", "LaunchPole"},
    {"Pole/Rotator", "RotatorPole"},
    {"Pole/Swinger", "SwingerPole"},
    {"Enemy/Hornet", "Hornet"},
    {"Enemy/Snail", "Snail"},
    {"Enemy/Tiger", "Tiger"},
    {"Enemy/VultureLine", "VultureCannon"},
    {"Enemy/VutlureCurve", "VultureCannon"},
};

// The mesh of the path's row; "Default" for a path the table has none for.
inline const char* ToolMeshName(const std::string& path) {
    for (const ToolMesh& row : kToolMeshes) {
        if (path == row.path) return row.mesh;
    }
    return "Default";
}
