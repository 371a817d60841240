/*
 * Fills the installed-content page from the mod, save and map folders and keeps the total of space
 * used. TryLoadCards clears the page and starts LoadCardsAsync, which walks the three folders one
 * after another, passing LoadCardsFromPath a reader for each format. A reader turns a file's text
 * into one or more records, and LoadCard adds the file's details and creates the card. Disabling
 * the component sets isCancelled, which the routines check between steps. Removal comes back
 * through DeleteObject, which keeps the card list and the total in step.
 */
#include "game/online/WorkshopInstallsManager.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Record.h"
#include "engine/object/Templates.h"
#include "engine/render/Texture2D.h"
#include "game/core/ContraptionData.h"
#include "game/core/FileLimits.h"
#include "game/core/Utility.h"
#include "game/editors/ItemSaving.h"
#include "game/editors/MapSaving.h"
#include "game/online/WorkshopInstallCard.h"
#include "game/online/WorkshopManager.h"
#include "game/online/WorkshopTween.h"
#include "game/scene/ContraptionSaving.h"

namespace game {

namespace {

using Fx = WorkshopTween;
using Installed = WorkshopInstallsManager::WorkshopInstalledData;

// Turns a parse failure into an exception, which LoadCardsFromPath catches for each file, so one
// broken file does not stop the rest.
template <typename T>
T ReadRecord(const std::string& text) {
  auto record = engine::Records::FromJson<T>(text);
  if (!record) throw std::runtime_error(record.error());
  return std::move(*record);
}

// The reference points into the mod, so callers copy the bytes while the mod is alive.
const std::vector<uint8_t>& FirstTexture(const ModItemData& mod) {
  if (mod.textures.empty()) throw std::runtime_error("the mod \"" + mod.name + "\" has no pictures");
  return mod.textures.front().bytes;
}

// Uses the same pattern as LoadCardsFromPath, so the progress maximum matches the number of steps;
// a missing folder counts as 0.
size_t CountFiles(const std::string& folder, const std::string& ending) {
  if (!engine::Files::IsDirectory(folder)) return 0;
  auto files = engine::Files::List(folder, "*" + ending);
  return files ? files->size() : 0;
}

}  // namespace

void WorkshopInstallsManager::Reflect(engine::ComponentType& t) {
  t.Op("TryLoadCards", &WorkshopInstallsManager::TryLoadCards);
}

void WorkshopInstallsManager::Awake() { Instance = this; }
void WorkshopInstallsManager::OnEnable() { isCancelled = false; }
void WorkshopInstallsManager::OnDisable() { isCancelled = true; }

void WorkshopInstallsManager::OnDestroy() {
  // Clears the pointer only if it is still ours, so a newer instance that has replaced this one
  // stays registered.
  if (Instance == this) Instance = nullptr;
}

std::string WorkshopInstallsManager::TypeOfExtension(const std::string& extension) {
  return WorkshopManager::DefineFileType(extension);
}

// Gives one record per pack member, or a single one for a plain mod. The list is complete before
// any card is made, so a pack with one pictureless member throws and shows no cards at all.
std::vector<Installed> WorkshopInstallsManager::ReadMod(const std::string& text) {
  ModItemData mod = ReadRecord<ModItemData>(text);
  std::vector<Installed> out;
  if (mod.IsPack()) {
    for (const ModItemData& member : mod.combinedMods) {
      Installed card;
      card.name = member.name;
      card.texture = FirstTexture(member);
      card.isModPack = true;
      card.packName = mod.name;
      card.combinedData = member;
      out.push_back(std::move(card));
    }
  } else {
    Installed card;
    card.name = mod.name;
    card.texture = FirstTexture(mod);
    out.push_back(std::move(card));
  }
  return out;
}

std::vector<Installed> WorkshopInstallsManager::ReadSave(const std::string& text) {
  ContraptionData save = ReadRecord<ContraptionData>(text);
  Installed card;
  card.name = save.name;
  card.texture = save.icon;
  return {card};
}

std::vector<Installed> WorkshopInstallsManager::ReadMap(const std::string& text) {
  MapData map = ReadRecord<MapData>(text);
  Installed card;
  card.name = map.name;
  card.texture = map.thumbnail;
  // Raw thumbnail bytes win; otherwise the base64 picture is re-encoded as PNG, since the card
  // expects encoded bytes. If that fails the map still gets a card, without a picture.
  if (card.texture.empty() && !map.thumbnailBase64.empty()) {
    if (auto picture = Utility::TextureFromBase64(map.thumbnailBase64)) {
      if (auto png = (*picture)->EncodeToPNG()) card.texture = std::move(*png);
    }
  }
  return {card};
}

void WorkshopInstallsManager::TryLoadCards() {
  if (isCardsLoaded) return;
  if (cardsContainer) {
    // Iterates over a copy of the child list, as destroying children may change the original. The
    // total label is spared because UpdateSpaceUsed parents it to this same container.
    for (engine::Transform* child : std::vector<engine::Transform*>(cardsContainer->children())) {
      if (totalSpaceText && child == totalSpaceText->transform()) continue;
      child->gameObject()->SetActive(false);
      engine::Object::Destroy(child->gameObject());
    }
  }
  installedCards.clear();
  totalSpaceUsed = 0;
  // Set before the routine starts, so a second call during loading does not fill the page twice.
  isCardsLoaded = true;
  StartCoroutine(LoadCardsAsync());
}

engine::Routine WorkshopInstallsManager::LoadCardsAsync() {
  if (WorkshopManager::Instance) WorkshopManager::Instance->SetCloseButtonActive(false);
  Fx::SetActive(totalSpaceText.get(), false);
  if (loadingGroup) {
    loadingGroup->alpha = 0.0f;
    Fx::SetActive(loadingGroup.get(), true);
    Fx::Fade(loadingGroup.get(), 1.0f, 1.5f);
  }
  // The container stays hidden while cards are added and is shown by the fade callback below.
  Fx::SetActive(cardsContainer ? cardsContainer->gameObject() : nullptr, false);
  if (progressBar) {
    progressBar->gameObject()->SetActive(true);
    progressBar->SetValue(0.0f);
  }
  // Counted up front for the bar: 3 mods, 2 saves and 1 map give a maximum of 6.
  size_t total = CountFiles(ItemSaving::path(), ItemSaving::ending) +
                 CountFiles(ContraptionSaving::path(), ContraptionSaving::ending) +
                 CountFiles(MapSaving::path(), MapSaving::ending);
  if (progressBar) progressBar->SetMaxValue(static_cast<float>(total));
  if (isCancelled) co_return;
  co_await LoadCardsFromPath(ItemSaving::path(), ItemSaving::ending, ReadMod);
  co_await LoadCardsFromPath(ContraptionSaving::path(), ContraptionSaving::ending, ReadSave);
  co_await LoadCardsFromPath(MapSaving::path(), MapSaving::ending, ReadMap);
  if (isCancelled) co_return;
  // Adding 0 leaves the total alone but refreshes the label and moves it below the cards just
  // added.
  UpdateSpaceUsed(0);
  Fx::SetActive(totalSpaceText.get(), true);
  engine::Ref<WorkshopInstallsManager> self = this;
  // The steps are chained through callbacks: the loading group fades out, the cards fade in, then
  // the close button returns. Each callback checks again that the manager exists and is still
  // enabled, as either may change during a fade.
  Fx::Fade(loadingGroup.get(), 0.0f, 1.0f, [self] {
    if (!self || self->isCancelled) return;
    // Made transparent before the container is shown, so the cards do not flash at full opacity.
    if (self->cardsGroup) self->cardsGroup->alpha = 0.0f;
    Fx::SetActive(self->loadingGroup.get(), false);
    Fx::SetActive(self->cardsContainer ? self->cardsContainer->gameObject() : nullptr, true);
    Fx::Fade(self->cardsGroup.get(), 1.0f, 1.0f, [self] {
      if (self && !self->isCancelled && WorkshopManager::Instance) WorkshopManager::Instance->SetCloseButtonActive(true);
    });
  });
}

// The arguments are taken by value because the routine outlives the call that started it and still
// needs them after each wait.
engine::Routine WorkshopInstallsManager::LoadCardsFromPath(std::string path, std::string ending, Reader processFile) {
  if (!engine::Files::IsDirectory(path)) co_return;
  auto files = engine::Files::List(path, "*" + ending);
  if (!files) co_return;
  for (const std::string& file : *files) {
    if (isCancelled) co_return;
    auto text = engine::Files::ReadText(file, FileLimits::ForEnding(ending));
    if (!text) {
      engine::Log::Error("Ошибка обработки файла " + file + ": " + text.error());
    } else if (!text->empty()) {
      try {
        std::string fileName = std::filesystem::path(file).filename().string();
        for (Installed& record : processFile(*text))
          LoadCard(std::move(record), std::filesystem::path(file).extension().string(),
                   static_cast<int64_t>(text->size()), fileName, file);
      } catch (const std::exception& e) {
        engine::Log::Error("Ошибка обработки файла " + file + ": " + e.what());
      }
    }
    // Advances for unreadable and empty files too, so the bar still reaches its maximum.
    if (progressBar) progressBar->SetValue(progressBar->value() + 1.0f);
    // Yields after each file so frames can be drawn during a long load; cancellation is noticed at
    // the top of the next pass.
    co_await engine::wait::SecondsRealtime(0.01);
  }
}

void WorkshopInstallsManager::LoadCard(Installed data, const std::string& fileExtension, int64_t contentLength,
                                       const std::string& fileName, const std::string& path) {
  if (!cardTemplate || !cardsContainer) return;
  engine::GameObject* go = engine::Instantiate(cardTemplate.get(), cardsContainer.get());
  auto* card = go->GetComponent<WorkshopInstallCard>();
  if (!card) {
    engine::Object::Destroy(go);
    return;
  }
  // The readers leave these fields unset. They must be filled before Setup, which copies the
  // record into the card.
  data.type = TypeOfExtension(fileExtension);
  data.size = Utility::FormatFileSize(contentLength);
  data.sizeBytes = contentLength;
  data.path = path;
  totalSpaceUsed += contentLength;
  card->Setup(data, fileName);
  installedCards.push_back(card);
}

void WorkshopInstallsManager::UpdateSpaceUsed(int64_t addition) {
  // The total never drops below 0: with 100 bytes counted, an addition of -150 leaves 0.
  totalSpaceUsed = std::max<int64_t>(0, totalSpaceUsed + addition);
  if (!totalSpaceText) return;
  totalSpaceText->text = "Total Space Used: " + Utility::FormatFileSize(totalSpaceUsed);
  if (cardsContainer) {
    totalSpaceText->transform()->SetParent(cardsContainer.get(), false);
    totalSpaceText->transform()->SetAsLastSibling();
  }
}

void WorkshopInstallsManager::TryRemoveCard(const std::string& fileName) {
  for (auto& card : installedCards) {
    if (card && card->fileName == fileName) {
      // Returning straight after Delete matters, because it can erase from the list being walked.
      // For a pack member it only opens the confirmation.
      card->Delete();
      return;
    }
  }
  engine::Log::Warning("Card with fileName '" + fileName + "' not found.");
}

void WorkshopInstallsManager::RemoveCardsOfFile(const std::string& fileName) {
  // Matches are collected first, since DeleteObject erases from installedCards and would
  // invalidate the loop; a pack can have several cards under one file name.
  std::vector<WorkshopInstallCard*> cards;
  for (auto& card : installedCards)
    if (card && card->fileName == fileName) cards.push_back(card.get());
  for (WorkshopInstallCard* card : cards) DeleteObject(card);
}

void WorkshopInstallsManager::DeleteObject(WorkshopInstallCard* card) {
  if (!card) return;
  // Read before the card is destroyed, for the subtraction at the end.
  int64_t bytes = card->data.sizeBytes;
  // Also sweeps out references whose cards are already gone.
  std::erase_if(installedCards, [card](const engine::Ref<WorkshopInstallCard>& c) { return !c || c.get() == card; });
  card->gameObject()->SetActive(false);
  engine::Object::Destroy(card->gameObject());
  UpdateSpaceUsed(-bytes);
}

}  // namespace game
