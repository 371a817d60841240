/*
 * Builds the photo mode screen in code and keeps it in step with the controller. The widgets are
 * created once, at the first state other than StandBy or the first display texture event, and are
 * then only shown, hidden and refreshed. Player input runs from a widget's listener to a
 * controller setter, and the texts are read back from the controller. In the other direction,
 * controller events and Update copy values into the widgets, where _suppress and the setters
 * without notification keep a copied value from being taken for player input.
 */
#include "game/photo/PhotoModeQuickUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/input/ScreenInfo.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/photo/PhotoModeCanvas.h"
#include "game/photo/PhotoModeConfigSO.h"
#include "game/photo/PhotoModeController.h"
#include "game/photo/PhotoModeInputRouter.h"
#include "game/photo/PhotoModePlatform.h"

namespace game {

namespace M = PhotoModeMath;
using engine::Color;
using engine::Vec2;

namespace {
// Text colour wherever the background is the accent colour: highlighted buttons and the lock
// banner.
const Color kDarkGrey{0.06f, 0.06f, 0.06f, 1};

// "0.##"-style: up to `decimals` places, trailing zeros dropped.
std::string Trimmed(float value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
  std::string s = text;
  // Only text with a decimal point is trimmed. Without this test "100" at zero decimals would lose
  // its zeros and read "1".
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    // For 2.00 the loop leaves "2.", so the point has to go as well.
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // A small negative such as -0.001 prints as "-0.00" at two places and is trimmed to "-0".
  if (s == "-0") s = "0";
  return s;
}

// Keeps trailing zeros, unlike Trimmed: 0.5 at two places stays "0.50".
std::string Fixed(float value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
  std::string s = text;
  // Removes the sign of a value that rounded to zero. At one place -0.04 prints "-0.0", which
  // holds nothing but '-', '0' and '.', and becomes "0.0"; "-0.5" contains a 5 and keeps its sign.
  if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);
  return s;
}

// The tolerance grows with the values: near 100, differences under about 0.0001 count as equal.
// The tiny floor is needed because the comparison is strict, and without it 0 would not equal 0.
bool ApproximatelyEqual(float a, float b) {
  float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(a - b) < std::max(1e-6f * scale, 8.0f * std::numeric_limits<float>::min());
}
}  // namespace

// ---- value texts ----

std::string PhotoModeQuickUI::FormatZoom(float zoom) { return Trimmed(zoom, 2) + "x"; }

std::string PhotoModeQuickUI::FormatDegrees(float degrees, bool hasDegreeGlyph) {
  // A negative value brings its own minus from Fixed and zero has no sign, so 3 reads "+3°" and -3
  // reads "-3°".
  return std::string(degrees > 0 ? "+" : "") + Fixed(degrees, 0) + (hasDegreeGlyph ? "°" : " deg");
}

std::string PhotoModeQuickUI::FormatAperture(Aperture aperture) { return "f/" + Trimmed(M::FNumber(aperture), 1); }

std::string PhotoModeQuickUI::FormatShutter(ShutterSpeed shutter) {
  // The enum's number carries the speed itself: a positive one is the denominator of a fraction
  // and a negative one is whole seconds. A value of 250 gives "1/250" and -2 gives "2s".
  int v = static_cast<int>(shutter);
  return v >= 0 ? "1/" + std::to_string(v) : std::to_string(-v) + "s";
}

std::string PhotoModeQuickUI::FormatFraming(PhotoFraming framing) {
  // Tripod leaves the switch and shares the final return, so a value outside the enum also reads
  // "Tripod".
  switch (framing) {
    case PhotoFraming::FollowSubject: return "Panning";
    case PhotoFraming::AttachedToSubject: return "Attached";
    case PhotoFraming::Tripod: break;
  }
  return "Tripod";
}

std::string PhotoModeQuickUI::FormatPixelScale(int scale, engine::Vec2Int photo) {
  // With no photo size known, only the factor is shown. Otherwise scale 4 with a 480 by 270 photo
  // gives "4x  (480x270)".
  if (photo.x <= 0) return std::to_string(scale) + "x";
  return std::to_string(scale) + "x  (" + std::to_string(photo.x) + "x" + std::to_string(photo.y) + ")";
}

std::string PhotoModeQuickUI::FormatPercent(float value) {
  // In the default rounding mode a half goes to the even number, so 0.125 becomes 12.5 and then
  // "12%".
  return std::to_string(static_cast<int>(std::nearbyint(value * 100.0f))) + "%";
}

// Zero takes a plus here and reads "+0.0", whereas FormatSigned shows it as a bare "0".
std::string PhotoModeQuickUI::FormatStops(float value) { return std::string(value >= 0 ? "+" : "") + Fixed(value, 1); }

std::string PhotoModeQuickUI::FormatSigned(float value) { return std::string(value > 0 ? "+" : "") + Fixed(value, 0); }

std::string PhotoModeQuickUI::FormatAmount(float value) { return Fixed(value, 2); }

// ---- rows ----

void PhotoModeQuickUI::SliderRow::Configure(float min, float max, float value) {
  engine::Slider* s = Slider.get();
  if (!s) return;
  // The range always holds the current value, so a value outside it is never clipped.
  s->SetMinValue(std::min(min, value));
  // Both limits go in before the value, so the value meets a range that already includes it.
  s->SetMaxValue(std::max(max, value));
  s->SetValueWithoutNotify(value);
  // The value was set without notification, so the slider's listener has not updated the text and
  // it must be done here.
  RefreshReadout();
}

bool PhotoModeQuickUI::SliderRow::Follow(float value) {
  engine::Slider* s = Slider.get();
  // An unchanged value returns false without touching the slider or formatting text.
  // RefreshLiveValues calls this each frame while framing and relies on the result to know whether
  // anything moved.
  if (!s || ApproximatelyEqual(value, s->value())) return false;
  s->SetValueWithoutNotify(value);
  RefreshReadout();
  return true;
}

void PhotoModeQuickUI::SliderRow::SetVisible(bool visible) {
  if (engine::GameObject* go = Root.get()) go->SetActive(visible);
}

void PhotoModeQuickUI::SliderRow::RefreshReadout() {
  // Reads the slider rather than taking a value from the caller, so the text matches what the
  // slider really holds.
  if (_readout && Slider && _format) _readout->text = _format(Slider->value());
}

void PhotoModeQuickUI::Stepper::SetCount(int count) {
  // A negative count is treated as an empty list. An empty list leaves Index alone, because there
  // is no valid range to clamp it into.
  _count = std::max(0, count);
  if (_count > 0) Index = std::clamp(Index, 0, _count - 1);
}

void PhotoModeQuickUI::Stepper::Step(int delta) {
  // Steps stop at the ends and do not wrap: with 5 entries, a step of 1 from index 4 stays at 4.
  if (_count > 0) Index = std::clamp(Index + delta, 0, _count - 1);
}

void PhotoModeQuickUI::Stepper::SetLabel(const std::string& text) {
  if (engine::Text* t = _value.get()) t->text = text;
}

// ---- lifecycle ----

PhotoModeQuickUI::PhotoModeQuickUI(const PhotoModeQuickUI& other)
    : engine::Behaviour(other),
      _photoMode(other._photoMode),
      _inputRouter(other._inputRouter),
      _referenceResolution(other._referenceResolution),
      _panelColor(other._panelColor),
      _accentColor(other._accentColor),
      _textColor(other._textColor),
      _sortingOrder(other._sortingOrder) {}

void PhotoModeQuickUI::Awake() {
  // A reference that is already set wins, then a component on the same object, then one found
  // elsewhere. If no controller turns up, OnEnable does nothing and the screen is not built.
  if (!_photoMode) _photoMode = gameObject()->GetComponent<PhotoModeController>();
  if (!_photoMode) _photoMode = engine::FindObjectOfType<PhotoModeController>();
  if (!_inputRouter) _inputRouter = gameObject()->GetComponent<PhotoModeInputRouter>();
  if (!_inputRouter) _inputRouter = engine::FindObjectOfType<PhotoModeInputRouter>();
}

void PhotoModeQuickUI::OnEnable() {
  PhotoModeController* c = _photoMode.get();
  if (!c) return;
  // Remembers which controller holds the listeners, so OnDisable removes them from that one even
  // if _photoMode has changed since.
  _subscribed = c;
  // The order of this list matters: OnDisable removes the listeners by position, from 0 for the
  // state to 6 for sharing. A new event has to be added at the same place in both methods, and the
  // expected count there raised.
  _listeners = {c->OnStateChanged += [this](PhotoModeState s) { HandleState(s); },
                c->OnDisplayTextureChanged += [this](const std::shared_ptr<engine::RenderTexture>& t) { HandleDisplayTexture(t); },
                c->OnCaptureProgress += [this](float p) { HandleProgress(p); },
                c->OnPhotoSaved += [this](const PhotoModeGallery::SaveResult& r) { HandleSaved(r); },
                c->OnGradeChanged += [this] { HandleGradeChanged(); },
                c->OnFocusChanged += [this] { HandleFocusChanged(); },
                c->OnPhotoShared += [this](bool shared) {
                  ShowToast(shared ? "Sharing the photo" : "The photo could not be shared");
                }};
  // State changes from before the subscription were missed, so the current state is applied by
  // hand. Enabling this while the player is already framing builds the screen at once.
  HandleState(c->State());
}

