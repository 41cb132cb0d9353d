"""The generated files of a model folder."""

import os
import shutil

MAPS = ("Diffuse", "Normal", "Specular", "Emmisive")


def fresh(folder):
    """Empties a model folder of what a piece writes (its mesh, clips and
    maps), so a map or clip the piece no longer makes is not left for the
    art register to find; the shape and tiling files stay."""
    if not os.path.isdir(folder):
        return folder
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if name in MAPS and os.path.isdir(path):
            shutil.rmtree(path)
        elif name.endswith((".mesh", ".anim")):
            os.remove(path)
    return folder


def save(folder, name, mesh, atlas, clips=(), **maps):
    """Writes a model's folder as the art register reads it: the mesh named
    after the folder, one file per clip, and the atlas's maps named after
    the folder in lower case (maps: which of the optional maps to write)."""
    mesh.write(f"{folder}/{name}.mesh")
    for clip in clips:
        clip.write(folder, mesh.skeleton, mesh.space)
    atlas.write(folder, name.lower(), **maps)
    return mesh
