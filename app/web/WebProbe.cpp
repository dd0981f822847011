/*
 * Lets a test drive and observe the running game from the web page: commands come in as short
 * strings, and the game's state goes out as one JSON object. Act keeps the outcome of copying,
 * opening and picking in members, which Json reports later, so a test sends a command and then
 * reads the state. AfterFrame feeds the page times that Json prints. Buttons and pets are listed
 * with the point to press, after checking that a press there would reach them.
 */
#include "app/web/WebProbe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <variant>
#include <vector>

#include "app/PetPressPoint.h"
#include "engine/backend/web/IndexedDbPrefsStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Device.h"
#include "engine/platform/ImagePicker.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ObjectNames.h"
#include "game/data/AnimalListObject.h"
#include "game/data/JsonText.h"
#include "game/profile/UserManager.h"
#include "game/services/AnalyticsController.h"
#include "game/world/AnimalComponent.h"
#include "game/world/STATE.h"
#include "game/world/TumbleAnimalSystem.h"
#include "game/world/TumbleTouchSystem.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// The switch has no default; a value outside the listed states falls through to "?", so the JSON
// still gets a string.
const char* StateName(game::STATE state) {
    switch (state) {
    case game::STATE::VALID:
        return "VALID";
    case game::STATE::MENU:
        return "MENU";
    case game::STATE::TUTORIAL:
        return "TUTORIAL";
    case game::STATE::GAME:
        return "GAME";
    case game::STATE::CLEAR:
        return "CLEAR";
    case game::STATE::FAIL:
        return "FAIL";
    case game::STATE::PAUSE:
        return "PAUSE";
    }
    return "?";
}

// Accepts null, and counts an object already being destroyed as not shown even if it is still
// active.
bool IsShown(const GameObject* go) {
    return go != nullptr && !go->IsDestroying() && go->activeInHierarchy();
}

// Climbs from the element itself, so the root counts as within itself. A ray that hits a label
// inside a button therefore still counts as hitting the button.
bool IsWithin(const GameObject& element, const GameObject& root) {
    for (const engine::Transform* t = &element.transform(); t != nullptr; t = t->parent()) {
        if (&t->gameObject() == &root) {
            return true;
        }
    }
    return false;
}

// NaN and infinity become 0, since JSON has no way to write them. The digits are significant
// digits, not decimals: 1234567 with the default 6 comes out as 1.23457e+06, which is still a
// valid JSON number.
std::string Number(double value, int digits = 6) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, std::isfinite(value) ? value : 0.0);
    return text;
}

// The camera the touch system casts its rays with.
const engine::Camera* PenCamera(const game::TumbleAnimalSystem* pen) {
    // Null without a touch system, which leaves the pet list in Json empty. During the tutorial
    // its own camera is preferred when set; otherwise the touch system's camera is used, and the
    // main camera is the last resort.
    const auto* touch = engine::World::Get().FindObjectOfType<game::TumbleTouchSystem>();
    if (touch == nullptr) {
        return nullptr;
    }
    if (pen != nullptr && pen->IsTutorial() && touch->tutorialCam) {
        return touch->tutorialCam.Get();
    }
    return touch->cam ? touch->cam.Get() : engine::Camera::main();
}

// A screen point (pixels, origin bottom-left) where a press picks the pet, or none.
bool PressPoint(game::AnimalComponent& pet, const engine::Camera& camera, const game::TumbleAnimalSystem& pen,
                Vector2& out) {
    // When no point is found, out keeps its old value, so callers must check the result before
    // reading it.
    const std::optional<Vector2> point = PetPressPoint::Find(pet, camera, pen.Is3DTutorial());
    if (point) {
        out = *point;
    }
    return point.has_value();
}

bool IsMenuTappable() {
    if (!game::TumbleAnimalSystem::HasInstance() ||
        game::TumbleAnimalSystem::Instance()->State != game::STATE::MENU) {
        return false;
    }
    for (const auto& object : engine::World::Get().Objects()) {
        if (object->name() != game::ObjectNames::kPlayButton || !IsShown(object.get())) {
            continue;
        }
        const auto* button = object->GetComponent<engine::Button>();
        const auto* rect = object->GetComponent<engine::RectTransform>();
        if (button == nullptr || rect == nullptr || !button->IsInteractable()) {
            continue;
        }
        // The first shown, interactable Play button decides the answer; later ones are not looked
        // at. Its centre must be hit front-most, so a panel lying over the button makes the menu
        // count as not tappable.
        const auto hits = engine::EventSystem::Get().RaycastAll(rect->ScreenRect().center());
        return !hits.empty() && hits.front().gameObject != nullptr &&
               IsWithin(*hits.front().gameObject, *object);
    }
    return false;
}

} // namespace

