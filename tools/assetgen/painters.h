// The painters of the asset generator: one function or class per kind of generated picture,
// texture or sound. Styles come from the authored art files (Art/Skins.json, Art/Styles.json) or
// from the catalogue record that names the resource.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "weapon_models.h"

namespace assetgen {

struct SkinStyle {
  std::string pattern;  // a pattern name, or for stickers and charms an emblem name
  Color colors[3];      // base, second, accent
  float scale = 1;      // pattern size
  float angle = 0;      // pattern rotation in degrees
  std::uint32_t seed = 1;
  std::string finish = "matte";  // matte, satin, gloss, holo, gold, void
};

struct PaletteStyle {
  std::string emblem;
  Color colors[3];
};

bool IsKnownPattern(std::string_view name);

// ------------------------------------------------------------------- weapon skins (guns, knives)
class SkinArt {
 public:
  static constexpr int kTexture = 256;
  SkinArt(const WeaponModel& model, const SkinStyle& style);

  Canvas Sprite() const;          // 256 x 128, transparent background
  Canvas Preview() const;         // 256 x 128, larger with a light halo for list tiles
  Canvas RankPreview() const;     // 256 x 256, tilted on a glow
  Canvas Tilted(int size) const;  // size x size, tilted, transparent background
  Canvas Albedo() const;          // 256 x 256, planar over the model box
  Canvas Metal() const;           // 128 x 128: metallic in r, g, b; smoothness in a
  Canvas Normal() const;          // 128 x 128 tangent-space normals
  Canvas Height() const;          // 128 x 128
  Canvas Occlusion() const;       // 128 x 128
  Canvas DetailMask() const;      // 128 x 128
  Canvas DetailAlbedo() const;    // 64 x 64, tiling
  Canvas DetailNormal() const;    // 64 x 64, tiling

 private:
  Canvas Render(int w, int h, const Affine& modelToPixels, bool halo, bool shadow) const;
  Affine TexToModel() const;

  const WeaponModel& model_;
  SkinStyle style_;
  Canvas albedo_{kTexture, kTexture};
  Mask height_{kTexture, kTexture};
  Mask metal_{kTexture, kTexture};
  Mask smooth_{kTexture, kTexture};
  Mask groove_{kTexture, kTexture};
  Mask accent_{kTexture, kTexture};
};

// Stickers: `pattern` names the emblem. A square die-cut sticker (also the decal texture).
Canvas StickerImage(const SkinStyle& style, int size);
Canvas StickerSprite(const SkinStyle& style, bool preview);
// Charms: the pendant face (texture of the charm model) and its pictures.
Canvas CharmFace(const SkinStyle& style, int size);
Canvas CharmSprite(const SkinStyle& style, bool preview);
// Fragments: a crystal cluster in the tier colour.
Canvas FragmentSprite(const SkinStyle& style);

// -------------------------------------------------------------------------- containers and marks
Canvas CaseArt(const PaletteStyle& style, bool shop);
Canvas BoxArt(const PaletteStyle& style, bool shop);
Canvas GiftArt(Color wrap, Color ribbon, bool glow);
Canvas CollectionLogo(const PaletteStyle& style);
Canvas CollectionBackground(const PaletteStyle& style);
Canvas RarityGradient(Color c);
Canvas RarityBackground(Color c);
Canvas RankEmblem(int index);   // 0-based rank index; five tiers of four steps
Canvas RankGradient(int tier);  // 1-based tier
Canvas Avatar(int index);

// ------------------------------------------------------------------------------------ UI art
bool HasUiArt(std::string_view path);
Canvas UiArt(std::string_view path);
std::vector<std::string> UiArtPaths();

// ------------------------------------------------------------------------------------- sounds
bool HasSound(std::string_view path);
std::vector<std::uint8_t> SoundWav(std::string_view path);
std::vector<std::string> SoundPaths();

}  // namespace assetgen
