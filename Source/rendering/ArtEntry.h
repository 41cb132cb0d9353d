#pragma once

#include <string>
#include <vector>

// The files of one model folder, found by the art register's scan and
// loaded by the model's renderables.
struct ArtEntry {
    // 0 walls, 1 ground, 2 props, 3 edges, 4 death triggers, 5 switches,
    // 6 characters, 7 enemies, 8 game objects.
    int category = 0;
    std::string folderPath;
    // The model folder's name; the register's key.
    std::string folderName;
    // The environment folder's name for environment art, empty otherwise.
    std::string environment;
    std::string mesh;
    std::string diffuse;
    std::string specular;
    std::string normal;
    // From the sub-folder named "Emmisive", spelled so on disk.
    std::string emissive;
    std::vector<std::string> animations;

    // Empties what belongs to one model folder; the category, folder path and
    // environment carry over to the next folder of the scan.
    void Clear() {
        folderName.clear();
        mesh.clear();
        diffuse.clear();
        specular.clear();
        normal.clear();
        emissive.clear();
        animations.clear();
    }
};
