#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/Light2D.h"

namespace game {

// The environment of a game scene: the ambient temperature heated and cooled objects tend
// toward, the weather effects, the world's light and the scene-wide switch that hides
// cables and pins. Interface controls of the scene bind its operations.
class EnviromentSettings : public engine::Behaviour {
 public:
  float ambientTemperature = 20.0f;  // degrees Celsius
  engine::Ref<engine::GameObject> snow;
  engine::Ref<engine::GameObject> rain;
  engine::Ref<engine::Light2D> worldLight;
  bool isRopeHidden = false;
  bool canHideRope = false;

  // The scene's settings; a later one replaces it.
  static inline EnviromentSettings* Instance = nullptr;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void OnDestroy() override;

  // The switch that shows cables: `value` true shows them.
  void ChangeRopeDisplaying(bool value);
  // Cables and pins switched off one by one, and data cables, keep their own state.
  void SetWiresActive(bool value);
  void SetSnowActive(bool value);
  // 1 rain, 2 snow, anything else clear.
  void SetWeatherType(int value);
  // `value` is a percentage of full intensity.
  void SetLightIntensity(float value);
};

}  // namespace game
