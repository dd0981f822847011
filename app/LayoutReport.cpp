/*
 * Describes what is on screen at the moment of the call as one JSON object, and writes such text
 * to a file. Json collects the interface's draw list once and derives the texts and models from
 * it, then asks the world for buttons, scroll views, pets, trophies, the toast and open popups.
 * Full-screen dims found in the draw list decide which texts are marked as covered and which
 * models are left out. Boxes are given in screen pixels as left, bottom, width and height. The
 * JSON is streamed by hand, so each section must open, separate and close its own entries.
 */
#include "app/LayoutReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/backend/gl/UiRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIDrawList.h"
#include "game/data/JsonText.h"
#include "game/ui/main/UIMain.h"
#include "game/ui/reset/ResetRewardModels.h"
#include "game/ui/widgets/UIToastMessage.h"
#include "game/world/AnimalComponent.h"
#include "game/world/TumbleAnimalSystem.h"

namespace app {
namespace {

// A pet model's height in its own units (before the template's scale).
constexpr float kPetHeight = 1.35f;

std::string Quoted(const std::string& text) {
    return game::JsonText::Quote(text);
}

// JSON has no notation for infinity or NaN, so such values are written as 0.0. One decimal is
// kept: 12.34 becomes 12.3.
std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", std::isfinite(v) ? v : 0.0f);
    return text;
}

std::string Box(const engine::Rect& r) {
    return "[" + Number(r.x) + "," + Number(r.y) + "," + Number(r.width) + "," + Number(r.height) + "]";
}

// An object already marked for destruction counts as hidden even while it is still active in the
// hierarchy.
bool IsShown(const engine::GameObject& go) {
    return !go.IsDestroying() && go.activeInHierarchy();
}

// The control a text belongs to: its nearest ancestor (or itself) with a button.
const engine::Button* OwningButton(const engine::GameObject& go) {
    for (const engine::Transform* t = &go.transform(); t != nullptr; t = t->parent()) {
        if (const auto* button = t->gameObject().GetComponent<engine::Button>()) {
            return button;
        }
    }
    return nullptr;
}

// Walks up from element and compares addresses, so root counts as within itself and two objects of
// the same name are not mixed up.
bool IsWithin(const engine::GameObject& element, const engine::GameObject& root) {
    for (const engine::Transform* t = &element.transform(); t != nullptr; t = t->parent()) {
        if (&t->gameObject() == &root) {
            return true;
        }
    }
    return false;
}

// The ink of a laid-out text inside its rectangle (the layout is relative to the top-left).
engine::Rect Ink(const engine::UIDrawItem& item, const engine::TextLayout::Result& layout) {
    const engine::Rect& box = item.screenRect;
    // The alignment's number is read as a grid of three columns by three rows, counted from the
    // top left: 4 gives column 1 and row 1, the centre, and 8 gives the bottom right. The order of
    // the enum's values must keep to this.
    const int column = static_cast<int>(item.alignment) % 3;
    const int row = static_cast<int>(item.alignment) / 3;
    const float x =
        box.x +
        (column == 0 ? 0.0f : (column == 1 ? (box.width - layout.width) * 0.5f : box.width - layout.width));
    const float top =
        row == 0 ? 0.0f : (row == 1 ? (box.height - layout.height) * 0.5f : box.height - layout.height);
    // top is measured downwards but the screen's y grows upwards, hence the subtraction. A box at
    // y 100 of height 40 with a middle-aligned text 20 high has top 10, so the ink starts at 100 +
    // 40 - 10 - 20 = 110. Text larger than its box gets a negative offset when centred and sticks
    // out equally on both sides.
    return {x, box.y + box.height - top - layout.height, layout.width, layout.height};
}

} // namespace

