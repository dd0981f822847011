/*
 * Each time the object is enabled it clears its children and launches a new burst, and when
 * disabled it clears them again. Paper pieces follow a ballistic path worked out from one linear
 * progress tween per piece, which also drives spin and alpha. Gold stars are added only when the
 * counter is active; they pop up in an arc, then move to it and punch its scale. Tween callbacks
 * hold Refs and test them, because a piece or the counter can be destroyed before a tween ends.
 * Random draws share m_seed, which carries on from one burst to the next.
 */
#include "game/ui/widgets/UIConfetti.h"

#include <cmath>
#include <vector>

#include "engine/core/Color.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

constexpr std::uint32_t kColours[] = {0xff6fa8, 0xffd23f, 0x7ab8ff, 0x5cc97b, 0xc9a7ff, 0xff9f5a};

// Our own dice: a celebration must not draw from the game's random source.
float Next(unsigned& state) {
    // Unsigned arithmetic wraps round, so the overflow here is well defined and is part of how the
    // sequence moves on.
    state = state * 1664525u + 1013904223u;
    // Takes the 16 bits above the lowest 8 and divides by 65535, so both 0 and 1 can come out.
    return static_cast<float>((state >> 8) & 0xffffu) / 65535.0f;
}

engine::Image* Piece(engine::GameObject& parent, const std::string& sprite, engine::Vector2 size,
                     engine::Color colour) {
    engine::GameObject* go = engine::GameObject::Create("Confetti", &parent.transform());
    go->SetLayer(parent.layer());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta(size);
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(sprite);
    image->SetColor(colour);
    // Pieces fly over the interface, so they must not catch the taps meant for what lies beneath.
    image->SetRaycastTarget(false);
    return image;
}

} // namespace

// Counts children of either kind, paper and counter stars alike, so nothing else should be
// parented here; Clear would destroy it too.
int UIConfetti::pieceCount() const {
    return transform().childCount();
}

void UIConfetti::OnEnable() {
    Burst();
}

void UIConfetti::OnDisable() {
    Clear();
}

void UIConfetti::Clear() {
    // Walks a copy of the child list, so destroying pieces cannot disturb the loop.
    std::vector<engine::Transform*> pieces = transform().children();
    for (engine::Transform* piece : pieces) {
        engine::Tweens::KillTweensOf(*piece);
        engine::Destroy(&piece->gameObject());
    }
}

