/*
 * Bakes the glyphs of two embedded fonts and a set of procedural icons into one distance field
 * texture, then measures and lays out UTF-8 text from the metrics kept beside it. Get makes the
 * process's one atlas: it tries stored bytes through Decode and MatchesFont, and otherwise runs
 * Bake on a blank atlas and stores what Encode returns. FindInk comes last on both paths, because
 * ink rectangles are derived from the pixels. Bake and MatchesFont walk icons and code points in
 * the same order through a Packer, so a change to one needs the same change in the other.
 */
#include "engine/render/ui_atlas.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

#include <stb_truetype.h>

#include "engine/core/byte_stream.h"
#include "engine/core/disk_cache.h"
#include "engine/render/embedded_font.h"
#include "engine/render/icons.h"

namespace engine {

namespace {

constexpr const char* kCacheKind = "ui-atlas";
constexpr int kGlyphPadding = 6;
// A cell is 96 texels wide with 8 on each side for the distance spread, which leaves 80 for the
// icon box: a share of 80 / 96, about 0.833.
constexpr int kIconCell = 96;
constexpr int kIconSpread = 8;

// A shelf packer: rows of cells, left to right, top to bottom.
class Packer {
 public:
  Packer(int width, int height) : width_(width), height_(height) {}
  // Puts a cell at the cursor, or opens a row below the tallest cell so far when the width runs
  // out. One empty texel separates neighbours: 96 wide icons start at x = 0, 97, 194 up to 873,
  // and the eleventh opens a row at y = 97. On false x and y are not written, though the cursor
  // may already have moved to the new row.
  bool Place(int w, int h, int* x, int* y) {
    if (cursor_x_ + w > width_) {
      cursor_y_ += row_height_ + 1;
      cursor_x_ = 0;
      row_height_ = 0;
    }
    if (cursor_y_ + h > height_ || w > width_) return false;
    *x = cursor_x_;
    *y = cursor_y_;
    cursor_x_ += w + 1;
    row_height_ = std::max(row_height_, h);
    return true;
  }

 private:
  int width_;
  int height_;
  int cursor_x_ = 0;
  int cursor_y_ = 0;
  int row_height_ = 0;
};

// The order is part of the atlas layout: cells are packed in this sequence, so moving or adding a
// code point shifts the places of the glyphs after it.
std::vector<uint32_t> FontCodepoints() {
  std::vector<uint32_t> cps;
  for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
  for (uint32_t c = 160; c < 256; ++c) cps.push_back(c);
  for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u,
                     0x20ACu, 0x2190u, 0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x2665u, 0xFFFDu}) {
    cps.push_back(c);
  }
  return cps;
}

// The display face's titles: printable ASCII and the marks a title may use.
std::vector<uint32_t> DisplayCodepoints() {
  std::vector<uint32_t> cps;
  for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
  for (uint32_t c : {0x2013u, 0x2014u, 0x2019u, 0x2026u}) cps.push_back(c);
  return cps;
}

// The display face's glyphs are kept at their code point plus this (past Unicode's end).
constexpr uint32_t kDisplayGlyphs = 0x200000;

// DecodeUtf8 yields at most 21 bits, 0x1FFFFF, so a decoded code point cannot run into the display
// face's keys, which begin above it.
uint32_t FaceBase(UiAtlas::Face face) {
  return face == UiAtlas::Face::kDisplay ? kDisplayGlyphs : 0;
}

// The left glyph takes the high 32 bits, so a pair and its reverse are two separate entries.
uint64_t PairKey(uint32_t a, uint32_t b) {
  return (static_cast<uint64_t>(a) << 32) | b;
}

}  // namespace

