/*
 * Keeps a screen's images, number patches, words and pages, turns key and pad messages into input
 * bits, and animates the selection and the change from one page to another. Start hides every
 * element and then calls BuildGroups, which a derived screen overrides to fill its pages. After
 * that each Update does one of two things: it advances a running slide, or it pulses the selected
 * and pressed elements. Input bits pile up between updates until SpendInput clears them. The pulse
 * and the end of a slide share the m_pulsePhase clock, so the two must not run in the same update.
 */
#include "screens/Overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/Console.h"
#include "engine/SoundEntry.h"
#include "rendering/Texture.h"
#include "rendering/UIQuad.h"

namespace {

// How far beyond the screen's edge an arriving page starts, besides the
// transition distance.
constexpr float kSlideEdge = 585.0f;
// The squish ends once its envelope has decayed to this share.
constexpr float kSquishEnd = 0.01f;

}  // namespace

Overlay::Overlay(GameEngine& engine) : Object(engine) {
    m_type = ObjectType::Overlay;
    m_persistent = true;
    // Disabled objects are spared by level clears.
    SetDisabled(true);
}

// An overlay that is destroyed without being killed must not stay on the bus.
Overlay::~Overlay() { Unsubscribe(); }

void Overlay::Init() {
    Subscribe();
    // The generic object pass updates only active objects; a screen is
    // updated by the overlay rules alone, shown or hidden.
    SetActive(false);
    // Virtual call: the override also hides the images, patches and words, not just the object.
    SetVisible(false);
}

void Overlay::Start() {
    HideAll();
    BuildGroups();
}

void Overlay::Update(float dt) {
    if (m_slideRunning) {
        UpdateSlide();
        return;
    }
    // Reached only when no slide runs, because UpdateSlide uses m_pulsePhase as the clock of its
    // wobble and a pulse would advance it a second time.
    PulseSelection(dt);
}

void Overlay::Reset() {
    HideAll();
    if (m_selectedImage != nullptr) {
        // The pulse overwrites the image's size each frame, so the unpulsed size exists only in
        // m_selectionRest and must be written back before the pointer is dropped.
        m_selectedImage->m_width = m_selectionRest[0];
        m_selectedImage->m_height = m_selectionRest[1];
        m_selectedImage = nullptr;
    }
}

void Overlay::OnDestroy() {
    Object::OnDestroy();
    Unsubscribe();
    for (auto& [name, quad] : m_images) {
        if (quad == nullptr) continue;
        auto destroy = MakeMessage<MsgDestroyUiQuad>();
        destroy.quad = quad;
        Broadcast(destroy);
        // The entry stays in the map with a null quad, so a second call sends nothing for it. This
        // is one reason why the loops over m_images test for null.
        quad = nullptr;
    }
    m_selectedImage = nullptr;
    m_pressedImage = nullptr;
}

// All or nothing: showing the overlay makes every element visible, so a screen that wants some of
// them hidden must hide them again afterwards.
void Overlay::SetVisible(bool visible) {
    Object::SetVisible(visible);
    if (visible) {
        UnHideAll();
    } else {
        HideAll();
    }
}

void Overlay::BuildGroups() { ClearPages(); }

void Overlay::ClearPages() {
    // Assigning an empty Word keeps the map node, so pointers and references to a page stay valid
    // and simply see an empty page.
    for (auto& [name, page] : m_pages) page = Word{};
    if (m_selectedWord != nullptr) {
        for (auto& [name, page] : m_pages) {
            // Drops the selection only if it is one of the emptied pages; otherwise EndSelection
            // would later give the old rest size to an empty page. A selected word from m_words
            // stays selected.
            if (&page == m_selectedWord) m_selectedWord = nullptr;
        }
    }
}