void WebProbe::Act(const std::string& what) {
    // Commands with an argument are matched by prefix and the rest is passed on: "copy:hello" puts
    // "hello" on the clipboard. A string that matches no branch does nothing.
    if (what.rfind("copy:", 0) == 0) {
        m_copied = engine::Clipboard::SetText(what.substr(5));
    } else if (what.rfind("open:", 0) == 0) {
        // The test's own server is plain http on 127.0.0.1.
        m_opened = engine::Device::OpenURL(what.substr(5), {"http"});
    } else if (what == "save") {
        // A key the game never reads, so a test can make a save happen at will.
        engine::Prefs::SetString("webprobe.save", std::to_string(++m_saves));
    } else if (what.rfind("event:", 0) == 0) {
        // An analytics event of the test's naming, so a test can make events happen at will.
        if (game::AnalyticsController::HasInstance()) {
            game::AnalyticsController::Instance()->LogAnalyticsEvent(what.substr(6));
        }
    } else if (what == "pick") {
        // Emptied before the picker opens, so an empty string in the JSON means no answer yet
        // rather than the result of an earlier pick.
        m_picked.clear();
        // The callback writes through this, so the probe has to outlive a pick that is still
        // pending.
        engine::ImagePicker::Pick([this](engine::ImagePick pick) {
            // Indexed by the numeric value of the outcome, so the order here must match the enum.
            // Outcome 0 with 2048 bytes reads "picked 2048".
            static constexpr const char* kNames[] = {"picked", "canceled", "not-an-image", "unavailable"};
            m_picked =
                std::string(kNames[static_cast<int>(pick.outcome)]) + " " + std::to_string(pick.bytes.size());
        });
    }
}

void WebProbe::AfterFrame(double pageMilliseconds) {
    // A negative time means not recorded yet, so only the first frame sets it.
    if (m_firstFrameMs < 0.0) {
        m_firstFrameMs = pageMilliseconds;
    }
    m_lastPageMs = pageMilliseconds;
    // The time test comes first, so the search and raycast stop once the menu has been tappable;
    // the recorded time then stays, even if the menu is covered later.
    if (m_menuReadyMs < 0.0 && IsMenuTappable()) {
        m_menuReadyMs = pageMilliseconds;
    }
}

