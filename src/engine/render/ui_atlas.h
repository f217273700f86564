// The interface atlas: one single-channel texture holding signed distance fields of the
// embedded font's glyphs and of the procedural icons, so text of any size and icons of any
// size draw sharp from one texture in one draw call. Made once per process, on the CPU (no
// GPU needed: tests measure text with it), or read from the cache folder when the first call
// passes one (it is the same for every run of one build).
//
// Distance values: 0.5 (128) is the outline, higher is inside.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class DiskCache;

class UiAtlas {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 1024;
  static constexpr float kFontBaseSize = 48.0f;  // glyphs are stored at this pixel height

  // The two faces: the body font for text, the display face for titles. The display face's
  // glyphs cover printable ASCII and a few punctuation marks; others come from the body font.
  enum class Face { kBody, kDisplay };

  struct Region {
    glm::vec2 uv_min{0.0f};  // texture coordinates, v = 0 at the first row
    glm::vec2 uv_max{0.0f};
  };
  struct Glyph {
    Region region;
    Region ink;              // the part of the region that holds the glyph's ink and its edge
    glm::vec2 offset{0.0f};  // from the pen (baseline) to the bitmap's top left, y down, px
    glm::vec2 size{0.0f};    // bitmap size in px at the base size
    float advance = 0.0f;    // px at the base size
  };

  // The process's atlas. Made on the first call (about a tenth of a second), or read from
  // `cache` when that call passes one that has it (and then written there); later calls
  // ignore `cache`.
  static const UiAtlas& Get(const DiskCache* cache = nullptr);

  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // The glyph of a code point in `face` (the body font's where the face has none), or of '?'
  // when neither has one.
  const Glyph& glyph(uint32_t codepoint, Face face = Face::kBody) const;
  bool has_glyph(uint32_t codepoint) const { return glyphs_.count(codepoint) != 0; }
  // px at the base size
  float Kerning(uint32_t left, uint32_t right, Face face = Face::kBody) const;
  // The icon cell of IconNames()[index]: the icon box [-1, 1]^2 maps to `inner` inside it.
  const Region& icon(int index) const { return icons_.at(static_cast<size_t>(index)); }
  // The part of icon(index)'s cell that holds its ink and the edge round it (the rest of the
  // cell draws nothing): the only part worth drawing.
  const Region& icon_ink(int index) const { return icon_inks_.at(static_cast<size_t>(index)); }
  // How many icons the atlas holds: those known when it was made.
  int icon_count() const { return static_cast<int>(icons_.size()); }
  // The share of an icon cell that the icon box spans (the rest is the distance spread).
  float icon_inner_share() const { return icon_inner_share_; }

  // Font metrics at the base size, px.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative: below the baseline
  float line_gap() const { return line_gap_; }

  // --- Text layout ----------------------------------------------------------------------------
  struct PlacedGlyph {
    glm::vec2 min{0.0f};  // px, relative to the block's top left, y up (so mostly negative)
    glm::vec2 max{0.0f};
    Region region;
    Region ink;  // as Glyph::ink
  };
  struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    glm::vec2 size{0.0f};  // width of the widest line, height of all lines
    int lines = 0;
  };
  enum class Align { kStart, kCenter, kEnd };
  // Lays out UTF-8 `text` at `size_px`: explicit '\n' breaks lines; when `max_width` > 0,
  // words wrap to fit it (a word longer than the line is put on a line of its own).
  TextBlock LayOut(std::string_view text, float size_px, float max_width, Align align,
                   Face face = Face::kBody) const;
  // The width of one line of text at `size_px` (no wrapping; stops at a newline).
  float MeasureLine(std::string_view text, float size_px, Face face = Face::kBody) const;
  // Line height at `size_px`.
  float LineHeight(float size_px) const;

 private:
  UiAtlas();
  void Bake();  // draws the icons and the glyphs
  std::vector<uint8_t> Encode() const;
  bool Decode(std::span<const uint8_t> bytes);
  // Finds the inked part of every icon cell and glyph (icon_ink, Glyph::ink).
  void FindInk();
  // True when a decoded atlas is the one Bake makes of the embedded font: the same metrics,
  // glyphs, advances, kerning, and the places, sizes and offsets its packer gives every glyph
  // and icon; and the pixels of a sample of glyphs ('?', digits, letters, and a few chosen at
  // random each run) drawn again. A few milliseconds, against the tenth of a second a bake
  // takes.
  bool MatchesFont() const;

  std::vector<uint8_t> pixels_;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  std::unordered_map<uint64_t, float> kerning_;
  std::vector<Region> icons_;
  std::vector<Region> icon_inks_;
  float icon_inner_share_ = 1.0f;
  float ascent_ = 0.0f;
  float descent_ = 0.0f;
  float line_gap_ = 0.0f;
};

// Decodes UTF-8 into code points; invalid bytes read as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace engine