// Each lead byte says how many continuation bytes follow, and each of those adds six bits: E2 82
// AC gives 0x2, then 0x82, then 0x20AC. The output has at most one code point per input byte,
// which is what the reserve relies on.
std::vector<uint32_t> DecodeUtf8(std::string_view text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= text.size()) {
        ok = false;
        break;
      }
      const auto cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // A cut or broken sequence costs one byte, not its full length, so a good character right
    // after a bad lead byte is still read. The stray continuation bytes left behind each become a
    // U+FFFD of their own.
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// The static's initialiser runs once, even with several threads calling, and it alone looks at the
// cache argument. If Bake throws, the static stays unset and the next call tries again.
const UiAtlas& UiAtlas::Get(const DiskCache* cache) {
  static const UiAtlas atlas = [cache] {
    // The font's bytes are the input; the program's build id (mixed in by the cache) stands
    // for the code that draws the icons and lays out the atlas.
    const uint64_t key = HashBytes(embedded_font_bytes, embedded_font_bytes_size) * 31u +
                         HashBytes(embedded_display_font_bytes, embedded_display_font_bytes_size);
    UiAtlas made;
    if (cache != nullptr) {
      const DiskCache::Loading loading(*cache, kCacheKind, key);
      if (auto bytes = cache->Read(kCacheKind, key);
          bytes && made.Decode(*bytes) && made.MatchesFont()) {
        made.FindInk();
        return made;
      }
      // Decode may have filled the atlas before MatchesFont refused it. Bake appends to the icon
      // list and adds to the maps, so it has to start from a blank one.
      made = UiAtlas();
    }
    made.Bake();
    // Written before FindInk, so the stored glyphs hold empty ink rectangles; the loading path
    // computes them afresh as well.
    if (cache != nullptr) cache->Write(kCacheKind, key, made.Encode());
    made.FindInk();
    return made;
  }();
  return atlas;
}

void UiAtlas::FindInk() {
  // Texels a little outside the outline still shade the soft edge when drawn small: a margin
  // of about two texels of the spread.
  constexpr uint8_t kEdge = 128 - 32;
  // Scans one cell for texels at or above the edge value. The bounds start inside out, low at the
  // cell's end and high at its start, so a cell with no such texel leaves them crossed.
  auto ink_of = [this](const Region& cell) {
    // Texture coordinates were made by dividing whole texels by the atlas size; rounding gets
    // those whole numbers back.
    const glm::ivec2 lo(glm::round(cell.uv_min * glm::vec2(kWidth, kHeight)));
    const glm::ivec2 hi(glm::round(cell.uv_max * glm::vec2(kWidth, kHeight)));
    glm::ivec2 ink_lo = hi;
    glm::ivec2 ink_hi = lo;
    for (int y = lo.y; y < hi.y; ++y) {
      for (int x = lo.x; x < hi.x; ++x) {
        if (pixels_[static_cast<size_t>(y) * kWidth + x] < kEdge) continue;
        ink_lo = glm::min(ink_lo, glm::ivec2(x, y));
        ink_hi = glm::max(ink_hi, glm::ivec2(x + 1, y + 1));
      }
    }
    // No ink is told by a rectangle of zero size, which the painter tests for before drawing.
    if (ink_hi.x <= ink_lo.x || ink_hi.y <= ink_lo.y) return Region{cell.uv_min, cell.uv_min};
    return Region{glm::vec2(ink_lo) / glm::vec2(kWidth, kHeight),
                  glm::vec2(ink_hi) / glm::vec2(kWidth, kHeight)};
  };
  for (auto& [codepoint, glyph] : glyphs_) glyph.ink = ink_of(glyph.region);
  icon_inks_.clear();
  for (const Region& cell : icons_) icon_inks_.push_back(ink_of(cell));
}

