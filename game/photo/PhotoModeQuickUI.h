/*
 * Ties one photo mode controller to one set of widgets. Builders hang the widgets under nested
 * parents (the canvas, a safe-area root inside it, a framing root inside that) and references to
 * those that change later are kept as members. Values then flow two ways: state, progress, saves
 * and display textures come in through the Handle methods and are shown by the Sync and Refresh
 * methods, while sliders and steppers pass the player's input out through the callbacks given when
 * their rows are added. The widget references have nothing to show until the build has run, which
 * IsBuilt reports.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"
#include "engine/ui/TextAnchor.h"
#include "game/photo/PhotoModeGallery.h"
#include "game/photo/core/PhotoModeTypes.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

// Named here without their headers, so code including this header does not depend on their
// definitions; a source file that calls their methods must include them itself.
class PhotoModeController;
class PhotoModeInputRouter;

// The whole on-screen interface of photo mode, built in code the first time photo mode
// opens, on a canvas of its own: the viewfinder, a thirds grid, the top bar with its
// readout, the adjustment panel, zoom chips, the shutter and the focus reticle with its
// exposure slider, the exposure progress, the review buttons, a shutter flash and
// toasts. It follows the controller's state and events and calls its operations.
class PhotoModeQuickUI : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "PhotoModeQuickUI";

  static constexpr float GapTight = 8, GapSmall = 12, Gap = 16, GapWide = 24, ScreenEdge = 28;
  // Taken from one bottom edge, these heights stack without overlap: the shutter ends at 56 + 150
  // = 206, the chips run from 230 to 230 + 66 = 296, and toasts start at 320. Both gaps are 24,
  // the same as GapWide, so changing one size means moving what sits above it.
  static constexpr float ShutterSize = 150, ShutterBottom = 56;
  static constexpr float ZoomChipWidth = 76, ZoomChipHeight = 66, ZoomChipsBottom = 230;
  static constexpr float ToastBottom = 320, RowHeight = 86, ButtonLabelFontSize = 26;
  static constexpr float SunSliderOffset = 116, SunSliderEdgeClamp = 136;

  // One labelled slider of the panel.
  struct SliderRow {
    engine::Ref<engine::GameObject> Root;
    engine::Ref<engine::Slider> Slider;
    engine::Ref<engine::Text> _readout;
    std::function<std::string(float)> _format;
    void Configure(float min, float max, float value);
    bool Follow(float value);
    void SetVisible(bool visible);
    void RefreshReadout();
  };
  // One labelled previous/next chooser.
  struct Stepper {
    engine::Ref<engine::GameObject> Root;
    engine::Ref<engine::Text> _value;
    // Zero until SetCount is called, so the initial Index of 0 does not yet name a choice.
    int _count = 0;
    int Index = 0;
    void SetCount(int count);
    void Step(int delta);
    // A stepper holds no formatter, unlike SliderRow, so its text has to arrive ready made.
    void SetLabel(const std::string& text);
  };
  struct ZoomChip {
    engine::Ref<engine::Button> Button;
    float Zoom = 1.0f;
  };

  engine::Ref<PhotoModeController> _photoMode;
  engine::Ref<PhotoModeInputRouter> _inputRouter;
  engine::Vec2 _referenceResolution{1920, 1080};
  engine::Color _panelColor{0.05f, 0.06f, 0.08f, 0.94f};
  engine::Color _accentColor{1, 0.82f, 0.35f, 1};
  engine::Color _textColor{1, 1, 1, 1};
  int _sortingOrder = 900;

  // Has to be spelled out, because declaring the copy constructor below stops the compiler from
  // supplying a default one.
  PhotoModeQuickUI() = default;
  // A copy takes the settings; it builds its own interface.
  PhotoModeQuickUI(const PhotoModeQuickUI& other);
  // Assigning over an instance would have to replace widgets, listeners and rows already in use,
  // so only construction copies. No move is declared either: moving from an instance runs the copy
  // constructor. That constructor is hand-written, so a new setting must be added to it too.
  PhotoModeQuickUI& operator=(const PhotoModeQuickUI&) = delete;

  // Value texts, in the invariant culture.
  static std::string FormatZoom(float zoom);
  // Being static, this cannot look at the font in use, so the caller says whether the degree sign
  // can be drawn.
  static std::string FormatDegrees(float degrees, bool hasDegreeGlyph);
  static std::string FormatAperture(Aperture aperture);
  static std::string FormatShutter(ShutterSpeed shutter);
  static std::string FormatFraming(PhotoFraming framing);
  static std::string FormatPixelScale(int scale, engine::Vec2Int photoSize);
  static std::string FormatPercent(float value);
  static std::string FormatStops(float value);
  static std::string FormatSigned(float value);
  static std::string FormatAmount(float value);

  void SyncControls();
  void RefreshLiveValues();
  void RefreshLabels();
  void RefreshZoomChips();
  void RefreshReadout();
  void ShowToast(const std::string& message);

  // For the tests and the scene: what the interface shows.
  bool IsBuilt() const { return _built; }
  engine::Canvas* Canvas() const;
  engine::GameObject* Find(const std::string& path) const;
  // Returned by reference, so copy the text before comparing it across a refresh.
  const std::string& ReadoutText() const;
  const std::string& ToastText() const;
  float ReticleAlpha() const;
  bool GridEnabled() const { return _gridEnabled; }
  SliderRow* Row(const std::string& label);
  Stepper* StepperNamed(const std::string& label);
  const std::vector<ZoomChip>& ZoomChips() const { return _zoomChips; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void EnsureBuilt();
  // The viewfinder and the grid take the canvas itself as parent, so they are not confined to the
  // safe area as the bars and buttons are.
  void BuildViewfinder(engine::Transform* canvas);
  void BuildGrid(engine::Transform* canvas);
  void BuildTopBar(engine::Transform* safe);
  void BuildFraming(engine::Transform* safe);
  // Needs the framing root as its parent, as do the panel and the zoom chips, so that root must
  // exist before any of them is built.
  void BuildReticle(engine::Transform* framing);
  void BuildCapture(engine::Transform* safe);
  void BuildReview(engine::Transform* safe);
  void BuildPanel(engine::Transform* framing);
  void BuildZoomChips(engine::Transform* framing);
  void AddHeader(engine::Transform* content, const std::string& label);
  // The returned reference stays valid while more rows are added, since each row lives in its own
  // allocation. The row has a field for the format but none for the action.
  SliderRow& AddSliderRow(engine::Transform* content, const std::string& label, std::function<std::string(float)> format,
                          std::function<void(float)> action);
  Stepper& AddStepper(engine::Transform* content, const std::string& label, std::function<void(int)> action);
  engine::RectTransform* AddRow(engine::Transform* content, const std::string& label, float captionHeight);
  engine::Text* TopLine(const std::string& name, engine::Transform* row, float height, engine::TextAnchor alignment);
  engine::Slider* BuildSlider(engine::Transform* parent, bool vertical, float knobTarget);

  engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, bool stretched = false);
  engine::Text* MakeText(const std::string& name, engine::Transform* parent, float size, engine::TextAnchor alignment);
  engine::Button* MakeButton(const std::string& name, engine::Transform* parent, const std::string& label, engine::Vec2 size);
  void Highlight(engine::Button* button, bool on);
  std::string Glyph(const std::string& preferred, const std::string& fallback) const;
  std::shared_ptr<engine::Font> ResolvedFont() const;
  const std::shared_ptr<engine::Sprite>& KnobSprite();

  void HandleState(PhotoModeState state);
  void HandleDisplayTexture(const std::shared_ptr<engine::RenderTexture>& texture);
  void HandleProgress(float progress);
  void HandleSaved(const PhotoModeGallery::SaveResult& result);
  void HandleGradeChanged();
  void HandleFocusChanged();
  void ApplySafeArea(bool force);
  void ReportViewfinder();
  void TickReticle(float dt);
  void PlaceReticle(engine::Vec2 screenPoint);
  void UpdateChrome(PhotoModeState state);
  void SetPanelVisible(bool visible);
  engine::Routine FlashRoutine();
  // Takes the message by value: the routine runs on after ShowToast has returned, when a reference
  // to the caller's string could dangle.
  engine::Routine ToastRoutine(std::string message);
  float ReticleHoldSeconds() const;
  float ExposureRange() const;
  void ShowRows();

  engine::Ref<engine::Canvas> _canvas;
  engine::Ref<engine::RawImage> _viewfinder;
  engine::Ref<engine::RectTransform> _safeRoot;
  // A real area has no negative size, so the first comparison finds a difference even if the
  // screen reports 0, 0, 0, 0.
  engine::Rect _lastSafeArea{-1, -1, -1, -1};
  engine::Ref<engine::Text> _readout, _toast;
  engine::Ref<engine::Image> _flash, _progressFill;
  engine::Ref<engine::GameObject> _framingRoot, _captureRoot, _reviewRoot, _controlsPanel, _gridOverlay, _lockBannerRoot;
  engine::Ref<engine::Button> _gridButton, _adjustButton, _closeButton;
  // Kept apart from the overlay object, so GridEnabled has an answer before anything is built.
  bool _gridEnabled = true;
  engine::Ref<engine::RectTransform> _reticleRoot, _reticleBox;
  engine::Ref<engine::CanvasGroup> _reticleGroup;
  engine::Ref<engine::Slider> _sunSlider;
  float _reticleHold = 0, _reticlePop = 1;
  // The handle identifies the running toast; two runs at once would both drive the single _toast
  // text.
  engine::Coroutine _toastRoutine;
  engine::Coroutine _flashRoutine;
  // Shared ownership here keeps the knob's texture and sprite alive as long as this object holds
  // them, whichever sliders come and go.
  std::shared_ptr<engine::Texture2D> _knobTexture;
  std::shared_ptr<engine::Sprite> _knobSprite;
  PhotoModeState _lastState = PhotoModeState::StandBy;
  bool _built = false;
  // A plain flag, not a depth count: if nested code clears it, suppression ends for the outer code
  // too.
  bool _suppress = false;
  std::vector<engine::ListenerId> _listeners;
  // _photoMode is public and may be reassigned, so the controller that the listeners were added to
  // is remembered separately; a listener id means something only to the source that issued it.
  engine::Ref<PhotoModeController> _subscribed;

  // The panel's rows, by label, in panel order.
  std::vector<std::pair<std::string, std::unique_ptr<SliderRow>>> _rows;
  // Held by pointer like the rows: growing the vector moves the pairs but not the steppers, so
  // references from AddStepper stay good.
  std::vector<std::pair<std::string, std::unique_ptr<Stepper>>> _steppers;
  // Held by value, unlike the two lists above, so adding a chip can move the others; do not keep a
  // pointer to one while the list is still being filled.
  std::vector<ZoomChip> _zoomChips;
};

}  // namespace game
