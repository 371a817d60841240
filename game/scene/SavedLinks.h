#pragma once
#include <string>
#include <vector>

#include "engine/object/Transform.h"
#include "game/core/ContraptionData.h"
#include "game/items/devices/DataWire.h"

namespace game {

class PhysicalBehaviour;

// Puts the links and states between the objects of a rebuilt contraption back: pins,
// bodies, grabs, on-screen buttons, wheels, music players, item parameters, random start
// actions, note blocks, photos, clothes, sorting orders, unbreakable flags, cut pictures, stored data and
// cables. Every object index of the record is resolved against the rebuilt objects; a
// record that does not resolve, or whose object lacks what the record needs, is passed
// over.
class SavedLinks {
 public:
  SavedLinks(const ContraptionData& data, const std::vector<PhysicalBehaviour*>& spawned, engine::Transform* holder);

  // Before the objects leave the holder, which may be mirrored.
  void RestorePins() const;
  // After the mods, in this order, once every object stands where it belongs.
  void RestoreStates() const;

 private:
  PhysicalBehaviour* Resolve(int32_t id) const;
  void RestoreBodies() const;
  void RestoreGrabs() const;
  void RestoreClothes() const;
  void RestoreButtons() const;
  void RestoreWheels() const;
  void RestoreMusicPlayers() const;
  void RestoreNoteBlocks() const;
  void RestorePhotos() const;
  void RestoreParameters() const;
  void RestoreRandomActions() const;
  void RestoreSortingOrders() const;
  void RestoreUnbreakable() const;
  void RestoreCutPictures() const;
  void RestoreStoredData() const;
  void RestoreCables() const;
  void RestoreCable(const WireData& wire) const;
  void RestoreLogicLink(const WireData& saved, DataWire& link) const;

  const ContraptionData& data_;
  const std::vector<PhysicalBehaviour*>& spawned_;
  engine::Transform* holder_;
};

}  // namespace game
