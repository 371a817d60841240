/*
 * Plays short scenarios in the loaded sandbox, one parameterised test per row of a table. A row is
 * a name and a function that receives the fixture, and the single test body only hands the fixture
 * over, so all the steps and checks live in the rows. A row usually places items, lets them
 * settle, works them through menus or cables, steps the engine and then reads components,
 * positions, effects or sound. That order matters, because checks made before the physics has run
 * would see the starting state. The two ammunition settings are static and outlive a test, so the
 * fixture saves and restores them around each row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "content/catalogue/Airstrikes.h"
#include "content/catalogue/Attachments.h"
#include "content/catalogue/Catalogue.h"
#include "content/catalogue/DriveItems.h"
#include "content/catalogue/Explosives.h"
#include "content/catalogue/Firearms.h"
#include "content/catalogue/ForceDevices.h"
#include "content/catalogue/Machines.h"
#include "content/catalogue/MultiDeckVehicles.h"
#include "content/catalogue/StringLights.h"
#include "content/catalogue/TriggerZones.h"
#include "content/sprites/PropSprites.h"
#include "content/catalogue/Vehicles.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ActionManager.h"
#include "game/living/LivingBehaviour.h"
#include "game/core/AirsoftBullet.h"
#include "game/core/ElectricConductor.h"
#include "game/core/ElectricSource.h"
#include "game/core/FireDamage.h"
#include "game/core/Settings.h"
#include "game/items/devices/FireTrigger.h"
#include "game/items/devices/ForceBehaviour.h"
#include "game/items/devices/LampBehaviour.h"
#include "game/items/devices/PushTrigger.h"
#include "game/items/devices/ServoBehaviour.h"
#include "game/items/weapons/BlenderBehaviour.h"
#include "game/items/weapons/GasCloudBehaviour.h"
#include "game/items/weapons/TransportLayerSystem.h"
#include "game/items/weapons/WeaponBehaviour.h"
#include "game/items/weapons/WheelBehaviour.h"
#include "tests/content/scenes/HumanPlayFixture.h"

namespace content {
namespace {

using engine::Ref;
using engine::Vec2;
using game::PhysicalBehaviour;

// The real sandbox: each row spawns catalogue items through the spawner, works them as a
// player does (their "Activate" entry, their own entries, the cable tools) and looks for
// the effect the item is there for.
class CatalogueEffectsTest;
// The fixture is only declared above, not yet defined, which is enough for a reference parameter.
// The row functions themselves are written after the full class, where they can call its helpers.
struct Row {
  const char* name;
  std::function<void(CatalogueEffectsTest&)> play;
};

// Test names and failure lines show the row's name.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// The rows are plain lambdas and not members, so whatever they call must be public. That is why
// the helpers sit in the public section and the using lines near the end bring inherited members
// into it.
class CatalogueEffectsTest : public testing::HumanPlayFixture, public ::testing::WithParamInterface<Row> {
 public:
  void SetUp() override {
    HumanPlayFixture::SetUp();
    // Read before any row runs, so TearDown can put back exactly what was there, whatever a row
    // sets in between.
    tracers = game::Settings::isTracerAmmoByDefault;
    shells = game::Settings::isPhysicalShellsEnabled;
    LoadSandbox();
  }
  // Runs even when a row stops at a fatal assertion, so a changed setting does not leak into the
  // next row.
  void TearDown() override {
    game::Settings::isTracerAmmoByDefault = tracers;
    game::Settings::isPhysicalShellsEnabled = shells;
    HumanPlayFixture::TearDown();
  }

  // Spawned and left to settle on the floor.
  PhysicalBehaviour* Place(int32_t id, Vec2 at) {
    PhysicalBehaviour* item = SpawnAt(id, at);
    // A failed spawn is recorded without stopping the row, and the null is still returned. A fatal
    // ASSERT cannot be used here because it needs a function returning void. Rows that use the
    // pointer straight away depend on the id being a real catalogue item.
    EXPECT_NE(item, nullptr) << "catalogue item " << id;
    return item;
  }
  void Settle(double seconds = 1.5) { engine.StepSeconds(seconds); }
  // Through the menu of what lies at the item's origin moved by `offset`.
  void Activate(PhysicalBehaviour* item, Vec2 offset = {}) {
    // The menu is opened at a world position, not on the item pointer, so something lying over the
    // origin could answer instead. The offset picks a clear spot: the servo row passes -0.22 in x
    // to reach the base beside the arm.
    ChooseFromMenu(At(item->transform()) + offset, "Activate");
  }
  void Choose(PhysicalBehaviour* item, const std::string& entry) { ChooseFromMenu(At(item->transform()), entry); }
  void Tool(const std::string& name) {
    engine::GameObject* button = engine::GameObject::Find(name);
    // ASSERT leaves only this helper. With the button missing, the failure is recorded and the
    // calling row carries on with the tool it had before.
    ASSERT_NE(button, nullptr) << name;
    Press(button->GetComponent<engine::Button>());
  }
  // Draws a cable of the toolbar's kind `kind` from one body to the other, then takes the
  // move tool back.
  void Cable(const std::string& kind, PhysicalBehaviour* from, PhysicalBehaviour* to) {
    Tool(kind);
    PressAt(ToScreen(At(from->transform())));
    // Both ends are worked out after the press, so they are current if the body or the view moved
    // while the button went down.
    Vec2 start = ToScreen(At(from->transform())), end = ToScreen(At(to->transform()));
    for (int i = 1; i <= 10; ++i) {
      // Ten equal steps, one frame each: the first puts the pointer a tenth of the way along and
      // the tenth exactly on the target, so the release happens over the second body.
      engine::Input::InjectMouseMove(start + (end - start) * (static_cast<float>(i) / 10));
      engine.StepFrame();
    }
    ReleaseMouse();
    // The release gets two frames with the cable tool still chosen before Move is taken up again.
    engine.StepFrames(2);
    Tool("Move");
  }
  // The pictured objects of that name.
  static std::vector<engine::GameObject*> Named(const std::string& name) {
    std::vector<engine::GameObject*> found;
    // The search goes through sprite renderers, so an object without one is not found even if its
    // name matches. The name is compared whole, which is why rows looking for spawned copies
    // include the "(Clone)" ending.
    for (auto* r : engine::FindObjectsOfType<engine::SpriteRenderer>())
      if (r->gameObject()->name == name) found.push_back(r->gameObject());
    return found;
  }
  // The loudest sample heard over the next `seconds`.
  static float Heard(double seconds) {
    // The length is turned into a number of frames and truncated: at an output rate of 48000, 0.3
    // s would be 14400 frames. No engine frame is stepped here, so a row can listen without moving
    // the world on.
    std::vector<float> mix =
        engine::AudioEngine::RenderOffline(static_cast<int>(seconds * engine::AudioEngine::outputRate()));
    float peak = 0;
    // The absolute value makes a swing to -0.4 count as much as one to 0.4. An empty mix gives 0.
    for (float s : mix) peak = std::max(peak, std::fabs(s));
    return peak;
  }
  // The loose pieces broken props left, each listed as debris in the world registry.
  static size_t DebrisPieces() {
    const auto& listed = game::ActionManager::Instance()->createdDebris;
    size_t pieces = 0;
    for (auto* p : engine::FindObjectsOfType<PhysicalBehaviour>()) {
      if (!p->isDebris) continue;
      // Counting also checks: each piece must be in the debris list and have no parent, so a row
      // that only asks for the number still fails on a piece that is unlisted or attached.
      EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [p](const auto& o) { return o.get() == p->gameObject(); }))
          << p->gameObject()->name << " is listed as debris";
      EXPECT_EQ(p->transform()->parent(), nullptr) << "loose, not in its pack";
      ++pieces;
    }
    return pieces;
  }
  void ClearWorld() {
    Press(ButtonCaptioned("Clear World"));
    // Clearing asks for confirmation first. The half second lets the dialog come up, because its
    // button is looked up by name on the next line and used without a null test.
    engine.StepSeconds(0.5);
    Press(engine::GameObject::Find("Positive")->GetComponent<engine::Button>());
    engine.StepFrames(2);
  }
  // Live particle effects made from the template `name`.
  static size_t Effects(const std::string& name) {
    size_t found = 0;
    for (auto* p : engine::FindObjectsOfType<engine::ParticleSystem>())
      if (p->gameObject()->name == name + "(Clone)") ++found;
    return found;
  }
  static size_t DustPuffs() { return Effects("Landing Dust"); }
  float ShotLoudness(bool silenced) {
    PhysicalBehaviour* pistol = Place(kPistolId, {0, 0.5f});
    // The silencer starts one unit above the pistol and falls onto it during Settle. The check on
    // isSilenced then proves that it attached, or, in the other case, that nothing did, before any
    // loudness is compared.
    if (silenced) Place(kSilencerId, At(pistol->transform()) + Vec2{0, 1.0f});
    Settle();
    EXPECT_EQ(pistol->GetComponent<game::WeaponBehaviour>()->isSilenced, silenced);
    Heard(2);  // the landing's knocks die away
    Activate(pistol);
    // Only the first 0.3 s after the shot is measured, so the peak belongs to the shot and not to
    // something later.
    return Heard(0.3);
  }

  // Where a loaded pistol's menu opens: on its slide, clear of the magazine in its well.
  static constexpr Vec2 kSlide{0.22f, 0.06f};
  // A pistol held level in the air at `at` with the magazine `ammoId` dropped into it.
  PhysicalBehaviour* LoadedPistol(int32_t ammoId, Vec2 at) {
    PhysicalBehaviour* pistol = Place(kPistolId, at);
    // A kinematic body is not moved by gravity or by being hit, so the pistol stays level while
    // the magazine drops 0.8 onto it. Rows that depend on the round check ammoType afterwards.
    pistol->rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    Place(ammoId, at + Vec2{0, 0.8f});
    Settle();
    return pistol;
  }
  // The catalogue id of the material prop called `name`.
  static int32_t PropId(const std::string& name) {
    for (const auto& item : game::ItemCatalogue::Items())
      if (item->itemName == name) return item->itemId;
    // Reached only when no item has the name. The failure names the missing prop, and -1 gives the
    // caller a value to return with.
    ADD_FAILURE() << "no prop " << name;
    return -1;
  }
  // Steps until the object is gone (at most `seconds`).
  void UntilGone(const Ref<engine::GameObject>& object, double seconds) {
    // Seconds are converted at 60 frames each, so 3 means at most 180 steps. The loop ends on the
    // first frame after which the reference is empty, which lets a row look at the world right
    // after the object vanished.
    for (int i = 0; i < static_cast<int>(seconds * 60) && object; ++i) engine.StepFrame();
  }

  using HumanPlayFixture::engine;
  using HumanPlayFixture::LoadSandbox;
  using HumanPlayFixture::At;
  using HumanPlayFixture::ChooseFromMenu;
  using HumanPlayFixture::SpawnHuman;
  // Placeholders until SetUp overwrites them with the live settings.
  bool tracers = false, shells = true;
};

// Counts wheels that have no parent; one still fitted hangs under its vehicle and is passed over.
// Every loose wheel must also be in the list of created objects, so the call can record failures
// as well as return a number.
int LooseWheels() {
  int loose = 0;
  for (auto* p : engine::FindObjectsOfType<PhysicalBehaviour>())
    if (p->gameObject()->name == "Wheel" && p->transform()->parent() == nullptr) {
      const auto& created = game::ActionManager::Instance()->createdObjects;
      bool listed = std::any_of(created.begin(), created.end(), [p](const auto& o) { return o.get() == p->gameObject(); });
      EXPECT_TRUE(listed) << "clearing the world and undo reach the loose wheel";
      ++loose;
    }
  return loose;
}

// Each row gets a fresh fixture and sandbox, so rows do not depend on their order. An ASSERT
// inside a row leaves only its lambda, which still ends the test, since nothing follows the call
// in the test body.
const Row kRows[] = {
    {"LampLights",
     [](CatalogueEffectsTest& t) {
       PhysicalBehaviour* lamp = t.Place(kLampId, {0, 0.6f});
       t.Settle();
       t.Activate(lamp);
       EXPECT_TRUE(lamp->GetComponent<game::LampBehaviour>()->isLit());
     }},
    {"FlickeringLampDims",
     [](CatalogueEffectsTest& t) {
       PhysicalBehaviour* lamp = t.Place(kFlickeringLampId, {0, 0.6f});
       t.Settle();
       t.Activate(lamp);
       auto* light = lamp->GetComponent<game::LampBehaviour>();
       ASSERT_TRUE(light->isLit());
       // The dimmest value starts at full and can only go down. Sixty samples 0.1 s apart cover 6
       // s, and a single one below nine tenths is enough: with a full intensity of 1, a dip to
       // 0.85 passes.
       float full = light->_lightComponent->intensity, dimmest = full;
       for (int i = 0; i < 6 * 10; ++i) {
         t.engine.StepSeconds(0.1);
         dimmest = std::min(dimmest, light->_lightComponent->intensity);
       }
       EXPECT_LT(dimmest, full * 0.9f) << "a flicker within 6 s";
     }},
    {"BatterySwitchesAWiredLamp",
     [](CatalogueEffectsTest& t) {
       PhysicalBehaviour* battery = t.Place(kBatteryId, {-2, 0.6f});
       PhysicalBehaviour* lamp = t.Place(kLampId, {1, 0.6f});
       t.Settle();
       t.Cable("Signal", battery, lamp);
       t.Activate(battery);
       EXPECT_TRUE(battery->GetComponent<game::ElectricSource>()->isEnabled);
       EXPECT_TRUE(lamp->GetComponent<game::LampBehaviour>()->isLit());
       // The same entry switches back off, and the lamp has to follow the signal down as well as
       // up.
       t.Activate(battery);
       EXPECT_FALSE(lamp->GetComponent<game::LampBehaviour>()->isLit());
     }},
    {"BatteryPowersAWeldedBarrel",
     [](CatalogueEffectsTest& t) {
       PhysicalBehaviour* battery = t.Place(kBatteryId, {-2, 0.6f});
       PhysicalBehaviour* barrel = t.Place(kMetalBarrelId, {1.5f, 1});
       t.Settle();
       t.Cable("Weld", battery, barrel);
       t.Activate(battery);
       // The voltage gets a short time to reach the barrel through the weld before it is read.
       t.engine.StepSeconds(0.2);
       game::ElectricConductor* conductor = game::ElectricConductor::FromPhysical(barrel);
       ASSERT_NE(conductor, nullptr);
       EXPECT_GT(conductor->currentVoltage(), 5.0f);
     }},
    {"MagnetPullsASteelBarrel",
     [](CatalogueEffectsTest& t) {
       PhysicalBehaviour* magnet = t.Place(kMagnetId, {0, 0.6f});
       PhysicalBehaviour* barrel = t.Place(kMetalBarrelId, {2.8f, 1});
       t.Settle();
       // Distance is used rather than the barrel's own position because the magnet is free to move
       // too. If the gap starts near 2.8, it must fall below about 2.3.
       float before = std::fabs(barrel->transform()->position().x - magnet->transform()->position().x);
       t.Activate(magnet);
       t.engine.StepSeconds(1.5);
       float after = std::fabs(barrel->transform()->position().x - magnet->transform()->position().x);
       EXPECT_LT(after, before - 0.5f);
     }},
    {"ServoTurnsItsArm",
     [](CatalogueEffectsTest& t) {
       PhysicalBehaviour* servo = t.Place(kServoId, {0, 0.6f});
       t.Settle();
       t.Activate(servo, {-0.22f, 0});  // on the base, clear of the arm
       t.engine.StepSeconds(2);
       auto* hinge = servo->GetComponent<game::ServoBehaviour>()->_hingeJoint.get();
       ASSERT_NE(hinge, nullptr);
       // The sign is dropped because either direction of turn is fine; any angle from 80 to 100
       // degrees passes.
       EXPECT_NEAR(std::fabs(hinge->jointAngle()), 90.0f, 10.0f);
     }},
    {"StabilizerLocksRotation",
     [](CatalogueEffectsTest& t) {
       PhysicalBehaviour* stabilizer = t.Place(kStabilizerId, {0, 0.6f});
       t.Settle();
       t.Activate(stabilizer);
       EXPECT_TRUE(stabilizer->rb->freezeRotation());
     }},
    {"ImpulseGeneratorKicksACrate",
     [](CatalogueEffectsTest& t) {
       PhysicalBehaviour* generator = t.Place(kImpulseGeneratorId, {-2, 0.4f});
       // Held as a Ref, which turns false once the object is destroyed, so the row can tell a
       // crate that was pushed from one that was broken before it reads a position.
       Ref<PhysicalBehaviour> crate = t.Place(kWoodenCrateId, {1, 0.6f});
       t.Settle();
       float before = crate->transform()->position().x;
       t.Activate(generator);
       t.engine.StepSeconds(0.5);
       ASSERT_TRUE(crate) << "kicked, not broken";
       EXPECT_GT(crate->transform()->position().x, before + 0.5f);
       (void)generator;
     }},
    {"DetonatorSetsOffABomb",
     [](CatalogueEffectsTest& t) {
       Ref<PhysicalBehaviour> detonator = t.Place(kDetonatorId, {-0.5f, 0.5f});
       Ref<PhysicalBehaviour> bomb = t.Place(kBombId, {1, 0.6f});
       t.Settle();
       t.Activate(detonator.get());
       t.engine.StepSeconds(1);
       EXPECT_FALSE(detonator) << "the charge went off";
       EXPECT_FALSE(bomb) << "and set off the bomb beside it";
     }},
    {"TracerWithTheOptionOn",
     [](CatalogueEffectsTest& t) {
       // Set before the pistol is spawned, so it holds both when the weapon is made and when it
       // fires.
       game::Settings::isTracerAmmoByDefault = true;
       PhysicalBehaviour* pistol = t.Place(kPistolId, {0, 0.5f});
       t.Settle();
       t.Activate(pistol);
       EXPECT_FALSE(t.Named("Tracer(Clone)").empty());
     }},
    {"ShellFallsWithTheOptionOn",
     [](CatalogueEffectsTest& t) {
       game::Settings::isPhysicalShellsEnabled = true;
       PhysicalBehaviour* pistol = t.Place(kPistolId, {0, 2});
       pistol->rb->SetBodyType(engine::RigidbodyType2D::Kinematic);  // held up in the air
       t.Settle();
       t.Activate(pistol);
       t.engine.StepSeconds(0.1);  // the case leaves as the slide comes back
       std::vector<engine::GameObject*> shells = t.Named("Bullet Shell(Clone)");
       ASSERT_EQ(shells.size(), 1u);
       Ref<engine::GameObject> shell = shells.front();
       float top = shell->transform()->position().y;
       t.engine.StepSeconds(1.2);
       ASSERT_TRUE(shell);
       EXPECT_LT(shell->transform()->position().y, top - 0.5f);
       // With this wait, about 5.3 s have passed since the shot. The shell was still there at
       // about 1.3 s, so its lifetime must end between the two.
       t.engine.StepSeconds(4);
       EXPECT_FALSE(shell) << "gone after its lifetime";
     }},
    {"NoShellWithTheOptionOff",
     [](CatalogueEffectsTest& t) {
       game::Settings::isPhysicalShellsEnabled = false;
       PhysicalBehaviour* pistol = t.Place(kPistolId, {0, 0.5f});
       t.Settle();
       t.Activate(pistol);
       // The case leaves a moment after the shot, as the slide comes back. Checking at once would
       // pass even with shells enabled, so the row waits about a sixth of a second first.
       t.engine.StepFrames(10);
       EXPECT_TRUE(t.Named("Bullet Shell(Clone)").empty());
     }},
    {"SilencedPistolIsQuietButHeard",
     [](CatalogueEffectsTest& t) {
       float loud = t.ShotLoudness(false);
       // A fresh sandbox removes the first pistol, so the second shot is measured under the same
       // conditions with the silencer as the only difference.
       t.LoadSandbox();
       float quiet = t.ShotLoudness(true);
       EXPECT_GT(quiet, 0.001f) << "not mute";
       EXPECT_LT(quiet, loud);
     }},
    {"AirsoftGunThrowsAPellet",
     [](CatalogueEffectsTest& t) {
       PhysicalBehaviour* gun = t.Place(kAirsoftGunId, {0, 3});
       gun->rb->SetBodyType(engine::RigidbodyType2D::Kinematic);  // held up, clear of the props
       t.Settle();
       t.Activate(gun);
       // A few frames are enough for the pellet to appear, and few enough to read its speed soon
       // after it leaves the barrel.
       t.engine.StepFrames(3);
       std::vector<game::AirsoftBullet*> pellets = engine::FindObjectsOfType<game::AirsoftBullet>();
       ASSERT_EQ(pellets.size(), 1u);
       EXPECT_EQ(pellets.front()->sourceWeapon.get(), gun->gameObject());
       EXPECT_GT(pellets.front()->_rigidbody->velocity().x, 10.0f) << "along the barrel";
     }},
    {"MotorWheelReverses",
     [](CatalogueEffectsTest& t) {
       PhysicalBehaviour* wheel = t.Place(kMotorWheelId, {0, 1});
       t.Settle();
       t.Activate(wheel);
       t.engine.StepSeconds(1);
       auto* joint = wheel->GetComponent<game::WheelBehaviour>()->wheelJoint.get();
       ASSERT_NE(joint, nullptr);
       float forward = joint->motor().motorSpeed;
       t.Choose(wheel, "Reverse");
       t.engine.StepSeconds(1);
       EXPECT_TRUE(wheel->GetComponent<game::WheelBehaviour>()->isReversed);
       // The product is negative only when the two speeds have opposite signs: 300 and -300 pass,
       // 300 and 200 do not. A motor at rest in either reading gives zero and fails too.
       EXPECT_LT(forward * joint->motor().motorSpeed, 0.0f) << "the other way";
     }},
    {"BlastTearsACarsWheelAndDoorOff",
     [](CatalogueEffectsTest& t) {
       PhysicalBehaviour* car = t.Place(kCarId, {0, 1});
       t.Settle();
       t.Activate(car);
       t.engine.StepSeconds(2);
       EXPECT_EQ(LooseWheels(), 0) << "landing and driving keep the wheels on";
       ASSERT_EQ(t.Named("Car Door").size(), 1u);
       EXPECT_NE(t.Named("Car Door").front()->transform()->parent(), nullptr) << "and the door";
       t.Activate(car);
       // Placed from the car's current position, because it has been driving since it was spawned
       // at x = 0 and the blast must go off close beside it.
       PhysicalBehaviour* bomb = t.Place(kBombId, {car->transform()->position().x + 1.0f, 0.3f});
       t.engine.StepSeconds(0.3);
       t.Activate(bomb);
       t.engine.StepSeconds(3);
       EXPECT_GE(LooseWheels(), 1) << "a torn-off wheel is a world object of its own";
       std::vector<engine::GameObject*> doors = t.Named("Car Door");
       // There must still be exactly one door: the one that came off is the same kind of object
       // without its parent, not a second copy beside a fitted one.
       ASSERT_EQ(doors.size(), 1u);
       EXPECT_EQ(doors.front()->transform()->parent(), nullptr) << "the door came off";
       EXPECT_TRUE(doors.front()->GetComponent<engine::Collider2D>()->enabled()) << "and is solid now";
     }},
    {"BombedCrateLeavesPlanksThatClearingRemoves",
     [](CatalogueEffectsTest& t) {
       // The scene's starter brick comes to rest between the two; wherever it lands it
       // must not shade the crate from the blast.
       t.ClearWorld();
       Ref<PhysicalBehaviour> crate = t.Place(kWoodenCrateId, {1, 0.6f});
       PhysicalBehaviour* bomb = t.Place(kBombId, {-0.2f, 0.5f});
       t.Settle();
       // A zero count beforehand shows that any pieces found later came from this blast.
       ASSERT_EQ(t.DebrisPieces(), 0u);
       t.Activate(bomb);
       t.engine.StepSeconds(3);
       EXPECT_FALSE(crate) << "the blast broke it";
       EXPECT_GE(t.DebrisPieces(), 4u);
       t.ClearWorld();
       EXPECT_EQ(t.DebrisPieces(), 0u);
     }},
    {"DroppedPaneLeavesShards",
     [](CatalogueEffectsTest& t) {
       Ref<PhysicalBehaviour> pane = t.Place(kGlassPaneId, {0, 3.5f});
       size_t sprays = 0;
       for (int i = 0; i < 20; ++i) {
         t.engine.StepSeconds(0.1);
         // The largest number alive at one moment is kept, not a sum, since one spray can be seen
         // in several samples. Together with the later check for exactly 1, this catches both a
         // missing spray and several at once.
         sprays = std::max(sprays, t.Effects("Glass Hit Chips"));
       }
       EXPECT_FALSE(pane) << "it shattered on the floor";
       EXPECT_GE(t.DebrisPieces(), 4u);
       EXPECT_EQ(sprays, 1u) << "the falling shards threw up one spray of chips where they first landed";
     }},
    {"HardLandingRaisesDust",
     [](CatalogueEffectsTest& t) {
       t.Settle(3);  // the scene's own props have landed and their dust has gone
       t.Place(kBrickId, {-1, 0.3f});
       t.Settle(0.5);
       EXPECT_EQ(t.DustPuffs(), 0u) << "set down gently";
       t.Place(kBrickId, {1, 3});
       size_t most = 0;
       // The samples cover 1.5 s. A free fall from a height of 3 takes about 0.78 s, so the
       // landing comes near the middle and the puff is looked for on both sides of it.
       for (int i = 0; i < 15; ++i) {
         t.engine.StepSeconds(0.1);
         most = std::max(most, t.DustPuffs());
       }
       EXPECT_GE(most, 1u);
       t.engine.StepSeconds(3);
       EXPECT_EQ(t.DustPuffs(), 0u) << "the puff goes";
     }},
    {"ShotBarrelThrowsSparks",
     [](CatalogueEffectsTest& t) {
       t.ClearWorld();  // nothing of the scene's in the line of fire
       PhysicalBehaviour* pistol = t.Place(kPistolId, {0, 0.7f});
       pistol->rb->SetBodyType(engine::RigidbodyType2D::Kinematic);  // held level at the barrel's middle
       t.Place(kMetalBarrelId, {2.5f, 1});
       t.Settle();
       t.Activate(pistol);
       // The sparks are looked for two frames after the shot, while they are fresh, and there must
       // be one effect for the one hit.
       t.engine.StepFrames(2);
       EXPECT_EQ(t.Effects("Metal Hit Sparks"), 1u);
     }},
    {"StringLightsGlowInTheirOwnColour",
     [](CatalogueEffectsTest& t) {
       PhysicalBehaviour* first = t.Place(kStringLightsId, {-2, 2});
       PhysicalBehaviour* second = t.Place(kStringLightsId, {2, 2});
       t.engine.StepFrames(2);
       auto* a = first->GetComponentInChildren<engine::LineRenderer>(), * b = second->GetComponentInChildren<engine::LineRenderer>();
       ASSERT_TRUE(a && b);
       EXPECT_NE(a->material(), b->material()) << "each string colours its own bulbs";
       engine::Color glow = a->material()->GetColor("_GlowColor");
       EXPECT_FLOAT_EQ(glow.a, 2.0f) << "bulbs brighter than their cord";
       // The three channels are added, so the cord has to be light overall without a fixed hue:
       // 0.8, 0.7 and 0.6 give 2.1 and pass.
       EXPECT_GT(a->startColor().r + a->startColor().g + a->startColor().b, 2.0f) << "a pale cord";
     }},
    {"SomeBarrelsTurnUpRusty",
     [](CatalogueEffectsTest& t) {
       std::vector<PhysicalBehaviour*> barrels;
       // Sixteen barrels stand one unit apart, from x = -7.5 to 7.5.
       for (int i = 0; i < 16; ++i) barrels.push_back(t.Place(kMetalBarrelId, {-7.5f + static_cast<float>(i), 1}));
       t.engine.StepFrames(2);
       int rusty = 0;
       for (PhysicalBehaviour* barrel : barrels)
         if (barrel->GetComponent<engine::SpriteRenderer>()->sprite == RustyBarrelSprite()) ++rusty;
       // Which barrels are rusty is not fixed, so only a mixture is required: anything from 1 to
       // 15 passes, while all alike fails.
       EXPECT_GT(rusty, 0);
       EXPECT_LT(rusty, 16);
     }},
    {"BusCarriesACrateOnItsUpperDeck",
     [](CatalogueEffectsTest& t) {
       PhysicalBehaviour* bus = t.Place(kDoubleDeckerBusId, {0, 2.4f});
       t.Settle(2);
       // Worked out afresh on each call because the bus moves between the two uses. The point is
       // 1.47 below the hull's origin, down on the chassis.
       auto chassis = [&] { return t.At(bus->transform()) + Vec2{0, -1.47f}; };
       t.ChooseFromMenu(chassis(), "Set Upper deck");
       auto* decks = bus->GetComponent<game::TransportLayerSystem>();
       EXPECT_EQ(decks->currentLayer, 1);
       engine::Transform* hull = bus->transform();
       EXPECT_TRUE(hull->Find("Upper Deck Doors")->gameObject()->activeSelf()) << "closed up";
       EXPECT_FALSE(hull->Find("Lower Deck Doors")->gameObject()->activeSelf()) << "open for loading";
       EXPECT_FLOAT_EQ(hull->Find("Upper Deck Side")->GetComponent<engine::SpriteRenderer>()->color.a, 1.0f);
       EXPECT_FLOAT_EQ(hull->Find("Lower Deck Side")->GetComponent<engine::SpriteRenderer>()->color.a, 0.3f);

       // Placed relative to the hull, so it lands on the deck wherever the bus has settled.
       PhysicalBehaviour* crate = t.Place(kWoodenCrateId, t.At(hull) + Vec2{-1.0f, 0.85f});
       t.Settle(1);
       float start = hull->position().x;
       t.ChooseFromMenu(chassis(), "Activate");
       t.engine.StepSeconds(3);
       EXPECT_GT(std::fabs(hull->position().x - start), 1.0f) << "it drove";
       // Measured from the hull because both have travelled. The crate began 0.85 above the hull's
       // origin, so staying above 0.25 means it did not drop through or fall off, however far the
       // bus went.
       Vec2 onBus = t.At(crate->transform()) - t.At(hull);
       EXPECT_GT(onBus.y, 0.25f) << "still on the upper deck";
       EXPECT_LT(std::fabs(onBus.x), 2.75f) << "and inside it";
     }},
    {"DroppedBusSoundsOneLandingAtATime",
     [](CatalogueEffectsTest& t) {
       // Its shell, deck floor and roof all strike at once when it lands.
       PhysicalBehaviour* bus = t.Place(kDoubleDeckerBusId, {0, 6.0f});
       ASSERT_NE(bus->audioSource.get(), nullptr);
       int most = 0;
       for (int frame = 0; frame < 120; ++frame) {
         t.engine.StepFrame();
         // Sampled on every frame, so a brief overlap of sounds is caught. The final check for
         // exactly 1 also fails at 0, which would mean the landing made no sound at all.
         most = std::max(most, engine::AudioEngine::voices().VoicesOf(bus->audioSource->voiceSource()));
       }
       EXPECT_EQ(most, 1) << "one landing sound, never several piled up";
     }},
    {"PropellerLifts",
     [](CatalogueEffectsTest& t) {
       PhysicalBehaviour* propeller = t.Place(kPropellerId, {-1.5f, 0.5f});
       t.Settle();
       float floor = propeller->transform()->position().y;
       t.Activate(propeller);
       t.engine.StepSeconds(1);
       EXPECT_GT(propeller->transform()->position().y, floor + 1.0f);
     }},
    {"BlenderSpinsAndArmsItsZone",
     [](CatalogueEffectsTest& t) {
       PhysicalBehaviour* item = t.Place(kBlenderId, {-1.5f, 0.6f});
       t.Settle();
       auto* blender = item->GetComponent<game::BlenderBehaviour>();
       EXPECT_FALSE(blender->bladeTrigger->enabled()) << "off, the zone does nothing";
       engine::Quaternion still = blender->blade->localRotation();
       t.Activate(item);
       t.engine.StepSeconds(0.3);
       EXPECT_TRUE(blender->bladeTrigger->enabled());
       EXPECT_TRUE(blender->indicator->activeSelf());
       EXPECT_FALSE(blender->blade->localRotation() == still) << "the blade spins";
     }},
    {"LightningSignalCallsABolt",
     [](CatalogueEffectsTest& t) {
       PhysicalBehaviour* signal = t.Place(kLightningSignalId, {-1.5f, 0.5f});
       t.Settle();
       // Kept as a number before the signal is used, so the later comparison does not depend on
       // what becomes of the signal.
       float x = signal->transform()->position().x;
       t.Activate(signal);
       Ref<engine::GameObject> bolt;
       // Polls ten times a second for up to 10 s and stops once a bolt is seen, so the bolt's
       // position is read soon after it appears.
       for (int i = 0; i < 10 * 10 && !bolt; ++i) {
         t.engine.StepSeconds(0.1);
         std::vector<engine::GameObject*> bolts = t.Named("Lightning Bolt(Clone)");
         if (!bolts.empty()) bolt = bolts.front();
       }
       ASSERT_TRUE(bolt) << "a bolt came";
       EXPECT_NEAR(bolt->transform()->position().x, x, 0.5f) << "straight above the signal";
       t.engine.StepSeconds(4);
       EXPECT_FALSE(bolt) << "it struck and burst";
     }},
    {"IncendiaryRoundsSetACrateAlight",
     [](CatalogueEffectsTest& t) {
       t.ClearWorld();
       PhysicalBehaviour* pistol = t.LoadedPistol(kIncendiaryAmmoId, {0, 0.7f});
       ASSERT_EQ(pistol->GetComponent<game::WeaponBehaviour>()->ammoType, game::AmmoType::Incendiary);
       PhysicalBehaviour* crate = t.Place(kWoodenCrateId, {2.5f, 0.6f});
       t.Settle();
       auto* fire = crate->GetComponent<game::FireDamage>();
       ASSERT_NE(fire, nullptr);
       ASSERT_FALSE(fire->isBurning);
       t.Activate(pistol, CatalogueEffectsTest::kSlide);
       bool burst = false;
       // The embers burn out quickly, so they are polled for every 0.05 s, up to one second,
       // instead of being looked for once at the end.
       for (int i = 0; i < 20 && !burst; ++i) {
         t.engine.StepSeconds(0.05);
         burst = !engine::FindObjectsOfType<game::FireTrigger>().empty();
       }
       EXPECT_TRUE(burst) << "a burst of embers where the round landed";
       t.engine.StepSeconds(1);
       EXPECT_TRUE(fire->isBurning) << "the burning fragments caught";
       EXPECT_TRUE(t.Named("Incendiary Burst(Clone)").empty()) << "burnt out, the embers took the burst along";
       EXPECT_TRUE(engine::FindObjectsOfType<game::FireTrigger>().empty()) << "nothing left there to catch fire from";
     }},
    {"GasRoundsChokeAHumanWithoutAWound",
     [](CatalogueEffectsTest& t) {
       t.ClearWorld();
       game::HumanoidBehaviour* human = t.SpawnHuman({3, 1.6f});
       ASSERT_NE(human, nullptr);
       PhysicalBehaviour* pistol = t.LoadedPistol(kGasAmmoId, {0, 1.1f});
       ASSERT_EQ(pistol->GetComponent<game::WeaponBehaviour>()->ammoType, game::AmmoType::Gas);
       t.Settle();
       game::LivingBehaviour* main = human->mainLivingBehaviour.get();
       float health = main->health;
       t.Activate(pistol, CatalogueEffectsTest::kSlide);
       t.engine.StepSeconds(0.4);
       EXPECT_EQ(engine::FindObjectsOfType<game::GasCloudBehaviour>().size(), 1u) << "a cloud where the shot landed";
       EXPECT_EQ(human->currentAnimationID, 20) << "he chokes";
       EXPECT_LT(main->health, health) << "the gas hurts";
       // Together with the line above this sets a band: from a health of 100, the reading must lie
       // between 85 and 100, both excluded. Harm from the gas fits in it; the larger loss expected
       // of a bullet does not.
       EXPECT_GT(main->health, health - 15) << "but no bullet went in";
       bool passedOut = false;
       for (int i = 0; i < 16 * 10 && !passedOut; ++i) {
         t.engine.StepSeconds(0.1);
         passedOut = main->GetComponent<game::LivingPart>()->isKnockout;
       }
       EXPECT_TRUE(passedOut) << "and passes out within 15 s";
     }},
    {"RandomRoundsMostlyClick",
     [](CatalogueEffectsTest& t) {
       // Needed because a shell is this row's evidence that a round fired and did not just click.
       game::Settings::isPhysicalShellsEnabled = true;
       PhysicalBehaviour* pistol = t.LoadedPistol(kRandomAmmoId, {0, 2});
       std::vector<Ref<engine::GameObject>> seen;
       int fired = 0;
       constexpr int kPulls = 30;
       for (int i = 0; i < kPulls; ++i) {
         t.Activate(pistol, CatalogueEffectsTest::kSlide);
         t.engine.StepSeconds(0.4);
         for (engine::GameObject* shell : t.Named("Bullet Shell(Clone)")) {
           // A shell can outlast several pulls and be found again, so only those not yet seen are
           // counted. The list holds Refs, so entries for destroyed shells no longer point at an
           // object.
           if (std::any_of(seen.begin(), seen.end(), [shell](const auto& s) { return s.get() == shell; })) continue;
           seen.emplace_back(shell);
           ++fired;
         }
       }
       EXPECT_GE(fired, 1) << "now and then a round fires";
       EXPECT_LE(fired, kPulls / 2) << "most only click";
     }},
    {"SteelPlateSailsDownFlat",
     [](CatalogueEffectsTest& t) {
       for (const char* name : {"Steel Plate", "Steel Cube"}) {
         SCOPED_TRACE(name);
         PhysicalBehaviour* prop = t.Place(t.PropId(name), {-3, 6});
         t.engine.StepSeconds(0.8);
         float dropped = 6 - prop->transform()->position().y;
         // Falling free for 0.8 s takes an object down 3.1 m.
         if (std::string(name) == "Steel Plate") EXPECT_LT(dropped, 2.5f) << "the air holds it";
         else EXPECT_GT(dropped, 2.8f) << "a block drops like a stone";
         // Both props are dropped from the same place, so the plate is removed before the cube is
         // spawned there.
         engine::Object::Destroy(prop->gameObject());
       }
     }},
    {"BombBlastGoesThroughWoodButNotBrick",
     [](CatalogueEffectsTest& t) {
       struct Case {
         const char* shield;
         bool reached;
       };
       // The shield stands at x = 1, between the bomb at 0 and the cube at 3.8. The two limits
       // leave a gap from 0.5 to 1.0 that passes neither case, so a weak push is not taken for a
       // clear result.
       for (Case c : {Case{"Wooden Block", true}, Case{"Half Brick", false}}) {
         SCOPED_TRACE(c.shield);
         t.ClearWorld();
         Ref<PhysicalBehaviour> bomb = t.Place(kBombId, {0, 0.3f});
         t.Place(t.PropId(c.shield), {1.0f, 0.3f});
         PhysicalBehaviour* target = t.Place(t.PropId("Steel Cube"), {3.8f, 0.35f});
         t.Settle();
         t.Activate(bomb.get());
         // Taken while the bomb still exists, since the wait below needs a reference to watch for
         // its destruction.
         Ref<engine::GameObject> shell = bomb->gameObject();
         t.UntilGone(shell, 3);
         ASSERT_FALSE(shell);
         t.engine.StepFrames(1);  // the push lands; the thrown shield is still far from the cube
         float speed = target->rb->velocity().x;
         if (c.reached) EXPECT_GT(speed, 1.0f) << "the blast passed the block";
         else EXPECT_LT(speed, 0.5f) << "the brick shields it";
       }
     }},
    {"BombScorchesAHumanBesideIt",
     [](CatalogueEffectsTest& t) {
       t.ClearWorld();
       game::HumanoidBehaviour* human = t.SpawnHuman({2.5f, 1.6f});
       ASSERT_NE(human, nullptr);
       Ref<PhysicalBehaviour> bomb = t.Place(kBombId, {0.5f, 0.3f});
       t.Settle();
       ASSERT_TRUE(t.Named("Scorch Mark(Clone)").empty());
       t.Activate(bomb.get());
       t.engine.StepSeconds(2.5);
       std::vector<engine::GameObject*> marks = t.Named("Scorch Mark(Clone)");
       ASSERT_FALSE(marks.empty()) << "soot on his skin";
       // The search climbs from the mark through its parents, so this holds only when the mark is
       // attached to the body and moves with it.
       for (engine::GameObject* mark : marks)
         EXPECT_NE(mark->GetComponentInParent<game::LivingPart>(), nullptr) << "each mark lies on a body part";
     }},
    {"PushZoneThrowsACrateTowardItsBottom",
     [](CatalogueEffectsTest& t) {
       PhysicalBehaviour* zone = t.Place(kPushZoneId, {-3, 3});
       auto* record = zone->GetComponent<game::ForceBehaviour>();
       ASSERT_NE(record, nullptr);
       EXPECT_EQ(record->force, zone->GetComponent<game::PushTrigger>()->force) << "the zone's strength on record";
       zone->transform()->SetRotation(engine::Quaternion::Euler(0, 0, 180));  // turned over: it pushes up
       PhysicalBehaviour* crate = t.Place(kWoodenCrateId, {-3, 2.6f});
       t.engine.StepSeconds(0.5);
       // In half a second a free fall would take the crate about 1.2 below its start at 2.6.
       // Ending above 2.8 therefore needs a push stronger than its weight, not merely a slower
       // fall.
       EXPECT_GT(crate->transform()->position().y, 2.8f) << "lifted against its weight";
     }},
    {"AirBombWhistlesAsItFalls",
     [](CatalogueEffectsTest& t) {
       PhysicalBehaviour* signal = t.Place(kBombingSignalId, {-2, 0.4f});
       t.Settle();
       t.Activate(signal);
       Ref<engine::GameObject> bomb;
       for (int i = 0; i < 15 * 10 && !bomb; ++i) {
         t.engine.StepSeconds(0.1);
         std::vector<engine::GameObject*> bombs = t.Named("Air Bomb(Clone)");
         if (!bombs.empty()) bomb = bombs.front();
       }
       ASSERT_TRUE(bomb) << "a bomb was dropped";
       auto* voice = bomb->GetComponent<engine::AudioSource>();
       ASSERT_NE(voice, nullptr);
       std::vector<float> heard(1024);
       voice->GetOutputData(heard, 0);  // starts listening
       float loudest = 0;
       // The reference is tested before the position is read from it. Stopping at a height of 3
       // keeps the listening to the flight, so the sound of the explosion cannot stand in for the
       // whistle.
       for (int i = 0; i < 40 && bomb && bomb->transform()->position().y > 3; ++i) {
         t.engine.StepFrame();
         voice->GetOutputData(heard, 0);
         for (float v : heard) loudest = std::max(loudest, std::fabs(v));
       }
       EXPECT_GT(loudest, 0.01f) << "the bomb whistles on its way down";
     }},
    {"PropellerBatsWhatSitsOnItToItsSide",
     [](CatalogueEffectsTest& t) {
       for (float side : {0.3f, -0.3f}) {
         SCOPED_TRACE(side);
         t.ClearWorld();
         PhysicalBehaviour* propeller = t.Place(kPropellerId, {-1.5f, 0.5f});
         t.Settle();
         PhysicalBehaviour* cube = t.Place(t.PropId("Steel Cube"), t.At(propeller->transform()) + Vec2{side, 0.7f});
         t.Settle();
         // Measured relative to the propeller, because it can move itself once it is running.
         float before = cube->transform()->position().x - propeller->transform()->position().x;
         t.Activate(propeller, {0, -0.1f});
         t.engine.StepSeconds(0.4);
         float after = cube->transform()->position().x - propeller->transform()->position().x;
         // Multiplying by the side makes one check serve both runs: a shift of 0.5 to the right
         // gives 0.5 * 0.3 = 0.15, and a shift of -0.5 with side -0.3 gives 0.15 too. The cube has
         // to move more than about 0.33 outwards; a move to the wrong side is negative and fails.
         EXPECT_GT((after - before) * side, 0.1f) << "thrown off to the side it sat on";
       }
     }},
};

TEST_P(CatalogueEffectsTest, DoesWhatItIsFor) { GetParam().play(*this); }

// The row's name becomes the end of the test's name, so a single row can be picked with a filter.
// GoogleTest requires these names to be unique and made of letters, digits and underscores, so new
// rows must keep to that.
INSTANTIATE_TEST_SUITE_P(Items, CatalogueEffectsTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace content
