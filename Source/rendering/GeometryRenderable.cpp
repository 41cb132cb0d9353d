/*
 * Turns a polygon outline into a textured terrain strip and front face, and draws both. Art names
 * are resolved over the message bus into one scratch set, which is then copied into the top sets
 * or the front face. BuildFromPolygon gives each blend zone a set index, lets the builder lay out
 * the vertices and uploads them; until it has run with a non-empty outline, Draw returns at once.
 * Draw skips culled owners, binds four maps for each of four sets, then draws the strip and the
 * front with the same program.
 */
#include "rendering/GeometryRenderable.h"

#include <algorithm>
#include <cmath>

#include "engine/Console.h"
#include "engine/MessageBus.h"
#include "objects/Model.h"
#include "rendering/ArtEntry.h"
#include "rendering/DrawVariants.h"
#include "rendering/GLCheck.h"
#include "rendering/Graphics.h"
#include "rendering/ShaderProgram.h"
#include "rendering/Texture.h"

namespace {

constexpr const char* kSource = "GeometryRenderable";
constexpr const char* kDefaultGround = "DefaultGround";

// Rows are texture sets and columns are maps, in the order diffuse, specular, normal, emissive
// that BindSet uses for its units.
const Uniform kSetSamplers[4][4] = {
    {Uniform::Texture, Uniform::Specular, Uniform::NormalMap, Uniform::Emissive},
    {Uniform::Texture1, Uniform::Specular1, Uniform::NormalMap1, Uniform::Emissive1},
    {Uniform::Texture2, Uniform::Specular2, Uniform::NormalMap2, Uniform::Emissive2},
    {Uniform::Texture3, Uniform::Specular3, Uniform::NormalMap3, Uniform::Emissive3},
};

}  // namespace

GeometryRenderable::GeometryRenderable(GameEngine& engine, Graphics& graphics, Model* owner,
                                       float smoothingThreshold)
    : Renderable(engine, graphics, owner, RenderableType::Geometry),
      m_smoothingThreshold(smoothingThreshold),
      m_front(graphics) {}

GeometryRenderable::~GeometryRenderable() {
    // A renderable that was never built owns no OpenGL names and must not need a context here.
    if (m_stripVertexBuffer == 0 && m_stripVertexArray == 0) return;
    GLStateCache& cache = m_graphics->StateCache();
    // Unbinding through the cache first keeps it from remembering names about to be deleted.
    // OpenGL may hand the same name out again, and the cache would then skip the bind of the new
    // object.
    cache.BindVertexArray(0);
    cache.BindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &m_stripVertexBuffer);
    glDeleteVertexArrays(1, &m_stripVertexArray);
}

void GeometryRenderable::PrepareResources() {
    // The OpenGL names and default textures are made on the first build, so
    // a renderable that is only configured (a copy, an editor preview, a test
    // without a context) needs no context.
    if (m_stripVertexBuffer == 0) glGenBuffers(1, &m_stripVertexBuffer);
    if (m_stripVertexArray == 0) glGenVertexArrays(1, &m_stripVertexArray);
    // m_defaultDiffuse stands for all four defaults, which are fetched together once.
    if (m_defaultDiffuse == nullptr) {
        m_defaultDiffuse = m_graphics->GetTexture(Graphics::kWhiteTexture);
        m_defaultSpecular = m_graphics->GetTexture(Graphics::kWhiteTexture);
        m_defaultEmissive = m_graphics->GetTexture(Graphics::kBlackTexture);
        m_defaultNormal = m_graphics->GetTexture(Graphics::kNormalTexture);
    }
}

