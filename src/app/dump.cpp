/*
 * Turns the current state of the game into two JSON trace events, one describing the scene and its
 * controls, the other the counters of a rendered frame. Both functions return early when the trace
 * is off, then take a writer from the trace, fill it key by key and hand it back to be written as
 * one event. With no scene loaded the scene's sections are still written, only empty, so a reader
 * finds the same keys. The writer is filled in order, so each object or array must be closed
 * before the next key of its parent.
 */
#include "app/dump.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_stack.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_element.h"

namespace app {

namespace {

// Four decimals keep float noise out of the trace: 0.123456f scales to about 1234.56, rounds to
// 1235 and comes out as 0.1235. Widening to double first keeps the scaling from adding float error
// of its own.
double Round4(float v) {
  return std::round(static_cast<double>(v) * 1e4) / 1e4;
}

// The walk starts at the object itself, so the object that holds the canvas counts too.
bool UnderCanvas(const engine::SceneObject& o) {
  for (const engine::SceneObject* p = &o; p != nullptr; p = p->parent()) {
    if (p->Get<engine::Canvas>() != nullptr) return true;
  }
  return false;
}

}  // namespace

void WriteDumpEvent(engine::Engine& engine, const engine::PreferenceStore& prefs, bool ad_covers,
                    const engine::InterfaceStack* interface) {
  engine::Trace& trace = engine.trace();
  if (!trace.enabled()) return;
  engine::Scene* scene = engine.scene();
  engine::JsonWriter w = trace.Begin("dump");
  w.Key("scene").String(scene ? scene->name() : "");

  w.Key("active").BeginArray();
  if (scene) {
    scene->VisitActive([&](engine::SceneObject& o) {
      auto* camera = o.Get<engine::Camera>();
      // A disabled camera does not list its object, but being under a canvas still can. Names are
      // not made unique here, unlike in the sections below.
      if ((camera && camera->enabled()) || UnderCanvas(o)) w.String(o.name());
    });
  }
  w.EndArray();

  // Objects may share a name; the first one (depth first) speaks for it.
  w.Key("texts").BeginObject();
  if (scene) {
    std::set<std::string> seen;
    for (engine::Text* t : scene->FindAll<engine::Text>()) {
      // The order of the tests matters: a disabled text is skipped before its name enters `seen`,
      // so it cannot claim the name. With two objects called Score, the first disabled, the second
      // one's text is written.
      if (!t->enabled() || !seen.insert(t->object().name()).second) continue;
      w.Key(t->object().name()).String(t->text);
    }
  }
  w.EndObject();

  w.Key("fills").BeginObject();
  if (scene) {
    std::set<std::string> seen;
    for (engine::Image* img : scene->FindAll<engine::Image>()) {
      // As with the texts, an image that is disabled or not of the filled kind leaves its name
      // free for a later one.
      if (!img->enabled() || !img->filled() || !seen.insert(img->object().name()).second) continue;
      w.Key(img->object().name()).Number(Round4(img->fill_amount()));
    }
  }
  w.EndObject();

  w.Key("tagged").BeginArray();
  if (scene) {
    scene->VisitActive([&](engine::SceneObject& o) {
      if (o.tag().empty()) return;
      const glm::vec3 p = o.position();
      w.BeginObject();
      w.Key("name").String(o.name());
      w.Key("tag").String(o.tag());
      w.Key("pos")
          .BeginArray()
          .Number(Round4(p.x))
          .Number(Round4(p.y))
          .Number(Round4(p.z))
          .EndArray();
      w.EndObject();
    });
  }
  w.EndArray();

  w.Key("prefs").BeginObject();
  for (const auto& [key, value] : prefs.All()) w.Key(key).Int(value);
  w.EndObject();

  // Without an interface the key is left out altogether, which differs from an empty list: nothing
  // was checked.
  if (interface != nullptr) {
    // Controls a player can see and use, but not wholly reach: an ad lies over some of them, or
    // a panel over part of them. Controls wholly behind a dialog are not on show.
    w.Key("covered").BeginArray();
    for (const engine::LaidOutElement& e : interface->canvases().layout().elements) {
      // An element this faint counts as not visible, so it cannot be reported as covered.
      if (e.alpha <= 0.05f) continue;
      // At most one of these casts is expected to match; an element that is neither kind gives two
      // nulls and is not usable.
      const auto* button = dynamic_cast<const engine::Button*>(e.element);
      const auto* hold = dynamic_cast<const engine::HoldButton*>(e.element);
      const bool usable =
          (button != nullptr && button->CanClick()) || (hold != nullptr && hold->CanUse());
      if (!usable) continue;
      const engine::InterfaceStack::Coverage c = interface->CoverageOf(*e.element);
      if (c == engine::InterfaceStack::Coverage::kUnderAd ||
          c == engine::InterfaceStack::Coverage::kPartly) {
        w.String(e.element->object().name());
      }
    }
    w.EndArray();
  }

  w.Key("statics").BeginObject();
  for (const auto& [name, value] : engine.statics().Values()) w.Key(name).Int(value);
  w.EndObject();

  // What a script can reach now, in its own words: `click` arguments of every clickable
  // button, the hold buttons' `down` and `up` names, whether `stick` has a joystick, and
  // whether an ad covers the screen. Tools build their scripts from this.
  w.Key("controls").BeginObject();
  w.Key("click").BeginArray();
  if (scene) {
    std::set<std::string> seen;
    for (engine::Button* b : scene->FindAll<engine::Button>()) {
      if (!b->CanClick() || b->operation.name.empty()) continue;
      std::string click = b->operation.name;
      // The argument is part of the identity: a button Buy with argument 3 gives "Buy 3", listed
      // apart from "Buy 4", while two buttons that both give "Buy 3" are listed once.
      if (b->operation.argument) click += " " + std::to_string(*b->operation.argument);
      if (seen.insert(click).second) w.String(click);
    }
  }
  w.EndArray();
  w.Key("down").BeginArray();
  // One pass over the hold buttons serves both lists. The release names wait here because the "up"
  // array can only be opened once "down" is closed.
  std::vector<std::string> ups;
  if (scene) {
    for (engine::HoldButton* h : scene->FindAll<engine::HoldButton>()) {
      if (!h->CanUse()) continue;
      if (!h->press.name.empty()) w.String(h->press.name);
      if (!h->release.name.empty()) ups.push_back(h->release.name);
    }
  }
  w.EndArray();
  w.Key("up").BeginArray();
  for (const std::string& up : ups) w.String(up);
  w.EndArray();
  // The null test must come first, as the search takes the scene by reference.
  w.Key("stick").Bool(scene != nullptr && engine::FindActiveJoystick(*scene) != nullptr);
  w.Key("ad_covers").Bool(ad_covers);
  w.EndObject();
  trace.Write(w);
}

void WriteRenderEvent(engine::Engine& engine, const engine::RenderStats& stats, glm::ivec2 screen) {
  engine::Trace& trace = engine.trace();
  if (!trace.enabled()) return;
  engine::JsonWriter w = trace.Begin("render");
  w.Key("screen").BeginArray().Int(screen.x).Int(screen.y).EndArray();
  w.Key("passes").BeginObject();
  // The cast relies on the passes being numbered from 0 up to kRenderPassCount without gaps.
  for (int p = 0; p < engine::kRenderPassCount; ++p) {
    const auto pass = static_cast<engine::RenderPass>(p);
    const engine::PassStats& s = stats.pass(pass);
    w.Key(engine::RenderPassName(pass)).BeginObject();
    w.Key("draws").Int(s.draws);
    w.Key("triangles").Int(static_cast<int64_t>(s.triangles));
    w.Key("pixels").Int(s.pixels);
    w.EndObject();
  }
  w.EndObject();
  w.Key("hud_pixels").Int(stats.hud_pixels);
  w.Key("shadow_casters").Int(stats.shadow_casters);
  trace.Write(w);
}

}  // namespace app
