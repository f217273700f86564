/*
 * Turns a laid out interface into one flat list of coloured triangles, in drawing order. Paint
 * clears the list and walks the frame's layers; PaintElement picks a painter by the element's
 * type, and those build their look from SpriteIn, Shape, Icon and Text. Shape and the map picture
 * go through Cover, icons and letters through Quad, and both append to vertices_. What is painted
 * later lies on top, so the order of the calls matters. Paint sets the time used by animations,
 * and scale_ follows the element being painted, because SpriteIn reads it for rounded corners.
 */
#include "engine/render/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/identity.h"
#include "engine/core/scene_object.h"
#include "engine/render/icons.h"
#include "engine/render/minimap.h"
#include "engine/render/ui_atlas.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/minimap_layer.h"
#include "engine/ui/notice_layer.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// The mode travels as a float in the first component of a vertex's shape: a shape worked out from
// its distance, a cell of the atlas, or a texture.
constexpr float kModeShape = 0.0f;
constexpr float kModeAtlas = 1.0f;
constexpr float kModeTexture = 2.0f;
// A plate at least this opaque hides the drop shadow under it: the shadow then draws only its
// rim below the plate (what shows through such a plate darkens it by at most 4 %).
constexpr float kHidesShadow = 0.85f;

// A negative amount grows the rectangle, which is how soft edges, the halo and the focus ring get
// their room.
ScreenRect Inset(const ScreenRect& r, float by) {
  return {r.min + glm::vec2(by), r.max - glm::vec2(by)};
}

ScreenRect Scaled(const ScreenRect& r, float k) {
  const glm::vec2 c = r.centre();
  const glm::vec2 h = r.size() * 0.5f * k;
  return {c - h, c + h};
}

ScreenRect Square(glm::vec2 centre, float side) {
  return {centre - glm::vec2(side * 0.5f), centre + glm::vec2(side * 0.5f)};
}

// Multiplies the alpha instead of replacing it, so an element's fade and its own translucency
// combine.
glm::vec4 WithAlpha(glm::vec4 c, float a) {
  c.w *= a;
  return c;
}

UiPainter::Fill FillOf(Image::Fill f) {
  switch (f) {
    case Image::Fill::kHorizontal:
      return UiPainter::Fill::kHorizontal;
    case Image::Fill::kVertical:
      return UiPainter::Fill::kVertical;
    case Image::Fill::kRadial:
      return UiPainter::Fill::kRadial;
    default:
      return UiPainter::Fill::kNone;
  }
}

// Corners of a rounded rectangle: a share of its short side, but no rounder than 18
// reference pixels (so big panels stay panels).
float RoundedRadius(const ScreenRect& r, float scale = 1.0f) {
  // A 200 by 100 plate at scale 1 gets 50 * 0.3 = 15 and a 400 by 300 panel stops at 18. The floor
  // of 3 keeps small plates visibly round, and the half sides bound it, so a 4 by 4 plate gets 2.
  const glm::vec2 h = r.size() * 0.5f;
  return std::min({h.x, h.y, std::max(3.0f, std::min(std::min(h.x, h.y) * 0.3f, 18.0f * scale))});
}

// An element's colour over a sprite's own: white (the default) shows the sprite's colour, any
// other colour replaces it; the alphas multiply.
glm::vec4 Tinted(glm::vec4 element, glm::vec4 sprite) {
  // The limit just below 1 accepts colours that are white but for rounding.
  const bool white = element.x > 0.99f && element.y > 0.99f && element.z > 0.99f;
  return {white ? glm::vec3(sprite) : glm::vec3(element), element.w * sprite.w};
}

// The part of `cell` (drawn with the atlas's `region`) that the region's `ink` covers; the
// region's v runs down the cell.
ScreenRect InkRect(const ScreenRect& cell, const UiAtlas::Region& region,
                   const UiAtlas::Region& ink) {
  // The floor avoids a division by zero for a region without size. If the ink runs from a quarter
  // to half way down the region, a 40 px high cell yields the strip from 10 to 20 px below its
  // top.
  const glm::vec2 span = glm::max(region.uv_max - region.uv_min, glm::vec2(1e-6f));
  const glm::vec2 from = (ink.uv_min - region.uv_min) / span;
  const glm::vec2 to = (ink.uv_max - region.uv_min) / span;
  const glm::vec2 size = cell.size();
  return {{cell.min.x + from.x * size.x, cell.max.y - to.y * size.y},
          {cell.min.x + to.x * size.x, cell.max.y - from.y * size.y}};
}

// Ink that reads on a plate: white on dark plates, near-black on light ones.
glm::vec3 InkFor(glm::vec3 plate) {
  // The weights approximate perceived brightness. Yellow (1, 0.85, 0.2) comes to about 0.82 and
  // gets dark ink, while pure green stays at 0.59 and gets white.
  return glm::dot(plate, glm::vec3(0.3f, 0.59f, 0.11f)) > 0.62f ? glm::vec3(0.12f)
                                                                : glm::vec3(1.0f);
}

}  // namespace

// Draws rect, but measures each vertex's local position over element, so a trimmed rectangle still
// knows where it lies in the whole one and a partial fill cuts at the right place. Nothing is
// added for a colour without alpha.
void UiPainter::Quad(const ScreenRect& rect, const ScreenRect& element, glm::vec2 uv_min,
                     glm::vec2 uv_max, glm::vec4 color, glm::vec4 shape, glm::vec4 extra) {
  if (color.w <= 0.0f) return;
  const glm::vec2 esize = glm::max(element.size(), glm::vec2(1e-3f));
  auto vertex = [&](glm::vec2 p, glm::vec2 uv) {
    UiVertex v;
    v.position = p;
    v.local = (p - element.min) / esize;
    v.uv = uv;
    v.color = color;
    v.shape = shape;
    v.extra = extra;
    vertices_.push_back(v);
  };
  // uv_min belongs to the top left corner, uv_max to the bottom right.
  const glm::vec2 tl(rect.min.x, rect.max.y);
  const glm::vec2 tr(rect.max.x, rect.max.y);
  const glm::vec2 bl(rect.min.x, rect.min.y);
  const glm::vec2 br(rect.max.x, rect.min.y);
  const glm::vec2 uv_tl = uv_min;
  const glm::vec2 uv_tr(uv_max.x, uv_min.y);
  const glm::vec2 uv_bl(uv_min.x, uv_max.y);
  const glm::vec2 uv_br = uv_max;
  // Two triangles of three vertices each, sharing the diagonal from bottom left to top right. The
  // list has no indices, so the shared corners are repeated.
  vertex(bl, uv_bl);
  vertex(br, uv_br);
  vertex(tr, uv_tr);
  vertex(bl, uv_bl);
  vertex(tr, uv_tr);
  vertex(tl, uv_tl);
}