void PhotoModeQuickUI::OnDisable() {
  // If OnEnable found no controller the list is empty, and indexing into it would be out of
  // bounds. The controller may also have been destroyed in the meantime.
  if (PhotoModeController* c = _subscribed.get(); c && _listeners.size() == 7) {
    c->OnStateChanged.Remove(_listeners[0]);
    c->OnDisplayTextureChanged.Remove(_listeners[1]);
    c->OnCaptureProgress.Remove(_listeners[2]);
    c->OnPhotoSaved.Remove(_listeners[3]);
    c->OnGradeChanged.Remove(_listeners[4]);
    c->OnFocusChanged.Remove(_listeners[5]);
    c->OnPhotoShared.Remove(_listeners[6]);
  }
  _listeners.clear();
  _subscribed = nullptr;
}

void PhotoModeQuickUI::OnDestroy() {
  // Takes back the registration that EnsureBuilt made for the canvas root.
  if (PhotoModeInputRouter* router = _inputRouter.get(); router && _canvas) router->UnregisterInteractiveUiRoot(_canvas->transform());
  // KnobSprite created both objects at run time, so this class has to destroy them. The sprite
  // goes before the texture it refers to.
  if (_knobSprite) engine::Object::DestroyImmediate(_knobSprite.get());
  if (_knobTexture) engine::Object::DestroyImmediate(_knobTexture.get());
  _knobSprite.reset();
  _knobTexture.reset();
}

engine::Canvas* PhotoModeQuickUI::Canvas() const { return _canvas.get(); }

float PhotoModeQuickUI::ReticleHoldSeconds() const {
  const PhotoModeConfigSO* config = _photoMode ? _photoMode->Config() : nullptr;
  // Three seconds is the fallback while there is no controller or no configuration.
  return config ? config->reticleHoldSeconds : 3.0f;
}

float PhotoModeQuickUI::ExposureRange() const {
  const PhotoModeConfigSO* config = _photoMode ? _photoMode->Config() : nullptr;
  // The fallback lets BuildReticle give the sun slider a range of -3 to 3 when there is no
  // configuration.
  return config ? config->exposureRange : 3.0f;
}

// ---- building blocks ----

engine::RectTransform* PhotoModeQuickUI::Rect(const std::string& name, engine::Transform* parent, bool stretched) {
  auto* rt = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
  rt->transform()->SetLocalScale({1, 1, 1});
  // An element that is not stretched is left for the caller to anchor and size.
  if (stretched) rt->Stretch();
  return rt;
}

std::shared_ptr<engine::Font> PhotoModeQuickUI::ResolvedFont() const {
  const PhotoModeConfigSO* config = _photoMode ? _photoMode->Config() : nullptr;
  return config && config->uiFont ? config->uiFont : engine::Font::Default();
}

engine::Text* PhotoModeQuickUI::MakeText(const std::string& name, engine::Transform* parent, float size,
                                         engine::TextAnchor alignment) {
  auto* text = Rect(name, parent)->gameObject()->AddComponent<engine::Text>();
  text->font = ResolvedFont();
  text->fontSize = size;
  text->alignment = alignment;
  text->color = _textColor;
  // Text takes no pointer hits, so a tap on a button's label reaches the button underneath.
  text->raycastTarget = false;
  text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  return text;
}

engine::Button* PhotoModeQuickUI::MakeButton(const std::string& name, engine::Transform* parent, const std::string& label,
                                             Vec2 size) {
  engine::RectTransform* rt = Rect(name, parent);
  rt->SetSizeDelta(size);
  auto* image = rt->gameObject()->AddComponent<engine::Image>();
  image->color = _panelColor;
  auto* button = rt->gameObject()->AddComponent<engine::Button>();
  button->targetGraphic = image;
  // An empty label creates no text object at all. The shutter button uses this and adds its own
  // inner square.
  if (!label.empty()) {
    engine::Text* text = MakeText("Label", rt->transform(), ButtonLabelFontSize, engine::TextAnchor::MiddleCenter);
    text->rectTransform()->Stretch();
    text->text = label;
  }
  return button;
}

void PhotoModeQuickUI::Highlight(engine::Button* button, bool on) {
  if (!button) return;
  // Background and text change together, as light text would be hard to read on the accent colour.
  // Switching off returns both to the colours that MakeButton and MakeText gave them.
  if (auto* image = button->GetComponent<engine::Image>()) image->color = on ? _accentColor : _panelColor;
  if (auto* label = button->GetComponentInChildren<engine::Text>(true)) label->color = on ? kDarkGrey : _textColor;
}

std::string PhotoModeQuickUI::Glyph(const std::string& preferred, const std::string& fallback) const {
  std::shared_ptr<engine::Font> font = ResolvedFont();
  if (!font) return fallback;
  // The choice covers the whole string: a single character that the font lacks gives the fallback,
  // so a label is never half replaced.
  for (size_t i = 0; i < preferred.size();) {
    // Decode one UTF-8 character.
    auto c = static_cast<unsigned char>(preferred[i]);
    char32_t code = c;
    // The first byte tells how many continuation bytes follow. For "✕", stored as E2 9C 95, it is
    // 2.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // The mask strips the length bits from the first byte. With two extra bytes it is 0x3F >> 2 =
    // 0x0F, so E2 becomes 2.
    if (extra) code = c & (0x3F >> extra);
    // Each further byte adds six bits: 2 and 9C give 0x9C, and with 95 that becomes 0x2715. The
    // size check stops the loop at the end of a string that breaks off inside a character.
    for (int k = 1; k <= extra && i + static_cast<size_t>(k) < preferred.size(); ++k)
      code = (code << 6) | (static_cast<unsigned char>(preferred[i + static_cast<size_t>(k)]) & 0x3F);
    if (!font->HasGlyph(code)) return fallback;
    i += static_cast<size_t>(extra) + 1;
  }
  return preferred;
}

const std::shared_ptr<engine::Sprite>& PhotoModeQuickUI::KnobSprite() {
  // The knob is made on first use and then shared by the sliders.
  if (_knobSprite) return _knobSprite;
  _knobTexture = engine::Texture2D::Create(8, 8).value();
  _knobTexture->name = "Photo Mode Slider Knob";
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Only the four corner pixels are transparent, which makes the 8 by 8 square look slightly
      // rounded.
      bool corner = (x == 0 || x == 7) && (y == 0 || y == 7);
      _knobTexture->SetPixel(x, y, corner ? Color{1, 1, 1, 0} : Color::white());
    }
  // Point filtering keeps the few pixels sharp when the knob is drawn larger than its texture.
  _knobTexture->SetFilterMode(engine::FilterMode::Point);
  _knobTexture->SetWrapMode(engine::TextureWrapMode::Clamp);
  _knobTexture->Apply();
  _knobSprite = engine::Sprite::Create(_knobTexture, {0, 0, 8, 8}, {0.5f, 0.5f}, 8);
  _knobSprite->name = "Photo Mode Slider Knob";
  return _knobSprite;
}

engine::Slider* PhotoModeQuickUI::BuildSlider(engine::Transform* parent, bool vertical, float knobTarget) {
  // The slider component goes on the parent's own object, so each slider needs a parent of its
  // own.
  auto* slider = parent->gameObject()->AddComponent<engine::Slider>();
  slider->direction = vertical ? engine::SliderDirection::BottomToTop : engine::SliderDirection::LeftToRight;
  engine::RectTransform* area = Rect("Handle Slide Area", parent, true);
  // The slide area is shortened at both ends by half the handle's size: 20 for the 40 unit handle
  // of the sun slider, 18 for the 36 unit handles of the panel rows. The handle therefore stops
  // flush with the slider's ends. Change these insets together with the knobTarget the callers
  // pass.
  if (vertical) {
    area->SetOffsetMin({0, 20});
    area->SetOffsetMax({0, -20});
  } else {
    area->SetOffsetMin({18, 0});
    area->SetOffsetMax({-18, 0});
  }
  engine::RectTransform* handle = Rect("Handle", area->transform());
  handle->SetSizeDelta({knobTarget, knobTarget});
  auto* target = handle->gameObject()->AddComponent<engine::Image>();
  // The handle's own image is invisible and only serves as the touch target, which is larger than
  // the 20 unit knob drawn inside it.
  target->color = Color::clear();
  engine::RectTransform* visual = Rect("Visual", handle->transform());
  visual->SetSizeDelta({20, 20});
  auto* knob = visual->gameObject()->AddComponent<engine::Image>();
  knob->sprite = KnobSprite();
  knob->color = _accentColor;
  knob->preserveAspect = true;
  // The visible knob ignores the pointer, so touches land on the larger target behind it.
  knob->raycastTarget = false;
  slider->handleRect = handle;
  slider->targetGraphic = target;
  return slider;
}

// ---- building ----

