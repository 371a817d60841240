#pragma once
#include <algorithm>
#include <cctype>
#include <string>

#include "engine/io/Paths.h"

namespace game {

// A record's name that can name its file as it stands: a plain name, not blank, holding
// none of the characters no file name may hold on any of the systems the game runs on.
inline bool IsPortableName(const std::string& name) {
  bool blank = std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); });
  if (blank || !engine::Paths::IsPlainName(name)) return false;
  return std::none_of(name.begin(), name.end(), [](unsigned char c) {
    return c < 32 || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
  });
}

}  // namespace game