bool GeometryRenderable::IsCulled() {
    if (m_owner == nullptr) return false;
    // The radius is half the diagonal of the owner's box, so the sphere encloses the box at any
    // rotation: a size of 6 by 4 by 12 gives the half extents 3, 2, 6 and a radius of 7.
    const float radius =
        Vector3(m_owner->GetWidth() * 0.5f, m_owner->GetHeight() * 0.5f, m_owner->GetDepth() * 0.5f).Length();
    const Vector4& p = m_owner->m_position;
    // The sphere test gets its centre in view space, so the owner's position goes through the
    // current model-view first.
    const Vector4 centre = m_graphics->ModelView().Top() * Vector4(p.x, p.y, p.z, 1.0f);
    return m_graphics->IsSphereOutside(centre, radius);
}

void GeometryRenderable::BindSet(std::size_t set, const TextureSet* textures) {
    GLStateCache& cache = m_graphics->StateCache();
    // Each set takes four consecutive units, so set 2 uses units 8 to 11. Draw sets the samplers
    // by the same formula, and the two must change together.
    const GLenum unit = GL_TEXTURE0 + static_cast<GLenum>(4 * set);
    auto name = [](Texture* texture, Texture* fallback) { return (texture != nullptr ? texture : fallback)->m_texture; };
    cache.BindTexture2D(unit, name(textures ? textures->diffuse : nullptr, m_defaultDiffuse));
    cache.BindTexture2D(unit + 1, name(textures ? textures->specular : nullptr, m_defaultSpecular));
    cache.BindTexture2D(unit + 2, name(textures ? textures->normal : nullptr, m_defaultNormal));
    cache.BindTexture2D(unit + 3, name(textures ? textures->emissive : nullptr, m_defaultEmissive));
}

void GeometryRenderable::Draw(float) {
    if (!m_built) return;
    if (m_owner != nullptr) m_owner->SetCulled(false);
    if (IsCulled()) {
        // IsCulled answers false without an owner, so m_owner is not null here.
        m_owner->SetCulled(true);
        return;
    }
    const ShaderProgram* program = m_graphics->FindProgram("stencil_pass");
    if (program == nullptr) return;
    Graphics& graphics = *m_graphics;
    GLStateCache& cache = graphics.StateCache();
    const Matrix4& modelView = graphics.ModelView().Top();
    program->Use();
    program->SetMatrix4(Uniform::ModelViewProjection, graphics.Projection() * modelView);
    program->SetMatrix4(Uniform::ModelView, modelView);
    // The inverse transpose keeps normals perpendicular to their surface even if the model-view
    // scales unevenly, where the plain upper-left matrix would tilt them.
    program->SetMatrix3(Uniform::NormalMatrix, modelView.UpperLeft().Inverse().Transposed());
    program->SetFloat(Uniform::XTile, m_topTileX);
    program->SetFloat(Uniform::YTile, m_topTileY);
    for (int set = 0; set < 4; ++set) {
        for (int map = 0; map < 4; ++map) program->SetInt(kSetSamplers[set][map], 4 * set + map);
    }
    CheckGLError(__LINE__, kSource);

    // Every set the shader can blend is bound, the missing ones to the
    // defaults, and the strip is drawn once: sets beyond the four samplers
    // are never bound to units that do not exist.
    if (m_stripVertexCount > 0) {
        for (std::size_t set = 0; set < kMaxTextureSets; ++set) {
            // Sets past the end of m_topTextureSets pass null, which makes BindSet use all four
            // defaults. Without this the units would still hold what an earlier draw bound there.
            BindSet(set, set < m_topTextureSets.size() ? &m_topTextureSets[set] : nullptr);
        }
        cache.BindVertexArray(m_stripVertexArray);
        drawvariants::Note();
        glDrawArrays(GL_TRIANGLE_STRIP, 0, m_stripVertexCount);
        cache.BindVertexArray(0);
        CheckGLError(__LINE__, kSource);
    }
    glUseProgram(0);

    m_front.m_tileX = m_frontTileX;
    m_front.m_tileY = m_frontTileY;
    m_front.Draw(*program, modelView, graphics.Projection(), graphics.Near(), graphics.Far());
    cache.ActiveTexture(GL_TEXTURE0);
    CheckGLError(__LINE__, kSource);
}

