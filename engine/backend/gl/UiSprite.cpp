/*
 * Turns a sprite name into a shape, radius and direction by string matching alone; it opens no
 * files and keeps no state. Parse lower-cases the name and splits it at the first colon. It tries
 * the part before the colon as an exact keyword, then searches the last path part for a shape
 * word. Whatever matches nothing keeps the struct's defaults.
 */
#include "engine/backend/gl/UiSprite.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {
namespace {

// The first word found wins, in the order left, up, down; anything else, including an empty
// string, points right.
UiSprite::Direction ParseDirection(const std::string& s) {
    if (s.find("left") != std::string::npos) {
        return UiSprite::Direction::Left;
    }
    if (s.find("up") != std::string::npos) {
        return UiSprite::Direction::Up;
    }
    if (s.find("down") != std::string::npos) {
        return UiSprite::Direction::Down;
    }
    return UiSprite::Direction::Right;
}

} // namespace

UiSprite UiSprite::Parse(const std::string& name) {
    UiSprite s;
    if (name.empty()) {
        return s;
    }
    std::string n = name;
    // Going through unsigned char matters: tolower is undefined for negative values, which bytes
    // of non-ASCII names can be.
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::size_t colon = n.find(':');
    const std::string head = n.substr(0, colon);
    const std::string param = colon == std::string::npos ? std::string() : n.substr(colon + 1);
    s.named = true;
    if (head == "rect") {
        s.shape = Shape::Rect;
    } else if (head == "round" || head == "rounded") {
        if (!param.empty()) {
            char* end = nullptr;
            const float r = std::strtof(param.c_str(), &end);
            // "round:8" gives 8, while "round:abc" (nothing consumed) and "round:-4" keep the
            // default radius of 16.
            if (end != param.c_str() && r >= 0.0f) {
                s.radius = r;
            }
        }
    } else if (head == "pill") {
        s.shape = Shape::Pill;
    } else if (head == "circle") {
        s.shape = Shape::Circle;
    } else if (head == "star") {
        s.shape = Shape::Star;
    } else if (head == "heart") {
        s.shape = Shape::Heart;
    } else if (head == "arrow" || head == "play") {
        s.shape = head == "arrow" ? Shape::Arrow : Shape::Play;
        s.direction = ParseDirection(param);
    } else {
        // A sprite of the game's own naming: its last path part's shape word, if any.
        const std::string base =
            n.substr(n.find_last_of('/') == std::string::npos ? 0 : n.find_last_of('/') + 1);
        struct Word {
            const char* word;
            Shape shape;
        };
        static constexpr Word kWords[] = {{"circle", Shape::Circle}, {"dot", Shape::Circle},
                                          {"pill", Shape::Pill},     {"capsule", Shape::Pill},
                                          {"star", Shape::Star},     {"heart", Shape::Heart},
                                          {"arrow", Shape::Arrow}};
        s.named = false;
        // Table order decides when several words occur: "ui/star_circle" becomes a circle. Only
        // the last path part counts, so "star/panel" stays an unnamed rounded rectangle.
        for (const Word& w : kWords) {
            if (base.find(w.word) != std::string::npos) {
                s.shape = w.shape;
                s.named = true;
                break;
            }
        }
        // The direction comes from the same path part: "ui/btn_arrow_left" points left.
        if (s.shape == Shape::Arrow) {
            s.direction = ParseDirection(base);
        }
    }
    return s;
}

} // namespace engine
