/*
 * Turns the frame's touches and mouse state into handler calls. Each pointer has its own
 * PointerEventData record: an update stores the position, casts for the topmost hit, then lets the
 * press, release, hover and drag steps read that hit together with the state earlier frames left.
 * Only the first system in a shared list of enabled ones does this, once per frame. Handlers run
 * in the middle of these steps and may destroy objects or change the record, so several steps
 * fetch their references again after a call.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiWalk.h"

namespace engine {

namespace {
// Presses closer than this in real time count as one multi-click.
constexpr float kMultiClickSeconds = 0.3f;

// Enabled systems in the order they were enabled. The front one is current, and when it is
// disabled the next takes over.
std::vector<EventSystem*>& Systems() {
  static std::vector<EventSystem*> all;
  return all;
}

// Sorts the hit to be served first to the front. Depth decides only between hits of the same
// overlay kind and sorting order.
bool RaycastRank(const RaycastResult& a, const RaycastResult& b) {
  if (a.overlay != b.overlay) return a.overlay;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  return a.depth > b.depth;
}

// Returns the nearest object that is an ancestor of both or one of the two itself; null when they
// share no root or either is null.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* x = a; x; x = x->parentObject())
    for (GameObject* y = b; y; y = y->parentObject())
      if (x == y) return x;
  return nullptr;
}
}  // namespace

void EventSystem::Reflect(ComponentType& t) { t.executionOrder = -1000; }

EventSystem* EventSystem::current() { return Systems().empty() ? nullptr : Systems().front(); }

EventSystem* EventSystem::EnsureExists() {
  if (EventSystem* es = current()) return es;
  // The shared list holds enabled systems only, so the scene is searched too before a new one is
  // created.
  if (auto* es = FindObjectOfType<EventSystem>()) return es;
  return GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

void EventSystem::OnEnable() { Systems().push_back(this); }

void EventSystem::OnDisable() {
  std::erase(Systems(), this);
  // Objects still hovered get their exit calls now, because a disabled system will not process the
  // pointer's next move.
  for (auto& [id, data] : pointers_) HandleEnterExit(data, nullptr);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) {
  std::vector<RaycastResult> hits;
  for (Canvas* canvas : Canvas::all()) {
    if (!canvas->isRootCanvas()) continue;
    Camera* cam = canvas->eventCamera();
    Vec3 world = RectTransform::ScreenToWorld(screen, cam);
    auto target = [](const Graphic& g) { return g.raycastTarget; };
    UiWalk::ForEachPlacedGraphic(canvas, target, [&](Graphic& g, int depth, int order, const UiWalk::Placement& at) {
      // The hit test first: it rules out most graphics, and costs less than the walk
      // up the groups.
      if (!at.rect || !g.RaycastPlaced(screen, world, cam, at.localToWorld, *at.rect)) return;
      if (!CanvasGroup::BlocksRaycastsFor(g.gameObject())) return;
      RaycastResult r;
      r.gameObject = g.gameObject();
      r.graphic = &g;
      r.sortingOrder = order;
      r.depth = depth;
      // A canvas without an event camera counts as an overlay and so ranks above the camera
      // canvases.
      r.overlay = cam == nullptr;
      r.screenPosition = screen;
      hits.push_back(r);
    });
  }
  // The stable sort keeps hits of equal rank in the order the canvases and graphics were visited,
  // so ties resolve the same way each time.
  std::stable_sort(hits.begin(), hits.end(), RaycastRank);
  return hits;
}

// Reads the hit stored by the last processing pass and does not cast again. A finger that has
// lifted has no record, so the answer for it is false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.pointerCurrentRaycast.gameObject.get() != nullptr;
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  if (go == selected_.get()) return;
  GameObject* old = selected_.get();
  // The new selection is stored before any handler runs, so a deselect handler that asks for the
  // selection sees the new object.
  selected_ = go;
  if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  // The deselect handler may itself have selected something else. In that case the select call for
  // this object is skipped, as it is no longer current.
  if (go && selected_.get() == go)
    ExecuteEvents::Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

// Creates the record on first use. Map nodes do not move, so the returned reference survives other
// pointers being added while handlers run.
PointerEventData& EventSystem::Data(int id) {
  auto [it, fresh] = pointers_.try_emplace(id);
  if (fresh) it->second.pointerId = id;
  return it->second;
}

void EventSystem::Update() { Process(); }

void EventSystem::Process() {
  // One pass per frame, even when a test also calls Process by hand.
  if (processedFrame_ == Time::frameCount()) return;
  processedFrame_ = Time::frameCount();
  // The frame is already marked as processed here, so a system that becomes current later in the
  // same frame waits for the next one.
  if (current() != this) return;
  ProcessTouches();
  if (Input::mousePresent()) ProcessMouse();
}

void EventSystem::Cast(PointerEventData& data) {
  auto hits = RaycastAll(data.position);
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

void EventSystem::ProcessMouse() {
  PointerEventData& data = Data(kMousePointerId);
  Vec2 pos = Input::mousePosition();
  data.delta = pos - data.position;
  data.position = pos;
  data.scrollDelta = Input::mouseScrollDelta() * scrollPixelsPerNotch;
  data.button = PointerButton::Left;
  Cast(data);
  // Press comes before release, so a button that goes down and up within one frame still gives a
  // complete click.
  if (Input::GetMouseButtonDown(0)) Press(data);
  if (Input::GetMouseButtonUp(0)) Release(data);
  Move(data);
  Drag(data);
  if (data.scrollDelta != Vec2{}) Scroll(data);
}

void EventSystem::ProcessTouches() {
  for (const Touch& t : Input::touches()) {
    if (t.type != TouchType::Direct) continue;
    PointerEventData& data = Data(t.fingerId);
    // A finger that has just landed has no earlier position to measure from, so its delta is zero.
    data.delta = t.phase == TouchPhase::Began ? Vec2{} : t.position - data.position;
    data.position = t.position;
    data.button = PointerButton::Left;
    Cast(data);
    if (t.phase == TouchPhase::Began) {
      // Hover is updated before the press, so handlers get the enter call before the down call.
      HandleEnterExit(data, data.pointerCurrentRaycast.gameObject.get());
      Press(data);
    }
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      Release(data);
      // The finger is gone, so it leaves whatever it hovered before its record is erased. The
      // record must not be used after that, hence the continue.
      HandleEnterExit(data, nullptr);
      pointers_.erase(t.fingerId);
      continue;
    }
    Move(data);
    Drag(data);
  }
}

void EventSystem::Press(PointerEventData& data) {
  data.eligibleForClick = true;
  data.delta = {};
  data.dragging = false;
  data.useDragThreshold = true;
  data.used = false;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  GameObject* hit = data.pointerCurrentRaycast.gameObject.get();
  // The camera is taken from the canvas that was hit and kept for the whole press, even if the
  // pointer later moves over another canvas.
  Canvas* hitCanvas = hit ? hit->GetComponentInParent<Canvas>() : nullptr;
  data.pressEventCamera = hitCanvas ? hitCanvas->eventCamera() : nullptr;

  // A press elsewhere than the selected object's handler clears the selection; a
  // control that wants it selects itself in its down handler.
  if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != selected_.get()) SetSelectedGameObject(nullptr);

  GameObject* pressed =
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // With no down handler on the way up, the click handler becomes the pressed object, so controls
  // that only handle clicks still work.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  float now = Time::unscaledTime();
  // Presses on the same object at 1.0 s and 1.2 s give a count of 2; another at 1.6 s is 0.4 s
  // after the last and starts again at 1.
  if (pressed && pressed == data.lastPress.get() && now - data.clickTime < kMultiClickSeconds) ++data.clickCount;
  else data.clickCount = 1;
  data.clickTime = now;
  data.pointerPress = pressed;
  data.rawPointerPress = hit;
  data.lastPress = pressed;
  // The drag target is looked up separately from the pressed object, so a button inside a
  // draggable parent can have both. Drag later settles which one keeps the pointer.
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
  if (GameObject* drag = data.pointerDrag.get())
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Release(PointerEventData& data) {
  GameObject* hit = data.pointerCurrentRaycast.gameObject.get();
  if (GameObject* pressed = data.pointerPress.get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // A click needs the release to be over the same handler as the press. The reference is read
    // again because the up handler may have destroyed the object.
    if (pressed == clickHandler && data.eligibleForClick && data.pointerPress.get())
      ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  // Drop is sent before end-drag and before the fields are cleared, so the drop handler can still
  // read which object was dragged.
  if (data.pointerDrag.get() && data.dragging)
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(data); });
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  if (GameObject* drag = data.pointerDrag.get(); drag && data.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  data.dragging = false;
  data.pointerDrag = nullptr;
}

void EventSystem::Move(PointerEventData& data) {
  HandleEnterExit(data, data.pointerCurrentRaycast.gameObject.get());
}

void EventSystem::Drag(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.get();
  if (!drag || !data.IsPointerMoving()) return;
  if (!data.dragging) {
    float threshold = static_cast<float>(pixelDragThreshold);
    // Squared lengths avoid a root. With a threshold of 10, a move of (6, 7) gives 85 < 100 and
    // waits, while (6, 8) gives 100 and starts the drag.
    if (data.useDragThreshold && (data.position - data.pressPosition).sqrMagnitude() < threshold * threshold) return;
    ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
  }
  // Dragging takes the press from a different object: no click will follow.
  if (GameObject* pressed = data.pointerPress.get(); pressed && pressed != drag) {
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  // The begin-drag and up handlers above may have destroyed the target or cleared the field, so it
  // is read again.
  if (data.pointerDrag.get())
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Scroll(PointerEventData& data) {
  GameObject* hit = data.pointerCurrentRaycast.gameObject.get();
  ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(data); });
}

// Moves the hover from the old object to the new one, telling only the objects whose state
// changes. Going from button A to button B in one panel exits A and enters B, and the panel, as
// their common ancestor, hears nothing. A null newEnter exits everything hovered.
void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
  std::erase_if(data.hovered, [](const Ref<GameObject>& r) { return r.get() == nullptr; });
  if (!newEnter || !data.pointerEnter.get()) {
    // The loop runs over a copy, so a handler that changes the hovered list cannot invalidate the
    // iteration.
    std::vector<Ref<GameObject>> hovered = data.hovered;
    for (auto& h : hovered)
      ExecuteEvents::Execute<IPointerExitHandler>(h.get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
    data.hovered.clear();
    data.pointerEnter = nullptr;
    if (!newEnter) return;
  }
  if (data.pointerEnter.get() == newEnter) return;
  GameObject* common = FindCommonRoot(data.pointerEnter.get(), newEnter);
  for (GameObject* o = data.pointerEnter.get(); o && o != common; o = o->parentObject()) {
    ExecuteEvents::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
    std::erase_if(data.hovered, [o](const Ref<GameObject>& r) { return r.get() == o; });
  }
  data.pointerEnter = newEnter;
  Canvas* c = newEnter->GetComponentInParent<Canvas>();
  data.enterEventCamera = c ? c->eventCamera() : nullptr;
  for (GameObject* o = newEnter; o && o != common; o = o->parentObject()) {
    ExecuteEvents::Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
    data.hovered.push_back(o);
  }
}

}  // namespace engine