// Scales places, not sizes, about the origin, and only for the three types named here. Going from
// a half width of 960 to 640 gives sx = 2/3, so an image at x = 300 lands at 200.
void Overlay::Resize(float oldHalfWidth, float oldHalfHeight, float newHalfWidth, float newHalfHeight) {
    const int32_t type = GetType();
    if (type != ObjectType::LoadingScreen && type != ObjectType::Shop && type != ObjectType::LevelSplash) return;
    // A window of no size has no proportions to keep.
    if (oldHalfWidth == 0.0f || oldHalfHeight == 0.0f) return;
    const float sx = newHalfWidth / oldHalfWidth;
    const float sy = newHalfHeight / oldHalfHeight;
    for (auto& [name, quad] : m_images) {
        if (quad == nullptr) continue;
        quad->m_x *= sx;
        quad->m_y *= sy;
    }
    for (NumberPatch& patch : m_numberPatches) patch.SetPosition(patch.m_x * sx, patch.m_y * sy, patch.m_z);
    // Move takes an offset, not a place: with sx = 2/3 a word at x = 300 is moved by 200 - 300 =
    // -100.
    for (Word& word : m_words) word.Move(word.m_x * sx - word.m_x, word.m_y * sy - word.m_y, 0.0f);
}

// Each request is answered in the message's value field during the broadcast. Resize needs the old
// and the new half sizes together, because it works from their ratio.
void Overlay::OnResolutionChanged() {
    auto height = MakeMessage<MsgGetUiHalfHeight>();
    Broadcast(height);
    auto width = MakeMessage<MsgGetUiHalfWidth>();
    Broadcast(width);
    auto oldHeight = MakeMessage<MsgGetPreviousUiHalfHeight>();
    Broadcast(oldHeight);
    auto oldWidth = MakeMessage<MsgGetPreviousUiHalfWidth>();
    Broadcast(oldWidth);
    Resize(oldWidth.value, oldHeight.value, width.value, height.value);
}

// ---- Elements ---------------------------------------------------------------------

std::string Overlay::AddImage(UIQuad* quad) {
    // A null quad is accepted and entered under a name made from an empty base, so users of
    // m_images must expect null entries.
    const std::string base = quad != nullptr ? quad->TextureName() : std::string();
    std::string name = Word::UniqueName(base, [this](const std::string& n) { return m_images.count(n) != 0; });
    m_images.emplace(name, quad);
    return name;
}

// Matches by pointer, since the name was made up on adding. It drops only the entry and does not
// destroy the quad, and it returns at once because the erased iterator can't be advanced.
void Overlay::RemoveImage(const UIQuad* quad) {
    for (auto it = m_images.begin(); it != m_images.end(); ++it) {
        if (it->second == quad) {
            m_images.erase(it);
            return;
        }
    }
}

NumberPatch& Overlay::AddNumberPatch(const NumberPatch& patch) {
    NumberPatch& added = m_numberPatches.emplace_back();
    added.m_name = Word::UniqueName("Numbers", [this, &added](const std::string& n) {
        // The new patch is already in the list while its name is being chosen, so it has to be
        // left out of the search for taken names.
        return std::any_of(m_numberPatches.begin(), m_numberPatches.end(),
                           [&](const NumberPatch& p) { return &p != &added && p.m_name == n; });
    });
    added.m_digits = patch.m_digits;
    added.SetPosition(patch.m_x, patch.m_y, patch.m_z);
    added.SetSize(patch.m_halfWidth, patch.m_halfHeight);
    added.SetVisible(patch.m_visible);
    return added;
}

void Overlay::RemoveNumberPatch(const NumberPatch* patch) {
    m_numberPatches.remove_if([patch](const NumberPatch& p) { return &p == patch; });
}

Word& Overlay::AddWord(const Word& word) {
    // The name is chosen before the word joins the list, so unlike in AddNumberPatch the search
    // needs no exception for the new element.
    std::string name = Word::UniqueName(word.m_name, [this](const std::string& n) {
        return std::any_of(m_words.begin(), m_words.end(), [&n](const Word& w) { return w.m_name == n; });
    });
    Word& added = m_words.emplace_back();
    added.m_name = std::move(name);
    added.m_quads = word.m_quads;
    added.m_x = word.m_x;
    added.m_y = word.m_y;
    added.m_z = word.m_z;
    added.m_alpha = word.m_alpha;
    added.ComputeBounds(true);
    added.SetVisible(word.m_visible);
    return added;
}

