/*
 * Judges a path against a pick's type filter by its ending alone, ignoring case, without opening
 * the file. Each wanted type stands for one or more endings, and a single match is enough.
 */
#include "engine/platform/IFilePicker.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>

namespace engine {

namespace {
// File endings standing for the MIME families the game asks for.
const std::vector<std::string>* EndingsOf(const std::string& type) {
  static const std::vector<std::string> kImage = {".png", ".jpg", ".jpeg"};
  static const std::vector<std::string> kAudio = {".wav", ".ogg", ".mp3"};
  if (type == "image/*") return &kImage;
  if (type == "audio/*") return &kAudio;
  return nullptr;
}
bool EndsWith(const std::string& path, const std::string& ending) {
  return path.size() >= ending.size() && strcasecmp(path.c_str() + path.size() - ending.size(), ending.c_str()) == 0;
}
}  // namespace

bool FilePickRequest::Accepts(const std::string& path) const {
  if (types.empty()) return true;
  return std::any_of(types.begin(), types.end(), [&](const std::string& type) {
    if (type == "*/*" || type == "*") return true;
    if (auto* endings = EndingsOf(type))
      return std::any_of(endings->begin(), endings->end(), [&](const std::string& e) { return EndsWith(path, e); });
    // "*.bsave" loses its star and is compared as ".bsave". A type that then has no leading dot,
    // such as "text/plain", matches nothing.
    std::string ending = type.starts_with("*.") ? type.substr(1) : type;
    return ending.starts_with(".") && EndsWith(path, ending);
  });
}

}  // namespace engine
