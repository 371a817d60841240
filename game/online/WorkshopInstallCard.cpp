/*
 * Shows one installed work and removes it from disk when its delete button is pressed. Setup
 * copies the record handed over by WorkshopInstallsManager, and Delete later works from that copy.
 * A pack member is cut out of its shared file after the player confirms, while any other work
 * loses its whole file at once. Both paths tell WorkshopManager about the uninstall and end in
 * WorkshopInstallsManager::DeleteObject, which destroys the card.
 */
#include "game/online/WorkshopInstallCard.h"

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Record.h"
#include "engine/render/Texture2D.h"
#include "game/core/ContraptionData.h"
#include "game/core/DialogueManager.h"
#include "game/core/FileLimits.h"
#include "game/core/Utility.h"
#include "game/editors/ItemSaving.h"
#include "game/online/WorkshopManager.h"
#include "game/online/WorkshopTween.h"
#include "game/scene/ModDatabase.h"

namespace game {

void WorkshopInstallCard::Reflect(engine::ComponentType& t) { t.Op("Delete", &WorkshopInstallCard::Delete); }

void WorkshopInstallCard::Setup(const WorkshopInstallsManager::WorkshopInstalledData& installed,
                                const std::string& file) {
  data = installed;
  fileName = file;
  if (deleteButton) {
    // Clearing first keeps a repeated Setup from stacking handlers, so one click runs Delete once.
    deleteButton->onClick.Clear();
    engine::Ref<WorkshopInstallCard> self = this;
    deleteButton->onClick += [self] {
      if (self) self->Delete();
    };
  }
  if (nameText) nameText->text = data.name;
  if (typeText) typeText->text = "Type: " + data.type;
  if (sizeText) sizeText->text = "Size: " + data.size;
  if (image) {
    // A ready sprite wins over the bytes. Saves go through their own loader, while mods and maps
    // share the general one.
    std::shared_ptr<engine::Sprite> sprite = data.textureSprite;
    if (!sprite && !data.texture.empty()) {
      auto texture = data.type == "save" ? Utility::LoadCompressedTexture(data.texture)
                                         : Utility::CreateTextureFromBytes(data.texture, 512);
      if (texture) sprite = Utility::CreateSpriteFromTexture(*texture, 100, true);
    }
    // Assigned even when null, so a card that is set up again does not keep its former picture.
    image->sprite = sprite;
  }
  gameObject()->SetActive(true);
}

void WorkshopInstallCard::Delete() {
  if (data.isModPack) {
    RemovePackMember();
  } else {
    RemoveWholeFile();
  }
}

void WorkshopInstallCard::RemovePackMember() {
  // The window's own dialogue is preferred to the global one; with neither, nothing is removed,
  // because the player cannot confirm.
  DialogueManager* box = WorkshopManager::Instance && WorkshopManager::Instance->dialogue
                             ? WorkshopManager::Instance->dialogue.get()
                             : DialogueManager::Instance;
  if (!box) return;
  engine::Ref<WorkshopInstallCard> self = this;
  box->ConfigureButtons(
      [self] {
        // The answer comes later, when the card may already be destroyed, hence the check through
        // the reference.
        if (!self) return;
        const std::string path = self->data.path;
        // The pack is read afresh on confirmation, since other members may have been removed from
        // the file after this card was filled.
        auto text = engine::Files::IsFile(path) ? engine::Files::ReadText(path, FileLimits::kModBytes) : engine::Result<std::string>::Fail("");
        if (text && !text->empty()) {
          auto pack = engine::Records::FromJson<ModItemData>(*text);
          if (pack && pack->IsPack()) {
            auto& members = pack->combinedMods;
            auto it = std::find_if(members.begin(), members.end(),
                                   [&](const ModItemData& m) { return m.name == self->data.combinedData.name; });
            if (it != members.end()) {
              // Must run before the erase, which invalidates the iterator passed here.
              if (WorkshopManager::Instance) WorkshopManager::Instance->HandleWorkUninstall("mod", path, *it);
              members.erase(it);
            }
            // With members A and B, removing A rewrites the file with B alone; removing B then
            // empties the pack and deletes the file.
            if (!members.empty()) {
              // Written back where it was read: the pack's name need not match its file.
              engine::Status written = ItemSaving::WriteItem(*pack, path);
              if (!written) engine::Log::Error("[Workshop] " + written.error());
              if (ModDatabase::Instance) ModDatabase::Instance->UpdatePreloadedFile(*pack, path);
            } else {
              engine::Files::Delete(path);
            }
          }
        }
        if (WorkshopInstallsManager::Instance) WorkshopInstallsManager::Instance->DeleteObject(self.get());
      },
      nullptr);
  box->ShowDialogue(DialogueType::Information,
                    "Are you sure you want to remove this mod from the pack \"" + data.packName +
                        "\"? This action cannot be undone.",
                    true, true, "Yes", "No", "");
}

void WorkshopInstallCard::RemoveWholeFile() {
  if (ModDatabase* cache = ModDatabase::Instance) {
    // The mod cache is keyed by path, the contraption cache by name.
    if (data.type == "mod") cache->RemovePreloadedFile(data.path);
    if (data.type == "save") cache->RemoveContraption(data.name);
  }
  if (WorkshopManager::Instance) WorkshopManager::Instance->HandleWorkUninstall(data.type, data.path, std::nullopt);
  if (engine::Files::IsFile(data.path)) engine::Files::Delete(data.path);
  // Kept last because it destroys this card, whose data the steps above still read.
  if (WorkshopInstallsManager::Instance) WorkshopInstallsManager::Instance->DeleteObject(this);
}

}  // namespace game