void PhotoModeQuickUI::EnsureBuilt() {
  if (_built) return;
  // Set before the work starts, so a nested call during building returns at once and does not
  // build a second screen.
  _built = true;
  // Buttons and sliders need an event system to receive input. One that exists is reused; one
  // created here sits outside this object's hierarchy and survives scene changes.
  if (!engine::EventSystem::current()) {
    auto* es = engine::GameObject::Create("EventSystem");
    es->AddComponent<engine::EventSystem>();
    engine::DontDestroyOnLoad(es);
  }
  auto* root = engine::GameObject::Create("PhotoModeQuickUI", transform());
  root->AddComponent<engine::RectTransform>();
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = _sortingOrder;
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = _referenceResolution;
  // Halfway between matching the width and matching the height of the reference resolution.
  scaler->matchWidthOrHeight = 0.5f;
  root->AddComponent<PhotoModeCanvas>();
  canvas->UpdateRootRect();
  _canvas = canvas;
  if (PhotoModeInputRouter* router = _inputRouter.get()) router->RegisterInteractiveUiRoot(root->transform());
  // Creation order is drawing order, with later siblings on top: viewfinder, grid, controls,
  // flash, toast. All but the controls hang directly from the root, so the safe area does not
  // shrink them.
  BuildViewfinder(root->transform());
  BuildGrid(root->transform());
  engine::RectTransform* safe = Rect("SafeArea", root->transform(), true);
  _safeRoot = safe;
  // Forced, because the anchors must be set once even if the area equals the remembered one.
  ApplySafeArea(true);
  BuildTopBar(safe->transform());
  BuildFraming(safe->transform());
  BuildCapture(safe->transform());
  BuildReview(safe->transform());
  auto* flash = Rect("Flash", root->transform(), true)->gameObject()->AddComponent<engine::Image>();
  flash->color = {1, 1, 1, 0};
  // The flash covers the whole screen even when transparent, so it would block every button under
  // it if it took pointer hits.
  flash->raycastTarget = false;
  _flash = flash;
  // The toast belongs to the root and not to the framing group, so messages about saving also show
  // during review.
  engine::Text* toast = MakeText("Toast", root->transform(), 32, engine::TextAnchor::MiddleCenter);
  engine::RectTransform* toastRect = toast->rectTransform();
  toastRect->SetAnchors({0.5f, 0}, {0.5f, 0});
  toastRect->SetPivot({0.5f, 0});
  toastRect->SetSizeDelta({900, 56});
  toastRect->SetAnchoredPosition({0, ToastBottom});
  toast->gameObject()->SetActive(false);
  _toast = toast;
}

void PhotoModeQuickUI::BuildViewfinder(engine::Transform* canvas) {
  auto* image = Rect("Viewfinder", canvas, true)->gameObject()->AddComponent<engine::RawImage>();
  image->raycastTarget = false;
  // Stays hidden until HandleDisplayTexture delivers a texture.
  image->gameObject()->SetActive(false);
  _viewfinder = image;
}

void PhotoModeQuickUI::BuildGrid(engine::Transform* canvas) {
  engine::RectTransform* grid = Rect("Grid", canvas, true);
  for (int i = 1; i <= 2; ++i) {
    // Gives lines at one third and two thirds of the screen.
    float at = static_cast<float>(i) / 3.0f;
    for (bool vertical : {true, false}) {
      engine::RectTransform* line = Rect(std::string(vertical ? "V" : "H") + std::to_string(i), grid->transform());
      // Both anchors share the same fraction across the line and run from 0 to 1 along it. The
      // size then adds only the thickness of 2 units, and the length follows the screen.
      line->SetAnchors(vertical ? Vec2{at, 0} : Vec2{0, at}, vertical ? Vec2{at, 1} : Vec2{1, at});
      line->SetSizeDelta(vertical ? Vec2{2, 0} : Vec2{0, 2});
      auto* image = line->gameObject()->AddComponent<engine::Image>();
      image->color = {1, 1, 1, 0.22f};
      image->raycastTarget = false;
    }
  }
  grid->gameObject()->SetActive(false);
  _gridOverlay = grid->gameObject();
}

void PhotoModeQuickUI::BuildTopBar(engine::Transform* safe) {
  engine::RectTransform* bar = Rect("TopBar", safe);
  bar->SetAnchors({0, 1}, {1, 1});
  bar->SetPivot({0.5f, 1});
  bar->SetSizeDelta({0, 90});
  engine::Text* readout = MakeText("Readout", bar->transform(), 28, engine::TextAnchor::MiddleCenter);
  readout->rectTransform()->Stretch();
  // The text keeps 306 units free on both sides. The GRID button ends 180 from the right edge and
  // is 110 wide, so it reaches in to 290 and leaves a gap of 16.
  readout->rectTransform()->SetOffsetMin({306, 0});
  readout->rectTransform()->SetOffsetMax({-306, 0});
  _readout = readout;
  auto place = [](engine::Button* b, Vec2 anchor, Vec2 pivot, Vec2 position) {
    auto* rt = b->GetComponent<engine::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(position);
  };
  engine::Button* close = MakeButton("Close", bar->transform(), Glyph("✕", "X"), {64, 64});
  place(close, {0, 0.5f}, {0, 0.5f}, {ScreenEdge, 0});
  close->onClick += [this] {
    if (PhotoModeController* c = _photoMode.get()) c->Exit();
  };
  _closeButton = close;
  engine::Button* grid = MakeButton("Grid", bar->transform(), "GRID", {110, 60});
  place(grid, {1, 0.5f}, {1, 0.5f}, {-180, 0});
  grid->onClick += [this] {
    // The player's choice is kept in its own flag, because UpdateChrome hides the overlay outside
    // framing and needs to know whether to bring it back.
    _gridEnabled = !_gridEnabled;
    if (_gridOverlay) _gridOverlay->SetActive(_gridEnabled);
    Highlight(_gridButton.get(), _gridEnabled);
  };
  _gridButton = grid;
  engine::Button* adjust = MakeButton("Adjust", bar->transform(), "ADJUST", {140, 60});
  place(adjust, {1, 0.5f}, {1, 0.5f}, {-ScreenEdge, 0});
  // Toggles from what the panel really shows, so there is no second flag to keep in step with
  // HandleState.
  adjust->onClick += [this] { SetPanelVisible(!(_controlsPanel && _controlsPanel->activeSelf())); };
  _adjustButton = adjust;

  engine::RectTransform* banner = Rect("LockBanner", safe);
  banner->SetAnchors({0.5f, 1}, {0.5f, 1});
  banner->SetPivot({0.5f, 1});
  banner->SetSizeDelta({260, 46});
  // The bar above is 90 high, so the banner starts 16 below it.
  banner->SetAnchoredPosition({0, -106});
  auto* panel = banner->gameObject()->AddComponent<engine::Image>();
  panel->color = _accentColor;
  panel->raycastTarget = false;
  engine::Text* label = MakeText("Label", banner->transform(), 26, engine::TextAnchor::MiddleCenter);
  label->rectTransform()->Stretch();
  label->text = "AF LOCK";
  label->color = kDarkGrey;
  label->characterSpacing = 6;
  // The banner hangs from the safe area and not from the framing group, so the code that shows it
  // has to check for the framing state itself.
  banner->gameObject()->SetActive(false);
  _lockBannerRoot = banner->gameObject();
}

void PhotoModeQuickUI::BuildFraming(engine::Transform* safe) {
  engine::RectTransform* framing = Rect("Framing", safe, true);
  // The panel, zoom chips, shutter and reticle all sit under this one object, and HandleState
  // shows or hides them together.
  _framingRoot = framing->gameObject();
  BuildPanel(framing->transform());
  BuildZoomChips(framing->transform());
  engine::Button* shutter = MakeButton("Shutter", framing->transform(), "", {ShutterSize, ShutterSize});
  auto* rt = shutter->GetComponent<engine::RectTransform>();
  rt->SetAnchors({0.5f, 0}, {0.5f, 0});
  rt->SetPivot({0.5f, 0});
  rt->SetAnchoredPosition({0, ShutterBottom});
  shutter->GetComponent<engine::Image>()->color = {1, 1, 1, 0.9f};
  // The white button shows as a border around this smaller accent square, which lets taps through
  // to the button.
  engine::RectTransform* inner = Rect("Inner", rt->transform());
  inner->SetSizeDelta({118, 118});
  auto* innerImage = inner->gameObject()->AddComponent<engine::Image>();
  innerImage->color = _accentColor;
  innerImage->raycastTarget = false;
  shutter->onClick += [this] {
    if (PhotoModeController* c = _photoMode.get()) c->Capture();
  };
  BuildReticle(framing->transform());
}