std::string LayoutReport::Json(engine::UiRenderer& ui, int width, int height, const std::string& screen) {
    std::ostringstream out;
    const engine::ScreenRect safe = engine::Screen::safeArea();
    out << "{\"screen\":" << Quoted(screen) << ",\"width\":" << width << ",\"height\":" << height
        << ",\"safeArea\":[" << Number(safe.x) << "," << Number(safe.y) << "," << Number(safe.width) << ","
        << Number(safe.height) << "]";
    const engine::RenderStats& cost = ui.canvasStats();
    out << ",\"interface\":{\"drawCalls\":" << cost.drawCalls << ",\"triangles\":" << cost.triangles
        << ",\"stateChanges\":" << cost.stateChanges << "}";

    const std::vector<engine::UIDrawItem> items = engine::UIDrawList::Collect();
    // Index of the last full-screen dim (a modal's backdrop): what is drawn before it is covered.
    std::size_t lastDim = 0;
    // Needed beside lastDim, because index 0 could be a real dim or just the starting value.
    bool dimmed = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const engine::UIDrawItem& item = items[i];
        // An image counts as a dim when its alpha is at least 0.2 and its area at least 90 % of
        // the window. At 450x800 that is 324000 square pixels: 450x760 counts and 450x700 does
        // not. Only size and alpha are tested, so an opaque full-screen background counts too.
        // Later matches overwrite earlier ones, which leaves the frontmost.
        if (item.kind == engine::UIDrawItem::Kind::Image && item.color.a >= 0.2f &&
            item.screenRect.width * item.screenRect.height >=
                0.9f * static_cast<float>(width) * static_cast<float>(height)) {
            lastDim = i;
            dimmed = true;
        }
    }
    out << ",\"texts\":[";
    // Tells whether a comma is due. It is set again for each list and must be cleared only after
    // an entry is really written, since skipped items would otherwise leave a stray comma.
    bool first = true;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const engine::UIDrawItem& item = items[index];
        if (item.kind != engine::UIDrawItem::Kind::Text || item.text.empty() || item.object == nullptr ||
            item.color.a <= 0.01f) {
            continue;
        }
        // The ink, fit, line count and pixel size below all come from this one layout, so they
        // agree with each other.
        const engine::TextLayout::Result& layout = ui.LayOut(item);
        const engine::Button* owner = OwningButton(*item.object);
        out << (first ? "" : ",") << "{\"name\":" << Quoted(item.object->name())
            << ",\"text\":" << Quoted(item.text) << ",\"box\":" << Box(item.screenRect)
            << ",\"ink\":" << Box(Ink(item, layout)) << ",\"fits\":" << (layout.fits ? "true" : "false")
            << ",\"lines\":" << layout.lineCount << ",\"px\":" << Number(layout.px)
            << ",\"font\":" << Quoted(item.font)
            << ",\"covered\":" << (dimmed && index < lastDim ? "true" : "false");
        // The control keys are optional: a text outside a button has none of them, and a button
        // without an Image or a RectTransform lacks the shape or the box. Readers of the report
        // must allow for that.
        if (owner != nullptr) {
            const auto* rect = owner->gameObject().GetComponent<engine::RectTransform>();
            out << ",\"control\":" << Quoted(owner->gameObject().name());
            if (const auto* image = owner->gameObject().GetComponent<engine::Image>()) {
                out << ",\"controlShape\":" << Quoted(image->sprite());
            }
            if (rect != nullptr) {
                out << ",\"controlBox\":" << Box(rect->ScreenRect());
            }
        }
        out << "}";
        first = false;
    }
    out << "]";

    // Interface models (pets on plates and buttons) not under a dim: the bounds of each anchor's parts.
    std::vector<std::pair<const engine::GameObject*, engine::Rect>> models;
    // Unlike texts, which stay in the report with a covered flag, models below the last dim are
    // dropped altogether.
    for (std::size_t index = 0; index < items.size(); ++index) {
        const engine::UIDrawItem& item = items[index];
        if (item.kind != engine::UIDrawItem::Kind::Model || item.object == nullptr || item.color.a <= 0.01f ||
            (dimmed && index < lastDim)) {
            continue;
        }
        // Parts that share an anchor are reported as one model; a part without an anchor stands
        // for itself.
        const engine::GameObject* anchor = item.anchor != nullptr ? item.anchor : item.object;
        auto it =
            std::find_if(models.begin(), models.end(), [anchor](const auto& m) { return m.first == anchor; });
        if (it == models.end()) {
            models.emplace_back(anchor, item.screenRect);
        } else {
            const engine::Rect r = it->second;
            // Grows the box to enclose both. Parts at 10,10 sized 20x20 and at 25,5 sized 10x10
            // span x 10 to 35 and y 5 to 30, which gives 10,5,25,25. Entries stay in the order in
            // which their first part was drawn.
            it->second = engine::Rect::MinMax(
                std::min(r.xMin(), item.screenRect.xMin()), std::min(r.yMin(), item.screenRect.yMin()),
                std::max(r.xMax(), item.screenRect.xMax()), std::max(r.yMax(), item.screenRect.yMax()));
        }
    }
    out << ",\"models\":[";
    first = true;
    for (const auto& [anchor, box] : models) {
        out << (first ? "" : ",") << "{\"anchor\":" << Quoted(anchor->name()) << ",\"box\":" << Box(box)
            << "}";
        first = false;
    }
    out << "]";

    // Controls a tap reaches: the frontmost graphic at the centre belongs to the control.
    out << ",\"controls\":[";
    first = true;
    for (engine::Button* button : engine::World::Get().FindObjectsOfType<engine::Button>()) {
        const engine::GameObject& go = button->gameObject();
        const auto* rect = go.GetComponent<engine::RectTransform>();
        if (rect == nullptr || !IsShown(go) || !button->enabled()) {
            continue;
        }
        const engine::Rect box = rect->ScreenRect();
        if (box.width <= 0.0f || box.height <= 0.0f) {
            continue;
        }
        const engine::Vector2 centre(box.x + box.width * 0.5f, box.y + box.height * 0.5f);
        // A button whose centre lies behind something else, such as an open popup, is left out.
        // The front hit may be a label or icon below the button in the hierarchy, so IsWithin is
        // used rather than a plain comparison.
        const auto hits = engine::EventSystem::Get().RaycastAll(centre);
        if (hits.empty() || hits.front().gameObject == nullptr || !IsWithin(*hits.front().gameObject, go)) {
            continue;
        }
        std::string path;
        // Starts at the parent so that the button does not find itself. The nearest enclosing
        // button's name goes into "inside", and an empty string means there is none.
        for (const engine::Transform* t = go.transform().parent(); t != nullptr; t = t->parent()) {
            if (t->gameObject().GetComponent<engine::Button>() != nullptr) {
                path = t->gameObject().name();
                break;
            }
        }
        out << (first ? "" : ",") << "{\"name\":" << Quoted(go.name()) << ",\"box\":" << Box(box)
            << ",\"inside\":" << Quoted(path) << "}";
        first = false;
    }
    out << "]";

    // Scroll views at rest: the viewport and the shown items of their content.
    out << ",\"scrollViews\":[";
    first = true;
    for (const engine::ScrollRect* scroll : engine::World::Get().FindObjectsOfType<engine::ScrollRect>()) {
        const engine::RectTransform* view = scroll->viewport();
        const engine::RectTransform* content = scroll->content();
        if (view == nullptr || content == nullptr || !IsShown(scroll->gameObject())) {
            continue;
        }
        out << (first ? "" : ",") << "{\"name\":" << Quoted(scroll->gameObject().name())
            << ",\"viewport\":" << Box(view->ScreenRect()) << ",\"items\":[";
        bool firstItem = true;
        // Only direct children of the content are listed, and their boxes are not clipped to the
        // viewport, so items scrolled out of view appear as well.
        for (int i = 0; i < content->transform().childCount(); ++i) {
            const engine::GameObject& item = content->transform().GetChild(i)->gameObject();
            const auto* rect = item.GetComponent<engine::RectTransform>();
            if (rect == nullptr || !IsShown(item)) {
                continue;
            }
            out << (firstItem ? "" : ",") << "{\"name\":" << Quoted(item.name())
                << ",\"box\":" << Box(rect->ScreenRect()) << "}";
            firstItem = false;
        }
        out << "]}";
        first = false;
    }
    out << "]";

    // Pets in the pen, where the pen camera shows them.
    out << ",\"pets\":[";
    first = true;
    const game::UIMain* main = engine::World::Get().FindObjectOfType<game::UIMain>();
    // Stays null when there is no UIMain or it has no camera. The pets and trophies are then
    // written as empty lists, so their keys are present either way.
    const engine::Camera* camera = main != nullptr ? main->camera.Get() : nullptr;
    if (camera != nullptr) {
        for (const game::AnimalComponent* pet :
             engine::World::Get().FindObjectsOfType<game::AnimalComponent>()) {
            const engine::GameObject& go = pet->gameObject();
            // Pets drawn as part of the interface carry the same component; they belong to the
            // models list above.
            if (!IsShown(go) || engine::UIDrawList::IsInterfaceModel(go)) {
                continue;
            }
            const engine::Vector3 p = camera->WorldToScreenPoint(go.transform().position());
            // The body on screen, roughly: as wide as tall, from the feet to the head.
            const engine::Vector3 head = camera->WorldToScreenPoint(
                go.transform().position() +
                engine::Vector3{0.0f, kPetHeight * go.transform().lossyScale().y, 0.0f});
            // The height is the distance on screen between the projected feet and head, never
            // below 0. With feet at 200,300 and a height of 100 the box is 155,300,90,100: 0.45 of
            // the height to each side of the feet.
            const float tall = std::max(head.y - p.y, 0.0f);
            out << (first ? "" : ",") << "{\"id\":" << pet->ID << ",\"at\":[" << Number(p.x) << ","
                << Number(p.y) << "],\"box\":" << Box({p.x - tall * 0.45f, p.y, tall * 0.9f, tall})
                << ",\"controllable\":" << (pet->isControllable ? "true" : "false") << "}";
            first = false;
        }
    }
    out << "]";

    // Rebirth trophies standing in the world (not the popup's preview), where the camera shows them.
    out << ",\"trophies\":[";
    first = true;
    if (camera != nullptr) {
        for (const game::ResetRewardModels* row :
             engine::World::Get().FindObjectsOfType<game::ResetRewardModels>()) {
            if (!IsShown(row->gameObject()) || !row->camera) {
                continue;
            }
            for (const auto& ref : row->resetRewardModels) {
                const engine::GameObject* model = ref.Get();
                // The model being revealed is passed over, along with empty references and hidden
                // models.
                if (model == nullptr || !IsShown(*model) || model == row->revealing()) {
                    continue;
                }
                const engine::Vector3 feet = model->transform().position();
                const float s = model->transform().lossyScale().y;
                const engine::Vector3 a = camera->WorldToScreenPoint(feet);
                const engine::Vector3 b = camera->WorldToScreenPoint(
                    feet + engine::Vector3{0.0f, game::ResetRewardModels::kModelHeight * s, 0.0f});
                // Same method as for the pets, with the trophy's own model height and a narrower
                // box: a height of 100 gives a width of 70, centred on the feet.
                const float tall = std::max(b.y - a.y, 0.0f);
                out << (first ? "" : ",") << "{\"name\":" << Quoted(model->name())
                    << ",\"box\":" << Box({a.x - tall * 0.35f, a.y, tall * 0.7f, tall}) << "}";
                first = false;
            }
        }
    }
    out << "]";

    // A toast on screen: the pill it is drawn in.
    out << ",\"toasts\":[";
    // The list holds one entry at most, so no comma handling is needed. A toast without a text
    // object is still reported, with an empty text.
    if (const game::UIToastMessage* toast =
            game::UIToastMessage::HasInstance() ? game::UIToastMessage::Instance() : nullptr;
        toast != nullptr && toast->textParent && IsShown(*toast->textParent) && toast->background) {
        out << "{\"text\":" << Quoted(toast->textMessage ? toast->textMessage->text() : std::string())
            << ",\"box\":" << Box(toast->background->ScreenRect()) << "}";
    }
    out << "]";
    // penArea and state are left out entirely when there is no free area or no pen system, unlike
    // the lists, which are written even when empty.
    if (engine::Rect free; main != nullptr && main->GetPenFreeArea(free)) {
        out << ",\"penArea\":" << Box(free);
    }
    if (const game::TumbleAnimalSystem* pen =
            game::TumbleAnimalSystem::HasInstance() ? game::TumbleAnimalSystem::Instance() : nullptr;
        pen != nullptr) {
        // Written as a bare number, so renumbering the states changes what existing readers of the
        // report see.
        out << ",\"state\":" << static_cast<int>(pen->State);
    }
    // The main screen's popups open in this frame, by their registered names.
    out << ",\"popups\":[";
    first = true;
    if (main != nullptr) {
        for (const game::MainScreenPopups::Entry& entry : main->Popups().Entries()) {
            if (entry.popup && entry.popup->IsOpen()) {
                out << (first ? "" : ",") << Quoted(entry.traits.name);
                first = false;
            }
        }
    }
    out << "]";
    out << "}\n";
    return out.str();
}

// Replaces a file that is already there; binary mode keeps the line ending the same on each
// platform. Folders are not created: if the path cannot be opened, the write does nothing and the
// result is false.
bool LayoutReport::Write(const std::string& path, const std::string& json) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << json;
    return static_cast<bool>(file);
}

} // namespace app
