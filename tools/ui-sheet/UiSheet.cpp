/*
 * Builds a static interface sheet in code and reports where its texts land on screen. Small
 * helpers create an anchored rectangle and attach an image or a text to it; Build calls them with
 * fixed positions in canvas units and adds the texts to be checked to m_texts. Creation order
 * matters, because a later sibling is drawn over an earlier one. TextRectsJson then reads the
 * rectangles through the stored Text pointers, so it has to run after Build and while those
 * objects still exist: main calls it after the backend's Run and before World::Reset.
 */
#include "tools/ui-sheet/UiSheet.h"

#include <cstdio>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/ModelBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/LanguageTable.h"
#include "game/ui/text/FontSlots.h"

namespace uisheet {
namespace {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;
using engine::Vector2;

// Font of each language (a sheet code), as the game's font slots name them; mixed texts take
// the other slot's own face.
std::string FontFor(const std::string& lang) {
    // A code the table does not know gives a null row and falls back to kOtherFont, so an unlisted
    // language still gets a font name.
    const game::LanguageRow* row = game::LanguageTable::Shipped().FindSheetCode(lang);
    return row != nullptr ? game::FontSlots::DefaultFontName(*row) : std::string(game::FontSlots::kOtherFont);
}

// An element anchored at `anchor` of its parent (reference canvas units, y up).
RectTransform* Rect(const char* name, engine::Component* parent, Vector2 position, Vector2 size,
                    Vector2 anchor = {0.5f, 0.5f}) {
    engine::GameObject* o = engine::GameObject::Create(name, &parent->transform());
    auto* rt = o->AddComponent<RectTransform>();
    // Both anchors are the same point, so the size delta is the element's full size and the
    // position is an offset from that point. With the default anchor, {0, 0} is the centre of the
    // parent.
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// Any component can be the parent, since only its transform is used; passing an Image nests the
// new element in it and makes the position relative to that image's centre.
Image* MakeImage(const char* name, engine::Component* parent, Vector2 position, Vector2 size, Color colour,
                 const char* sprite = "") {
    Image* image = Rect(name, parent, position, size)->gameObject().AddComponent<Image>();
    image->SetColor(colour);
    image->SetSprite(sprite);
    return image;
}

// The language code only selects the font; the text itself is used as given.
Text* MakeText(const char* name, engine::Component* parent, Vector2 position, Vector2 size,
               const std::string& text, int fontSize, Color colour, const std::string& lang,
               TextAnchor alignment = TextAnchor::MiddleCenter) {
    Text* t = Rect(name, parent, position, size)->gameObject().AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetColor(colour);
    t->SetFont(FontFor(lang));
    t->SetAlignment(alignment);
    // Labels lie over the images they belong to, so they are kept out of raycasts and cannot take
    // a hit meant for the button below.
    t->SetRaycastTarget(false);
    return t;
}

// A button: a soft darker base under the face gives it a pressable look.
Image* MakeButton(const char* name, engine::Component* parent, Vector2 position, Vector2 size, Color face,
                  Color base, const char* sprite) {
    // The base is created first and sits 8 units lower, so the face covers all but its bottom
    // edge. Both are children of the same parent, and the face is returned so that labels and
    // icons can be attached to it.
    MakeImage("Base", parent, {position.x, position.y - 8.0f}, size, base, sprite);
    return MakeImage(name, parent, position, size, face, sprite);
}

} // namespace

// Creates the objects from back to front and appends to m_texts without clearing it, so call it
// once per UiSheet. The price and the chip labels are not added, which keeps them out of the JSON.
void UiSheet::Build() {
    const Color ink = Color::Hex(0x3d3553);
    const Color white = Color::Hex(0xffffff);

    engine::GameObject* root = engine::GameObject::Create("Sheet Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>(); // 750 × 1334 reference, fit width
    auto* canvas = root->GetComponent<engine::Canvas>();

    auto* backdrop = Rect("Backdrop", canvas, {}, {})->gameObject().AddComponent<Image>();
    // Replaces the zero size passed above: the backdrop covers the whole canvas, whatever height
    // fitting the width leaves it.
    backdrop->rectTransform()->StretchToParent();
    backdrop->SetColor(Color::Hex(0xfff4e0));

    // Title bar.
    MakeImage("Title Bar", canvas, {0, 580}, {690, 110}, Color::Hex(0xffb4a2), "round:36");
    Text* title = MakeText("Title", canvas, {0, 584}, {640, 100}, "PetPen UI", 60, white, "en");
    m_texts.push_back({"Title", "en", title});

    // The five greetings on a white card, each behind a coloured dot.
    MakeImage("Card Shadow", canvas, {0, 262}, {690, 470}, Color::Hex(0xe9d8c0), "round:40");
    Image* card = MakeImage("Card", canvas, {0, 272}, {690, 470}, white, "round:40");
    struct Greeting {
        const char* name;
        const char* lang;
        const char* text;
        std::uint32_t dot;
    };
    static constexpr Greeting kGreetings[] = {
        {"Korean", "ko", "안녕하세요 펫펜", 0xff8fa3}, {"English", "en", "Hello PetPen", 0x8ecae6},
        {"Japanese", "ja", "こんにちは", 0xffd166},    {"Simplified", "sc", "你好宠物", 0x9bd77a},
        {"Traditional", "tc", "你好寵物", 0xc3a6ff},
    };
    // The count must match kGreetings. Rows run from y = 180 down to 180 - 4 * 88 = -172 around
    // the card's centre; a sixth at -260 would fall below the card's lower edge at -235.
    for (int i = 0; i < 5; ++i) {
        const float y = 180.0f - static_cast<float>(i) * 88.0f;
        const Greeting& g = kGreetings[i];
        MakeImage("Dot", card, {-280, y}, {52, 52}, Color::Hex(g.dot), "circle");
        Text* t = MakeText(g.name, card, {50, y}, {540, 80}, g.text, 50, ink, g.lang, TextAnchor::MiddleLeft);
        m_texts.push_back({g.name, g.lang, t});
    }

    // Buttons: a wide pill, a rounded one, a pet on a purchase button and round icon buttons.
    Image* play = MakeButton("Play Button", canvas, {-205, -40}, {260, 120}, Color::Hex(0x7bd389),
                             Color::Hex(0x4fa760), "pill");
    Text* playLabel = MakeText("Play Label", play, {0, 4}, {240, 100}, "플레이", 52, white, "ko");
    m_texts.push_back({"Play Label", "ko", playLabel});
    Image* shop = MakeButton("Shop Button", canvas, {55, -40}, {200, 120}, Color::Hex(0xffa8c5),
                             Color::Hex(0xe07a9e), "");
    Text* shopLabel = MakeText("Shop Label", shop, {0, 4}, {180, 100}, "商店", 52, white, "sc");
    m_texts.push_back({"Shop Label", "sc", shopLabel});
    // The pen's light shades the pet as it would in the pen.
    engine::GameObject* sun = engine::GameObject::Create("Sheet Light");
    // The light has no parent, so its angles are world angles and do not follow the canvas.
    sun->transform().SetLocalEulerAngles({55, -30, 0});
    sun->AddComponent<engine::Light>();
    Image* buy = MakeButton("Pet Button", canvas, {265, -40}, {150, 140}, Color::Hex(0xbfe3ff),
                            Color::Hex(0x7fb4e0), "round:32");
    // The cat faces +z; turned towards the viewer, a little to the side. About 115 units tall.
    engine::GameObject* cat = engine::ModelBuilder::Load("Models/Cat", &buy->transform());
    // The cat is a child of the button face, so offset and scale are in canvas units: from -58 its
    // 115 units reach about 57, under the face's top edge at 70.
    cat->transform().SetLocalPosition({0, -58, 0});
    cat->transform().SetLocalEulerAngles({-12, 155, 0});
    cat->transform().SetLocalScale({92, 92, 92});
    // Drawn after the cat, so in front of its feet.
    Image* price = MakeImage("Price Tag", buy, {0, -56}, {96, 36}, Color::Hex(0xffd166), "pill");
    MakeText("Price", price, {0, 1}, {90, 34}, "120", 28, ink, "en");
    const char* icons[] = {"star", "heart", "arrow:left", "arrow:right"};
    const std::uint32_t iconColours[] = {0xffc94d, 0xff6b8b, 0x6bb7ff, 0x6bb7ff};
    // The count must match both icons and iconColours. The centres are x = -255, -85, 85 and 255,
    // which leaves 50 units between the 120-unit buttons.
    for (int i = 0; i < 4; ++i) {
        const float x = -255.0f + static_cast<float>(i) * 170.0f;
        Image* b =
            MakeButton("Icon Button", canvas, {x, -190}, {120, 120}, white, Color::Hex(0xe9d8c0), "circle");
        MakeImage("Icon", b, {0, 0}, {72, 72}, Color::Hex(iconColours[i]), icons[i]);
    }

    // A purchase-style bar filled to 65 %, and a radial gauge at 70 %.
    MakeImage("Bar Back", canvas, {-95, -320}, {440, 64}, Color::Hex(0xe6dccd), "pill");
    Image* bar = MakeImage("Bar Fill", canvas, {-95, -320}, {440, 64}, Color::Hex(0xffb347), "pill");
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    // The image keeps its full 440 units and shows 0.65 * 440 = 286 of them. The label's "65%" is
    // a separate literal, so change the two together.
    bar->SetFillAmount(0.65f);
    Text* percent = MakeText("Bar Label", canvas, {-95, -318}, {440, 64}, "65%", 40, ink, "en");
    m_texts.push_back({"Bar Label", "en", percent});
    MakeImage("Gauge Back", canvas, {245, -330}, {150, 150}, Color::Hex(0xe6dccd), "circle");
    Image* gauge = MakeImage("Gauge", canvas, {245, -330}, {150, 150}, Color::Hex(0x7bd389), "circle");
    gauge->SetType(Image::Type::Filled);
    gauge->SetFillMethod(Image::FillMethod::Radial360);
    gauge->SetFillOrigin(2);
    gauge->SetFillAmount(0.7f);
    // This disc has the backdrop's colour and turns the gauge into a ring (150 - 104) / 2 = 23
    // units thick. It must come after the gauge and before the label.
    MakeImage("Gauge Hole", canvas, {245, -330}, {104, 104}, Color::Hex(0xfff4e0), "circle");
    Text* level = MakeText("Gauge Label", canvas, {245, -328}, {100, 80}, "7", 48, ink, "en");
    m_texts.push_back({"Gauge Label", "en", level});

    // Wrapped paragraphs: Latin at spaces, Japanese between characters; a faded card.
    Image* note = MakeImage("Note", canvas, {-170, -490}, {350, 170}, Color::Hex(0xd7f0ff), "round:28");
    Text* english =
        MakeText("Wrapped English", note, {0, 0}, {310, 150}, "Merge two twins to get a brand new pet!", 30,
                 ink, "en", TextAnchor::MiddleCenter);
    m_texts.push_back({"Wrapped English", "en", english});
    Image* faded = MakeImage("Faded Note", canvas, {185, -490}, {320, 170}, Color::Hex(0xffe08a), "round:28");
    // The group's alpha applies to the card and to its children, so the Japanese text fades with
    // it.
    faded->gameObject().AddComponent<engine::CanvasGroup>()->SetAlpha(0.85f);
    Text* japanese = MakeText("Wrapped Japanese", faded, {0, 0}, {280, 150},
                              "同じペットを二匹合わせると、新しいペットが生まれます。", 28, ink, "ja");
    m_texts.push_back({"Wrapped Japanese", "ja", japanese});

    // A clipped strip of chips with the same characters in each region's glyph forms; the
    // last chip runs past the mask and is cut at its edge.
    Image* strip = MakeImage("Strip", canvas, {0, -618}, {690, 52}, Color::Hex(0xf1e6d6), "pill");
    RectTransform* viewport = Rect("Viewport", strip, {0, 0}, {620, 52});
    // The mask clips the viewport's children, not the strip behind it, so the chips must be
    // parented to the viewport.
    viewport->gameObject().AddComponent<engine::RectMask2D>();
    static constexpr const char* kChipLangs[] = {"ja", "sc", "tc", "ko", "en"};
    for (int i = 0; i < 5; ++i) {
        // Centres step by 140 from -245, so the fifth is at 315 and spans 251 to 379. The viewport
        // ends at 310, which leaves 59 of that chip's 128 units visible.
        Image* chip = MakeImage("Chip", viewport, {-245.0f + static_cast<float>(i) * 140.0f, 0}, {128, 38},
                                Color::Hex(i % 2 == 0 ? 0xffb4a2 : 0x8ecae6), "pill");
        const std::string lang = kChipLangs[i];
        Text* t = MakeText("Chip Label", chip, {0, 0}, {116, 38}, lang + " 骨直角", 28, white, lang);
        t->SetBestFit(true);
        // Best fit picks a size from 12 to 28 that fits the 116 by 38 box, so the label may come
        // out smaller than the 28 asked for.
        t->SetBestFitRange(12, 28);
    }
}

// Rectangles are read at the time of the call, so they reflect the current layout and window size.
// With no texts recorded the result is {"texts": []}.
std::string UiSheet::TextRectsJson() const {
    std::string out = "{\"texts\": [";
    for (std::size_t i = 0; i < m_texts.size(); ++i) {
        const engine::Rect r = m_texts[i].text->rectTransform()->ScreenRect();
        char buf[256];
        // Names and codes are written unescaped and snprintf cuts an entry at 255 characters, so
        // keep names short and free of quotes and backslashes.
        std::snprintf(buf, sizeof buf,
                      "%s{\"name\": \"%s\", \"lang\": \"%s\", \"rect\": [%.1f, %.1f, %.1f, %.1f]}",
                      i == 0 ? "" : ", ", m_texts[i].name.c_str(), m_texts[i].lang.c_str(), r.x, r.y, r.width,
                      r.height);
        out += buf;
    }
    return out + "]}";
}

} // namespace uisheet
