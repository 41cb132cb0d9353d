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