// Lays triangles closely round a rounded shape instead of over its whole rectangle, so fewer
// pixels are shaded for nothing. The drawn rectangle is element plus its soft edge; a band above 0
// asks only for the strip of that depth along the outline. Texture coordinates run from the top
// left of drawn, local positions over element.
void UiPainter::Cover(const ScreenRect& drawn, const ScreenRect& element, float radius, float band,
                      glm::vec2 uv_min, glm::vec2 uv_max, glm::vec4 color, glm::vec4 shape,
                      glm::vec4 extra) {
  if (color.w <= 0.0f) return;
  const glm::vec2 dsize = glm::max(drawn.size(), glm::vec2(1e-3f));
  const glm::vec2 esize = glm::max(element.size(), glm::vec2(1e-3f));
  auto vertex = [&](glm::vec2 p) {
    UiVertex v;
    v.position = p;
    v.local = (p - element.min) / esize;
    const glm::vec2 t((p.x - drawn.min.x) / dsize.x, (drawn.max.y - p.y) / dsize.y);
    v.uv = uv_min + (uv_max - uv_min) * t;
    v.color = color;
    v.shape = shape;
    v.extra = extra;
    vertices_.push_back(v);
  };
  auto triangle = [&](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    vertex(a);
    vertex(b);
    vertex(c);
  };
  auto rect = [&](glm::vec2 lo, glm::vec2 hi) {
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    triangle(lo, {hi.x, lo.y}, hi);
    triangle(lo, hi, {lo.x, hi.y});
  };
  const glm::vec2 half = element.size() * 0.5f;
  const glm::vec2 centre = element.centre();
  // Taken from the width alone, so drawn has to be grown equally on all four sides, as the callers
  // here do with Inset.
  const float margin = (drawn.size().x - element.size().x) * 0.5f;  // the soft edge outside
  const float small = std::min(half.x, half.y);
  // A circle is a nearly square element whose radius reaches the half side, each with half a pixel
  // of tolerance for rounding. Circles of 6 px or less take the rectangle path further down.
  const bool circle = std::abs(half.x - half.y) < 0.5f && radius >= small - 0.5f;
  if (band + 1.0f >= small) band = 0.0f;  // the band would be the whole shape
  if (circle && small > 6.0f) {
    // A polygon round the circle and its soft edge; a band between two of them.
    constexpr int kSides = 24;
    constexpr float kStep = 6.2831853f / kSides;
    // The polygon's corners are pushed out until its sides touch the circle; with corners on the
    // circle itself, the sides would cut into the edge. For a radius of 50 and a margin of 1 that
    // is 51 / cos(7.5 degrees), about 51.4.
    const float outer = (small + margin) / std::cos(kStep * 0.5f);
    // The inner polygon's sides already pass inside the circle through its corners, so the full
    // depth of the band is covered, with one pixel to spare for its soft inner edge.
    const float inner = band > 0.0f ? small - band - 1.0f : 0.0f;
    for (int i = 0; i < kSides; ++i) {
      const glm::vec2 d0(std::cos(kStep * static_cast<float>(i)),
                         std::sin(kStep * static_cast<float>(i)));
      const glm::vec2 d1(std::cos(kStep * static_cast<float>(i + 1)),
                         std::sin(kStep * static_cast<float>(i + 1)));
      if (inner <= 0.0f) {
        triangle(centre, centre + d0 * outer, centre + d1 * outer);
      } else {
        triangle(centre + d0 * inner, centre + d0 * outer, centre + d1 * outer);
        triangle(centre + d0 * inner, centre + d1 * outer, centre + d1 * inner);
      }
    }
    return;
  }
  const glm::vec2 lo = drawn.min;
  const glm::vec2 hi = drawn.max;
  if (band > 0.0f) {
    // The frame: strips as deep as the band along the edges, squares over the round corners.
    const float edge = band + margin + 1.0f;
    // The squares must contain the whole arc, so they follow the larger of band and radius. With a
    // band of 4, a radius of 18 and a margin of 1 the strips are 6 deep and the squares 20.
    const float corner = std::max(band, radius) + margin + 1.0f;
    // When the corner squares would meet, the frame is dropped and the whole shape covered
    // instead. The eight pieces must not overlap, or a translucent colour would be blended twice
    // there.
    if (2.0f * corner < std::min(hi.x - lo.x, hi.y - lo.y)) {
      rect(lo, {lo.x + corner, lo.y + corner});
      rect({hi.x - corner, lo.y}, {hi.x, lo.y + corner});
      rect({lo.x, hi.y - corner}, {lo.x + corner, hi.y});
      rect({hi.x - corner, hi.y - corner}, hi);
      rect({lo.x + corner, lo.y}, {hi.x - corner, lo.y + edge});
      rect({lo.x + corner, hi.y - edge}, {hi.x - corner, hi.y});
      rect({lo.x, lo.y + corner}, {lo.x + edge, hi.y - corner});
      rect({hi.x - edge, lo.y + corner}, {hi.x, hi.y - corner});
      return;
    }
  }
  // The rectangle with its corners cut along their arcs' tangents at 45 degrees.
  const float cut = radius > 2.0f ? (radius + margin) * (2.0f - 1.41421356f) : 0.0f;
  // A 45 degree tangent cuts (2 - sqrt(2)), about 0.586, of the radius off each side at the
  // corner: 18 plus a margin of 1 gives 11.1 px. Radii up to 2 give no cut, as the saving would be
  // tiny.
  if (cut <= 0.0f) {
    rect(lo, hi);
    return;
  }
  // Eight corners in order round the shape, drawn as a fan from the middle; the modulo closes the
  // last triangle onto the first corner.
  const glm::vec2 ring[8] = {{lo.x + cut, lo.y}, {hi.x - cut, lo.y}, {hi.x, lo.y + cut},
                             {hi.x, hi.y - cut}, {hi.x - cut, hi.y}, {lo.x + cut, hi.y},
                             {lo.x, hi.y - cut}, {lo.x, lo.y + cut}};
  const glm::vec2 middle = (lo + hi) * 0.5f;
  for (int i = 0; i < 8; ++i) triangle(middle, ring[i], ring[(i + 1) % 8]);
}