// The field order here is the format: Decode reads in the same sequence. The maps are written in
// whatever order they iterate, which does no harm because each entry carries its key. The icons'
// ink rectangles are left out, since FindInk rebuilds them.
std::vector<uint8_t> UiAtlas::Encode() const {
  ByteWriter out;
  out.Put(static_cast<uint32_t>(pixels_.size()));
  out.PutBytes(pixels_.data(), pixels_.size());
  out.Put(static_cast<uint32_t>(glyphs_.size()));
  for (const auto& [cp, g] : glyphs_) {
    out.Put(cp);
    out.Put(g);
  }
  out.Put(static_cast<uint32_t>(kerning_.size()));
  for (const auto& [pair, k] : kerning_) {
    out.Put(pair);
    out.Put(k);
  }
  out.Put(static_cast<uint32_t>(icons_.size()));
  for (const Region& r : icons_) out.Put(r);
  for (float f : {icon_inner_share_, ascent_, descent_, line_gap_}) out.Put(f);
  return std::move(out.bytes());
}

// Reads into a separate atlas and moves it over this one only at the end, so a false return leaves
// this object as it was.
bool UiAtlas::Decode(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  UiAtlas a;
  if (in.Get<uint32_t>() != a.pixels_.size()) return false;
  in.TakeBytes(a.pixels_.data(), a.pixels_.size());
  const uint32_t glyphs = in.Get<uint32_t>();
  // An entry takes more than one byte, so a count above the bytes left cannot be right. Refusing
  // it here keeps damaged data from driving a huge loop.
  if (glyphs > in.remaining()) return false;
  for (uint32_t i = 0; i < glyphs && in.ok(); ++i) {
    const auto cp = in.Get<uint32_t>();
    a.glyphs_[cp] = in.Get<Glyph>();
  }
  const uint32_t pairs = in.Get<uint32_t>();
  if (pairs > in.remaining()) return false;
  for (uint32_t i = 0; i < pairs && in.ok(); ++i) {
    const auto pair = in.Get<uint64_t>();
    a.kerning_[pair] = in.Get<float>();
  }
  const uint32_t icons = in.Get<uint32_t>();
  // Icons are addressed by their index in IconNames, so a stored list of another length would not
  // line up with it.
  if (icons != IconNames().size()) return false;
  for (uint32_t i = 0; i < icons; ++i) a.icons_.push_back(in.Get<Region>());
  for (float* f : {&a.icon_inner_share_, &a.ascent_, &a.descent_, &a.line_gap_}) {
    *f = in.Get<float>();
  }
  // Every text falls back to '?', so an atlas without it is no atlas of ours.
  if (!in.ok() || in.remaining() != 0 || a.glyphs_.count('?') == 0) return false;
  *this = std::move(a);
  return true;
}