void Overlay::RemoveWord(const Word* word) {
    // The list is about to free the word, and a selection left pointing at it would be written to
    // by the next pulse or EndSelection.
    if (m_selectedWord == word) m_selectedWord = nullptr;
    m_words.remove_if([word](const Word& w) { return &w == word; });
}

// Creates the page on first use, where FindPage reports a missing one. The reference stays valid
// as further pages are added, because map nodes don't move.
Word& Overlay::GetPage(const std::string& name) { return m_pages[name]; }

void Overlay::ReportOnce(const std::string& what) {
    // The insert fails when the same text was reported before, so a step that misses its element
    // every frame prints a single line.
    if (!m_reported.insert(what).second) return;
    const std::string where = "Overlay " + std::to_string(GetType());
    ConsoleLine(where.c_str(), "%s", what.c_str());
}

Word* Overlay::FindPage(const std::string& name) {
    auto found = m_pages.find(name);
    if (found != m_pages.end()) return &found->second;
    ReportOnce("no page \"" + name + "\"; its step is skipped");
    return nullptr;
}

UIQuad* Overlay::FindImage(const std::string& name) {
    auto found = m_images.find(name);
    // An entry whose quad is null counts as missing, so callers never get a null without a report.
    if (found != m_images.end() && found->second != nullptr) return found->second;
    ReportOnce("no image \"" + name + "\"; its step is skipped");
    return nullptr;
}

Word* Overlay::FindWord(const std::string& name) {
    for (Word& word : m_words) {
        if (word.m_name == name) return &word;
    }
    ReportOnce("no word \"" + name + "\"; its step is skipped");
    return nullptr;
}

NumberPatch* Overlay::FindNumberPatch(const std::string& name) {
    for (NumberPatch& patch : m_numberPatches) {
        if (patch.m_name == name) return &patch;
    }
    ReportOnce("no number patch \"" + name + "\"; its step is skipped");
    return nullptr;
}

void Overlay::ShowImage(const std::string& name, bool visible) {
    if (UIQuad* quad = FindImage(name)) quad->m_visible = visible;
}

void Overlay::SetImageAlpha(const std::string& name, float alpha) {
    if (UIQuad* quad = FindImage(name)) quad->m_alpha = alpha;
}

void Overlay::ShowPage(const std::string& name, bool visible) {
    if (Word* page = FindPage(name)) page->SetVisible(visible);
}

void Overlay::ShowWord(const std::string& name, bool visible) {
    if (Word* word = FindWord(name)) word->SetVisible(visible);
}

// Pages are not walked here or in UnHideAll; ShowPage switches them by name.
void Overlay::HideAll() {
    for (auto& [name, quad] : m_images) {
        if (quad != nullptr) quad->m_visible = false;
    }
    for (NumberPatch& patch : m_numberPatches) patch.SetVisible(false);
    for (Word& word : m_words) word.SetVisible(false);
}

void Overlay::UnHideAll() {
    for (auto& [name, quad] : m_images) {
        if (quad != nullptr) quad->m_visible = true;
    }
    for (NumberPatch& patch : m_numberPatches) patch.SetVisible(true);
    for (Word& word : m_words) word.SetVisible(true);
}

void Overlay::SetAlpha(float alpha) {
    for (auto& [name, quad] : m_images) {
        if (quad != nullptr) quad->m_alpha = alpha;
    }
    for (NumberPatch& patch : m_numberPatches) patch.SetAlpha(alpha);
    for (Word& word : m_words) word.SetAlpha(alpha);
}

void Overlay::PlaySound(const std::string& name) {
    if (name.empty()) return;
    auto sound = MakeMessage<MsgGetSound>();
    sound.name = name.c_str();
    Broadcast(sound);
    // The pointer stays null when nobody answers the request with a sound of that name.
    if (sound.sound == nullptr) {
        ReportOnce("no sound \"" + name + "\"; nothing plays");
        return;
    }
    sound.sound->Play(false);
}

