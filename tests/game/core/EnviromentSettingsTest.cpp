/*
 * Exercises the environment switches for rope display, weather and light, reading most results
 * from the active flag of the objects concerned. The helpers build wires and pins and append them
 * to the action manager's lists, and the tests then flip the switches on the environment object
 * that the fixture provides. Objects hidden on their own carry a flag of their own, so that
 * showing the ropes again can leave them out.
 */
#include <gtest/gtest.h>

#include "../support/SandboxFixture.h"
#include "game/tools/Pin.h"
#include "game/tools/WireBehaviour.h"

namespace game {
namespace {

class EnviromentSettingsTest : public testing::SandboxFixture {
 protected:
  WireBehaviour* AddWire(WireFunction function, bool locallyHidden) {
    auto* wire = engine::GameObject::Create("Wire")->AddComponent<WireBehaviour>();
    wire->wireFunction = function;
    wire->isLocallyDisabledDisplay = locallyHidden;
    // The flag alone hides nothing here, so the object is switched off too and starts in the state
    // that the flag describes.
    if (locallyHidden) wire->gameObject()->SetActive(false);
    actionManager->createdWires.push_back(wire);
    return wire;
  }
  Pin* AddPin(bool locallyHidden) {
    auto* pin = engine::GameObject::Create("Pin")->AddComponent<Pin>();
    pin->isLocallyDisabledDisplay = locallyHidden;
    if (locallyHidden) pin->gameObject()->SetActive(false);
    actionManager->createdPins.push_back(pin);
    return pin;
  }
  static bool Shown(engine::Component* c) { return c->gameObject()->activeSelf(); }
};

TEST_F(EnviromentSettingsTest, HidingCablesSparesDataCablesAndWhatWasHiddenOneByOne) {
  ASSERT_EQ(EnviromentSettings::Instance, environment);
  EXPECT_TRUE(environment->canHideRope);
  EXPECT_FALSE(environment->isRopeHidden);
  WireBehaviour* plain = AddWire(WireFunction::Default, false);
  WireBehaviour* data = AddWire(WireFunction::DataWire, false);
  WireBehaviour* ownHidden = AddWire(WireFunction::Signal, true);
  Pin* pin = AddPin(false);
  Pin* ownHiddenPin = AddPin(true);

  // The argument is the wanted visibility, the reverse of isRopeHidden: false hides and sets the
  // flag to true.
  environment->ChangeRopeDisplaying(false);
  EXPECT_TRUE(environment->isRopeHidden);
  EXPECT_FALSE(Shown(plain));
  EXPECT_FALSE(Shown(pin));
  EXPECT_TRUE(Shown(data));

  environment->ChangeRopeDisplaying(true);
  EXPECT_FALSE(environment->isRopeHidden);
  EXPECT_TRUE(Shown(plain));
  EXPECT_TRUE(Shown(pin));
  EXPECT_TRUE(Shown(data));
  EXPECT_FALSE(Shown(ownHidden)) << "showing does not reveal a cable hidden on its own";
  EXPECT_FALSE(Shown(ownHiddenPin));
}

TEST_F(EnviromentSettingsTest, SwitchIsIgnoredWhileHidingIsNotAllowedAndDeadEntriesAreSkipped) {
  WireBehaviour* plain = AddWire(WireFunction::Default, false);
  // Destroying the wire leaves its entry in createdWires, so both switches below are called with a
  // dead reference in the list.
  engine::Object::DestroyImmediate(AddWire(WireFunction::Default, false)->gameObject());
  environment->canHideRope = false;
  environment->ChangeRopeDisplaying(false);
  EXPECT_FALSE(environment->isRopeHidden);
  EXPECT_TRUE(Shown(plain));
  // SetWiresActive does not ask canHideRope: the wire goes dark although the call above was
  // refused.
  environment->SetWiresActive(false);
  EXPECT_FALSE(Shown(plain));
}

TEST_F(EnviromentSettingsTest, WeatherAndLight) {
  environment->SetWeatherType(2);  // no effects yet: nothing to show, no fault
  environment->SetLightIntensity(50);
  environment->snow = engine::GameObject::Create("Snow");
  environment->rain = engine::GameObject::Create("Rain");
  environment->worldLight = engine::GameObject::Create("Light")->AddComponent<engine::Light2D>();

  struct Case {
    int type;
    bool snow, rain;
  };
  // Type 2 is snow, 1 is rain, and both 0 and the unknown 7 clear the two. Rain comes right after
  // snow, so that row also proves that the earlier effect is switched off.
  for (Case c : {Case{2, true, false}, Case{1, false, true}, Case{0, false, false}, Case{7, false, false}}) {
    environment->SetWeatherType(c.type);
    EXPECT_EQ(environment->snow->activeSelf(), c.snow) << c.type;
    EXPECT_EQ(environment->rain->activeSelf(), c.rain) << c.type;
  }
  environment->SetSnowActive(true);
  EXPECT_TRUE(environment->snow->activeSelf());
  environment->SetLightIntensity(50);
  // The intensity is given in percent: 50 becomes 0.5.
  EXPECT_FLOAT_EQ(environment->worldLight->intensity, 0.5f);
}

}  // namespace
}  // namespace game