// Repeats Bake's arithmetic and compares the floats exactly. That holds only while both use the
// same expressions on the same inputs, so even a reordered multiplication belongs in both places.
bool UiAtlas::MatchesFont() const {
  stbtt_fontinfo font;
  if (!stbtt_InitFont(&font, embedded_font_bytes,
                      stbtt_GetFontOffsetForIndex(embedded_font_bytes, 0))) {
    return false;
  }
  const float scale = stbtt_ScaleForPixelHeight(&font, kFontBaseSize);
  int ascent = 0;
  int descent = 0;
  int gap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
  if (ascent_ != ascent * scale || descent_ != descent * scale || line_gap_ != gap * scale ||
      icon_inner_share_ != static_cast<float>(kIconCell - 2 * kIconSpread) / kIconCell) {
    return false;
  }
  auto region = [](int x, int y, int w, int h) {
    return Region{{static_cast<float>(x) / kWidth, static_cast<float>(y) / kHeight},
                  {static_cast<float>(x + w) / kWidth, static_cast<float>(y + h) / kHeight}};
  };
  auto same = [](const Region& a, const Region& b) {
    return a.uv_min == b.uv_min && a.uv_max == b.uv_max;
  };
  // The packer again, in Bake's order, on the sizes Bake would draw.
  Packer packer(kWidth, kHeight);
  for (const Region& icon : icons_) {
    int x = 0;
    int y = 0;
    if (!packer.Place(kIconCell, kIconCell, &x, &y) ||
        !same(icon, region(x, y, kIconCell, kIconCell))) {
      return false;
    }
  }
  size_t expected_glyphs = 0;
  std::vector<uint32_t> drawn;
  for (uint32_t cp : FontCodepoints()) {
    const int index = stbtt_FindGlyphIndex(&font, static_cast<int>(cp));
    if (index == 0 && cp != 0xFFFD) continue;
    ++expected_glyphs;
    auto it = glyphs_.find(cp);
    if (it == glyphs_.end()) return false;
    const Glyph& g = it->second;
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&font, index, &advance, &bearing);
    if (g.advance != advance * scale) return false;
    // The box stbtt_GetGlyphSDF draws: the bitmap box grown by the padding; none when empty.
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&font, index, scale, scale, 0.0f, 0.0f, &x0, &y0, &x1, &y1);
    Glyph want;
    want.advance = g.advance;
    if (x0 != x1 && y0 != y1) {
      // A glyph whose bitmap box is 20 by 30 takes a cell of 32 by 42, with six texels of padding
      // on each side. Blank glyphs such as the space take no cell and must not advance the packer.
      const int w = x1 - x0 + 2 * kGlyphPadding;
      const int h = y1 - y0 + 2 * kGlyphPadding;
      int x = 0;
      int y = 0;
      if (!packer.Place(w, h, &x, &y)) return false;
      want.region = region(x, y, w, h);
      want.offset = {static_cast<float>(x0 - kGlyphPadding),
                     static_cast<float>(y0 - kGlyphPadding)};
      want.size = {static_cast<float>(w), static_cast<float>(h)};
      drawn.push_back(cp);
    }
    if (!same(g.region, want.region) || g.offset != want.offset || g.size != want.size) {
      return false;
    }
  }
  if (glyphs_.size() != expected_glyphs || drawn.empty()) return false;
  for (uint32_t a = 32; a < 127; ++a) {
    for (uint32_t b = 32; b < 127; ++b) {
      const int k = stbtt_GetCodepointKernAdvance(&font, static_cast<int>(a), static_cast<int>(b));
      if (Kerning(a, b) != (k != 0 ? k * scale : 0.0f)) return false;
    }
  }
  size_t kerned = 0;
  for (const auto& [pair, k] : kerning_) kerned += k != 0.0f ? 1 : 0;
  if (kerned != kerning_.size()) return false;

  // Pixels: the glyphs every screen shows, and a few others that differ from run to run.
  std::vector<uint32_t> sample = {'?', '0', '5', 'A', 'a', 'e', 'S', 'o'};
  uint64_t pick = HashBytes(&ascent, sizeof ascent, static_cast<uint64_t>(std::random_device{}()));
  for (int i = 0; i < 4; ++i) {
    // Hashing the previous pick gives the next one, so one random seed yields four choices. The
    // list of drawn glyphs is known not to be empty here, which the modulo needs.
    pick = HashBytes(&pick, sizeof pick);
    sample.push_back(drawn[static_cast<size_t>(pick % drawn.size())]);
  }
  const float dist_scale = 128.0f / kGlyphPadding;
  for (uint32_t cp : sample) {
    auto it = glyphs_.find(cp);
    if (it == glyphs_.end()) continue;
    const Glyph& g = it->second;
    if (g.size.x <= 0.0f) continue;
    int w = 0;
    int h = 0;
    int xoff = 0;
    int yoff = 0;
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&font, scale, stbtt_FindGlyphIndex(&font, static_cast<int>(cp)),
                          kGlyphPadding, 128, dist_scale, &w, &h, &xoff, &yoff);
    // The sizes are compared first, because the row comparison below uses the new bitmap's width
    // and height to walk the stored pixels.
    bool matches =
        sdf != nullptr && w == static_cast<int>(g.size.x) && h == static_cast<int>(g.size.y);
    const int left = static_cast<int>(std::lround(g.region.uv_min.x * kWidth));
    const int top = static_cast<int>(std::lround(g.region.uv_min.y * kHeight));
    for (int row = 0; matches && row < h; ++row) {
      matches = std::equal(
          sdf + static_cast<size_t>(row) * w, sdf + static_cast<size_t>(row + 1) * w,
          pixels_.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(top + row) * kWidth + left));
    }
    if (sdf != nullptr) stbtt_FreeSDF(sdf, nullptr);
    if (!matches) return false;
  }
  return true;
}

