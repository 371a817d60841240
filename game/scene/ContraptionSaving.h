#pragma once
#include <string>

namespace game {

// Where contraption files live. So far the folder and the ending that readers share.
class ContraptionSaving {
 public:
  static constexpr const char* ending = ".bsave";
  // The persistent data folder + "/Saves/".
  static std::string path();
};

}  // namespace game
