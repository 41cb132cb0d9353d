/*
 * Runs the on-screen prompts and the trigger that calls them up. Firing the trigger broadcasts a
 * search by directive type and calls Show on the result, which binds the prompt to the current
 * character, rewinds the counters and makes it visible. From then on Update follows the character,
 * steps through the images and hides the prompt at the end. The kinds differ in the images Init
 * gives them, and the hold kind also in how it steps.
 */
#include "world/Directive.h"

#include <algorithm>

#include "characters/Character.h"
#include "physics/CircleShape.h"
#include "rendering/QuadRenderable.h"
#include "rendering/Renderable.h"
#include "world/AnalogDirective.h"
#include "world/DirectiveTrigger.h"
#include "world/TriggerDirective.h"
#include "world/TriggerHoldDirective.h"

Directive::Directive(GameEngine& engine) : Model(engine) {
    m_type = ObjectType::Directive;
    m_showing = 0;
    // A level clear kills what is neither persistent nor disabled.
    m_disabled = true;
}

void Directive::Start() {
    SetVisible(false);
    m_showing = 0;
}

void Directive::PutImage() {
    // The empty test also protects the modulo below from a zero divisor, and the type test
    // protects the static cast.
    if (m_images.empty() || m_renderable == nullptr || m_renderable->GetType() != RenderableType::Quad) return;
    static_cast<QuadRenderable*>(m_renderable)->SetTexture(m_images[m_imageIndex % m_images.size()].c_str());
}

void Directive::Show() {
    m_elapsed = 0.0f;
    m_shownTime = 0.0f;
    m_imageChanges = 0;
    m_imageIndex = 0;
    auto current = MakeMessage<MsgGetCharacter>();
    current.kind = 0;
    Broadcast(current);
    m_character = current.character;
    // Nothing to cycle: the prompt stays hidden.
    if (m_images.empty()) return;
    PutImage();
    SetVisible(true);
    m_showing = 1;
}

bool Directive::FollowCharacter() {
    Object* character = m_character.Get();
    if (character == nullptr) {
        // The character was killed under the prompt.
        SetVisible(false);
        m_showing = 0;
        return false;
    }
    // Two thirds of the character's height plus the prompt's own vertical scale: a height of 3 and
    // a scale of 1 lift it 2 + 1 = 3 units above the character's position.
    const float y = character->m_position.y + character->GetHeight() / 1.5f + m_scale.y;
    SetPosition(character->m_position.x, y, character->m_position.z, character->m_position.w);
    return true;
}

void Directive::HideWhenDone() {
    // The product stays 0 until the first image change. For the hold kind, which changes once, it
    // is the time the pressed image has been up.
    if (m_totalTime <= m_elapsed * static_cast<float>(m_imageChanges) ||
        (m_frameTime <= 0.0f && m_totalTime <= m_shownTime)) {
        SetVisible(false);
        m_showing = 0;
    }
}

void Directive::Update(float dt) {
    if (!m_showing || !FollowCharacter()) return;
    m_elapsed += dt;
    m_shownTime += dt;
    if (m_frameTime <= m_elapsed) {
        // Show raises m_showing only with a non-empty image list, so the list must not be emptied
        // while the prompt is showing.
        m_imageIndex = (m_imageIndex + 1) % static_cast<uint32_t>(m_images.size());
        PutImage();
        ++m_imageChanges;
        // Time beyond the frame time is dropped, so one update advances at most one image however
        // long dt is.
        m_elapsed = 0.0f;
    }
    HideWhenDone();
}

// ---- The kinds ------------------------------------------------------------------------

void AnalogDirective::Init() {
    m_images = {"Assets/UI/Leftanalog.png", "Assets/UI/Normalanalog.png", "Assets/UI/Rightanalog.png",
                "Assets/UI/Normalanalog.png"};
}

void TriggerDirective::Init() { m_images = {"Assets/UI/Trigger.png", "Assets/UI/Triggerpressed.png"}; }

void TriggerHoldDirective::Init() {
    SetRenderableType(RenderableType::Quad);
    m_images = {"Assets/UI/Trigger.png", "Assets/UI/Triggerpressed.png"};
}

void TriggerHoldDirective::Update(float dt) {
    if (!m_showing || !FollowCharacter()) return;
    m_elapsed += dt;
    m_shownTime += dt;
    // The press is held: the pressed image comes once and stays.
    if (m_imageIndex == 0 && m_elapsed >= m_frameTime) {
        m_imageIndex = 1;
        PutImage();
        ++m_imageChanges;
        m_elapsed = 0.0f;
    }
    HideWhenDone();
}

// ---- DirectiveTrigger ---------------------------------------------------------------------

void DirectiveTrigger::Update(float dt) {
    // Fires once; a level reset arms it again.
    if (!m_triggered) Trigger::Update(dt);
}

void DirectiveTrigger::EditorDraw(Graphics& graphics) { DrawShapes(graphics); }

void DirectiveTrigger::CopyTo(Object* clone) {
    Trigger::CopyTo(clone);
    if (auto* trigger = dynamic_cast<DirectiveTrigger*>(clone)) trigger->m_directiveType = m_directiveType;
}

void DirectiveTrigger::BuildShapes() {
    RemoveAllShapes();
    if (Shape* shape = AddShape(ShapeKind::Circle)) {
        // Half the width, but at least 1: a width of 6 gives 3, a width of 1.5 gives 1 instead of
        // 0.75.
        static_cast<CircleShape*>(shape)->m_radius = std::max(1.0f, GetWidth() / 2.0f);
        shape->SetPosition(m_position);
    }
    ComputeBoundingRadius();
}

void DirectiveTrigger::Fire() {
    auto find = MakeMessage<MsgFindDirective>();
    find.type = m_directiveType;
    Broadcast(find);
    if (find.directive != nullptr) find.directive->Show();
}
