// Shape builders shared by every painter (rectangles, rounded rectangles, ellipses, stars, rings,
// thick polylines) and the emblem library: small flat symbols in unit space ([-1, 1], y up) made of
// coloured layers, used on stickers, charms, collection logos, cases and boxes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"

namespace assetgen {

Contour RectC(float x0, float y0, float x1, float y1);
Contour RoundRectC(float x0, float y0, float x1, float y1, float radius, int segments = 6);
Contour EllipseC(float cx, float cy, float rx, float ry, int segments = 40);
Contour StarC(float cx, float cy, int points, float outer, float inner, float rotationDeg = 90);
Contour PolyC(std::initializer_list<Vec2> pts);
// A circular arc band between radii r0 and r1 from angle a0 to a1 (degrees, counter-clockwise).
Contour ArcBandC(float cx, float cy, float r0, float r1, float a0, float a1, int segments = 24);
// One quad per segment of a polyline, `width` wide (union them, do not even-odd them together).
std::vector<Shape> Stroke(const std::vector<Vec2>& pts, float width);
Contour Transformed(const Contour& c, const Affine& m);

inline Shape One(Contour c) {
  return Shape{std::move(c)};
}
Shape RingS(float cx, float cy, float r0, float r1, int segments = 40);

// Colour slots of an emblem layer. A kInkCut layer carves the layer drawn just before it.
enum Ink : int {
  kInkBase = 0,
  kInkSecond = 1,
  kInkAccent = 2,
  kInkDark = -1,
  kInkLight = -2,
  kInkCut = -3
};

struct EmblemLayer {
  std::vector<Shape> shapes;  // unioned
  int ink = kInkBase;
};
using Emblem = std::vector<EmblemLayer>;

bool HasEmblem(std::string_view name);
Emblem MakeEmblem(std::string_view name);

// Draws an emblem with the three colours given through `toPixels` (unit space to pixels).
void DrawEmblem(Canvas& canvas, const Emblem& e, const Affine& toPixels, const Color colors[3]);
// The union of all layers.
Mask EmblemMask(int w, int h, const Emblem& e, const Affine& toPixels);

}  // namespace assetgen