void GeometryRenderable::LoadArtTextures(const char* name) {
    auto query = MakeMessage<MsgGetArt>();
    query.name = name;
    EngineBus(*m_engine).Broadcast(query);
    // The scratch set is emptied before the lookup, so art that is not found cannot keep the maps
    // of the art loaded before it.
    m_scratch = TextureSet();
    // The entry is read straight after the broadcast, so whoever answers the query has to fill it
    // in during that call.
    const ArtEntry* entry = query.entry;
    if (entry == nullptr) {
        // Unknown art keeps its name, so zones and copies still refer to it,
        // and draws with the default maps.
        ConsoleLine("Terrain", "No art named \"%s\"; the terrain uses the default textures.",
                    name != nullptr ? name : "");
        m_scratch.name = name != nullptr ? name : "";
        return;
    }
    m_scratch.name = entry->folderName;
    auto load = [this](const std::string& path) {
        // An empty path means the art has no such map; the null stays in the set and is replaced
        // by the default when drawing.
        return path.empty() ? nullptr : m_graphics->GetArtTexture(path.c_str());
    };
    m_scratch.diffuse = load(entry->diffuse);
    m_scratch.specular = load(entry->specular);
    m_scratch.normal = load(entry->normal);
    m_scratch.emissive = load(entry->emissive);
}

void GeometryRenderable::SetTopTexture(const char* name) {
    LoadArtTextures(name);
    // Only the first set is exchanged. Erasing and inserting at the front leaves the later sets at
    // their indices, so slots that zones already hold still point to the same sets.
    if (!m_topTextureSets.empty()) m_topTextureSets.erase(m_topTextureSets.begin());
    m_topTextureSets.insert(m_topTextureSets.begin(), m_scratch);
}

void GeometryRenderable::SetFrontTexture(const char* name) {
    LoadArtTextures(name);
    m_front.m_textureName = m_scratch.name;
    m_front.m_diffuse = m_scratch.diffuse;
    m_front.m_specular = m_scratch.specular;
    m_front.m_normal = m_scratch.normal;
    m_front.m_emissive = m_scratch.emissive;
}

std::string GeometryRenderable::GetTopTextureName() const {
    return m_topTextureSets.empty() ? std::string("no texture") : m_topTextureSets.front().name;
}

TextureBlendZone* GeometryRenderable::AddTextureBlendZone() {
    m_blendZones.emplace_back();
    return &m_blendZones.back();
}

// Moves the zone in front of the first other zone that starts after this one ends, or to the back
// if there is none. With zones at 0.1 to 0.2 and 0.6 to 0.8, a zone at 0.3 to 0.5 lands between
// them. A zone that is not in the list is returned without any move.
TextureBlendZone* GeometryRenderable::SortTextureBlendZone(TextureBlendZone* zone) {
    if (m_blendZones.size() <= 1) return zone;
    auto at = std::find_if(m_blendZones.begin(), m_blendZones.end(),
                           [zone](const TextureBlendZone& z) { return &z == zone; });
    if (at == m_blendZones.end()) return zone;
    const float end = at->m_endBlendZone;
    auto before = std::find_if(m_blendZones.begin(), m_blendZones.end(), [&](const TextureBlendZone& z) {
        return &z != zone && z.m_startBlendZone > end;
    });
    // Splicing moves the node itself, so the zone keeps its address.
    m_blendZones.splice(before, m_blendZones, at);
    return zone;
}

void GeometryRenderable::RemoveTextureBlendZone(TextureBlendZone* zone) {
    // The texture set the zone used stays in m_topTextureSets, so the slots of the remaining zones
    // do not shift.
    m_blendZones.remove_if([zone](const TextureBlendZone& z) { return &z == zone; });
}

