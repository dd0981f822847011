#pragma once
// CanvasPoint — the edge from which a canvas's content is pushed inwards by the safe-area margin.
namespace game {

enum class CanvasPoint : int { Nothing = 0, Top = 1, Bottom = 2, Left = 3, Right = 4 };

} // namespace game