// Draws a rectangle with rounded corners; a radius of half the side makes a circle, and an outline
// above 0 leaves only a ring of that thickness. A band limits the geometry, not the shape: it
// serves callers who know that the middle will be hidden. The half size and fill amount travel in
// extra.
void UiPainter::Shape(const ScreenRect& rect, glm::vec4 color, float radius, float outline,
                      Fill fill, float amount, float band) {
  const glm::vec2 half = rect.size() * 0.5f;
  if (half.x <= 0.0f || half.y <= 0.0f) return;
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  // One pixel more on every side for the soft edge; a ring colours only its band.
  if (outline > 0.0f) band = band > 0.0f ? std::min(band, outline) : outline;
  Cover(Inset(rect, -1.0f), rect, radius, band, {0, 0}, {0, 0}, color,
        {kModeShape, radius, outline, static_cast<float>(fill)}, {half.x, half.y, amount, 0.0f});
}

// Fits the icon into the largest centred square of rect. An index outside the atlas draws nothing.
void UiPainter::Icon(int icon, const ScreenRect& rect, glm::vec4 color, Fill fill, float amount) {
  const UiAtlas& atlas = UiAtlas::Get();
  if (icon < 0 || icon >= atlas.icon_count()) return;
  const float side = std::min(rect.size().x, rect.size().y);
  if (side <= 0.0f) return;
  // The icon box covers only part of its cell, so the cell is drawn larger: for a side of 100 and
  // a share of 0.833 it is 120 px, and the box itself comes out at 100.
  const ScreenRect cell = Square(rect.centre(), side / atlas.icon_inner_share());
  const UiAtlas::Region& region = atlas.icon(icon);
  // Only the part of the cell that holds ink: the rest would draw nothing.
  const UiAtlas::Region& ink = atlas.icon_ink(icon);
  if (ink.uv_max.x <= ink.uv_min.x) return;
  Quad(InkRect(cell, region, ink), rect, ink.uv_min, ink.uv_max, color,
       {kModeAtlas, 0.0f, 0.0f, static_cast<float>(fill)}, {0.0f, 0.0f, amount, 0.0f});
}

// Resolves a sprite name to a procedural look and draws it in rect with the fill passed on.
// Rounded corners depend on scale_, so it has to be that of the element being painted.
void UiPainter::SpriteIn(const std::string& sprite, const ScreenRect& rect, glm::vec4 color,
                         Fill fill, float amount) {
  const SpriteLook look = LookOfSpriteName(sprite);
  color = Tinted(color, look.color);
  const glm::vec2 half = rect.size() * 0.5f;
  switch (look.shape) {
    case SpriteLook::Shape::kRect:
      Shape(rect, color, 0.0f, 0.0f, fill, amount);
      break;
    case SpriteLook::Shape::kRounded:
      Shape(rect, color, RoundedRadius(rect, scale_), 0.0f, fill, amount);
      break;
    case SpriteLook::Shape::kCircle:
      Shape(rect, color, std::min(half.x, half.y), 0.0f, fill, amount);
      break;
    case SpriteLook::Shape::kRing:
      // The ring is 8 percent of the smaller half side thick and at least 2 px, so it does not
      // vanish on small sprites. PaintElement uses the same formula for ring buttons.
      Shape(rect, color, std::min(half.x, half.y), std::max(2.0f, 0.08f * std::min(half.x, half.y)),
            fill, amount);
      break;
    case SpriteLook::Shape::kIcon:
      if (look.badge) {
        // A badge is a round plate in the tinted colour with the icon on it at 68 percent, in
        // white or near-black, whichever reads on that colour.
        const ScreenRect plate = Square(rect.centre(), std::min(rect.size().x, rect.size().y));
        Shape(plate, color, std::min(half.x, half.y), 0.0f, fill, amount);
        Icon(look.icon, Scaled(plate, 0.68f), {InkFor(glm::vec3(color)), color.w}, fill, amount);
      } else {
        Icon(look.icon, rect, color, fill, amount);
      }
      break;
  }
}

// Lays the text out as a block and places it in rect: always centred vertically, horizontally by
// align. A block larger than rect is not clipped and runs over its edges.
void UiPainter::Text(const std::string& text, const ScreenRect& rect, float size_px,
                     glm::vec4 color, Align align, bool wrap, UiAtlas::Face face) {
  if (text.empty() || size_px < 1.0f || color.w <= 0.0f) return;
  const UiAtlas& atlas = UiAtlas::Get();
  const auto a = align == Align::kStart ? UiAtlas::Align::kStart
                 : align == Align::kEnd ? UiAtlas::Align::kEnd
                                        : UiAtlas::Align::kCenter;
  // A width of 0 turns wrapping off in LayOut, so when wrapping is wanted the width is held to at
  // least one font size, even in a rectangle with no width.
  const UiAtlas::TextBlock block =
      atlas.LayOut(text, size_px, wrap ? std::max(rect.size().x, size_px) : 0.0f, a, face);
  float left = rect.centre().x - block.size.x * 0.5f;
  if (align == Align::kStart) left = rect.min.x;
  if (align == Align::kEnd) left = rect.max.x - block.size.x;
  const float top = rect.centre().y + block.size.y * 0.5f;
  for (const UiAtlas::PlacedGlyph& g : block.glyphs) {
    if (g.ink.uv_max.x <= g.ink.uv_min.x) continue;
    const ScreenRect r{{left + g.min.x, top + g.min.y}, {left + g.max.x, top + g.max.y}};
    Quad(InkRect(r, g.region, g.ink), r, g.ink.uv_min, g.ink.uv_max, color,
         {kModeAtlas, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f});
  }
}

// Sums the triangles' areas, so a pixel covered twice counts twice: this measures shading work,
// not the visible area.
uint64_t UiPainter::PixelsDrawn(glm::ivec2 screen) const {
  return PixelsOf(0, vertices_.size(), screen);
}

uint64_t UiPainter::HudPixelsDrawn(glm::ivec2 screen) const {
  return PixelsOf(0, hud_vertices_, screen);
}

uint64_t UiPainter::PixelsOf(size_t begin, size_t end, glm::ivec2 screen) const {
  // Corners held to the screen: exact for the axis-aligned halves of quads that almost every
  // triangle here is, and a close bound for the few others (the minimap's arrow).
  const glm::vec2 top(screen);
  double area = 0.0;
  for (size_t i = begin; i + 2 < end; i += 3) {
    const glm::vec2 a = glm::clamp(vertices_[i].position, glm::vec2(0.0f), top);
    const glm::vec2 b = glm::clamp(vertices_[i + 1].position, glm::vec2(0.0f), top);
    const glm::vec2 c = glm::clamp(vertices_[i + 2].position, glm::vec2(0.0f), top);
    const glm::vec2 ab = b - a;
    const glm::vec2 ac = c - a;
    // Half the cross product of two sides is the triangle's area. It is summed in doubles, so many
    // small areas add up without losing their fractions.
    area += 0.5 * std::abs(static_cast<double>(ab.x) * ac.y - static_cast<double>(ab.y) * ac.x);
  }
  return static_cast<uint64_t>(std::llround(area));
}