// Reuses the first set with the zone's texture name, so zones that share a texture share a slot.
// The limit is checked before loading, so a zone that is left out loads no art.
int32_t GeometryRenderable::ResolveSlot(TextureBlendZone& zone) {
    for (std::size_t k = 0; k < m_topTextureSets.size(); ++k) {
        if (m_topTextureSets[k].name == zone.m_textureName) return static_cast<int32_t>(k);
    }
    if (m_topTextureSets.size() >= kMaxTextureSets) {
        ConsoleLine("Terrain",
                    "Terrain blend zone \"%s\" needs a fifth texture set; only four blend, so it is left out.",
                    zone.m_textureName.c_str());
        return -1;
    }
    LoadArtTextures(zone.m_textureName.c_str());
    m_topTextureSets.push_back(m_scratch);
    return static_cast<int32_t>(m_topTextureSets.size() - 1);
}

void GeometryRenderable::BuildFromPolygon(const std::vector<Vector3>& outline) {
    if (outline.empty()) return;
    std::vector<TerrainZone> zones;
    zones.reserve(m_blendZones.size());
    for (TextureBlendZone& zone : m_blendZones) {
        const int32_t slot = ResolveSlot(zone);
        // A zone that is left out keeps its previous m_textureSlot, while the builder is given -1
        // for it.
        if (slot >= 0) zone.m_textureSlot = slot;
        // Zones with slot -1 are pushed as well, because the blend amounts are copied back by
        // position and need one entry per zone in list order.
        zones.push_back({zone.m_startBlendZone, zone.m_endBlendZone, zone.m_blendAmount, slot});
    }
    m_built = true;
    if (m_topTextureSets.empty()) SetTopTexture(kDefaultGround);
    PrepareResources();

    const float depth = m_owner != nullptr ? m_owner->GetDepth() : 0.0f;
    m_builder.Build(outline, zones, depth, m_smoothingThreshold);
    // The clamped blend amounts go back to the zones.
    std::size_t k = 0;
    for (TextureBlendZone& zone : m_blendZones) zone.m_blendAmount = zones[k++].blendAmount;
    // The laid-out points are this build's outline; keeping every build's
    // points would grow without bound while the editor drags a vertex.
    m_points = outline;
    m_halfWidth = m_builder.m_halfWidth;
    m_halfHeight = m_builder.m_halfHeight;

    GLStateCache& cache = m_graphics->StateCache();
    CheckGLError(__LINE__, kSource);
    // With no vertex array bound, the upload cannot disturb the attribute setup of another one.
    cache.BindVertexArray(0);
    cache.BindBuffer(GL_ARRAY_BUFFER, m_stripVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_builder.m_strip.size() * sizeof(TerrainVertex)),
                 m_builder.m_strip.data(), GL_STATIC_DRAW);
    m_stripVertexCount = static_cast<int32_t>(m_builder.m_strip.size());
    cache.BindVertexArray(m_stripVertexArray);
    // Floats per attribute, in the member order of TerrainVertex: 18 floats, or 72 bytes, with the
    // attributes at offsets 0, 12, 24, 32, 44 and 56. A change to the vertex layout has to be
    // repeated here.
    const int sizes[6] = {3, 3, 2, 3, 3, 4};
    std::size_t offset = 0;
    for (GLuint attribute = 0; attribute < 6; ++attribute) {
        glEnableVertexAttribArray(attribute);
        // The pointer call records the buffer bound to GL_ARRAY_BUFFER in the vertex array, so the
        // strip buffer has to stay bound until the loop ends.
        glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, attribute == 1 ? GL_TRUE : GL_FALSE,
                              sizeof(TerrainVertex), reinterpret_cast<const void*>(offset));
        offset += sizeof(float) * static_cast<std::size_t>(sizes[attribute]);
    }
    cache.BindVertexArray(0);
    cache.BindBuffer(GL_ARRAY_BUFFER, 0);
    CheckGLError(__LINE__, kSource);

    // The front face takes its outline from the builder, so it can only be built after
    // m_builder.Build has run for this outline.
    m_front.Build(m_builder.m_reversed);
    CheckGLError(__LINE__, kSource);
}

void GeometryRenderable::InsertVertex(int) {}