void PhotoModeQuickUI::BuildReticle(engine::Transform* framing) {
  engine::RectTransform* reticle = Rect("FocusReticle", framing);
  // The reticle has no size of its own. The box and the sun slider are placed relative to this
  // point, so PlaceReticle moves both by moving it.
  reticle->SetSizeDelta({0, 0});
  auto* group = reticle->gameObject()->AddComponent<engine::CanvasGroup>();
  group->alpha = 0;
  _reticleGroup = group;
  engine::RectTransform* box = Rect("Box", reticle->transform());
  box->SetSizeDelta({148, 148});
  // Four thin bars outline the box. Each is stretched by its anchors along one side and is 3 units
  // thick: {0, 0} to {1, 0} with size {0, 3} is the bottom bar.
  struct Edge {
    Vec2 min, max, size;
  } edges[] = {{{0, 0}, {1, 0}, {0, 3}}, {{0, 1}, {1, 1}, {0, 3}}, {{0, 0}, {0, 1}, {3, 0}}, {{1, 0}, {1, 1}, {3, 0}}};
  for (int i = 0; i < 4; ++i) {
    engine::RectTransform* edge = Rect("Edge" + std::to_string(i), box->transform());
    edge->SetAnchors(edges[i].min, edges[i].max);
    edge->SetSizeDelta(edges[i].size);
    auto* image = edge->gameObject()->AddComponent<engine::Image>();
    image->color = _accentColor;
    image->raycastTarget = false;
  }
  engine::RectTransform* sun = Rect("Exposure", reticle->transform());
  sun->SetSizeDelta({52, 240});
  sun->SetAnchoredPosition({SunSliderOffset, 0});
  engine::RectTransform* track = Rect("Track", sun->transform());
  track->SetAnchors({0.5f, 0}, {0.5f, 1});
  // The track is 240 - 24 = 216 high. The handle's centre travels 240 - 40 = 200, so the track
  // runs 8 past it at each end.
  track->SetSizeDelta({4, -24});
  auto* trackImage = track->gameObject()->AddComponent<engine::Image>();
  trackImage->color = _accentColor.WithAlpha(0.55f);
  trackImage->raycastTarget = false;
  engine::Slider* slider = BuildSlider(sun->transform(), true, 40);
  float range = ExposureRange();
  slider->SetMinValue(-range);
  slider->SetMaxValue(range);
  slider->onValueChanged += [this](float v) {
    if (_suppress) return;
    PhotoModeController* c = _photoMode.get();
    if (!c) return;
    c->SetExposure(v);
    // Adjusting the brightness restarts the hold time, so the reticle does not fade out under the
    // player's finger.
    _reticleHold = ReticleHoldSeconds();
    // The panel row gets the value the controller kept, which may differ from v. Follow sends no
    // notification, so the two brightness sliders do not keep calling each other.
    if (SliderRow* row = Row("Brightness")) row->Follow(c->Exposure());
    RefreshReadout();
  };
  _sunSlider = slider;
  reticle->gameObject()->SetActive(false);
  _reticleRoot = reticle;
  _reticleBox = box;
}

void PhotoModeQuickUI::BuildCapture(engine::Transform* safe) {
  engine::RectTransform* capture = Rect("Capturing", safe, true);
  engine::RectTransform* bar = Rect("ProgressBar", capture->transform());
  bar->SetAnchors({0.5f, 0}, {0.5f, 0});
  bar->SetPivot({0.5f, 0});
  bar->SetSizeDelta({420, 14});
  bar->SetAnchoredPosition({0, 80});
  bar->gameObject()->AddComponent<engine::Image>()->color = {0, 0, 0, 0.5f};
  auto* fill = Rect("Fill", bar->transform(), true)->gameObject()->AddComponent<engine::Image>();
  fill->color = _accentColor;
  // Progress changes the filled part of the image and not its size, so HandleProgress only sets
  // one fraction.
  fill->type = engine::ImageType::Filled;
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->SetFillAmount(0);
  _progressFill = fill;
  engine::Text* label = MakeText("Label", capture->transform(), 32, engine::TextAnchor::MiddleCenter);
  engine::RectTransform* lr = label->rectTransform();
  lr->SetAnchors({0.5f, 0}, {0.5f, 0});
  lr->SetPivot({0.5f, 0});
  lr->SetSizeDelta({600, 44});
  // The bar spans 80 to 94, so the label starts 16 above it.
  lr->SetAnchoredPosition({0, 110});
  label->text = "Exposing...";
  capture->gameObject()->SetActive(false);
  _captureRoot = capture->gameObject();
}

void PhotoModeQuickUI::BuildReview(engine::Transform* safe) {
  engine::RectTransform* review = Rect("Review", safe, true);
  // The pivots make x the inner edge of the outer buttons. SAVE is 220 wide and centred, so it
  // ends at 110 on either side, and SHARE and RETAKE begin at 134, a gap of 24.
  struct Spec {
    const char* name;
    const char* label;
    Vec2 pivot;
    float x;
  } specs[] = {{"Save", "SAVE", {0.5f, 0}, 0}, {"Share", "SHARE", {0, 0}, 134}, {"Retake", "RETAKE", {1, 0}, -134}};
  for (const Spec& spec : specs) {
    engine::Button* b = MakeButton(spec.name, review->transform(), spec.label, {220, 96});
    auto* rt = b->GetComponent<engine::RectTransform>();
    rt->SetAnchors({0.5f, 0}, {0.5f, 0});
    rt->SetPivot(spec.pivot);
    rt->SetAnchoredPosition({spec.x, 56});
    // The listener runs long after this loop, when spec no longer exists, so it takes its own copy
    // of the name.
    std::string name = spec.name;
    if (name == "Save") Highlight(b, true);
    b->onClick += [this, name] {
      PhotoModeController* c = _photoMode.get();
      if (!c) return;
      if (name == "Save") c->SavePhoto();
      else if (name == "Share") c->SharePhoto();
      else c->BackToFraming();
    };
  }
  review->gameObject()->SetActive(false);
  _reviewRoot = review->gameObject();
}

