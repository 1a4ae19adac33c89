#include "ui/GameSprites.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Debug.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/Text.hpp"

using namespace engine;

namespace {

constexpr int kWidth = 96, kHeight = 128;  // texture pixels of one digit cell

enum class Align { Centre, Left, Right };

// What drawing a digit reads of the bold font, copied on the thread that owns the font so the
// drawing may run on any thread.
struct DigitInk {
  int width = 0, height = 0;  // the glyph's quad in atlas pixels, padding included
  float pad = 0, digitHeight = 0, toBasePixels = 0;
  std::vector<uint8_t> sdf;  // the quad's distance field, top row first
};

std::shared_ptr<const DigitInk> CopyInk(char32_t c) {
  Font* font = ui::UIFont::Get(true);
  if (!font) return nullptr;
  auto ink = std::make_shared<DigitInk>();
  const int zero = font->GlyphFor(U'0');
  ink->digitHeight = static_cast<float>(font->Glyph(zero).height - 2 * font->Settings().padding);
  const FontGlyph g = font->Glyph(font->GlyphFor(c));
  ink->width = g.width;
  ink->height = g.height;
  ink->pad = static_cast<float>(font->Settings().padding);
  ink->toBasePixels = font->SdfUnitsToBasePixels();
  const std::vector<uint8_t>& atlas = font->AtlasPixels();
  ink->sdf.resize(static_cast<size_t>(g.width) * static_cast<size_t>(std::max(g.height, 0)));
  for (int y = 0; y < g.height; ++y)
    std::copy_n(atlas.begin() + static_cast<ptrdiff_t>((g.atlasY + y) * font->AtlasWidth() + g.atlasX), g.width,
                ink->sdf.begin() + static_cast<ptrdiff_t>(y * g.width));
  return ink;
}

float SampleSdf(const DigitInk& ink, float bx, float by) {
  // Bilinear sample inside the glyph's quad; outside it reads as far away.
  const float x = bx - 0.5f, y = by - 0.5f;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  auto at = [&](int px, int py) -> float {
    if (px < 0 || py < 0 || px >= ink.width || py >= ink.height) return 0.0f;
    return ink.sdf[static_cast<size_t>(py * ink.width + px)] / 255.0f;
  };
  const float top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
  const float bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
  return top * (1 - fy) + bottom * fy;
}

// A white digit with a dark rim and a soft outer glow; the image's colour tints the digit.
bool DrawDigit(const DigitInk& ink, Align align, Image& picture) {
  const float pad = ink.pad;
  const float scale = kHeight * 0.78f / std::max(1.0f, ink.digitHeight);  // texture pixels per base pixel
  const float inkWidth = (ink.width - 2 * pad) * scale;
  const float margin = 10.0f;
  float left = (kWidth - inkWidth) * 0.5f;
  if (align == Align::Left) left = margin;
  if (align == Align::Right) left = kWidth - margin - inkWidth;
  const float top = (kHeight - ink.digitHeight * scale) * 0.5f;
  const float toPixels = ink.toBasePixels * scale;

  picture = Image(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const float bx = (x + 0.5f - left) / scale + pad, by = (y + 0.5f - top) / scale + pad;
      const float d = (SampleSdf(ink, bx, by) - Font::SdfEdgeValue()) * toPixels;  // > 0 inside
      const float fill = std::clamp(d + 0.5f, 0.0f, 1.0f);
      const float rim = std::clamp(d + 6.0f, 0.0f, 1.0f);
      const float glow = std::clamp(1.0f + d / 14.0f, 0.0f, 1.0f) * 0.35f;
      const float a = std::max(rim * 0.85f, glow);
      // Premultiplied mix of white fill over the dark rim, kept straight for the image shader.
      const float alpha = std::max(fill, a);
      const float white = alpha > 0 ? fill / alpha : 0.0f;
      picture.SetF(x, y, {white, white, white, alpha});
    }
  return true;
}

// The digit's pixels are drawn when the texture is first readied, never without GL.
std::shared_ptr<ui::Sprite> DigitSprite(char32_t c, Align align, const std::string& name) {
  const std::shared_ptr<const DigitInk> ink = CopyInk(c);
  if (!ink) return nullptr;
  auto s = std::make_shared<ui::Sprite>();
  s->name = name;
  s->width = kWidth;
  s->height = kHeight;
  s->texture = Texture::FromSource(kWidth, kHeight, [ink, align](Image& out) { return DrawDigit(*ink, align, out); },
                                   TextureSampling{}, name);
  // Drawn (on the texture queue's own thread: it reads only the copied ink) and sent in the
  // frames after start-up rather than by the frame of the first combo.
  RenderAssets::UploadAhead(s->texture, true);
  RenderSystem::Get().PrewarmUI(s->texture);
  return s;
}

}  // namespace

std::shared_ptr<ui::Sprite> GameSprites::Make(const std::string& name) {
  static std::map<std::string, std::shared_ptr<ui::Sprite>> made;
  if (auto it = made.find(name); it != made.end()) return it->second;
  const std::string prefix = "UI/ComboDigit";
  if (name.rfind(prefix, 0) != 0) return nullptr;
  const std::string rest = name.substr(prefix.size());
  std::shared_ptr<ui::Sprite> s;
  if (rest.size() == 1 && rest[0] >= '0' && rest[0] <= '9')
    s = DigitSprite(static_cast<char32_t>(rest[0]), Align::Centre, name);
  else if (rest == "OneLeft")
    s = DigitSprite(U'1', Align::Left, name);
  else if (rest == "OneRight")
    s = DigitSprite(U'1', Align::Right, name);
  else
    Debug::LogWarning("no game sprite \"" + name + "\"");
  made[name] = s;
  return s;
}

void GameSprites::Install() { ui::Sprite::SetMaker(&GameSprites::Make); }

std::shared_ptr<ui::Sprite> GameSprites::Get(const std::string& name) {
  if (auto s = Make(name)) return s;
  return ui::Sprite::Get(name);
}