void Overlay::UnpauseQuietly() {
    auto paused = MakeMessage<MsgSetPaused>();
    paused.worldOnly = 1;
    Broadcast(paused);
}

// ---- Input, selection and slides ----------------------------------------------------

void Overlay::HandleInput(Message& message) {
    // Bits are only added here. Several different presses between two updates all survive, while
    // the same press made twice counts once.
    switch (message.id) {
        case MsgKeyUp: {
            switch (As<MsgKeyUp>(message).key) {
                case 81: m_inputBits |= OverlayInput::Down; break;
                case 82: m_inputBits |= OverlayInput::Up; break;
                case 80: m_inputBits |= OverlayInput::Left; break;
                case 79: m_inputBits |= OverlayInput::Right; break;
                case 13: m_inputBits |= OverlayInput::Enter; break;
                case 27: m_inputBits |= OverlayInput::Escape; break;
                default: break;
            }
            break;
        }
        case MsgPadButtonDown: {
            // The value is compared whole, so a message carrying two bits at once, such as 0x3,
            // matches no case and is ignored.
            switch (As<MsgPadButtonDown>(message).bit) {
                case 0x8: m_inputBits |= OverlayInput::PadDown; break;
                case 0x4: m_inputBits |= OverlayInput::PadUp; break;
                case 0x1: m_inputBits |= OverlayInput::PadLeft; break;
                case 0x2: m_inputBits |= OverlayInput::PadRight; break;
                case 0x10: m_inputBits |= OverlayInput::PadStart; break;
                case 0x40: m_inputBits |= OverlayInput::PadB; break;
                case 0x20: m_inputBits |= OverlayInput::PadA; break;
                case 0x100: m_inputBits |= OverlayInput::PadRightTrigger; break;
                case 0x200: m_inputBits |= OverlayInput::PadLeftTrigger; break;
                default: break;
            }
            break;
        }
        case MsgSetResolution:
            OnResolutionChanged();
            break;
        default:
            break;
    }
}

void Overlay::SpendInput() {
    constexpr uint32_t kMoves = OverlayInput::kNext | OverlayInput::kPrevious | OverlayInput::kLeft | OverlayInput::kRight;
    // During a slide only the direction bits survive: Down with Enter, 0x11, leaves 0x1. Confirm
    // and back are dropped, so they can't act on the page that is still arriving. Without a slide
    // all bits are cleared.
    m_inputBits = m_slideRunning ? m_inputBits & kMoves : 0;
}

// Image and word share m_selectionRest. That works because SelectImage and SelectWord both come
// through here before selecting, so at most one of the two pointers is set.
void Overlay::EndSelection() {
    if (m_selectedImage != nullptr) {
        m_selectedImage->m_width = m_selectionRest[0];
        m_selectedImage->m_height = m_selectionRest[1];
        m_selectedImage = nullptr;
    }
    if (m_selectedWord != nullptr) {
        m_selectedWord->SetSize(m_selectionRest[0], m_selectionRest[1]);
        m_selectedWord = nullptr;
    }
}

void Overlay::SelectImage(UIQuad* image) {
    // The image already selected keeps its rest size: its pulse restarts.
    if (image != nullptr && image == m_selectedImage) {
        image->m_width = m_selectionRest[0];
        image->m_height = m_selectionRest[1];
        m_pulsePhase = 0.0f;
        return;
    }
    // Must come before the new rest size is stored, because it restores the old element from the
    // values that are overwritten below.
    EndSelection();
    if (image == nullptr) return;
    m_selectedImage = image;
    m_selectionRest[0] = image->m_width;
    m_selectionRest[1] = image->m_height;
    m_pulsePhase = 0.0f;
}

void Overlay::SelectWord(Word* word) {
    if (word != nullptr && word == m_selectedWord) {
        word->SetSize(m_selectionRest[0], m_selectionRest[1]);
        m_pulsePhase = 0.0f;
        return;
    }
    EndSelection();
    if (word == nullptr) return;
    m_selectedWord = word;
    m_selectionRest[0] = word->m_halfWidth;
    m_selectionRest[1] = word->m_halfHeight;
    m_pulsePhase = 0.0f;
}