engine::GameObject* PhotoModeQuickUI::Find(const std::string& path) const {
  engine::Canvas* canvas = _canvas.get();
  // The path is relative to the canvas root, so before the screen is built there is nothing to
  // search and the result is null.
  if (!canvas) return nullptr;
  engine::Transform* t = canvas->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

const std::string& PhotoModeQuickUI::ReadoutText() const {
  // A lasting empty string, because the method returns a reference and needs something to refer to
  // when there is no readout.
  static const std::string none;
  return _readout ? _readout->text : none;
}

const std::string& PhotoModeQuickUI::ToastText() const {
  static const std::string none;
  // A hidden toast still holds its last message, so its visibility is checked before the text is
  // returned.
  return _toast && _toast->gameObject()->activeSelf() ? _toast->text : none;
}

float PhotoModeQuickUI::ReticleAlpha() const { return _reticleGroup ? _reticleGroup->alpha : 0.0f; }

// ---- the controls panel ----

void PhotoModeQuickUI::AddHeader(engine::Transform* content, const std::string& label) {
  engine::Text* header = MakeText(label + "Header", content, 22, engine::TextAnchor::LowerLeft);
  header->color = {1, 1, 1, 0.5f};
  header->characterSpacing = 8;
  header->text = label;
  auto* layout = header->gameObject()->AddComponent<engine::LayoutElement>();
  // The content's layout group controls the height of its children, so a header has to ask for its
  // height here.
  layout->preferredHeightValue = layout->minHeightValue = 54;
}

engine::Text* PhotoModeQuickUI::TopLine(const std::string& name, engine::Transform* row, float height,
                                        engine::TextAnchor alignment) {
  engine::Text* text = MakeText(name, row, 24, alignment);
  // The line spans the row's full width at its top, so a caption aligned left and a value aligned
  // right can share the same strip.
  text->rectTransform()->SetAnchors({0, 1}, {1, 1});
  text->rectTransform()->SetPivot({0.5f, 1});
  text->rectTransform()->SetSizeDelta({0, height});
  return text;
}

// A panel row of the layout's fixed height with its caption across the top.
engine::RectTransform* PhotoModeQuickUI::AddRow(engine::Transform* content, const std::string& label, float captionHeight) {
  engine::RectTransform* row = Rect(label + "Row", content);
  auto* layout = row->gameObject()->AddComponent<engine::LayoutElement>();
  // Preferred and minimum height are equal, so the layout neither squeezes a row nor gives it a
  // different height from its neighbours.
  layout->preferredHeightValue = layout->minHeightValue = RowHeight;
  TopLine("Caption", row->transform(), captionHeight, engine::TextAnchor::MiddleLeft)->text = label;
  return row;
}

PhotoModeQuickUI::SliderRow& PhotoModeQuickUI::AddSliderRow(engine::Transform* content, const std::string& label,
                                                             std::function<std::string(float)> format,
                                                             std::function<void(float)> action) {
  engine::RectTransform* row = AddRow(content, label, 28);
  engine::Text* value = TopLine("Value", row->transform(), 28, engine::TextAnchor::MiddleRight);
  value->color = _accentColor;
  engine::RectTransform* strip = Rect("Slider", row->transform());
  strip->SetAnchors({0, 0}, {1, 0});
  strip->SetPivot({0.5f, 0});
  strip->SetSizeDelta({0, 36});
  strip->SetAnchoredPosition({0, 8});
  engine::RectTransform* background = Rect("Background", strip->transform());
  background->SetAnchors({0, 0.5f}, {1, 0.5f});
  background->SetSizeDelta({0, 8});
  auto* bar = background->gameObject()->AddComponent<engine::Image>();
  bar->color = {1, 1, 1, 0.2f};
  bar->raycastTarget = false;
  engine::Slider* slider = BuildSlider(strip->transform(), false, 36);
  auto entry = std::make_unique<SliderRow>();
  entry->Root = row->gameObject();
  entry->Slider = slider;
  entry->_readout = value;
  entry->_format = std::move(format);
  // The listener keeps this pointer for later. It stays valid while _rows grows, because the
  // vector holds unique_ptrs and moving those does not move the row.
  SliderRow* raw = entry.get();
  slider->onValueChanged += [this, raw, action](float v) {
    // The text follows the slider even while _suppress is set; only the call to the controller is
    // held back.
    raw->RefreshReadout();
    if (!_suppress && action) action(v);
  };
  _rows.emplace_back(label, std::move(entry));
  return *raw;
}

PhotoModeQuickUI::Stepper& PhotoModeQuickUI::AddStepper(engine::Transform* content, const std::string& label,
                                                        std::function<void(int)> action) {
  // As tall as a slider row's caption: a shorter box truncates the whole line away.
  engine::RectTransform* row = AddRow(content, label, 28);
  auto entry = std::make_unique<Stepper>();
  Stepper* raw = entry.get();
  // Each side's anchor also serves as its pivot, so the buttons sit in the row's lower left and
  // lower right corners. Prev steps by -1 and Next by 1.
  struct Side {
    const char* name;
    std::string glyph;
    Vec2 anchor;
    int delta;
  } sides[] = {{"Prev", Glyph("‹", "<"), {0, 0}, -1}, {"Next", Glyph("›", ">"), {1, 0}, 1}};
  for (const Side& side : sides) {
    engine::Button* b = MakeButton(side.name, row->transform(), side.glyph, {56, 46});
    auto* rt = b->GetComponent<engine::RectTransform>();
    rt->SetAnchors(side.anchor, side.anchor);
    rt->SetPivot(side.anchor);
    rt->SetAnchoredPosition({0, 8});
    int delta = side.delta;
    b->onClick += [action, delta] { action(delta); };
  }
  engine::Text* value = MakeText("Value", row->transform(), 28, engine::TextAnchor::MiddleCenter);
  value->rectTransform()->SetAnchors({0, 0}, {1, 0});
  value->rectTransform()->SetPivot({0.5f, 0});
  // The value leaves 72 units free on each side: 56 for the button and a gap of 16.
  value->rectTransform()->SetSizeDelta({-144, 46});
  value->rectTransform()->SetAnchoredPosition({0, 8});
  entry->Root = row->gameObject();
  entry->_value = value;
  _steppers.emplace_back(label, std::move(entry));
  return *raw;
}

PhotoModeQuickUI::SliderRow* PhotoModeQuickUI::Row(const std::string& label) {
  // The caption doubles as the lookup key. Renaming a row in BuildPanel means renaming it in
  // ShowRows and SyncControls as well as in the listeners that look it up, or the lookup returns
  // null and the row is silently skipped.
  for (auto& [name, row] : _rows)
    if (name == label) return row.get();
  return nullptr;
}

PhotoModeQuickUI::Stepper* PhotoModeQuickUI::StepperNamed(const std::string& label) {
  for (auto& [name, stepper] : _steppers)
    if (name == label) return stepper.get();
  return nullptr;
}

void PhotoModeQuickUI::BuildPanel(engine::Transform* framing) {
  engine::RectTransform* panel = Rect("Controls", framing);
  panel->SetAnchors({1, 0}, {1, 1});
  panel->SetPivot({1, 0.5f});
  // The panel is 184 shorter than the safe area and moved down by 22, which leaves 92 + 22 = 114
  // at the top and 92 - 22 = 70 at the bottom. It thus clears the 90 unit top bar.
  panel->SetSizeDelta({460, -184});
  panel->SetAnchoredPosition({-28, -22});
  panel->gameObject()->AddComponent<engine::Image>()->color = _panelColor;
  engine::RectTransform* viewport = Rect("Viewport", panel->transform(), true);
  // The bottom inset makes room for the RESET button: 16 below it, its height of 60 and 16 above
  // it.
  viewport->SetOffsetMin({16, 92});
  viewport->SetOffsetMax({-16, -16});
  viewport->gameObject()->AddComponent<engine::RectMask2D>();
  engine::RectTransform* content = Rect("Content", viewport->transform());
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 0});
  auto* layout = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  layout->padding = {6, 6, 4, 16};
  layout->spacing = 12;
  layout->childControlWidth = layout->childControlHeight = true;
  layout->childForceExpandWidth = true;
  // Rows keep the height they ask for, even when the viewport is taller than the list.
  layout->childForceExpandHeight = false;
  layout->childAlignment = engine::TextAnchor::UpperCenter;
  // The content takes its height from its rows, and this is what gives the scroll view a distance
  // to scroll.
  content->gameObject()->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::FitMode::PreferredSize;
  auto* scroll = panel->gameObject()->AddComponent<engine::ScrollRect>();
  scroll->content = content;
  scroll->viewport = viewport;
  scroll->horizontal = false;
  scroll->vertical = true;
  scroll->elasticity = 0.1f;
  scroll->inertia = true;
  scroll->decelerationRate = 0.135f;
  scroll->scrollSensitivity = 40;

  engine::Transform* c = content->transform();
  // The controller is looked up at each call and not stored, so the listeners cope with one that
  // is gone.
  auto photo = [this] { return _photoMode.get(); };
  auto config = [this] { return _photoMode ? _photoMode->Config() : nullptr; };
  // Makes a row listener out of a controller setter. It is for values that the readout line and
  // the zoom chips do not show; zoom and brightness have their own listeners because those must be
  // refreshed too.
  auto set = [photo](void (PhotoModeController::*setter)(float)) {
    return [photo, setter](float v) {
      if (PhotoModeController* p = photo()) (p->*setter)(v);
    };
  };
  // With an empty fallback the comparison is true only if the font has the degree sign. The answer
  // is found once, at build time, and copied into the Tilt formatter.
  bool degreeGlyph = Glyph("°", "") == "°";
  AddHeader(c, "CAMERA");
  AddSliderRow(c, "Zoom", FormatZoom, [this, photo](float v) {
    if (PhotoModeController* p = photo()) p->SetZoom(v);
    RefreshZoomChips();
    RefreshReadout();
  });
  AddSliderRow(c, "Tilt", [degreeGlyph](float v) { return FormatDegrees(v, degreeGlyph); }, set(&PhotoModeController::SetRoll));
  AddStepper(c, "Depth (aperture)", [this, photo, config](int d) {
    Stepper* s = StepperNamed("Depth (aperture)");
    const PhotoModeConfigSO* cfg = config();
    // An empty ladder has no element for the index below, so the tap is ignored.
    if (!s || !cfg || cfg->apertureLadder.empty()) return;
    s->Step(d);
    if (PhotoModeController* p = photo()) p->SetAperture(cfg->apertureLadder[static_cast<size_t>(s->Index)]);
    // The label is read back from the controller, so it shows the aperture that was accepted and
    // not merely the one asked for.
    RefreshLabels();
    RefreshReadout();
  });
  AddStepper(c, "Shutter", [this, photo, config](int d) {
    Stepper* s = StepperNamed("Shutter");
    const PhotoModeConfigSO* cfg = config();
    if (!s || !cfg || cfg->shutterLadder.empty()) return;
    s->Step(d);
    if (PhotoModeController* p = photo()) p->SetShutterSpeed(cfg->shutterLadder[static_cast<size_t>(s->Index)]);
    RefreshLabels();
    RefreshReadout();
  });
  AddStepper(c, "Motion", [this, photo](int d) {
    // No null check is needed: the listener can only run once AddStepper has registered this row.
    Stepper* s = StepperNamed("Motion");
    s->Step(d);
    // The index is cast straight to the enum, and SyncControls gives this stepper 3 entries. Both
    // rely on PhotoFraming being numbered from 0 to 2 without gaps.
    if (PhotoModeController* p = photo()) p->SetFraming(static_cast<PhotoFraming>(s->Index));
    RefreshLabels();
  });
  AddHeader(c, "PIXELS");
  AddStepper(c, "Pixel size", [this, photo](int d) {
    Stepper* s = StepperNamed("Pixel size");
    s->Step(d);
    // Index 0 stands for scale 1, and SyncControls subtracts the same 1 on the way back.
    if (PhotoModeController* p = photo()) p->SetPixelScale(s->Index + 1);
    RefreshLabels();
  });
  AddStepper(c, "Palette", [this, photo](int d) {
    Stepper* s = StepperNamed("Palette");
    s->Step(d);
    PhotoModeController* p = photo();
    if (!p) return RefreshLabels();
    p->SetPaletteIndex(s->Index);
    // A palette chosen while its amount is nil would change nothing on the picture: it
    // comes in at full strength, and the amount's slider shows it.
    if (p->PaletteAmount() <= 0) {
      p->SetPaletteAmount(1);
      SyncControls();
    }
    RefreshLabels();
  });
  AddSliderRow(c, "Palette amount", FormatPercent, set(&PhotoModeController::SetPaletteAmount));
  AddSliderRow(c, "Dither", FormatPercent, set(&PhotoModeController::SetDitherAmount));
  AddSliderRow(c, "Outline", FormatPercent, set(&PhotoModeController::SetOutlineAmount));
  AddSliderRow(c, "Scanlines", FormatPercent, set(&PhotoModeController::SetScanlineAmount));
  AddSliderRow(c, "Glitch", FormatPercent, set(&PhotoModeController::SetGlitchAmount));
  AddSliderRow(c, "Halftone", FormatPercent, set(&PhotoModeController::SetHalftoneAmount));
  AddSliderRow(c, "Sharpen", FormatPercent, set(&PhotoModeController::SetSharpenAmount));
  AddSliderRow(c, "Motion trails", FormatPercent, set(&PhotoModeController::SetTrailsAmount));
  AddHeader(c, "EXPOSURE");
  AddSliderRow(c, "Brightness", FormatStops, [this, photo](float v) {
    PhotoModeController* p = photo();
    if (!p) return;
    p->SetExposure(v);
    // The counterpart of the sun slider's listener: the reticle's slider takes the accepted
    // exposure without notifying, so the change does not come back here.
    if (_sunSlider) _sunSlider->SetValueWithoutNotify(p->Exposure());
    RefreshReadout();
  });
  AddSliderRow(c, "Temperature", FormatSigned, set(&PhotoModeController::SetTemperature));
  AddSliderRow(c, "Tint", FormatSigned, set(&PhotoModeController::SetTint));
  AddHeader(c, "COLOUR");
  AddStepper(c, "Filter", [this, photo](int d) {
    Stepper* s = StepperNamed("Filter");
    s->Step(d);
    if (PhotoModeController* p = photo()) p->SetFilterIndex(s->Index);
    RefreshLabels();
  });
  AddSliderRow(c, "Saturation", FormatSigned, set(&PhotoModeController::SetSaturation));
  AddSliderRow(c, "Contrast", FormatSigned, set(&PhotoModeController::SetContrast));
  AddHeader(c, "FILM");
  AddSliderRow(c, "Vignette", FormatPercent, set(&PhotoModeController::SetVignetteIntensity));
  AddSliderRow(c, "Grain", FormatPercent, set(&PhotoModeController::SetGrainIntensity));
  AddHeader(c, "LENS");
  // Glow and Distortion are shown as plain numbers and not as percentages, since their limits come
  // from the configuration and are not fixed at 0 and 1.
  AddSliderRow(c, "Glow", FormatAmount, set(&PhotoModeController::SetGlow));
  AddSliderRow(c, "Light streaks", FormatPercent, set(&PhotoModeController::SetStreakAmount));
  AddSliderRow(c, "Distortion", FormatAmount, set(&PhotoModeController::SetLensDistortion));
  AddSliderRow(c, "Fringing", FormatPercent, set(&PhotoModeController::SetChromaticAberration));

  engine::Button* reset = MakeButton("Reset", panel->transform(), "RESET", {0, 60});
  auto* rr = reset->GetComponent<engine::RectTransform>();
  rr->SetAnchors({0, 0}, {1, 0});
  rr->SetPivot({0.5f, 0});
  rr->SetSizeDelta({-32, 60});
  rr->SetAnchoredPosition({0, 16});
  reset->GetComponent<engine::Image>()->color = {1, 1, 1, 0.14f};
  reset->onClick += [this] {
    if (PhotoModeController* p = _photoMode.get()) p->ResetGrade();
    ShowToast("Back to the default look");
  };
  // Built hidden; HandleState opens it when a visit to photo mode begins.
  panel->gameObject()->SetActive(false);
  _controlsPanel = panel->gameObject();
}

