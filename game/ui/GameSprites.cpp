#include "ui/GameSprites.hpp"

#include <algorithm>
#include <cmath>
#include <map>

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

float SampleSdf(const Font& font, const FontGlyph& g, float bx, float by) {
  // Bilinear sample inside the glyph's quad; outside it reads as far away.
  const float x = bx - 0.5f, y = by - 0.5f;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  auto at = [&](int px, int py) -> float {
    if (px < 0 || py < 0 || px >= g.width || py >= g.height) return 0.0f;
    return font.AtlasPixels()[static_cast<size_t>((g.atlasY + py) * font.AtlasWidth() + g.atlasX + px)] / 255.0f;
  };
  const float top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
  const float bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
  return top * (1 - fy) + bottom * fy;
}

// A white digit with a dark rim and a soft outer glow; the image's colour tints the digit.
bool DrawDigit(char32_t c, Align align, Image& picture) {
  Font* font = ui::UIFont::Get(true);
  if (!font) return false;
  const int zero = font->GlyphFor(U'0');
  const float digitHeight = static_cast<float>(font->Glyph(zero).height - 2 * font->Settings().padding);
  const FontGlyph g = font->Glyph(font->GlyphFor(c));
  const float pad = static_cast<float>(font->Settings().padding);
  const float scale = kHeight * 0.78f / std::max(1.0f, digitHeight);  // texture pixels per base pixel
  const float inkWidth = (g.width - 2 * pad) * scale;
  const float margin = 10.0f;
  float left = (kWidth - inkWidth) * 0.5f;
  if (align == Align::Left) left = margin;
  if (align == Align::Right) left = kWidth - margin - inkWidth;
  const float top = (kHeight - digitHeight * scale) * 0.5f;
  const float toPixels = font->SdfUnitsToBasePixels() * scale;

  picture = Image(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const float bx = (x + 0.5f - left) / scale + pad, by = (y + 0.5f - top) / scale + pad;
      const float d = (SampleSdf(*font, g, bx, by) - Font::SdfEdgeValue()) * toPixels;  // > 0 inside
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

// The digit's pixels are drawn when the texture is first uploaded, never without GL.
std::shared_ptr<ui::Sprite> DigitSprite(char32_t c, Align align, const std::string& name) {
  if (!ui::UIFont::Get(true)) return nullptr;
  auto s = std::make_shared<ui::Sprite>();
  s->name = name;
  s->width = kWidth;
  s->height = kHeight;
  s->texture = Texture::FromSource(kWidth, kHeight, [c, align](Image& out) { return DrawDigit(c, align, out); },
                                   TextureSampling{}, name);
  // Drawn and sent in the frames after start-up rather than by the frame of the first combo;
  // on this thread, as drawing reads the font.
  RenderAssets::UploadAhead(s->texture, false);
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