// Zero means far outside an outline, so the gaps between cells draw nothing.
UiAtlas::UiAtlas() : pixels_(static_cast<size_t>(kWidth) * kHeight, 0) {}

// Expects a freshly constructed atlas. Throws when a font does not load or the cells outgrow the
// texture.
void UiAtlas::Bake() {
  Packer packer(kWidth, kHeight);
  auto blit = [this](const unsigned char* src, int w, int h, int x, int y) {
    for (int row = 0; row < h; ++row) {
      std::copy(src + static_cast<size_t>(row) * w, src + static_cast<size_t>(row + 1) * w,
                pixels_.begin() + static_cast<size_t>(y + row) * kWidth + x);
    }
  };
  auto region = [](int x, int y, int w, int h) {
    return Region{{static_cast<float>(x) / kWidth, static_cast<float>(y) / kHeight},
                  {static_cast<float>(x + w) / kWidth, static_cast<float>(y + h) / kHeight}};
  };

  // --- Icons first: fixed cells.
  const int inner = kIconCell - 2 * kIconSpread;
  icon_inner_share_ = static_cast<float>(inner) / kIconCell;
  std::vector<unsigned char> cell(static_cast<size_t>(kIconCell) * kIconCell);
  for (int i = 0; i < static_cast<int>(IconNames().size()); ++i) {
    for (int y = 0; y < kIconCell; ++y) {
      for (int x = 0; x < kIconCell; ++x) {
        // Row 0 is the top of the icon (y up in the icon box).
        const glm::vec2 p((x + 0.5f - kIconCell * 0.5f) / (inner * 0.5f),
                          (kIconCell * 0.5f - y - 0.5f) / (inner * 0.5f));
        // IconDistance answers in icon box units, where 1 is half the box; times 40 that is
        // texels. The next line maps 8 texels outside to 0, the outline to 0.5 (stored as 128) and
        // 8 texels inside to 1.
        const float d_px = IconDistance(i, p) * inner * 0.5f;
        const float v = std::clamp(0.5f - d_px / (2.0f * kIconSpread), 0.0f, 1.0f);
        cell[static_cast<size_t>(y) * kIconCell + x] =
            static_cast<unsigned char>(v * 255.0f + 0.5f);
      }
    }
    int x = 0;
    int y = 0;
    if (!packer.Place(kIconCell, kIconCell, &x, &y)) throw std::runtime_error("icon atlas full");
    blit(cell.data(), kIconCell, kIconCell, x, y);
    icons_.push_back(region(x, y, kIconCell, kIconCell));
  }

  // --- Glyphs: the body font's, then the display face's (stored past kDisplayGlyphs).
  const float dist_scale = 128.0f / kGlyphPadding;
  // Bakes one face, storing its glyphs and kerning pairs at base plus code point. Both faces share
  // the packer, so the second continues where the first stopped. Only the body font sets the
  // vertical metrics, which gives titles the same line height as text.
  auto bake_face = [&](const unsigned char* bytes, uint32_t base, std::span<const uint32_t> cps,
                       bool metrics) {
    stbtt_fontinfo font;
    if (!stbtt_InitFont(&font, bytes, stbtt_GetFontOffsetForIndex(bytes, 0))) {
      throw std::runtime_error("an embedded font does not load");
    }
    const float scale = stbtt_ScaleForPixelHeight(&font, kFontBaseSize);
    if (metrics) {
      int ascent = 0;
      int descent = 0;
      int gap = 0;
      stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
      ascent_ = ascent * scale;
      descent_ = descent * scale;
      line_gap_ = gap * scale;
    }
    for (uint32_t cp : cps) {
      const int index = stbtt_FindGlyphIndex(&font, static_cast<int>(cp));
      // Index 0 is the font's missing glyph. Such code points are left out so that glyph() can
      // fall back, except U+FFFD, which is stored even when the font lacks it.
      if (index == 0 && cp != 0xFFFD) continue;
      int advance = 0;
      int bearing = 0;
      stbtt_GetGlyphHMetrics(&font, index, &advance, &bearing);
      Glyph g;
      g.advance = advance * scale;
      int w = 0;
      int h = 0;
      int xoff = 0;
      int yoff = 0;
      unsigned char* sdf = stbtt_GetGlyphSDF(&font, scale, index, kGlyphPadding, 128, dist_scale,
                                             &w, &h, &xoff, &yoff);
      // A space has no bitmap but still needs its advance, so it is stored below with a zero size
      // and region.
      if (sdf != nullptr && w > 0 && h > 0) {
        int x = 0;
        int y = 0;
        if (!packer.Place(w, h, &x, &y)) {
          stbtt_FreeSDF(sdf, nullptr);
          throw std::runtime_error("font atlas full");
        }
        blit(sdf, w, h, x, y);
        g.region = region(x, y, w, h);
        g.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
        g.size = {static_cast<float>(w), static_cast<float>(h)};
      }
      if (sdf != nullptr) stbtt_FreeSDF(sdf, nullptr);
      glyphs_[base + cp] = g;
    }
    // Kerning between the printable ASCII letters (the pairs that matter for the game's texts).
    for (uint32_t a = 32; a < 127; ++a) {
      for (uint32_t b = 32; b < 127; ++b) {
        const int k =
            stbtt_GetCodepointKernAdvance(&font, static_cast<int>(a), static_cast<int>(b));
        if (k != 0) kerning_[PairKey(base + a, base + b)] = k * scale;
      }
    }
  };
  bake_face(embedded_font_bytes, 0, FontCodepoints(), true);
  bake_face(embedded_display_font_bytes, kDisplayGlyphs, DisplayCodepoints(), false);
}