void PhotoModeQuickUI::BuildZoomChips(engine::Transform* framing) {
  const PhotoModeConfigSO* config = _photoMode ? _photoMode->Config() : nullptr;
  // Without presets no row is made and _zoomChips stays empty, which RefreshZoomChips checks for.
  // The chips are built once, so later changes to the presets do not appear.
  if (!config || config->zoomPresets.empty()) return;
  engine::RectTransform* row = Rect("ZoomChips", framing);
  row->SetAnchors({0.5f, 0}, {0.5f, 0});
  row->SetPivot({0.5f, 0});
  row->SetSizeDelta({0, ZoomChipHeight});
  row->SetAnchoredPosition({0, ZoomChipsBottom});
  auto* layout = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
  layout->spacing = Gap;
  layout->childAlignment = engine::TextAnchor::MiddleCenter;
  // The layout only positions the chips and leaves their size alone. The row's width starts at 0
  // and is fitted to them, which keeps the group centred for any number of chips.
  layout->childControlWidth = layout->childControlHeight = false;
  layout->childForceExpandWidth = layout->childForceExpandHeight = false;
  row->gameObject()->AddComponent<engine::ContentSizeFitter>()->horizontalFit = engine::FitMode::PreferredSize;
  for (size_t i = 0; i < config->zoomPresets.size(); ++i) {
    float z = config->zoomPresets[i];
    // A preset the camera range cannot reach gets no chip. The small margin keeps a preset equal
    // to a limit from being lost to rounding.
    if (z < config->minZoom - 0.001f || z > config->maxZoom + 0.001f) continue;
    // The name uses the preset's index, so a skipped preset leaves a gap: 0.5, 1 and 2 with a
    // minimum of 1 give "Zoom1" and "Zoom2".
    engine::Button* chip = MakeButton("Zoom" + std::to_string(i), row->transform(), FormatZoom(z), {ZoomChipWidth, ZoomChipHeight});
    chip->onClick += [this, z] {
      if (PhotoModeController* p = _photoMode.get()) p->SetZoom(z);
      // Moves the zoom slider and the readout at once, without waiting for the next Update.
      RefreshLiveValues();
      RefreshZoomChips();
    };
    _zoomChips.push_back({chip, z});
  }
}

void PhotoModeQuickUI::SetPanelVisible(bool visible) {
  if (!_controlsPanel) return;
  _controlsPanel->SetActive(visible);
  Highlight(_adjustButton.get(), visible);
  // While framing, only zoom, tilt and brightness are followed each frame, so opening the panel
  // brings the other rows up to date.
  if (visible) SyncControls();
}

void PhotoModeQuickUI::ShowRows() {
  PhotoModeController* p = _photoMode.get();
  if (!p) return;
  bool motion = p->MotionBlurAvailable();
  // Looks for the label among both the sliders and the steppers, so callers need not know which
  // kind a row is. Hiding a row does not change its value in the controller.
  auto show = [this](const char* label, bool visible) {
    if (SliderRow* r = Row(label)) r->SetVisible(visible);
    if (Stepper* s = StepperNamed(label))
      if (engine::GameObject* go = s->Root.get()) go->SetActive(visible);
  };
  show("Depth (aperture)", p->SupportsDepthSimulation());
  show("Shutter", motion);
  show("Motion", motion);
  show("Motion trails", motion);
  for (const char* label : {"Palette", "Palette amount", "Dither"}) show(label, p->SupportsPalette());
  show("Outline", p->SupportsOutline());
  show("Scanlines", p->SupportsScanlines());
  show("Glitch", p->SupportsGlitch());
  show("Halftone", p->SupportsHalftone());
  show("Sharpen", p->SupportsSharpen());
  show("Vignette", p->SupportsVignette());
  show("Grain", p->SupportsFilmGrain());
  show("Glow", p->SupportsBloom());
  show("Light streaks", p->SupportsStreak());
  show("Distortion", p->SupportsLensDistortion());
  show("Fringing", p->SupportsChromaticAberration());
}

void PhotoModeQuickUI::SyncControls() {
  PhotoModeController* p = _photoMode.get();
  const PhotoModeConfigSO* cfg = p ? p->Config() : nullptr;
  if (!cfg || !_built) return;
  // New limits can move a slider's value and set off its listener. While this flag is set, such a
  // change is not written back to the controller as if the player had made it.
  _suppress = true;
  auto configure = [this](const char* label, float min, float max, float value) {
    if (SliderRow* r = Row(label)) r->Configure(min, max, value);
  };
  configure("Zoom", cfg->minZoom, cfg->maxZoom, p->Zoom());
  configure("Tilt", cfg->minRoll, cfg->maxRoll, p->Roll());
  configure("Palette amount", 0, 1, p->PaletteAmount());
  configure("Dither", 0, 1, p->DitherAmount());
  configure("Outline", 0, 1, p->OutlineAmount());
  configure("Scanlines", 0, 1, p->ScanlineAmount());
  configure("Glitch", 0, 1, p->GlitchAmount());
  configure("Halftone", 0, 1, p->HalftoneAmount());
  configure("Sharpen", 0, 1, p->SharpenAmount());
  configure("Motion trails", 0, 1, p->TrailsAmount());
  configure("Brightness", -cfg->exposureRange, cfg->exposureRange, p->Exposure());
  configure("Temperature", -cfg->temperatureRange, cfg->temperatureRange, p->Temperature());
  configure("Tint", -cfg->tintRange, cfg->tintRange, p->Tint());
  configure("Saturation", -cfg->saturationRange, cfg->saturationRange, p->Saturation());
  configure("Contrast", -cfg->contrastRange, cfg->contrastRange, p->Contrast());
  configure("Vignette", 0, 1, p->VignetteIntensity());
  configure("Grain", 0, 1, p->GrainIntensity());
  configure("Glow", 0, cfg->glowRange, p->Glow());
  configure("Light streaks", 0, 1, p->StreakAmount());
  configure("Distortion", -cfg->maxLensDistortion, cfg->maxLensDistortion, p->LensDistortion());
  configure("Fringing", 0, 1, p->ChromaticAberration());
  // A value missing from the ladder is placed at index 0, so the next step starts from the
  // beginning. The label still shows the real value, because RefreshLabels asks the controller.
  auto position = [](const auto& ladder, auto value) {
    auto it = std::ranges::find(ladder, value);
    return it == ladder.end() ? 0 : static_cast<int>(it - ladder.begin());
  };
  auto stepper = [this](const char* label, int count, int index) {
    if (Stepper* s = StepperNamed(label)) {
      // The index goes in before the count, because SetCount does the clamping: index 9 with 4
      // entries becomes 3. The other way round, a bad index would stay.
      s->Index = index;
      s->SetCount(count);
    }
  };
  stepper("Depth (aperture)", static_cast<int>(cfg->apertureLadder.size()), position(cfg->apertureLadder, p->GetAperture()));
  stepper("Shutter", static_cast<int>(cfg->shutterLadder.size()), position(cfg->shutterLadder, p->GetShutterSpeed()));
  // At least one entry is assumed, so that the index is still clamped, to 0, when the list is
  // empty.
  stepper("Filter", std::max(1, cfg->FilterCount()), p->FilterIndex());
  stepper("Palette", std::max(1, cfg->PaletteCount()), p->PaletteIndex());
  stepper("Motion", 3, static_cast<int>(p->Framing()));
  // Without a tier up to 8 sizes are offered. A tier limit of 4 gives indexes 0 to 3, and a scale
  // of 3 lands on index 2.
  int pixelCount = p->Tier() ? std::max(1, p->Tier()->maxPlayerPixelScale) : 8;
  stepper("Pixel size", pixelCount, std::clamp(p->PixelScale() - 1, 0, pixelCount - 1));
  ShowRows();
  // The sun slider is not in _rows, so it needs its own update of limits and value.
  if (engine::Slider* sun = _sunSlider.get()) {
    sun->SetMinValue(-cfg->exposureRange);
    sun->SetMaxValue(cfg->exposureRange);
    sun->SetValueWithoutNotify(p->Exposure());
  }
  _suppress = false;
  RefreshLabels();
  RefreshLiveValues();
  RefreshZoomChips();
}