void UIConfetti::Burst() {
    Clear();
    const engine::Vector3 origin = transform().position();
    // Positions are screen pixels; speeds are laid out for the 1334-unit-high reference screen.
    auto* own = GetComponent<engine::RectTransform>();
    const engine::Rect screen =
        own != nullptr ? own->ScreenRect() : engine::Rect(0.0f, 0.0f, 750.0f, 1334.0f);
    const float width = screen.width, height = screen.height;
    // Scale from the reference height: a screen 2668 high gives k = 2, doubling speeds and gravity
    // together so the arc keeps its shape. The fallback rect gives k = 1.
    const float k = height / 1334.0f;
    for (int i = 0; i < kPieces; ++i) {
        // Even pieces start on the left and odd ones on the right, 22 a side. Every fifth piece is
        // a star, which makes 9 of the 44.
        const bool left = i % 2 == 0;
        const bool star = i % 5 == 0;
        // The 6 is the length of kColours; change both together or some colours go unused or the
        // index runs past the end.
        const engine::Color colour = engine::Color::Hex(kColours[static_cast<std::size_t>(i) % 6]);
        // Stars have a fixed size and draw no random numbers here; paper draws two, for 14 to 24
        // wide and 22 to 34 high.
        const engine::Vector2 size =
            star ? engine::Vector2{34.0f, 34.0f}
                 : engine::Vector2{14.0f + 10.0f * Next(m_seed), 22.0f + 12.0f * Next(m_seed)};
        engine::Image* piece = Piece(gameObject(), star ? "star" : "rect", size, colour);
        engine::Transform& t = piece->transform();
        // Shot from a lower corner up and inwards, then falling under gravity.
        const engine::Vector3 from{origin.x + (left ? -0.42f : 0.42f) * width, origin.y - 0.25f * height,
                                   0.0f};
        // Sideways speed is 120 to 500 towards the middle and upward speed 900 to 1600, before k.
        // With gravity at 1500 the slowest piece peaks after 0.6 s, 270 above its start, and the
        // fastest after about 1.07 s, some 853 above.
        const float vx = (left ? 1.0f : -1.0f) * (120.0f + 380.0f * Next(m_seed)) * k;
        const float vy = (900.0f + 700.0f * Next(m_seed)) * k;
        const float gravity = -1500.0f * k;
        const float spin = (Next(m_seed) - 0.5f) * 1400.0f;
        const float delay = 0.12f * Next(m_seed);
        t.SetPosition(from);
        // Transparent from the start, so a piece waiting out its delay does not show in the
        // corner.
        piece->SetColor(colour.WithAlpha(0.0f));
        engine::Ref<engine::GameObject> ref(&piece->gameObject());
        // The tween only supplies progress s from 0 to 1. It has to stay linear, since s *
        // kSeconds is used as real flight time and any other ease would bend the fall.
        engine::Tweens::DoFloat(
            engine::Ref<engine::Object>(&piece->gameObject()), [] { return 0.0f; },
            [ref, from, vx, vy, gravity, spin, colour](float s) {
                if (!ref) {
                    return;
                }
                const float t = s * kSeconds;
                // The position is computed from the start point each time rather than added up, so
                // the path does not depend on the frame rate.
                ref->transform().SetPosition(
                    {from.x + vx * t, from.y + vy * t + 0.5f * gravity * t * t, 0.0f});
                ref->transform().SetLocalEulerAngles({0.0f, 0.0f, spin * t});
                // Fades in over the first twelfth of the flight and out over the last quarter: at
                // s = 0.9 the first factor is capped at 1 and the second gives 0.4.
                const float alpha = std::min(1.0f, s * 12.0f) * std::min(1.0f, (1.0f - s) * 4.0f);
                if (auto* image = ref->GetComponent<engine::Image>()) {
                    image->SetColor(colour.WithAlpha(alpha));
                }
            },
            1.0f, kSeconds)
            .SetEase(engine::Ease::Linear)
            .SetDelay(delay)
            .SetUpdate(true)
            .OnComplete([ref] {
                if (ref) {
                    engine::Destroy(ref.Get());
                }
            });
    }
    engine::GameObject* target = counter.Get();
    // The paper is already flying by now; a missing or hidden counter only drops the stars.
    if (target == nullptr || !target->activeInHierarchy()) {
        return;
    }
    engine::Ref<engine::GameObject> punch(target);
    for (int i = 0; i < kStars; ++i) {
        engine::Image* star = Piece(gameObject(), "star", {60.0f, 60.0f}, engine::Color::Hex(0xffd23f));
        engine::Transform& t = star->transform();
        // Spreads the stars over an arc from 27 to 153 degrees, right to left, with the middle one
        // at the top. The divisor needs kStars to be at least 2.
        const float a = 3.14159f * (0.15f + 0.7f * static_cast<float>(i) / (kStars - 1));
        t.SetPosition(
            {origin.x + std::cos(a) * 160.0f * k, origin.y + 0.22f * height + std::sin(a) * 60.0f * k, 0.0f});
        t.SetLocalScale(engine::Vector3::Zero());
        // Stars leave 0.09 s apart. Each grows for 0.2 s and sets off 0.25 s after it began to
        // grow, so the first lands at 1.2 s and the last at 1.56 s.
        const float delay = 0.25f + 0.09f * static_cast<float>(i);
        engine::Tweens::DoScale(t, engine::Vector3::One(), 0.2f)
            .SetDelay(delay)
            .SetEase(engine::Ease::OutBack, 2.5f)
            .SetUpdate(true);
        engine::Ref<engine::GameObject> ref(&star->gameObject());
        // The counter's position is read once, here; a counter that moves later is not followed.
        engine::Tweens::DoMove(t, target->transform().position(), kStarSeconds)
            .SetDelay(delay + 0.25f)
            .SetEase(engine::Ease::InCubic)
            .SetUpdate(true)
            .OnComplete([ref, punch] {
                if (ref) {
                    engine::Destroy(ref.Get());
                }
                if (punch) {
                    engine::Transform& c = punch->transform();
                    // Landings are 0.09 s apart but a punch lasts 0.3 s, so the earlier one is
                    // stopped before the scale is set again. The counter is taken to rest at scale
                    // one.
                    engine::Tweens::KillTweensOf(c);
                    c.SetLocalScale(engine::Vector3::One() * 1.35f);
                    engine::Tweens::DoScale(c, engine::Vector3::One(), 0.3f)
                        .SetEase(engine::Ease::OutBack, 3.0f)
                        .SetUpdate(true);
                }
            });
    }
}

} // namespace game