// The last resort throws if '?' is absent too, which is why Decode refuses an atlas without it.
const UiAtlas::Glyph& UiAtlas::glyph(uint32_t codepoint, Face face) const {
  if (face != Face::kBody) {
    auto it = glyphs_.find(FaceBase(face) + codepoint);
    if (it != glyphs_.end()) return it->second;
  }
  auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return it->second;
  return glyphs_.at('?');
}

float UiAtlas::Kerning(uint32_t left, uint32_t right, Face face) const {
  auto it = kerning_.find(PairKey(FaceBase(face) + left, FaceBase(face) + right));
  return it == kerning_.end() ? 0.0f : it->second;
}

// Descent is negative, so subtracting it adds the depth below the baseline. The scale makes ascent
// minus descent 48 at the base size, so without a line gap the result equals size_px.
float UiAtlas::LineHeight(float size_px) const {
  return (ascent_ - descent_ + line_gap_) * size_px / kFontBaseSize;
}

float UiAtlas::MeasureLine(std::string_view text, float size_px, Face face) const {
  const float s = size_px / kFontBaseSize;
  float width = 0.0f;
  uint32_t prev = 0;
  for (uint32_t cp : DecodeUtf8(text)) {
    if (cp == '\n') break;
    if (prev != 0) width += Kerning(prev, cp, face) * s;
    width += glyph(cp, face).advance * s;
    prev = cp;
  }
  return width;
}