std::string WebProbe::Json() const {
    // A ratio that is unset or not positive counts as 1, which keeps the divisions below defined.
    const float ratio = m_pixelRatio > 0.0f ? m_pixelRatio : 1.0f;
    const float height = static_cast<float>(engine::Screen::height());
    // Turns pixels with the origin at the bottom left into page units with the origin at the top
    // left. With a height of 1600 and a ratio of 2, the point (300, 400) becomes [150,600].
    const auto css = [&](Vector2 p) {
        return "[" + Number(p.x / ratio) + "," + Number((height - p.y) / ratio) + "]";
    };
    std::ostringstream out;
    out << "{\"scene\":" << game::JsonText::Quote(engine::SceneManager::ActiveSceneName());
    out << ",\"frame\":" << engine::Time::frameCount();
    out << ",\"clock\":" << Number(engine::Time::unscaledTime()) << ",\"pageMs\":" << Number(m_lastPageMs);
    out << ",\"firstFrameMs\":" << Number(m_firstFrameMs) << ",\"menuReadyMs\":" << Number(m_menuReadyMs);
    const game::TumbleAnimalSystem* pen =
        game::TumbleAnimalSystem::HasInstance() ? game::TumbleAnimalSystem::Instance() : nullptr;
    // An empty string means there is no pen, which differs from "?" for a state without a name.
    out << ",\"state\":\"" << (pen != nullptr ? StateName(pen->State) : "") << "\"";
    out << ",\"unsaved\":" << (engine::Prefs::HasUnsavedChanges() ? "true" : "false");
    out << ",\"copied\":" << (m_copied ? "true" : "false");
    out << ",\"opened\":" << (m_opened ? "true" : "false");
    out << ",\"picked\":" << game::JsonText::Quote(m_picked);
    out << ",\"paused\":" << (engine::Application::IsPaused() ? "true" : "false");
    out << ",\"installId\":" << game::JsonText::Quote(engine::Device::UniqueIdentifier());
    out << ",\"level\":" << (game::UserManager::HasInstance() ? game::UserManager::Instance()->Level() : 0);
    // Screen size and safe area go out as the engine gives them; only the "at" points pass through
    // css.
    const engine::ScreenRect safe = engine::Screen::safeArea();
    out << ",\"screen\":[" << engine::Screen::width() << "," << engine::Screen::height() << "]";
    out << ",\"pixelRatio\":" << Number(ratio);
    out << ",\"safeArea\":[" << Number(safe.x) << "," << Number(safe.y) << "," << Number(safe.width) << ","
        << Number(safe.height) << "]";

    // Buttons a finger reaches: shown, interactable and front-most under their centre.
    out << ",\"buttons\":[";
    bool first = true;
    for (const auto& object : engine::World::Get().Objects()) {
        if (!IsShown(object.get())) {
            continue;
        }
        const auto* button = object->GetComponent<engine::Button>();
        const auto* rect = object->GetComponent<engine::RectTransform>();
        if (button == nullptr || rect == nullptr || !button->IsInteractable()) {
            continue;
        }
        const Vector2 centre = rect->ScreenRect().center();
        // The same test as for the Play button: a button whose centre is covered by something else
        // is left out, as a press there would not reach it.
        const auto hits = engine::EventSystem::Get().RaycastAll(centre);
        if (hits.empty() || hits.front().gameObject == nullptr ||
            !IsWithin(*hits.front().gameObject, *object)) {
            continue;
        }
        out << (first ? "" : ",") << "{\"name\":" << game::JsonText::Quote(object->name())
            << ",\"at\":" << css(centre) << "}";
        first = false;
    }
    out << "]";

    // Pets a drag may move now, with the kind their twin shares.
    out << ",\"pets\":[";
    first = true;
    // Without both a pen and a camera the list is written empty, so the key is still there for the
    // reader.
    const engine::Camera* camera = PenCamera(pen);
    if (pen != nullptr && camera != nullptr) {
        const int kinds = game::AnimalListObject::Instance().KindCount();
        for (const game::AnimalMap::Entry& entry : pen->animals.Entries()) {
            // Ids at or beyond the number of kinds are skipped: with 30 kinds, 29 is the last one
            // listed. So are kinds the tutorial blocks at the moment.
            if (entry.id >= kinds || pen->IsBlockedByTutorial(entry.id)) {
                continue;
            }
            for (const engine::Ref<game::AnimalComponent>& ref : entry.pets) {
                game::AnimalComponent* pet = ref.Get();
                if (pet == nullptr || !IsShown(&pet->gameObject()) || !pet->isControllable) {
                    continue;
                }
                Vector2 press;
                // A pet with no point where a press would pick it is left out, so each listed pet
                // comes with a usable position.
                if (!PressPoint(*pet, *camera, *pen, press)) {
                    continue;
                }
                out << (first ? "" : ",") << "{\"id\":" << entry.id << ",\"uid\":" << pet->instanceID
                    << ",\"at\":" << css(press) << "}";
                first = false;
            }
        }
    }
    out << "]";

    // Every saved preference, as a reload should read it back.
    out << ",\"prefs\":{";
    first = true;
    // With any other kind of store the cast gives null and prefs is written as {}.
    if (const auto* store = dynamic_cast<const engine::IndexedDbPrefsStore*>(&engine::Prefs::Store())) {
        for (const auto& [key, value] : store->Values()) {
            out << (first ? "" : ",") << game::JsonText::Quote(key) << ":";
            // Each value carries its type, so an int 1, a float 1 and a string "1" stay distinct.
            // Floats get 9 significant digits, enough to read back the same float, where the
            // default 6 could lose some.
            if (const auto* i = std::get_if<std::int32_t>(&value)) {
                out << "[\"int\"," << *i << "]";
            } else if (const auto* f = std::get_if<float>(&value)) {
                out << "[\"float\"," << Number(static_cast<double>(*f), 9) << "]";
            } else {
                out << "[\"string\"," << game::JsonText::Quote(std::get<std::string>(value)) << "]";
            }
            first = false;
        }
    }
    out << "}";
    out << "}";
    return out.str();
}

} // namespace app