// Rebuilds the whole list for one frame. The returned reference is to this painter's own list,
// which the next call clears and fills again. The plain layouts are used only when the frame has
// no layers.
const std::vector<UiVertex>& UiPainter::Paint(const UiFrame& frame) {
  vertices_.clear();
  time_ = frame.time;
  if (frame.layers.empty()) {
    if (frame.layout != nullptr) PaintCanvases(*frame.layout, frame.focus, frame.minimap);
    if (frame.minimap_layout != nullptr)
      PaintCanvases(*frame.minimap_layout, nullptr, frame.minimap);
  }
  hud_vertices_ = vertices_.size();
  for (const InterfaceLayer* layer : frame.layers) {
    // Ads and notices have no laid out element to set the scale, so the value left by the last
    // element of the layer before must not reach them.
    scale_ = 1.0f;
    if (const auto* canvases = dynamic_cast<const CanvasLayer*>(layer)) {
      PaintCanvases(canvases->layout(), canvases->focused(), frame.minimap);
    } else if (const auto* map = dynamic_cast<const MinimapLayer*>(layer)) {
      PaintCanvases(map->layout(), nullptr, frame.minimap);
    } else if (const auto* ads = dynamic_cast<const AdOverlayLayer*>(layer)) {
      PaintAds(ads->layout(), frame.time);
      continue;
    } else if (const auto* notice = dynamic_cast<const NoticeLayer*>(layer)) {
      if (!notice->notice().empty()) PaintNotice(notice->notice(), notice->screen());
      continue;
    }
    // Ads and notices skip this line, so the mark stays at the end of the last other layer. It
    // marks a place in the list: ads painted below a later canvas do fall inside the count.
    hud_vertices_ = vertices_.size();
  }
  return vertices_;
}

namespace {

// Whether `above`, drawn right after `below`, hides all of it: an opaque image, wholly shown,
// of a rectangle that holds `below`'s, or of the same shape over the same rectangle (a full
// bar over its back).
bool HiddenBy(const LaidOutElement& below, const LaidOutElement& above) {
  // Only two plain images are compared; for other kinds of elements the answer is no and both get
  // drawn.
  const auto* under = dynamic_cast<const Image*>(below.element);
  const auto* over = dynamic_cast<const Image*>(above.element);
  if (under == nullptr || over == nullptr || above.alpha < 0.999f) return false;
  // A bar that is not full shows what lies behind its empty part.
  if (over->filled() && over->fill_amount() < 1.0f) return false;
  const SpriteLook over_look = LookOfSpriteName(over->sprite.name);
  if (Tinted(over->color, over_look.color).w < 0.999f) return false;
  const SpriteLook under_look = LookOfSpriteName(under->sprite.name);
  const ScreenRect& a = below.rect;
  const ScreenRect& b = above.rect;
  const bool filled_shape = over_look.shape == SpriteLook::Shape::kRect ||
                            over_look.shape == SpriteLook::Shape::kRounded ||
                            over_look.shape == SpriteLook::Shape::kCircle;
  // An equal scale is needed as well, because rounded corners depend on it: the same rectangle at
  // another scale could let the lower corners peep out.
  if (filled_shape && under_look.shape == over_look.shape && a.min == b.min && a.max == b.max &&
      below.scale == above.scale) {
    return true;
  }
  // The plain rectangle must reach a pixel past the lower one on each side, since shapes are drawn
  // with a soft edge one pixel outside their rectangle.
  return over_look.shape == SpriteLook::Shape::kRect && b.min.x <= a.min.x - 1.0f &&
         b.min.y <= a.min.y - 1.0f && b.max.x >= a.max.x + 1.0f && b.max.y >= a.max.y + 1.0f;
}

}  // namespace

// Paints the elements in layout order, the later ones on top, and the focus ring after them, so no
// element of this layout can cover it.
void UiPainter::PaintCanvases(const InterfaceLayout& layout, const UiElement* focus,
                              const MinimapView& minimap) {
  const std::vector<LaidOutElement>& elements = layout.elements;
  for (size_t i = 0; i < elements.size(); ++i) {
    // What the next element hides is not drawn at all.
    if (i + 1 < elements.size() && HiddenBy(elements[i], elements[i + 1])) continue;
    PaintElement(elements[i], minimap);
  }
  if (const LaidOutElement* focused = focus ? layout.Find(focus) : nullptr) {
    // A ring that breathes, with a soft halo outside it, so the focus is seen at a glance.
    const float breath = 0.5f + 0.5f * static_cast<float>(std::sin(time_ * 5.0));
    // The breath runs from 0 to 1 and back in about 1.26 seconds. Meanwhile the halo's rectangle
    // moves between 10 and 13 reference pixels outside the element, and the ring stays at 6.
    const float s = focused->scale;
    const ScreenRect halo = Inset(focused->rect, -(10.0f + 3.0f * breath) * s);
    Shape(halo, {1.0f, 0.85f, 0.2f, 0.22f + 0.12f * breath}, RoundedRadius(halo, s), 6.0f * s);
    const ScreenRect ring = Inset(focused->rect, -6.0f * s);
    Shape(ring, {1.0f, 0.88f, 0.25f, 0.8f + 0.2f * breath}, RoundedRadius(ring, s), 4.5f * s);
  }
}

namespace {

// What a button looks like this frame.
struct ButtonLook {
  std::string sprite;
  glm::vec4 color;
  bool pressed;
  bool disabled;
  std::string label;
  float label_size;
};

}  // namespace

// Remembers where the list ended before drawing, so that a gradient can afterwards recolour
// exactly the vertices this image added.
void UiPainter::PaintImage(const LaidOutElement& e, const Image& image) {
  const size_t first = vertices_.size();
  SpriteIn(image.sprite.name, e.rect, WithAlpha(image.color, e.alpha), FillOf(image.fill_method),
           image.filled() ? image.fill_amount() : 1.0f);
  if (!image.top_color) return;
  // The quads' corners take their height's colour; the blend between them is linear.
  const glm::vec4 bottom = WithAlpha(image.color, e.alpha);
  const glm::vec4 top = WithAlpha(*image.top_color, e.alpha);
  const float height = std::max(e.rect.size().y, 1e-3f);
  for (size_t i = first; i < vertices_.size(); ++i) {
    // With a rectangle from y = 100 to 200, a vertex at 150 gets an even mix. The clamp is for
    // vertices on the soft edge, which lie slightly outside the rectangle.
    const float t = std::clamp((vertices_[i].position.y - e.rect.min.y) / height, 0.0f, 1.0f);
    vertices_[i].color = glm::mix(bottom, top, t);
  }
}

