#pragma once
#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Clipping.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace content::testing {

// The controls a player can press on the screen as it stands, and the faults of their
// layout: two controls lying on each other, a control (partly) off the screen, and a
// control whose face another control covers.
class ScreenLayout {
 public:
  struct Control {
    engine::Selectable* control;
    engine::Rect rect;  // the part on screen that the masks above leave visible
    std::string name;
  };

  ScreenLayout(float width, float height) : width_(width), height_(height) {}

  // Every shown, pressable control whose visible part a pointer can reach.
  std::vector<Control> Controls() const {
    std::vector<Control> found;
    for (engine::Selectable* s : engine::FindObjectsOfType<engine::Selectable>()) {
      if (!s->isActiveAndEnabled() || !s->IsInteractable()) continue;
      std::optional<engine::Rect> rect = Visible(s);
      if (!rect || rect->width < 1 || rect->height < 1) continue;
      if (!Reached(s, *rect)) continue;
      found.push_back({s, *rect, Describe(s)});
    }
    return found;
  }

  // One line per fault; empty when the screen is sound.
  std::vector<std::string> Faults() const {
    std::vector<std::string> faults;
    std::vector<Control> controls = Controls();
    for (const Control& c : controls) {
      const engine::Rect& r = c.rect;
      if (r.xMin() < -0.5f || r.yMin() < -0.5f || r.xMax() > width_ + 0.5f || r.yMax() > height_ + 0.5f)
        faults.push_back(c.name + " lies outside the screen at " + Box(r));
    }
    for (size_t i = 0; i < controls.size(); ++i)
      for (size_t j = i + 1; j < controls.size(); ++j) {
        const Control& a = controls[i];
        const Control& b = controls[j];
        if (Nested(a.control, b.control)) continue;
        float w = std::min(a.rect.xMax(), b.rect.xMax()) - std::max(a.rect.xMin(), b.rect.xMin());
        float h = std::min(a.rect.yMax(), b.rect.yMax()) - std::max(a.rect.yMin(), b.rect.yMin());
        if (w > 1 && h > 1) faults.push_back(a.name + " " + Box(a.rect) + " overlaps " + b.name + " " + Box(b.rect));
      }
    return faults;
  }

 private:
  static std::optional<engine::Rect> Visible(engine::Selectable* s) {
    auto c = s->GetComponent<engine::RectTransform>()->GetWorldCorners();
    float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
    float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
    if (auto clip = engine::Clipping::ScreenClipRect(s->gameObject(), nullptr)) {
      x0 = std::max(x0, clip->xMin());
      y0 = std::max(y0, clip->yMin());
      x1 = std::min(x1, clip->xMax());
      y1 = std::min(y1, clip->yMax());
      if (x1 <= x0 || y1 <= y0) return std::nullopt;
    }
    return engine::Rect::MinMax(x0, y0, x1, y1);
  }

  // A control a panel lies over is out of reach: the pointer lands on the panel at each of
  // five points of its face (its middle and four points halfway to its corners).
  static bool Reached(engine::Selectable* s, const engine::Rect& r) {
    const float fx[] = {0.5f, 0.25f, 0.75f, 0.25f, 0.75f};
    const float fy[] = {0.5f, 0.25f, 0.25f, 0.75f, 0.75f};
    for (int i = 0; i < 5; ++i) {
      engine::Vec2 p{r.xMin() + r.width * fx[i], r.yMin() + r.height * fy[i]};
      auto hits = engine::EventSystem::RaycastAll(p);
      if (hits.empty()) continue;
      for (engine::Transform* t = hits.front().gameObject->transform(); t; t = t->parent())
        if (t == s->transform()) return true;
    }
    return false;
  }

  static bool Nested(engine::Selectable* a, engine::Selectable* b) {
    for (engine::Transform* t = a->transform(); t; t = t->parent())
      if (t == b->transform()) return true;
    for (engine::Transform* t = b->transform(); t; t = t->parent())
      if (t == a->transform()) return true;
    return false;
  }

  static std::string Describe(engine::Selectable* s) {
    std::string caption;
    for (engine::Text* text : s->GetComponentsInChildren<engine::Text>())
      if (text->gameObject()->activeInHierarchy() && !text->text.empty()) {
        caption = text->text;
        break;
      }
    std::string path = s->gameObject()->name;
    if (engine::Transform* p = s->transform()->parent()) path = p->gameObject()->name + "/" + path;
    return "\"" + path + (caption.empty() ? "" : " '" + caption + "'") + "\"";
  }
  static std::string Box(const engine::Rect& r) {
    std::ostringstream out;
    out << "[" << static_cast<int>(r.xMin()) << "," << static_cast<int>(r.yMin()) << " " << static_cast<int>(r.width)
        << "x" << static_cast<int>(r.height) << "]";
    return out.str();
  }

  float width_, height_;
};

}  // namespace content::testing
