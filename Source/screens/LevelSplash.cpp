/*
 * Builds a level's title card from one quad per letter, a world picture and five medals, then
 * fades it in or out. Show does the building and sets m_shown; without that flag Update does
 * nothing, and Reset clears it. Letter quads are requested and given back through broadcast
 * messages, so Show first returns those of the previous title. Update turns m_timer into the
 * alpha, with m_fadingIn choosing the direction.
 */
#include "screens/LevelSplash.h"

#include <filesystem>
#include <system_error>

#include "data/SaveFile.h"
#include "platform/Paths.h"
#include "rendering/Texture.h"
#include "rendering/UIQuad.h"
#include "screens/ScreenQueries.h"

namespace {

// Indexed by m_world, so 1 shows VegasA. The range check in Show has to match the number of
// entries.
constexpr const char* kWorlds[] = {"TrippyforestA", "VegasA", "HauntedmansionA"};

}  // namespace

void LevelSplash::Start() {
    // A splash shown before Start runs stays on screen.
    if (!m_shown) HideAll();
}

void LevelSplash::Reset() {
    HideAll();
    if (m_selectedImage != nullptr) {
        m_selectedImage->m_width = m_selectionRest[0];
        m_selectedImage->m_height = m_selectionRest[1];
        m_selectedImage = nullptr;
    }
    m_shown = false;
    m_owner.Reset();
}

void LevelSplash::PlaceWorldImage(UIQuad* image) {
    if (image == nullptr || m_words.empty() || m_words.front().m_quads.empty()) return;
    const UIQuad* first = m_words.front().m_quads.front();
    // Positions are centres, so half of each width is needed to leave 20 between the edges. A
    // letter at 0, 30 wide, and a picture 100 wide give -(15 + 50 + 20) = -85.
    image->m_x = first->m_x - (first->m_width * 0.5f + image->m_width * 0.5f + 20.0f);
    image->m_y = first->m_y;
    image->m_depth = first->m_depth;
}

void LevelSplash::Show() {
    UnHideAll();
    if (!m_words.empty()) {
        for (UIQuad* quad : m_words.front().m_quads) {
            if (quad == nullptr) continue;
            auto destroy = MakeMessage<MsgDestroyUiQuad>();
            destroy.quad = quad;
            Broadcast(destroy);
        }
    }
    m_words.clear();
    m_selectedWord = nullptr;
    Word& title = m_words.emplace_back();
    std::string name;
    int index = 0;
    for (char letter : m_levelName) {
        const char shown = letter == ' ' ? '_' : letter;
        name += shown;
        const std::string path = std::string("Assets/UI/") + shown + ".png";
        // A letter without an image is left out of the title; the rest shows.
        std::error_code error;
        if (!std::filesystem::is_regular_file(NormalizePath(path), error)) {
            ReportOnce("no letter image \"" + path + "\"; the title shows without it");
            continue;
        }
        auto texture = MakeMessage<MsgGetTexture>();
        texture.path = path.c_str();
        Broadcast(texture);
        auto create = MakeMessage<MsgCreateUiQuad>();
        Broadcast(create);
        if (create.quad == nullptr) continue;
        create.quad->m_texture = texture.texture;
        create.quad->m_x = 30.0f * static_cast<float>(index);
        create.quad->m_y = 0.0f;
        create.quad->m_depth = 0.0f;
        create.quad->m_width = 30.0f;
        create.quad->m_height = 50.0f;
        title.m_quads.push_back(create.quad);
        // Counts only letters that got a quad, so a skipped one leaves no gap: the third letter
        // sits at 30 if the second has no image.
        ++index;
    }
    title.m_name = name;
    title.ComputeBounds(true);
    title.MoveTo(m_wordPos.x, m_wordPos.y, m_wordPos.z);
    // The width grows with the letters in the title: 20 in m_wordScale[0] and six letters ask for
    // 120.
    title.SetSize(m_wordScale[0] * static_cast<float>(title.m_quads.size()), m_wordScale[1]);
    title.SetVisible(true);
    SetAlpha(m_alpha);
    for (const char* world : kWorlds) ShowImage(world, false);
    if (m_world >= 0 && m_world < 3) {
        ShowImage(kWorlds[m_world]);
        PlaceWorldImage(FindImage(kWorlds[m_world]));
    } else {
        ReportOnce("world " + std::to_string(m_world) + " has no picture");
    }
    static constexpr struct {
        int32_t type;
        const char* gold;
        const char* gray;
    } kMedals[] = {{0, "LevelCompleteMedalA", "GraymedalA"}, {4, "PerfectionMedalA", "GraymedalB"},
                   {2, "ChallengeMedalA", "GraymedalC"},     {3, "ZepaballMedalA", "GraymedalD"},
                   {1, "TimeMedalA", "GraymedalE"}};
    SaveFile* save = ScreenQueries::GetSaveFile(*this);
    for (const auto& medal : kMedals) {
        // The lookup uses m_levelName with its spaces, not the underscored name. Without a save
        // file the medals all show gray.
        const bool won = save != nullptr && save->FindMedal(m_levelName, medal.type) != nullptr;
        ShowImage(medal.gold, won);
        ShowImage(medal.gray, !won);
    }
    m_fadingIn = true;
    m_shown = true;
}

void LevelSplash::Update(float dt) {
    if (!m_shown) return;
    Overlay::Update(dt);
    if (m_fadingIn) {
        m_timer += dt;
        // Stopping at m_fadeTime lets a later fade out begin to drop at once, however long the
        // splash was up.
        if (m_timer > m_fadeTime) m_timer = m_fadeTime;
    } else {
        m_timer -= dt;
        if (m_timer < 0.0f) m_timer = 0.0f;
    }
    // A fade time of 0 or less is a cut: fully in or fully out at once.
    if (m_fadeTime > 0.0f) {
        m_alpha = m_timer / m_fadeTime;
    } else {
        m_alpha = m_fadingIn ? 1.0f : 0.0f;
    }
    SetAlpha(m_alpha);
}