// Tries the element types one after another and returns at the first match. An element of none of
// these types draws nothing.
void UiPainter::PaintElement(const LaidOutElement& e, const MinimapView& minimap) {
  const UiElement* el = e.element;
  if (e.alpha <= 0.001f) return;
  scale_ = e.scale;
  if (const auto* map = dynamic_cast<const MinimapOverlay*>(el)) {
    PaintMinimap(e, *map, minimap);
    return;
  }
  const auto* button = dynamic_cast<const Button*>(el);
  const auto* hold = dynamic_cast<const HoldButton*>(el);
  if (button != nullptr || hold != nullptr) {
    // Both kinds of button are reduced to one look, so the drawing below exists once. A hold
    // button has no disabled state here and is pressed while held.
    ButtonLook look;
    if (button != nullptr) {
      look = {button->sprite.name,   button->color, button->pressed_look,
              !button->interactable, button->label, button->label_size};
      if (look.disabled && !button->disabled_sprite.name.empty()) {
        look.sprite = button->disabled_sprite.name;
      }
    } else {
      look = {hold->sprite.name, hold->color, hold->held(), false, hold->label, hold->label_size};
    }
    ScreenRect r = e.rect;
    const SpriteLook shape = LookOfSpriteName(look.sprite);
    glm::vec4 plate = WithAlpha(Tinted(look.color, shape.color), e.alpha);
    glm::vec4 ink(InkFor(glm::vec3(plate)), plate.w);
    // With hardly any plate there is nothing for the ink to contrast with, and its alpha would
    // vanish along with the plate's, so it takes white and the element's own alpha.
    if (plate.w < 0.05f) ink = {1.0f, 1.0f, 1.0f, e.alpha};  // an icon-only button
    // Held down, the plate sits pressed in; just after a click it dips and springs back.
    float dip = look.pressed ? 1.0f : 0.0f;
    // A negative click time means there is no click to animate. The dip is half a sine wave over
    // 0.3 seconds, weakened towards its end: after 0.15 seconds it is 0.85 and the button is drawn
    // at 93.2 percent of its size. The larger value wins, so a button still held does not spring
    // back.
    if (button != nullptr && button->clicked_at >= 0.0) {
      constexpr double kSpring = 0.3;
      const double age = time_ - button->clicked_at;
      if (age >= 0.0 && age < kSpring) {
        const float phase = static_cast<float>(age / kSpring);
        dip = std::max(dip, std::sin(3.14159265f * phase) * (1.0f - 0.3f * phase));
      }
    }
    if (dip > 0.0f) {
      r = Scaled(r, 1.0f - 0.08f * dip);
      plate = glm::vec4(glm::vec3(plate) * (1.0f - 0.28f * dip), plate.w);
      ink = glm::vec4(glm::vec3(ink) * (1.0f - 0.15f * dip), ink.w);
    }
    // Comes after the dip and changes only colours: the plate goes 85 percent of the way to its
    // own grey and both plate and ink turn more transparent.
    if (look.disabled) {
      const float grey = glm::dot(glm::vec3(plate), glm::vec3(0.3f, 0.59f, 0.11f));
      plate = glm::vec4(glm::mix(glm::vec3(plate), glm::vec3(grey), 0.85f), plate.w * 0.6f);
      ink.w *= 0.55f;
    }
    const glm::vec2 half = r.size() * 0.5f;
    // Measured on the rectangle after the dip, so corners shrink with the button. Circles, rings
    // and icons all get a round plate.
    const float radius = shape.shape == SpriteLook::Shape::kRect      ? 0.0f
                         : shape.shape == SpriteLook::Shape::kRounded ? RoundedRadius(r, e.scale)
                                                                      : std::min(half.x, half.y);
    const float outline = shape.shape == SpriteLook::Shape::kRing
                              ? std::max(2.0f, 0.08f * std::min(half.x, half.y))
                              : 0.0f;
    if (plate.w >= 0.05f) {
      // The shadow falls by 5 percent of the smaller half side, at least 2 px. Rings get none,
      // because it would show through their open middle.
      const glm::vec2 drop(0.0f, -std::max(2.0f, 0.05f * std::min(half.x, half.y)));
      if (outline == 0.0f) {
        // Under a plate that hides it only the shadow's rim below the plate shows.
        const float band = plate.w >= kHidesShadow ? -drop.y + 1.0f : 0.0f;
        // The shadow's alpha follows the plate's, so it fades together with the button.
        Shape({r.min + drop, r.max + drop}, {0.0f, 0.0f, 0.0f, 0.28f * plate.w}, radius, 0.0f,
              Fill::kNone, 1.0f, band);
      }
      Shape(r, plate, radius, outline);
    }
    // An icon's label sits in a strip along the bottom. A label taller than the usual strip
    // (a level number under its lock) widens the strip and the icon moves up above it, so the
    // two never overlap.
    const float label_px = look.label_size * e.scale;
    // On a button 100 px high the usual strip is 30. A 40 px label needs 44, which leaves the icon
    // the upper 56 px, where it is drawn at 80 percent.
    const float strip = std::max(r.size().y * 0.3f, look.label.empty() ? 0.0f : label_px * 1.1f);
    const bool tall_label = strip > r.size().y * 0.3f;
    if (shape.shape == SpriteLook::Shape::kIcon) {
      const float k = tall_label ? 0.8f : plate.w >= 0.05f ? 0.6f : 0.9f;
      const ScreenRect icon_area = tall_label ? ScreenRect{{r.min.x, r.min.y + strip}, r.max} : r;
      Icon(shape.icon, Scaled(icon_area, k), ink);
    }
    if (!look.label.empty()) {
      const ScreenRect label_rect = shape.shape == SpriteLook::Shape::kIcon
                                        ? ScreenRect{r.min, {r.max.x, r.min.y + strip}}
                                        : Inset(r, 4.0f);
      Text(look.label, label_rect, label_px, ink);
    }
    return;
  }
  if (const auto* stick = dynamic_cast<const Joystick*>(el)) {
    const glm::vec2 c = e.rect.centre();
    const float radius = std::min(e.rect.size().x, e.rect.size().y) * 0.5f;
    const glm::vec4 base = WithAlpha(stick->color, e.alpha);
    // The translucent base ends under the ring, which hides it (it would show through by 5 %).
    const float ring = std::max(2.0f, radius * 0.06f);
    // The base reaches one pixel under the ring, so no gap opens between the two soft edges: with
    // a radius of 100 the ring covers 94 to 100 and the base ends at 95.
    const float inside = std::max(radius - ring + 1.0f, 1.0f);
    Shape(Square(c, inside * 2.0f), WithAlpha(base, 0.3f), inside);
    Shape(Square(c, radius * 2.0f), WithAlpha(base, 0.85f), radius, ring);
    const float knob = radius * 0.42f;
    const glm::vec2 axes = stick->axes();
    // The knob travels by what the radius leaves beside it. With a radius of 100 the knob's is 42,
    // so a full push at a handle range of 1 moves it 58 px and its edge just meets the rim.
    const glm::vec2 at = c + axes * (radius - knob) * std::clamp(stick->handle_range, 0.0f, 2.0f);
    const glm::vec4 knob_color(glm::mix(glm::vec3(stick->color), glm::vec3(1.0f), 0.55f),
                               0.92f * e.alpha * stick->color.w);
    // The shadow lies 3 px lower, so under a nearly opaque knob a band of 4 px is enough to cover
    // the part that shows.
    Shape(Square(at + glm::vec2(0, -3), knob * 2.0f), {0, 0, 0, 0.25f * knob_color.w}, knob, 0.0f,
          Fill::kNone, 1.0f, knob_color.w >= kHidesShadow ? 4.0f : 0.0f);
    Shape(Square(at, knob * 2.0f), knob_color, knob);
    return;
  }
  if (const auto* image = dynamic_cast<const Image*>(el)) {
    PaintImage(e, *image);
    return;
  }
  // The type needs its namespace here, because inside this class the plain name Text is the
  // painting method.
  if (const auto* text = dynamic_cast<const engine::Text*>(el)) {
    if (text->count_seconds > 0.0f && text->count_from_time >= 0.0) {
      PaintCountingText(e, *text);
      return;
    }
    const Align align = text->align == engine::Text::Align::kStart ? Align::kStart
                        : text->align == engine::Text::Align::kEnd ? Align::kEnd
                                                                   : Align::kCenter;
    Text(text->text, e.rect, text->font_size * e.scale, WithAlpha(text->color, e.alpha), align,
         true,
         text->face == engine::Text::Face::kDisplay ? UiAtlas::Face::kDisplay
                                                    : UiAtlas::Face::kBody);
  }
}

