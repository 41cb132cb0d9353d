"""The modelled content: a small kit for skinned meshes, clips and painted
texture maps (geometry, mesh, paint), and one module per piece of the game
that builds its folder under Assets/ (frog, pelican, snake, the enemies and
the world pieces). tools/make_content.py calls each piece's build()."""