void PhotoModeQuickUI::RefreshLabels() {
  PhotoModeController* p = _photoMode.get();
  const PhotoModeConfigSO* cfg = p ? p->Config() : nullptr;
  if (!cfg) return;
  auto label = [this](const char* name, const std::string& text) {
    if (Stepper* s = StepperNamed(name)) s->SetLabel(text);
  };
  label("Depth (aperture)", FormatAperture(p->GetAperture()));
  label("Shutter", FormatShutter(p->GetShutterSpeed()));
  label("Motion", FormatFraming(p->Framing()));
  label("Pixel size", FormatPixelScale(p->PixelScale(), p->PhotoSize()));
  const PhotoFilterDefinition* filter = cfg->GetFilter(p->FilterIndex());
  // A missing filter and one without a name both read "None".
  label("Filter", filter && !filter->displayName.empty() ? filter->displayName : "None");
  std::string palette = cfg->GetPalette(p->PaletteIndex()).displayName;
  label("Palette", palette.empty() ? "Palette" : palette);
}

void PhotoModeQuickUI::RefreshLiveValues() {
  PhotoModeController* p = _photoMode.get();
  if (!p) return;
  // The earlier flag is saved and put back, so a call from code that is already suppressing does
  // not end that suppression too soon.
  bool wasSuppressed = _suppress;
  _suppress = true;
  bool moved = false;
  // Each row is followed even if an earlier one has moved, because |= does not skip its right-hand
  // side as || would.
  if (SliderRow* r = Row("Zoom")) moved |= r->Follow(p->Zoom());
  if (SliderRow* r = Row("Tilt")) moved |= r->Follow(p->Roll());
  if (SliderRow* r = Row("Brightness")) moved |= r->Follow(p->Exposure());
  _suppress = wasSuppressed;
  // The chips and the readout are redone only after a real change, since this runs every frame.
  if (moved) {
    RefreshZoomChips();
    RefreshReadout();
  }
}

void PhotoModeQuickUI::RefreshZoomChips() {
  PhotoModeController* p = _photoMode.get();
  if (!p || _zoomChips.empty()) return;
  float zoom = p->Zoom();
  // Finds the closest chip first, so at most one lights up even if two presets lie close together.
  size_t nearest = 0;
  for (size_t i = 1; i < _zoomChips.size(); ++i)
    if (std::fabs(_zoomChips[i].Zoom - zoom) < std::fabs(_zoomChips[nearest].Zoom - zoom)) nearest = i;
  // The closest chip must also be within 0.02. With chips at 1 and 2, a zoom of 1.99 lights the
  // second and 1.5 lights neither.
  for (size_t i = 0; i < _zoomChips.size(); ++i)
    Highlight(_zoomChips[i].Button.get(), i == nearest && std::fabs(_zoomChips[i].Zoom - zoom) < 0.02f);
}

void PhotoModeQuickUI::RefreshReadout() {
  PhotoModeController* p = _photoMode.get();
  if (!_readout || !p) return;
  // Gives a line such as "1.5x    f/8    1/250    EV +0.3".
  _readout->text = Trimmed(p->Zoom(), 2) + "x    " + FormatAperture(p->GetAperture()) + "    " +
                   FormatShutter(p->GetShutterSpeed()) + "    EV " + FormatStops(p->Exposure());
}

// ---- following the controller ----

void PhotoModeQuickUI::HandleState(PhotoModeState state) {
  // Returns before EnsureBuilt, so nothing is built for a player who does not open photo mode.
  if (state == PhotoModeState::StandBy) {
    _lastState = state;
    if (_canvas) _canvas->gameObject()->SetActive(false);
    return;
  }
  EnsureBuilt();
  // EnsureBuilt has just guaranteed the canvas, so it is used without a check.
  _canvas->gameObject()->SetActive(true);
  PhotoModeController* p = _photoMode.get();
  // The viewfinder material is used only in the states that call for styling and is removed in the
  // others.
  if (engine::RawImage* vf = _viewfinder.get())
    vf->material = M::ShouldStylizeCanvasOutput(state) && p ? p->ViewfinderMaterial() : nullptr;
  if (_framingRoot) _framingRoot->SetActive(state == PhotoModeState::Framing);
  if (_captureRoot) _captureRoot->SetActive(state == PhotoModeState::Capturing);
  if (_reviewRoot) _reviewRoot->SetActive(state == PhotoModeState::Review);
  // _lastState must still hold the previous state here. Coming back from review is not a fresh
  // visit, so the player's grid and panel choices survive it.
  if (state == PhotoModeState::Framing && _lastState == PhotoModeState::StandBy) {
    // A fresh visit starts with the grid and the panel, whatever the last one left.
    _gridEnabled = true;
    // SetPanelVisible is not needed, because SyncControls runs further down for this state anyway.
    if (_controlsPanel) _controlsPanel->SetActive(true);
    Highlight(_gridButton.get(), true);
    Highlight(_adjustButton.get(), true);
  }
  _lastState = state;
  UpdateChrome(state);
  if (state == PhotoModeState::Framing) SyncControls();
  if (state == PhotoModeState::Capturing && _flash) {
    // A flash still running is stopped first, or two routines would write the same colour in turn.
    if (_flashRoutine) StopCoroutine(_flashRoutine);
    _flashRoutine = StartCoroutine(FlashRoutine());
  }
  RefreshReadout();
}

void PhotoModeQuickUI::UpdateChrome(PhotoModeState state) {
  bool framing = state == PhotoModeState::Framing;
  // Outside framing the overlay is hidden, but _gridEnabled keeps the player's choice for the way
  // back.
  if (_gridOverlay) _gridOverlay->SetActive(framing && _gridEnabled);
  for (engine::Button* b : {_gridButton.get(), _adjustButton.get(), _closeButton.get()})
    if (b) b->gameObject()->SetActive(framing);
  bool locked = _photoMode && _photoMode->IsFocusLocked();
  if (_lockBannerRoot) _lockBannerRoot->SetActive(framing && locked);
}

void PhotoModeQuickUI::HandleDisplayTexture(const std::shared_ptr<engine::RenderTexture>& texture) {
  // A texture can arrive before any state change has built the screen, and it would be lost
  // without a viewfinder to hold it.
  if (!_built) EnsureBuilt();
  if (engine::RawImage* vf = _viewfinder.get()) {
    vf->texture = texture;
    // With no texture the image is switched off, so it does not cover the screen with a blank
    // rectangle.
    vf->gameObject()->SetActive(texture != nullptr);
  }
}

void PhotoModeQuickUI::HandleProgress(float progress) {
  if (engine::Image* fill = _progressFill.get()) fill->SetFillAmount(std::clamp(progress, 0.0f, 1.0f));
}

void PhotoModeQuickUI::HandleSaved(const PhotoModeGallery::SaveResult& result) {
  if (!result.Success) {
    ShowToast("Save failed: " + result.Error);
    return;
  }
  // On mobile, or when no path was reported, there is no folder worth naming.
  if (PhotoModePlatform::IsMobile() || result.Path.empty()) {
    ShowToast("Saved to gallery");
    return;
  }
  // Only the folder is shown: "/photos/a.png" gives "Saved to /photos".
  ShowToast("Saved to " + std::filesystem::path(result.Path).parent_path().string());
}

