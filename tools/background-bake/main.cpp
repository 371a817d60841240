// brellow-bake [--out FOLDER] [--check]: loads each built-in map that has a baked
// background, draws the background's pieces alone, headless and unlit, and writes the
// picture under FOLDER (the project's folder by default) at the path the map records.
// With --check it writes nothing and fails when a committed picture differs.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "content/Content.h"
#include "content/maps/BackgroundBake.h"
#include "engine/io/Files.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"
#include "game/bosses/BakedBackground.h"

namespace {

namespace fs = std::filesystem;

struct Options {
  fs::path out = BRELLOW_SOURCE_DIR;
  bool check = false;
};

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--check") == 0) o.check = true;
    else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) o.out = argv[++i];
    else return false;
  }
  return true;
}

// The committed picture's pixels equal the fresh ones.
bool SameAsCommitted(const std::string& path, const engine::Texture2D& fresh) {
  auto file = content::BakedPictureFile(path);
  if (!file) return false;
  auto committed = engine::Texture2D::Decode(*file);
  return committed && (*committed)->width() == fresh.width() && (*committed)->height() == fresh.height() &&
         (*committed)->ToRgbaTopDown() == fresh.ToRgbaTopDown();
}

bool Bake(const content::BackgroundBakeSpec& spec, const Options& o, engine::TestEngine& engine) {
  if (!engine::SceneManager::LoadScene(spec.scene)) {
    std::fprintf(stderr, "%s: the scene does not load\n", spec.scene.c_str());
    return false;
  }
  engine.StepFrame();
  engine::GameObject* root = engine::GameObject::Find(spec.root);
  auto* bake = root ? root->GetComponent<game::BakedBackground>() : nullptr;
  if (!bake) {
    std::fprintf(stderr, "%s: no baked background on \"%s\"\n", spec.scene.c_str(), spec.root.c_str());
    return false;
  }
  auto picture = content::RenderBakeSources(*bake, spec.pixelsPerUnit);
  if (!picture) {
    std::fprintf(stderr, "%s: %s\n", spec.picture.c_str(), picture.error().c_str());
    return false;
  }
  std::printf("%s: %s\n", spec.picture.c_str(), bake->summary.c_str());
  if (o.check) {
    bool same = SameAsCommitted(spec.picture, **picture);
    std::printf("  %s\n", same ? "up to date" : "STALE: run brellow-bake and commit the picture");
    return same;
  }
  auto png = (*picture)->EncodeToPNG();
  fs::path file = o.out / spec.picture;
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  engine::Status written = png ? engine::Files::WriteAtomic(file, *png) : engine::Status::Fail(png.error());
  if (!written) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), written.error().c_str());
    return false;
  }
  std::printf("  written to %s\n", file.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) {
    std::fprintf(stderr, "usage: brellow-bake [--out FOLDER] [--check]\n");
    return 2;
  }
  engine::WindowOptions window;
  window.headless = true;
  if (engine::Status s = engine::Graphics::Init(window); !s) {
    std::fprintf(stderr, "no GL ES 3.0 context: %s\n", s.error().c_str());
    return 1;
  }
  // A clean engine with a fixed seed, a clock of its own and a throwaway data folder: the
  // pictures come out the same on every run and no player's files are read or written.
  engine::TestEngine engine;
  content::drawBakedBackgrounds = false;
  content::RegisterContent();
  bool ok = true;
  for (const content::BackgroundBakeSpec& spec : content::BackgroundBakes()) ok = Bake(spec, o, engine) && ok;
  return ok ? 0 : 1;
}