namespace {

// `text` with each run of digits drawn at `progress` (0..1) of the way from its `from` value.
std::string CountedText(const std::string& text, const std::vector<long long>& from,
                        float progress) {
  // Copies other characters as they are and replaces each run of digits by a number on its way
  // from the start value with the same position in the list. Going from 100 to 250 at a progress
  // of 0.5 it writes 175.
  std::string out;
  size_t run = 0;
  for (size_t i = 0; i < text.size();) {
    if (text[i] < '0' || text[i] > '9') {
      out += text[i++];
      continue;
    }
    size_t end = i;
    long long value = 0;
    // Fifteen digits fit a long long with room to spare. A longer run is taken in pieces, and each
    // piece uses up a start value of its own.
    while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - i < 15) {
      value = value * 10 + (text[end] - '0');
      ++end;
    }
    // Runs without a start value count up from 0.
    const long long start = run < from.size() ? from[run] : 0;
    ++run;
    out += std::to_string(start + static_cast<long long>(
                                      std::llround(static_cast<double>(value - start) * progress)));
    i = end;
  }
  return out;
}

}  // namespace

// A text counting up: its numbers rise, a burst of sprites flies out from it, and it pops as
// the count lands.
void UiPainter::PaintCountingText(const LaidOutElement& e, const engine::Text& text) {
  // A count set to start in the future has a negative age; t is then held at 0 and the start
  // values are shown.
  const double age = time_ - text.count_from_time;
  const float seconds = text.count_seconds;
  const float t = std::clamp(static_cast<float>(age / seconds), 0.0f, 1.0f);
  // Fast at first and slow at the end: half way through the time the count has covered 87.5
  // percent of the distance.
  const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
  const float settle = std::clamp(static_cast<float>((age - seconds) / 0.35), 0.0f, 1.0f);
  // The pop begins when the count lands and lasts 0.35 seconds. The half sine peaks at 1.18 times
  // the font size and ends at exactly the normal size, so the text does not jump when it is over.
  const float pop = 1.0f + 0.18f * std::sin(3.14159265f * settle);
  const Align align = text.align == engine::Text::Align::kStart ? Align::kStart
                      : text.align == engine::Text::Align::kEnd ? Align::kEnd
                                                                : Align::kCenter;
  // Once the time is up the text is shown as written, so what stays on screen does not depend on
  // the rounding of the count.
  const std::string shown = t < 1.0f ? CountedText(text.text, text.count_from, eased) : text.text;
  Text(shown, e.rect, text.font_size * e.scale * pop, WithAlpha(text.color, e.alpha), align, true,
       text.face == engine::Text::Face::kDisplay ? UiAtlas::Face::kDisplay : UiAtlas::Face::kBody);
  const float burst_seconds = seconds + 0.7f;
  if (text.burst_sprite.empty() || age < 0.0 || age > burst_seconds) return;
  // Two rings of sprites thrown out in turn, slowing and fading as they go.
  const glm::vec2 c = e.rect.centre();
  constexpr int kPieces = 16;
  for (int k = 0; k < kPieces; ++k) {
    const float delay = (k % 2) * 0.25f;
    // Odd pieces start a quarter second late. Since that quarter is also taken off the span, they
    // end just as the burst does: with a count of 1 second the burst lasts 1.7, each life 1.45,
    // and the late ring runs from 0.25 to 1.7.
    const float life =
        std::clamp(static_cast<float>((age - delay) / (burst_seconds - 0.25f)), 0.0f, 1.0f);
    if (life <= 0.0f || life >= 1.0f) continue;
    // The shift by k modulo 3 breaks up the even spacing, and the reach below varies with the same
    // remainder: 70, 120 or 170 reference pixels.
    const float angle = 6.2831853f * (static_cast<float>(k) + 0.35f * (k % 3)) / kPieces;
    const float reach = (70.0f + 50.0f * static_cast<float>(k % 3)) * e.scale;
    const float out = 1.0f - (1.0f - life) * (1.0f - life);
    // The ring is stretched 1.6 times sideways, and the square of the life pulls the pieces down
    // ever faster, by 40 reference pixels at the end.
    const glm::vec2 at = c + glm::vec2(std::cos(angle) * 1.6f, std::sin(angle)) * reach * out +
                         glm::vec2(0.0f, -40.0f * e.scale * life * life);
    const float size = (18.0f + 6.0f * static_cast<float>(k % 2)) * e.scale * (1.0f - 0.4f * life);
    SpriteIn(text.burst_sprite, {at - size * 0.5f, at + size * 0.5f},
             {1.0f, 1.0f, 1.0f, e.alpha * (1.0f - life)});
  }
}

