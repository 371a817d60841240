/*
 * Edits the float array that carries masks to the shader, and copies it into a texture. AddMask
 * appends a record at the header and links it to a rectangle in the table at the far end;
 * RemoveMask closes the gap and keeps rectangle ids contiguous. The Update functions write into
 * each record at its mask's DataIndex. List order, record order, the stored indices and
 * rectCounter have to change together, because the functions find records and rectangles through
 * them.
 */
#include "game/masking/MultiMaskUtility.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/masking/IMultiMask.h"
#include "game/masking/MaskUtility.h"

namespace game {

namespace {

struct Ids {
  int maskTex = engine::Shader::PropertyToID("_MaskTex");
  int maskData = engine::Shader::PropertyToID("_MaskData");
};

const Ids& ids() {
  static const Ids all;
  return all;
}

std::shared_ptr<engine::Texture2D> DataTexture(int floats) {
  // One RGBA texel carries four floats, so 256 floats need a 64 by 1 texture.
  auto made = engine::Texture2D::Create(std::max(floats / 4, 1), 1, engine::TextureFormat::RGBAFloat);
  if (!made) {
    engine::Log::Error("multi-mask data texture: " + made.error());
    return nullptr;
  }
  auto tex = *made;
  tex->name = "MultiMaskData";
  // Point filtering keeps sampling from blending neighbouring, unrelated values.
  tex->SetFilterMode(engine::FilterMode::Point);
  tex->SetWrapMode(engine::TextureWrapMode::Clamp);
  return tex;
}

struct RectValues {
  float v[4];
  bool operator==(const RectValues& o) const {
    return v[0] == o.v[0] && v[1] == o.v[1] && v[2] == o.v[2] && v[3] == o.v[3];
  }
};

RectValues RectOf(const engine::Sprite& sprite) {
  engine::Rect r = sprite.rect();
  return {{r.x, r.y, r.x + r.width, r.y + r.height}};
}

// Counts back from the end, so an id stays right when the array grows: with 256 floats id 1 starts
// at 252 and id 2 at 248.
RectValues RectAt(const std::vector<float>& data, int id) {
  size_t at = data.size() - 4 * static_cast<size_t>(id);
  return {{data[at], data[at + 1], data[at + 2], data[at + 3]}};
}

void WriteRect(std::vector<float>& data, int id, const RectValues& r) {
  size_t at = data.size() - 4 * static_cast<size_t>(id);
  std::copy(r.v, r.v + 4, data.begin() + static_cast<std::ptrdiff_t>(at));
}

int Header(const std::vector<float>& data) { return static_cast<int>(data[0]); }

// Masks without a transform or sprite are skipped, and their records keep the last values written.
template <typename Fn>
void ForEachRecord(const MultiMaskUtility::MaskList& masks, std::vector<float>& data, Fn&& fn) {
  for (IMultiMask* m : masks) {
    engine::Transform* t = m->Transform();
    auto sprite = m->Sprite();
    if (!t || !sprite) continue;
    fn(*m, *t, *sprite, data.data() + m->DataIndex());
  }
}

void WritePosition(const engine::Transform& t, float* record) {
  engine::Vec3 p = t.position();
  record[0] = p.x;
  record[1] = p.y;
}

void WriteScale(const engine::Transform& t, const engine::Sprite& sprite, float* record) {
  engine::Vec2 s = MaskUtility::ScalePerTexel(&sprite, &t);
  record[3] = s.x;
  record[4] = s.y;
}

}  // namespace

MultiMaskUtility::MaskData MultiMaskUtility::CreateMaskData(int resolution) {
  MaskData out;
  out.data.assign(static_cast<size_t>(std::max(resolution, 8)), 0.0f);
  out.data[0] = 1.0f;
  out.rectCounter.reserve(out.data.size() / 8);
  out.texture = DataTexture(static_cast<int>(out.data.size()));
  return out;
}

void MultiMaskUtility::Expand(std::vector<float>& data, std::shared_ptr<engine::Texture2D>& texture, int rectCount) {
  std::vector<float> grown(data.size() * 2, 0.0f);
  int header = Header(data);
  std::copy(data.begin(), data.begin() + header, grown.begin());
  size_t table = 4 * static_cast<size_t>(rectCount);
  std::copy(data.end() - static_cast<std::ptrdiff_t>(table), data.end(),
            grown.end() - static_cast<std::ptrdiff_t>(table));
  data = std::move(grown);
  // Textures keep their size for life: a wider one takes the old one's place.
  texture = DataTexture(static_cast<int>(data.size()));
  // With a null material the new texture is filled but not bound; the next SetMaskData that has a
  // material binds it.
  SetMaskData(nullptr, texture, data);
}

void MultiMaskUtility::SetMaskTexture(engine::Material* material, const IMultiMask& mask) {
  SetMaskTexture(material, mask.Sprite().get());
}

void MultiMaskUtility::SetMaskTexture(engine::Material* material, const std::shared_ptr<engine::Texture>& texture) {
  if (material) material->SetTexture(ids().maskTex, texture);
}

void MultiMaskUtility::SetMaskTexture(engine::Material* material, const engine::Sprite* sprite) {
  if (sprite) SetMaskTexture(material, sprite->texture());
}

void MultiMaskUtility::SetMaskData(engine::Material* material, const std::shared_ptr<engine::Texture2D>& dataTexture,
                                   const std::vector<float>& data) {
  if (!dataTexture) return;
  static std::vector<engine::Color> texels;
  texels.resize(data.size() / 4);
  for (size_t i = 0; i < texels.size(); ++i)
    texels[i] = {data[4 * i], data[4 * i + 1], data[4 * i + 2], data[4 * i + 3]};
  if (dataTexture->SetPixels(texels).ok()) dataTexture->Apply(false);
  if (material) material->SetTexture(ids().maskData, dataTexture);
}

bool MultiMaskUtility::AddMask(MaskList& masks, std::vector<float>& data, std::vector<int>& rectCounter,
                               IMultiMask& mask) {
  if (!AddMask(data, rectCounter, mask)) return false;
  masks.push_back(&mask);
  return true;
}

bool MultiMaskUtility::AddMask(std::vector<float>& data, std::vector<int>& rectCounter, IMultiMask& mask) {
  auto sprite = mask.Sprite();
  if (!sprite) return false;
  int step = Step(mask.Type());
  int header = Header(data);
  int rects = static_cast<int>(rectCounter.size());
  int table = static_cast<int>(data.size()) - 4 * rects;
  // The gap between records and table must hold a whole record: 35 hard masks sharing one
  // rectangle end at 246 while the table starts at 252, so a 36th does not fit in 256 floats.
  if (table - header < step) return false;
  RectValues rect = RectOf(*sprite);
  int id = 0;
  for (int k = rects; k >= 1 && id == 0; --k)
    if (RectAt(data, k) == rect) id = k;
  if (id == 0) {
    // A new rectangle needs four more floats. Both room checks come before any write, so a failed
    // call leaves everything unchanged and can be repeated after Expand.
    if (table - header < step + 4) return false;
    rectCounter.push_back(0);
    id = rects + 1;
    WriteRect(data, id, rect);
  }
  ++rectCounter[id - 1];
  mask.SetDataIndex(header);
  data[header + 5] = static_cast<float>(id);
  data[0] = static_cast<float>(header + step);
  return true;
}

void MultiMaskUtility::RemoveMask(MaskList& masks, std::vector<float>& data, std::vector<int>& rectCounter,
                                  IMultiMask& mask) {
  int step = Step(mask.Type());
  int d = mask.DataIndex();
  int header = Header(data);
  // Records are packed from float 1, so the index gives the list position: for a hard mask at 15,
  // (15 - 1) / 7 = 2, the third in the list.
  size_t position = static_cast<size_t>((d - 1) / step);
  if (d < 1 || d + step > header || position >= masks.size() || masks[position] != &mask) {
    engine::Log::Error("multi-mask: removing a mask that is not in its data");
    return;
  }
  masks.erase(masks.begin() + static_cast<std::ptrdiff_t>(position));
  // Later records slide down by one step below, so their masks' indices drop by the same amount.
  for (size_t i = position; i < masks.size(); ++i) masks[i]->SetDataIndex(masks[i]->DataIndex() - step);
  // Read before the copy that overwrites this record.
  int id = static_cast<int>(data[d + 5]);
  std::copy(data.begin() + d + step, data.begin() + header, data.begin() + d);
  header -= step;
  data[0] = static_cast<float>(header);
  // Other masks may still use the rectangle; its table slot is freed only when the count reaches
  // zero.
  if (id < 1 || id > static_cast<int>(rectCounter.size()) || --rectCounter[id - 1] > 0) return;
  int newest = static_cast<int>(rectCounter.size());
  // Ids must stay contiguous, so the newest rectangle takes over the freed id and the records
  // naming it are changed: with ids 1 to 3, freeing 1 turns each 3 into 1.
  if (id != newest) {
    WriteRect(data, id, RectAt(data, newest));
    rectCounter[id - 1] = rectCounter[newest - 1];
    int left = rectCounter[newest - 1];
    // The id is the sixth float of a record, so the first one sits at 1 + 5 = 6; the count lets
    // the scan stop at the last user.
    for (int at = 6; at < header && left > 0; at += step) {
      if (static_cast<int>(data[at]) == newest) {
        data[at] = static_cast<float>(id);
        --left;
      }
    }
  }
  WriteRect(data, newest, {{0, 0, 0, 0}});
  rectCounter.pop_back();
}

void MultiMaskUtility::UpdateState(const MaskList& masks, std::vector<float>& data, bool isHard) {
  UpdateTransform(masks, data);
  if (isHard) UpdateAlphaCutoff(masks, data);
}

// Writes floats 0 to 4 of a record; the rectangle id in float 5 stays as AddMask or RemoveMask
// left it.
void MultiMaskUtility::UpdateTransform(const MaskList& masks, std::vector<float>& data) {
  ForEachRecord(masks, data, [](IMultiMask&, engine::Transform& t, engine::Sprite& s, float* record) {
    WritePosition(t, record);
    record[2] = MaskUtility::AngleRad(&t);
    WriteScale(t, s, record);
  });
}

void MultiMaskUtility::UpdatePosition(const MaskList& masks, std::vector<float>& data) {
  ForEachRecord(masks, data, [](IMultiMask&, engine::Transform& t, engine::Sprite&, float* r) { WritePosition(t, r); });
}

void MultiMaskUtility::UpdateScale(const MaskList& masks, std::vector<float>& data) {
  ForEachRecord(masks, data, [](IMultiMask&, engine::Transform& t, engine::Sprite& s, float* r) { WriteScale(t, s, r); });
}

void MultiMaskUtility::UpdateRotation(const MaskList& masks, std::vector<float>& data) {
  ForEachRecord(masks, data,
                [](IMultiMask&, engine::Transform& t, engine::Sprite&, float* r) { r[2] = MaskUtility::AngleRad(&t); });
}

void MultiMaskUtility::UpdateAlphaCutoff(const MaskList& masks, std::vector<float>& data) {
  ForEachRecord(masks, data, [](IMultiMask& m, engine::Transform&, engine::Sprite&, float* r) {
    // For a soft mask, float 6 lies outside its own record, in the next one or past the header.
    if (MultiMaskUtility::IsHard(m.Type())) r[6] = m.AlphaCutoff();
  });
}

}  // namespace game
