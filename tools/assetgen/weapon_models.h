// The weapon model library: every model (firearms, knives, the charm pendant and the sticker plate)
// is a list of flat parts, each a simple polygon with a paint zone and a thickness. The same parts
// draw the model's picture and, extruded, make its 3D mesh, whose front faces map the texture
// planarly, so a skin looks the same in a list and in the inspection view.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"

namespace assetgen {

enum class Zone {
  Skin,    // the skin's pattern
  Metal,   // dark gunmetal (gold on relic skins)
  Grip,    // polymer grip, tinted by the skin
  Accent,  // the skin's accent colour
  Blade,   // a knife blade: the pattern on polished steel
  Edge     // the bright ground edge of a blade
};

enum class ModelKind { Gun, Knife, Charm, Sticker };

struct Part {
  Zone zone = Zone::Skin;
  Contour outline;      // simple polygon in model units (x along the weapon, y up)
  float depth = 0.02f;  // half thickness along z
};

struct WeaponModel {
  std::string name;
  ModelKind kind = ModelKind::Gun;
  std::vector<Part> parts;               // in drawing order: later parts lie on top
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounds of all parts
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // the model box that the texture square covers
};

const WeaponModel* FindModel(std::string_view name);
std::vector<std::string> ModelNames();

// Wavefront OBJ text: one object, triangulated, with positions, texture coordinates and normals.
std::string ModelObj(const WeaponModel& model);

// Triangles (indices into the contour) of a simple polygon; exposed for the tests of the mesh.
std::vector<int> Triangulate(const Contour& polygon);

}  // namespace assetgen
