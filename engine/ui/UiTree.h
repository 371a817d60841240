#pragma once
#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class Component;
class GameObject;
class Graphic;
class ILayoutController;
class ILayoutElement;
class RectTransform;

// The active objects under a UI root, depth first in sibling order (a parent before its
// children), with what the layout pass and the drawing and hit-test walks read from each
// one: its layout components, its graphics and its canvas. Kept until the hierarchy under
// the root changes shape (an object added, removed, reordered, activated or deactivated,
// a component added or removed), which the root's Transform::hierarchyVersion tells;
// everything else (enabled switches, sizes, sorting) is read at use, so the lists never
// hold an answer that can go stale unseen.
class UiTree {
 public:
  struct LayoutPart {
    Component* component;
    ILayoutElement* element;        // null when the component is no layout element
    ILayoutController* controller;  // null when the component sets no rectangles
  };
  struct Node {
    GameObject* gameObject;
    int parent;      // index in nodes(), -1 for the root
    Canvas* canvas;  // the object's canvas when it is not the root, else null
    RectTransform* rectTransform;
    uint32_t layoutBegin, layoutEnd;
    uint32_t graphicBegin, graphicEnd;
  };

  UiTree() = default;
  // A copy belongs to another object: it starts empty and is gathered for its own root.
  UiTree(const UiTree&) {}
  UiTree& operator=(const UiTree&) { return *this; }

  // Gathers the lists again if the root or the hierarchy under it changed since.
  void Update(GameObject* root);
  // Gathers the lists now.
  void Rebuild(GameObject* root);
  bool IsCurrentFor(const GameObject* root) const;

  const std::vector<Node>& nodes() const { return nodes_; }
  const std::vector<LayoutPart>& layoutParts() const { return layout_; }
  const std::vector<Graphic*>& graphics() const { return graphics_; }

 private:
  void Collect(GameObject* go, int parent);

  std::vector<Node> nodes_;
  std::vector<LayoutPart> layout_;
  std::vector<Graphic*> graphics_;
  const GameObject* root_ = nullptr;
  uint64_t version_ = 0;
  bool built_ = false;
};

}  // namespace engine