// The press has its own rest size and phase, so it can run beside a selection. An image still in
// its press pulse is restored first; pressing it again therefore measures its true size, not a
// swollen one. Null just ends the press.
void Overlay::PressImage(UIQuad* image) {
    if (m_pressedImage != nullptr) {
        m_pressedImage->m_width = m_pressRest[0];
        m_pressedImage->m_height = m_pressRest[1];
    }
    m_pressedImage = image;
    if (image == nullptr) return;
    m_pressRest[0] = image->m_width;
    m_pressRest[1] = image->m_height;
    m_pressPhase = 0.0f;
}

void Overlay::PulseSelection(float dt) {
    // The same amount is added to width and height whatever the element's size. With the defaults
    // it swings between -13 and +13, one full swing taking 2π / 7, about 0.9 seconds.
    const float s = std::sin(m_pulsePhase) * m_pulseAmplitude * m_imagePulseScale;
    if (m_selectedImage != nullptr) {
        m_selectedImage->m_width = m_selectionRest[0] + s;
        m_selectedImage->m_height = m_selectionRest[1] + s;
        m_pulsePhase += m_pulseFrequency * dt;
    }
    if (m_selectedWord != nullptr) {
        m_selectedWord->SetSize(m_selectionRest[0] + s, m_selectionRest[1] + s);
        m_pulsePhase += m_pulseFrequency * dt;
    }
    // Runs after the selection, so for an image that is both selected and pressed the press
    // decides the size until it ends.
    if (m_pressedImage != nullptr) {
        const float sp = std::sin(m_pressPhase) * m_pulseAmplitude * m_pressPulseScale;
        m_pressedImage->m_width = m_pressRest[0] + sp;
        m_pressedImage->m_height = m_pressRest[1] + sp;
        m_pressPhase += m_pulseFrequency * dt;
        // A frequency of 0 or less never ends the half period: end at once.
        if (std::sin(m_pressPhase) < 0.0f || m_pulseFrequency <= 0.0f) {
            m_pressedImage->m_width = m_pressRest[0];
            m_pressedImage->m_height = m_pressRest[1];
            m_pressedImage = nullptr;
        }
    }
}

// Sets up the slide that UpdateSlide then carries out. The last parameter is not used: the
// arriving page keeps its own y. Either page may be null.
void Overlay::SlideToPage(Word* leaving, Word* arriving, bool fromRight, float targetX, float) {
    m_slideStep = m_transitionSpeed;
    m_slideTravelled = 0.0f;
    // A new slide can start while the last page still wobbles; without this that page would keep
    // its stretched width.
    if (m_squishPhase && m_arrivingPage != nullptr) m_arrivingPage->Squish(m_squishRest[0], m_squishRest[1]);
    m_leavingPage = leaving;
    m_arrivingPage = arriving;
    m_slideFromRight = fromRight;
    // No pulse runs during a slide, so a selected image would otherwise stay frozen at whatever
    // size the pulse had reached. It remains selected.
    if (m_selectedImage != nullptr) {
        m_selectedImage->m_width = m_selectionRest[0];
        m_selectedImage->m_height = m_selectionRest[1];
    }
    const float distance = m_transitionDistance + kSlideEdge;
    m_slideTargetX = targetX;
    if (arriving != nullptr) {
        const float startX = fromRight ? distance : -distance;
        arriving->MoveTo(startX, arriving->m_y, arriving->m_z);
        // Both pages travel this length. With the defaults the start is 200 + 585 = 785 from the
        // centre; entering from the right to x = 100 gives 685, from the left 885.
        m_slideLength = std::fabs(startX - targetX);
    } else {
        m_slideLength = distance;
    }
    m_squishPhase = false;
    m_slideRunning = true;
    // Steps that can never add up to the length would leave the screen
    // creeping for ever: such a slide ends at once at its end.
    const bool converges = m_transitionSpeed > 0.0f && m_transitionDamping < 1.0f &&
                           (m_transitionDamping <= 0.0f ||
                            m_transitionSpeed / (1.0f - m_transitionDamping) > m_slideLength);
    if (!converges) EndSlideAt(arriving);
}