// Works on code points in three passes: break into lines, take the block's size from them, then
// place the glyphs with y up from the block's top left. Lines are aligned against the widest line,
// not against max_width.
UiAtlas::TextBlock UiAtlas::LayOut(std::string_view text, float size_px, float max_width,
                                   Align align, Face face) const {
  TextBlock block;
  if (size_px <= 0.0f) return block;
  const float s = size_px / kFontBaseSize;
  const std::vector<uint32_t> cps = DecodeUtf8(text);

  // Kerning starts at the range's second glyph, so the first glyph of a wrapped line is not pulled
  // towards the end of the line before.
  auto width_of = [&](size_t begin, size_t end) {
    float w = 0.0f;
    for (size_t i = begin; i < end; ++i) {
      if (i > begin) w += Kerning(cps[i - 1], cps[i], face) * s;
      w += glyph(cps[i], face).advance * s;
    }
    return w;
  };

  // Break into lines: [begin, end) ranges of code points, trailing blanks trimmed.
  struct Line {
    size_t begin, end;
    float width;
  };
  std::vector<Line> lines;
  size_t para = 0;
  // The test includes the end of the text, so an empty text gives one empty line and a trailing
  // newline adds one.
  while (para <= cps.size()) {
    size_t para_end = para;
    while (para_end < cps.size() && cps[para_end] != '\n') ++para_end;
    // Words of this paragraph.
    size_t line_begin = para;
    size_t i = para;
    size_t last_break = std::string::npos;  // index of the blank that ends the last fitting word
    while (i < para_end) {
      // Blanks do not trigger a wrap, and a line without a blank to break at runs over the width.
      // With 10 px glyphs and a limit of 35, "aa bb" reaches 40 at its first b, so the line ends
      // at the blank, 20 px wide, and the next starts at that b.
      if (max_width > 0.0f && cps[i] != ' ' && width_of(line_begin, i + 1) > max_width &&
          last_break != std::string::npos) {
        lines.push_back({line_begin, last_break, width_of(line_begin, last_break)});
        line_begin = last_break + 1;
        while (line_begin < para_end && cps[line_begin] == ' ') ++line_begin;
        last_break = std::string::npos;
        i = std::max(i, line_begin);
        continue;
      }
      if (cps[i] == ' ') last_break = i;
      ++i;
    }
    size_t end = para_end;
    while (end > line_begin && cps[end - 1] == ' ') --end;
    lines.push_back({line_begin, end, width_of(line_begin, end)});
    if (para_end >= cps.size()) break;
    para = para_end + 1;
  }

  const float line_height = LineHeight(size_px);
  for (const Line& l : lines) block.size.x = std::max(block.size.x, l.width);
  block.lines = static_cast<int>(lines.size());
  block.size.y = line_height * static_cast<float>(lines.size());
  float baseline = -ascent_ * s;
  for (const Line& l : lines) {
    float pen = 0.0f;
    if (align == Align::kCenter) pen = (block.size.x - l.width) * 0.5f;
    if (align == Align::kEnd) pen = block.size.x - l.width;
    for (size_t i = l.begin; i < l.end; ++i) {
      if (i > l.begin) pen += Kerning(cps[i - 1], cps[i], face) * s;
      const Glyph& g = glyph(cps[i], face);
      if (g.size.x > 0.0f) {
        PlacedGlyph p;
        // Glyph offsets count y down from the baseline while the block counts y up, hence the
        // subtractions. With a scale of 1, a baseline of -38, an offset of -30 and a height of 42,
        // the glyph spans from -50 to -8.
        p.min = {pen + g.offset.x * s, baseline - (g.offset.y + g.size.y) * s};
        p.max = {pen + (g.offset.x + g.size.x) * s, baseline - g.offset.y * s};
        p.region = g.region;
        p.ink = g.ink;
        block.glyphs.push_back(p);
      }
      pen += g.advance * s;
    }
    baseline -= line_height;
  }
  return block;
}

}  // namespace engine