// Layers the map from the bottom up: background, picture, markers, border, pointer. The overlay's
// mask sprite only lends its outline; an icon or ring mask counts as a full circle.
void UiPainter::PaintMinimap(const LaidOutElement& e, const MinimapOverlay& overlay,
                             const MinimapView& view) {
  const ScreenRect r = e.rect;
  const glm::vec2 half = r.size() * 0.5f;
  if (half.x <= 0.0f || half.y <= 0.0f) return;
  const SpriteLook mask = LookOfSprite(overlay.mask);
  const bool round = mask.shape == SpriteLook::Shape::kCircle ||
                     mask.shape == SpriteLook::Shape::kRing ||
                     mask.shape == SpriteLook::Shape::kIcon;
  const float radius = round                                    ? std::min(half.x, half.y)
                       : mask.shape == SpriteLook::Shape::kRect ? 0.0f
                                                                : RoundedRadius(r, e.scale);
  // The view holds the camera matrix and picture of one overlay. Another overlay shows just its
  // background and border, since its markers would be projected with the wrong matrix.
  const bool mine = view.overlay == &overlay;
  const bool mapped = mine && view.has_texture;
  // The map's picture hides its background wherever it is opaque.
  if (!mapped || overlay.color.w * e.alpha < 0.995f) {
    Shape(r, WithAlpha(overlay.background, e.alpha), radius);
  }
  if (mapped) {
    // The v coordinate runs from 1 at the top to 0 at the bottom, because this texture's first row
    // belongs at the bottom, unlike the atlas's.
    Cover(Inset(r, -1.0f), r, radius, 0.0f, {0.0f, 1.0f}, {1.0f, 0.0f},
          WithAlpha(overlay.color, e.alpha), {kModeTexture, radius, 0.0f, 0.0f},
          {half.x, half.y, 1.0f, 0.0f});
  }
  if (mine) {
    for (const MinimapOverlay::Marker& m : overlay.markers()) {
      const SceneObject* target = m.target.get();
      if (target == nullptr || !target->active_in_hierarchy()) continue;
      const glm::vec4 clip = view.view_projection * glm::vec4(target->position(), 1.0f);
      // A point at or behind the camera has no meaningful place on the map, and dividing by a w
      // near zero would blow up.
      if (clip.w <= 1e-6f) continue;
      const glm::vec2 ndc = glm::vec2(clip) / clip.w;
      if (std::abs(ndc.x) > 1.0f || std::abs(ndc.y) > 1.0f) continue;
      // The range of -1 to 1 spans the map: with half sizes of 80, a point at (0.5, -0.25) lands
      // 40 px right of the centre and 20 px below it.
      const glm::vec2 p = r.centre() + ndc * half;
      if (round) {
        const glm::vec2 d = (p - r.centre()) / glm::max(half, glm::vec2(1.0f));
        if (glm::length(d) > MinimapOverlay::kMarkerRim) continue;
      }
      // A marker without a size of its own takes the overlay's; both are in reference pixels,
      // hence the scale.
      const float size = (m.size > 0.0f ? m.size : overlay.marker_size) * e.scale;
      SpriteIn(m.sprite.name.empty() ? "circle" : m.sprite.name, Square(p, size),
               WithAlpha(m.color, e.alpha));
    }
  }
  if (overlay.border_width > 0.0f) {
    Shape(r, WithAlpha(overlay.border_color, e.alpha), radius, overlay.border_width * e.scale);
  }
  if (mine) PaintMinimapPointer(r, overlay, view, e);
}

// Draws an arrow at the map's edge towards a target that lies outside the marker rim. PaintMinimap
// calls it only for the overlay the view belongs to.
void UiPainter::PaintMinimapPointer(const ScreenRect& r, const MinimapOverlay& overlay,
                                    const MinimapView& view, const LaidOutElement& e) {
  const SceneObject* target = overlay.pointer.get();
  if (target == nullptr || !target->active_in_hierarchy()) return;
  const glm::vec4 clip = view.view_projection * glm::vec4(target->position(), 1.0f);
  if (clip.w <= 1e-6f) return;
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // Only for what the map cannot show.
  if (glm::length(ndc) <= MinimapOverlay::kMarkerRim) return;
  const glm::vec2 half = r.size() * 0.5f;
  // The direction is taken in pixels, so it stays true on a map that is not square. The return
  // above has ruled out targets near the centre, where there would be no direction to normalise.
  const glm::vec2 way = glm::normalize(ndc * half);
  const glm::vec2 side(-way.y, way.x);
  const float size = overlay.pointer_size * e.scale;
  // Just inside the rim, tip outwards.
  const glm::vec2 tip = r.centre() + way * (std::min(half.x, half.y) - 3.0f * e.scale);
  const glm::vec2 back = tip - way * size;
  const glm::vec4 ink = WithAlpha(overlay.pointer_color, e.alpha);
  const glm::vec4 edge = WithAlpha(glm::vec4(0.05f, 0.05f, 0.05f, 0.9f), e.alpha);
  const float rim = 2.0f * e.scale;
  // A dark triangle, larger by the rim on its sides, goes first and the coloured one over it,
  // which leaves an outline that reads on any map.
  Triangle(tip + way * rim, back + side * (size * 0.5f + rim) - way * rim,
           back - side * (size * 0.5f + rim) - way * rim, edge);
  Triangle(tip, back + side * size * 0.5f, back - side * size * 0.5f, ink);
}

void UiPainter::Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color) {
  if (color.w <= 0.0f) return;
  for (const glm::vec2& p : {a, b, c}) {
    UiVertex v;
    v.position = p;
    v.local = {0.5f, 0.5f};  // the middle of a shape that covers the triangle: fully opaque
    v.color = color;
    v.shape = {kModeShape, 0.0f, 0.0f, 0.0f};
    // The first two are half sizes, as in Shape. At 10000 px the middle is far from every edge, so
    // no soft edge dims the triangle.
    v.extra = {1e4f, 1e4f, 1.0f, 0.0f};
    vertices_.push_back(v);
  }
}