// Does the whole slide in one go and skips the wobble. It relies on no step having been made yet,
// since the leaving page is moved by the full length.
void Overlay::EndSlideAt(Word* arriving) {
    const float sign = m_slideFromRight ? -1.0f : 1.0f;
    if (m_leavingPage != nullptr) m_leavingPage->Move(sign * m_slideLength, 0.0f, 0.0f);
    if (arriving != nullptr) arriving->MoveTo(m_slideTargetX, arriving->m_y, arriving->m_z);
    m_squishPhase = false;
    m_slideRunning = false;
    m_pulsePhase = 0.0f;
}

// One call is one step, whatever time has passed. The first phase moves both pages by shrinking
// steps until the length is exceeded; the second makes the arriving page wobble about its target
// and then ends the slide.
void Overlay::UpdateSlide() {
    if (!m_squishPhase) {
        const float sign = m_slideFromRight ? -1.0f : 1.0f;
        const float step = m_slideStep * sign;
        m_slideTravelled += step;
        m_slideStep *= m_transitionDamping;
        if (m_leavingPage != nullptr) m_leavingPage->Move(step, 0.0f, 0.0f);
        if (m_arrivingPage != nullptr) m_arrivingPage->Move(step, 0.0f, 0.0f);
        if (std::fabs(m_slideTravelled) > m_slideLength) {
            // With nothing arriving there is no page to wobble, so the slide ends here.
            if (m_arrivingPage == nullptr) {
                m_slideRunning = false;
                return;
            }
            // Takes back the overshoot of the last step. With the defaults and a length of 785,
            // the steps 100, 94.4 and so on add up to about 782 after ten calls and 838 after
            // eleven, so the page goes back by about 53.
            m_arrivingPage->Move(-sign * (std::fabs(m_slideTravelled) - m_slideLength), 0.0f, 0.0f);
            m_squishPhase = true;
            m_squishRest[0] = m_arrivingPage->m_halfWidth;
            m_squishRest[1] = m_arrivingPage->m_halfHeight;
            m_arrivalCentre[0] = m_arrivingPage->m_x;
            m_arrivalCentre[1] = m_arrivingPage->m_y;
            // From here to the end of the slide this counts the wobble's time.
            m_pulsePhase = 0.0f;
        }
        return;
    }
    const float t = m_pulsePhase;
    // With the defaults the envelope falls to 0.01 after about 0.61 seconds, so the page wobbles
    // for 38 calls and the next one ends the slide.
    const float envelope = std::exp(-m_squishDamping * t);
    Word* page = m_arrivingPage;
    // A damping of 0 or less never decays: the squish ends at once.
    if (page == nullptr || (t != 0.0f && envelope <= kSquishEnd) || m_squishDamping <= 0.0f) {
        m_squishPhase = false;
        m_slideRunning = false;
        if (page != nullptr) {
            // The wobble is cut off at a small remainder, so the stored size and centre are put
            // back exactly.
            page->Squish(m_squishRest[0], m_squishRest[1]);
            page->MoveTo(m_arrivalCentre[0], m_arrivalCentre[1], page->m_z);
        }
        m_pulsePhase = 0.0f;
        return;
    }
    // Only the width is stretched. With the defaults h is about 64 at t = 0.08, close to its peak,
    // and it turns negative later, which narrows the page.
    const float h = m_squishAmplitude * envelope * std::sin(m_squishFrequency * t);
    page->Squish(m_squishRest[0] + h, m_squishRest[1]);
    // Shifts the centre by half the stretch in the direction of travel, so the page seems to lean
    // on past its target and swing back.
    const float x = m_slideFromRight ? m_arrivalCentre[0] - h * 0.5f : m_arrivalCentre[0] + h * 0.5f;
    page->MoveTo(x, m_arrivalCentre[1], page->m_z);
    // A fixed step, since no frame time is passed in; the wobble's length therefore depends on the
    // number of calls.
    m_pulsePhase += kFrameStep;
}