void PhotoModeQuickUI::HandleGradeChanged() {
  // Changes made while photo mode is inactive can be ignored, since HandleState syncs the controls
  // when framing begins.
  if (_built && _photoMode && _photoMode->IsActive()) SyncControls();
}

void PhotoModeQuickUI::HandleFocusChanged() {
  if (!_built) return;
  // Restarts the box's shrinking animation as well as the hold time for the new focus point.
  _reticlePop = 0;
  _reticleHold = ReticleHoldSeconds();
  bool locked = _photoMode && _photoMode->IsFocusLocked();
  if (_lockBannerRoot) _lockBannerRoot->SetActive(locked && _photoMode->State() == PhotoModeState::Framing);
  if (engine::Slider* sun = _sunSlider.get(); sun && _photoMode) {
    _suppress = true;
    sun->SetValueWithoutNotify(_photoMode->Exposure());
    _suppress = false;
  }
  // With a time step of 0 the fade does not advance, but a reticle that is already visible jumps
  // to the new point at once. A hidden one starts to fade in at the next Update.
  TickReticle(0);
}

void PhotoModeQuickUI::Update() {
  if (!_built || !_photoMode || !_photoMode->IsActive()) return;
  ApplySafeArea(false);
  // The safe area and the viewfinder mapping are kept current in every active state; the rest
  // below is for framing only.
  ReportViewfinder();
  if (_photoMode->State() != PhotoModeState::Framing) return;
  RefreshLiveValues();
  // Unscaled time keeps the reticle moving when the game's clock is slowed or stopped.
  TickReticle(engine::Time::unscaledDeltaTime());
}

void PhotoModeQuickUI::ApplySafeArea(bool force) {
  engine::RectTransform* safe = _safeRoot.get();
  Vec2 screen = engine::ScreenInfo::size();
  if (!safe || screen.x <= 0 || screen.y <= 0) return;
  engine::Rect area = engine::ScreenInfo::safeArea();
  // The anchors are rewritten only when the area differs from the last one, for instance after the
  // device is turned.
  if (!force && area == _lastSafeArea) return;
  _lastSafeArea = area;
  // Pixels become fractions of the screen: on a width of 2400, an area from 100 to 2300 gives
  // anchors of about 0.042 and 0.958. With zero offsets the rectangle then matches the area
  // exactly.
  safe->SetAnchors({area.x / screen.x, area.y / screen.y}, {area.xMax() / screen.x, area.yMax() / screen.y});
  safe->SetOffsetMin({});
  safe->SetOffsetMax({});
}

void PhotoModeQuickUI::ReportViewfinder() {
  engine::RawImage* vf = _viewfinder.get();
  PhotoModeController* p = _photoMode.get();
  if (!vf || !p) return;
  engine::Canvas* canvas = _canvas.get();
  // A canvas drawn as an overlay needs no camera for the conversion, so null is passed for it.
  const engine::Camera* camera = canvas && !canvas->drawsAsOverlay() ? canvas->eventCamera() : nullptr;
  // Corners 0 and 2 lie diagonally opposite, so these two are enough to give the screen rectangle.
  auto corners = vf->rectTransform()->GetWorldCorners();
  Vec2 lo = engine::RectTransform::WorldToScreen(corners[0], camera);
  Vec2 hi = engine::RectTransform::WorldToScreen(corners[2], camera);
  p->SetViewfinderMapping(engine::Rect::MinMax(lo.x, lo.y, hi.x, hi.y), vf->uvRect);
}

void PhotoModeQuickUI::TickReticle(float dt) {
  PhotoModeController* p = _photoMode.get();
  engine::CanvasGroup* group = _reticleGroup.get();
  engine::RectTransform* reticle = _reticleRoot.get();
  if (!p || !group || !reticle) return;
  // The default of 0 fades the reticle out when there is no focus point. A locked focus stays at
  // 0.85 for as long as it lasts, while a plain point shows fully until its hold time runs out.
  float target = 0;
  PhotoModeFocusState focus = p->FocusState();
  if (focus == PhotoModeFocusState::Locked) {
    target = 0.85f;
  } else if (focus == PhotoModeFocusState::Point) {
    _reticleHold -= dt;
    target = _reticleHold > 0 ? 1.0f : 0.0f;
  }
  // Alpha changes by 4 per second, so a full fade takes a quarter of a second. Limiting the change
  // to one step keeps it from shooting past the target.
  float step = 4.0f * dt;
  group->alpha = group->alpha + std::clamp(target - group->alpha, -step, step);
  // Below this level the reticle is switched off altogether, and its exposure slider with it.
  bool visible = group->alpha > 0.01f;
  reticle->gameObject()->SetActive(visible);
  if (!visible) return;
  PlaceReticle(p->FocusScreenPoint());
  if (engine::RectTransform* box = _reticleBox.get()) {
    float scale = 1;
    if (_reticlePop < 0.22f) {
      float t = std::clamp((_reticlePop + dt) / 0.22f, 0.0f, 1.0f);
      _reticlePop += dt;
      // The box shrinks from 1.5 to 1 within 0.22 seconds, quickly at first and then more slowly:
      // halfway through, t * (2 - t) is 0.75 and the scale is 1.125.
      scale = 1.5f - 0.5f * (t * (2 - t));
    }
    box->transform()->SetLocalScale({scale, scale, 1});
  }
}

void PhotoModeQuickUI::PlaceReticle(Vec2 screenPoint) {
  engine::RectTransform* reticle = _reticleRoot.get();
  engine::RectTransform* parent = reticle ? reticle->parentRectTransform() : nullptr;
  if (!parent && _canvas) parent = _canvas->rectTransform();
  if (!parent) return;
  engine::Canvas* canvas = _canvas.get();
  const engine::Camera* camera = canvas && !canvas->drawsAsOverlay() ? canvas->eventCamera() : nullptr;
  Vec2 local;
  if (!engine::RectTransform::ScreenPointToLocalPointInRectangle(parent, screenPoint, camera, local)) return;
  // The converted point is relative to the parent's pivot, while the reticle is placed from the
  // parent's centre, so the centre is subtracted.
  reticle->SetAnchoredPosition(local - parent->rect().center());
  engine::GameObject* sun = _sunSlider ? _sunSlider->gameObject() : nullptr;
  if (!sun) return;
  engine::Rect r = parent->rect();
  // Near the right edge the slider goes to the left of the box; near the bottom or the
  // top it moves in so it stays on screen.
  Vec2 at = local - r.center();
  // The switch comes 320 units before the right edge: in a parent 1920 wide, at any x above 960 -
  // 320 = 640.
  float x = at.x > r.width / 2 - 320 ? -SunSliderOffset : SunSliderOffset;
  // Positive when the point is closer to the bottom than SunSliderEdgeClamp. With a height of 1080
  // and at.y of -500 the point is 40 above the edge, so the slider rises by the clamp distance
  // less 40. The next line does the same for the top with a negative shift, and gives 0 in
  // between.
  float below = SunSliderEdgeClamp - r.height / 2 - at.y;
  float y = below > 0 ? below : std::min(r.height / 2 - SunSliderEdgeClamp - at.y, 0.0f);
  auto* rt = sun->GetComponent<engine::RectTransform>();
  Vec2 now = rt->anchoredPosition();
  // Skips changes too small to see, so the layout is not disturbed every frame.
  if (std::fabs(now.x - x) > 0.1f || std::fabs(now.y - y) > 0.1f) rt->SetAnchoredPosition({x, y});
}

engine::Routine PhotoModeQuickUI::FlashRoutine() {
  // Wall-clock time: while a capture exposes, every frame advances the unscaled clock by a
  // whole simulated step however long it takes, which would stretch the flash over the exposure.
  double start = engine::Time::realtimeSinceStartup();
  for (;;) {
    // Subtracting as double before narrowing keeps the short difference exact even after a long
    // running time.
    auto t = static_cast<float>(engine::Time::realtimeSinceStartup() - start);
    // Alpha falls from 1 to 0 in a quarter of a second; at 0.1 seconds it is 0.6.
    if (engine::Image* flash = _flash.get()) flash->color = {1, 1, 1, t < 0.25f ? 1 - 4 * t : 0};
    // Checked after the colour is written, so the last pass leaves the flash fully transparent.
    if (t >= 0.25f) co_return;
    co_await engine::wait::NextFrame();
  }
}

void PhotoModeQuickUI::ShowToast(const std::string& message) {
  if (!_toast) return;
  // The timer of an earlier message must be stopped, or it would hide the new one too early.
  if (_toastRoutine) StopCoroutine(_toastRoutine);
  _toast->text = message;
  _toast->gameObject()->SetActive(true);
  _toastRoutine = StartCoroutine(ToastRoutine(message));
}

engine::Routine PhotoModeQuickUI::ToastRoutine(std::string) {
  // Real time is used, so the message goes away after 2.5 seconds even if the game's clock stands
  // still.
  co_await engine::wait::SecondsRealtime(2.5f);
  if (_toast) _toast->gameObject()->SetActive(false);
  // Clears the handle, so the next ShowToast does not try to stop a routine that has already
  // ended.
  _toastRoutine = {};
}

}  // namespace game
