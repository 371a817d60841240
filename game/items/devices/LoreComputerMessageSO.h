#pragma once
#include <memory>
#include <string>
#include <vector>

namespace game {

// One story message of a lore computer.
struct LoreComputerMessageSO {
  std::string date;
  std::string author;
  std::string title;
  std::string status;
  std::string message;
};

// The messages of one lore computer in display order; an empty entry ends the list.
struct LoreComputerMessagesDatabase {
  std::vector<std::shared_ptr<LoreComputerMessageSO>> messages;
};

}  // namespace game
