/*
 * Throws out a short-lived ring and a spray of images, each driven by a 0 to 1 tween that sets its
 * movement and alpha from that one number. Play removes the last burst, builds the pieces and
 * starts their tweens; a tween that completes destroys its own piece, and Clear, also run on
 * disable, removes those still in flight. The object's children are the only record of the pieces.
 */
#include "game/ui/widgets/UIBurst.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

constexpr std::uint32_t kColours[] = {0xffd23f, 0xff6fa8, 0x7ab8ff, 0x5cc97b, 0xffffff, 0xc9a7ff};

// Our own dice: a burst must not draw from the game's random source.
float Next(unsigned& state) {
    state = state * 1664525u + 1013904223u;
    // Sixteen bits of the state are mapped to 0 to 1, both ends included. The state lives in the
    // component and Play does not reset it, so bursts in a row differ.
    return static_cast<float>((state >> 8) & 0xffffu) / 65535.0f;
}

engine::Image* Piece(engine::GameObject& parent, const std::string& sprite, float size,
                     engine::Color colour) {
    engine::GameObject* go = engine::GameObject::Create("Burst", &parent.transform());
    go->SetLayer(parent.layer());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta({size, size});
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(sprite);
    image->SetColor(colour.WithAlpha(0.0f));
    image->SetRaycastTarget(false);
    return image;
}

} // namespace

int UIBurst::pieceCount() const {
    // This object must hold no children but burst pieces: any other would be counted here and
    // destroyed by Clear.
    return transform().childCount();
}

void UIBurst::OnDisable() {
    Clear();
}

void UIBurst::Clear() {
    // The loop walks a copy, since destroying pieces may change the child list. Each piece's
    // tweens are killed before the object they drive goes.
    std::vector<engine::Transform*> pieces = transform().children();
    for (engine::Transform* piece : pieces) {
        engine::Tweens::KillTweensOf(&piece->gameObject());
        engine::Destroy(&piece->gameObject());
    }
}

void UIBurst::Play() {
    Clear();
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    // Local units are the canvas's: the burst keeps its size on every screen.
    const float r = reach;

    // The ring: from nothing to the reach, thinning out.
    engine::Image* ring = Piece(gameObject(), "circle", 2.0f * r, ringColour);
    ring->transform().SetLocalScale(engine::Vector3::One() * 0.1f);
    engine::Ref<engine::GameObject> ringRef(&ring->gameObject());
    const engine::Color ringColourNow = ringColour;
    engine::Tweens::DoFloat(
        engine::Ref<engine::Object>(ringRef.Get()), [] { return 0.0f; },
        [ringRef, ringColourNow](float s) {
            if (!ringRef) {
                return;
            }
            ringRef->transform().SetLocalScale(engine::Vector3::One() * (0.1f + 0.9f * s));
            if (auto* image = ringRef->GetComponent<engine::Image>()) {
                image->SetColor(ringColourNow.WithAlpha(0.55f * (1.0f - s) * (1.0f - s)));
            }
        },
        1.0f, kSeconds * 0.7f)
        .SetEase(engine::Ease::OutCubic)
        .SetUpdate(true)
        .OnComplete([ringRef] {
            if (ringRef) {
                engine::Destroy(ringRef.Get());
            }
        });

    // The spray: every piece on its own spoke, quick out and slowing, spinning, fading at the end.
    for (int i = 0; i < kPieces; ++i) {
        const bool star = i % 3 == 0;
        // Stars are the multiples of 3, so of the six colours they get only entries 0 and 3; the
        // dots share the other four.
        const engine::Color colour = engine::Color::Hex(kColours[static_cast<std::size_t>(i) % 6]);
        const float size = star ? 38.0f : 16.0f + 8.0f * Next(m_seed);
        engine::Image* piece = Piece(gameObject(), star ? "star" : "circle", size, colour);
        // Spokes stand 20 degrees apart and the dice add at most 8, so piece 1 leaves between 20
        // and 28 degrees and never shares a direction with piece 2.
        const float angle = 6.2831853f * (static_cast<float>(i) + 0.4f * Next(m_seed)) / kPieces;
        const float distance = r * (0.6f + 0.45f * Next(m_seed));
        const engine::Vector2 to{std::cos(angle) * distance, std::sin(angle) * distance};
        const float spin = (Next(m_seed) - 0.5f) * 720.0f;
        engine::Ref<engine::GameObject> ref(&piece->gameObject());
        engine::Tweens::DoFloat(
            engine::Ref<engine::Object>(ref.Get()), [] { return 0.0f; },
            [ref, to, spin, colour](float s) {
                if (!ref) {
                    return;
                }
                // The tween is linear because the curves are made here: at s = 0.5 a piece has
                // covered 0.875 of its way but half its spin.
                const float out = 1.0f - (1.0f - s) * (1.0f - s) * (1.0f - s);
                ref->transform().SetLocalPosition({to.x * out, to.y * out, 0.0f});
                ref->transform().SetLocalEulerAngles({0.0f, 0.0f, spin * s});
                // Alpha is full after the first tenth and falls through the last third: s = 0.05
                // gives 0.5, s = 0.9 gives 0.3.
                const float alpha = std::min(1.0f, s * 10.0f) * std::min(1.0f, (1.0f - s) * 3.0f);
                if (auto* image = ref->GetComponent<engine::Image>()) {
                    image->SetColor(colour.WithAlpha(alpha));
                }
            },
            1.0f, kSeconds)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(true)
            .OnComplete([ref] {
                if (ref) {
                    engine::Destroy(ref.Get());
                }
            });
    }
}

} // namespace game