// Paints the ad placeholders from the given layout, sized in its unit u. The full-screen card
// comes last because it has to cover a banner or a rectangle shown at the same time.
void UiPainter::PaintAds(const AdOverlayLayout& l, double time) {
  const glm::ivec2 screen = l.screen;
  const float u = l.unit;
  const glm::vec4 white(1.0f);
  // Takes the top left corner and extends 26 units right and 16 down. Each of the three formats
  // draws it after its other panels, so it stays visible.
  auto badge = [&](glm::vec2 top_left) {
    const ScreenRect b{{top_left.x, top_left.y - 16.0f * u}, {top_left.x + 26.0f * u, top_left.y}};
    Shape(b, {0.98f, 0.78f, 0.15f, 1.0f}, 3.0f * u);
    Text("Ad", b, 11.0f * u, {0.1f, 0.1f, 0.1f, 1.0f});
  };
  if (l.banner) {
    const glm::vec4 bc = l.banner_background;
    // A background with almost no alpha counts as not set and is replaced by a dark one, on which
    // the white text can be read.
    const glm::vec4 bg = bc.w > 0.01f ? bc : glm::vec4(0.10f, 0.11f, 0.13f, 0.96f);
    const ScreenRect& r = l.banner_rect;
    Shape(r, bg, 0.0f);
    const float h = r.size().y;
    // In a banner of height h the emblem spans from 0.25 h to 0.95 h, so the text that begins at
    // 1.2 h stays clear of it.
    SpriteIn("ad_emblem", Square({r.min.x + h * 0.6f, r.centre().y}, h * 0.7f),
             {0.55f, 0.85f, 0.35f, 1.0f});
    Text(CurrentIdentity().banner_text, {{r.min.x + h * 1.2f, r.min.y}, r.max}, 15.0f * u, white,
         Align::kStart, false);
    badge({r.max.x - 30.0f * u, r.max.y - 2.0f * u});
  }
  if (l.mrec) {
    const ScreenRect& r = l.mrec_rect;
    Shape({r.min - glm::vec2(0, 3 * u), r.max - glm::vec2(0, 3 * u)}, {0, 0, 0, 0.3f}, 8.0f * u);
    Shape(r, {0.97f, 0.95f, 0.88f, 1.0f}, 8.0f * u);
    const ScreenRect top{{r.min.x, r.max.y - r.size().y * 0.55f}, r.max};
    Shape(top, {0.22f, 0.45f, 0.2f, 1.0f}, 8.0f * u);
    SpriteIn("ad_emblem", Scaled(top, 0.7f), {0.85f, 0.95f, 0.6f, 1.0f});
    // The name takes the band between a quarter of the height and the lower edge of the picture,
    // which fills the upper 55 percent.
    Text(CurrentIdentity().name, {{r.min.x, r.min.y + r.size().y * 0.25f}, {r.max.x, top.min.y}},
         22.0f * u, {0.15f, 0.2f, 0.1f, 1.0f});
    // Its call to action is a line of text, not a button: a button of its own would sit where
    // the screen's own Play or Unlock usually stands, and be tapped for it.
    Text("Free to play - tap the ad", {{r.min.x, r.min.y + 10 * u}, {r.max.x, r.min.y + 40 * u}},
         13.0f * u, {0.25f, 0.45f, 0.2f, 1.0f});
    badge({r.min.x + 6 * u, r.max.y - 6 * u});
  }
  if (l.fullscreen) {
    const glm::vec2 s(screen);
    Shape({{0, 0}, s}, {0.02f, 0.03f, 0.02f, 0.93f}, 0.0f);
    const bool rewarded = l.rewarded;
    const ScreenRect& card = l.card;
    Shape(card,
          rewarded ? glm::vec4(0.12f, 0.2f, 0.38f, 1.0f) : glm::vec4(0.16f, 0.32f, 0.15f, 1.0f),
          14.0f * u);
    const float ch = card.size().y;
    SpriteIn("ad_emblem", Square({card.centre().x, card.min.y + ch * 0.66f}, ch * 0.42f),
             {0.8f, 0.95f, 0.55f, 1.0f});
    Text(rewarded ? std::string("Rewarded video") : CurrentIdentity().name,
         {{card.min.x, card.min.y + ch * 0.24f}, {card.max.x, card.min.y + ch * 0.42f}}, 26.0f * u,
         white);
    Text(rewarded ? std::string("Watch to the end for your reward")
                  : CurrentIdentity().interstitial_text,
         {{card.min.x, card.min.y + ch * 0.1f}, {card.max.x, card.min.y + ch * 0.24f}}, 14.0f * u,
         {0.85f, 0.9f, 0.85f, 1.0f});
    if (rewarded) {
      const ScreenRect bar{{card.min.x + 20 * u, card.min.y + 8 * u},
                           {card.max.x - 20 * u, card.min.y + 14 * u}};
      Shape(bar, {1, 1, 1, 0.25f}, 3 * u);
      // The bar runs on the frame's clock: time * 0.2 modulo 1 takes it from empty to full once
      // every 5 seconds.
      const float k = static_cast<float>(std::fmod(time * 0.2, 1.0));
      Shape(bar, {1.0f, 0.8f, 0.2f, 1.0f}, 3 * u, 0.0f, Fill::kHorizontal, k);
    }
    badge({card.min.x + 10 * u, card.max.y - 10 * u});
    // A radius of half the width makes both the dark disc and the thin ring over it round,
    // provided the close rectangle is square.
    Shape(l.close, {0.0f, 0.0f, 0.0f, 0.7f}, l.close.size().x * 0.5f);
    Shape(l.close, {1, 1, 1, 0.9f}, l.close.size().x * 0.5f, 2.0f * u);
    SpriteIn("close", Scaled(l.close, 0.5f), white);
  }
}

// Shows a short message in a pill near the bottom of the screen. It is 32 units high with a radius
// of 16, so its ends are half circles.
void UiPainter::PaintNotice(const std::string& notice, glm::ivec2 screen) {
  const glm::vec2 s(screen);
  const float u = AdUnit(screen);
  const float size = 14.0f * u;
  // The pill leaves 16 units beside the text on either end: a text 200 px wide with a unit of 1
  // gives 232. It stops 8 px short of each side of the screen.
  const float width = std::min(UiAtlas::Get().MeasureLine(notice, size) + 32.0f * u, s.x - 16.0f);
  const ScreenRect r{{s.x * 0.5f - width * 0.5f, 56.0f * u},
                     {s.x * 0.5f + width * 0.5f, 88.0f * u}};
  Shape(r, {0.08f, 0.08f, 0.08f, 0.88f}, 16.0f * u);
  Text(notice, r, size, {1, 1, 1, 1});
}

}  // namespace engine
