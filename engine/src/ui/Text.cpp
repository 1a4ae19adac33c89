#include "engine/ui/Text.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/core/Resources.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Font.hpp"

namespace engine::ui {
namespace {

// One texture per font, holding the atlas as baked. A distance field is turned into coverage by
// the renderer's text shader, with the ramp each text's vertices carry: the slope of the edge in
// screen pixels per base pixel, in half-octave steps.
struct FontState {
  std::unique_ptr<Font> font;
  bool tried = false;
  std::shared_ptr<Texture> texture;
  uint64_t version = ~0ull;
};

FontState& State(bool bold) {
  static FontState s[2];
  return s[bold ? 1 : 0];
}

// The atlas as the shader samples it, made from the font's own atlas when the texture is
// uploaded, so no second copy of the pixels stays on the CPU. An atlas only grows downwards, so
// the rows a texture was made for are still there when it uploads later.
const Texture* AtlasTexture(Font& font, bool bold) {
  FontState& st = State(bold);
  if (st.version != font.AtlasVersion()) {
    Font* f = &font;
    auto source = [f](int width, int height, std::vector<uint8_t>& out) {
      const auto& src = f->AtlasPixels();
      const size_t n = static_cast<size_t>(width) * height;
      if (f->AtlasWidth() != width || src.size() < n) return false;
      out.assign(src.begin(), src.begin() + static_cast<std::ptrdiff_t>(n));
      return true;
    };
    // The same texture object stays: draws queued earlier this frame point at it.
    if (st.texture) st.texture->Resupply(font.AtlasWidth(), font.AtlasHeight());
    else st.texture = Texture::FromSourceR8(font.AtlasWidth(), font.AtlasHeight(), source, {}, font.Name());
    st.version = font.AtlasVersion();
  }
  return st.texture.get();
}

// Coverage = clamp((sample - edge) * slope + 0.5) as sample * x + y; none for a coverage atlas.
glm::vec2 Ramp(const Font& font, float screenPerBase) {
  if (font.Mode() == FontAtlasMode::Coverage) return glm::vec2(0.0f);
  const int step = std::clamp(static_cast<int>(std::lround(2.0f * std::log2(std::max(screenPerBase, 1e-3f)))), -10, 6);
  const float k = std::exp2(static_cast<float>(step) * 0.5f) * font.SdfUnitsToBasePixels();
  return {k, 0.5f - Font::SdfEdgeValue() * k};
}

}  // namespace

const char* UIFont::ResourcePath(bool bold) { return bold ? "Fonts/DejaVuSans-Bold" : "Fonts/DejaVuSans"; }

Font* UIFont::Get(bool bold) {
  FontState& st = State(bold);
  if (!st.tried) {
    st.tried = true;
    const std::string path = Resources::FilePath(ResourcePath(bold), ".ttf");
    st.font = Font::LoadFromFile(path);
    if (!st.font) Debug::LogWarning("UI font " + path + " did not load; texts stay empty (is the assets root right?)");
  }
  return st.font.get();
}

void UIFont::Reset() {
  for (bool b : {false, true}) {
    State(b).font.reset();
    State(b).texture.reset();
    State(b).version = ~0ull;
    State(b).tried = false;
  }
}

bool Text::LayoutFor(Vector2 size) {
  Font* font = UIFont::Get(bold);
  if (!font) {
    layout_ = {};
    return false;
  }
  if (laidText_ == text && laidSize_ == fontSize && laidRect_ == size && laidAlign_ == alignment && laidBold_ == bold &&
      laidWrap_ == wrap && laidOverflow_ == overflow && laidSpacing_ == lineSpacing && laidAtlas_ == font->AtlasVersion())
    return true;
  TextLayoutSettings s;
  s.fontSize = fontSize;
  s.width = size.x;
  s.height = size.y;
  const int a = static_cast<int>(alignment);
  s.alignH = static_cast<TextAlignH>(a % 3);
  s.alignV = static_cast<TextAlignV>(a / 3);
  s.wrap = wrap;
  s.overflow = overflow;
  s.lineSpacing = lineSpacing;
  TextLayout::Layout(*font, text, s, layout_);
  laidText_ = text;
  laidSize_ = fontSize;
  laidRect_ = size;
  laidAlign_ = alignment;
  laidBold_ = bold;
  laidWrap_ = wrap;
  laidOverflow_ = overflow;
  laidSpacing_ = lineSpacing;
  // Laying out may bake glyphs and so move every UV: the atlas version after it is the one the
  // quads belong to.
  laidAtlas_ = font->AtlasVersion();
  ++layoutSerial_;
  return true;
}

const TextLayoutResult& Text::Layout() {
  LayoutFor(gameObject() ? RectTransform::NodeOf(gameObject()).size : Vector2(0.0f));
  return layout_;
}

float Text::preferredWidth() { return Layout().width; }
float Text::preferredHeight() { return Layout().height; }

void Text::Prepare(const RectNode& node) { LayoutFor(node.size); }

void Text::Draw(UIDrawContext& context, const RectNode& node) {
  if (text.empty() || DrawColor().a <= 0.0f) return;
  if (!LayoutFor(node.size) || layout_.quads.empty()) return;
  Font* font = UIFont::Get(bold);
  Made now;
  now.node = node;
  now.colour = DrawColor();
  now.layout = layoutSerial_;
  now.font = font;
  now.texture = AtlasTexture(*font, bold);
  now.targetHeight = context.height;
  if (!keptValid_ || !(now == made_)) {
    const Rect local = node.LocalRect();
    const float screenPerBase = fontSize * std::max(std::fabs(node.scale.x), std::fabs(node.scale.y)) /
                                font->Settings().basePixelSize;
    const glm::vec2 ramp = Ramp(*font, screenPerBase);
    kept_.clear();
    kept_.reserve(layout_.quads.size() * 6);
    for (const TextGlyphQuad& q : layout_.quads) {
      const Vector2 a = node.LocalToScreen({local.xMin + q.x0, local.yMax - q.y1});
      const Vector2 b = node.LocalToScreen({local.xMin + q.x1, local.yMax - q.y0});
      // The layout's v runs down from the atlas's top row; the texture's runs up.
      UIDrawContext::AddQuad(kept_, {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)},
                             {q.u0, 1.0f - q.v1, q.u1, 1.0f - q.v0}, now.colour);
    }
    for (UIVertex& vertex : kept_) vertex.ramp = ramp;
    context.Flip(kept_);
    made_ = now;
    keptValid_ = true;
    ++context.graphicsRebuilt;
  }
  context.Submit(kept_, now.texture, UITextureMode::AlphaOnly);
}

void Text::Load(const nlohmann::json& entry, PrefabContext& context) {
  LoadGraphic(entry, context);
  context.Read(entry, "text", text);
  context.Read(entry, "fontSize", fontSize);
  context.Read(entry, "bold", bold);
  context.Read(entry, "wrap", wrap);
  context.Read(entry, "lineSpacing", lineSpacing);
  std::string s;
  if (context.Read(entry, "alignment", s)) {
    static const char* kNames[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                   "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    auto it = std::find_if(std::begin(kNames), std::end(kNames), [&](const char* n) { return s == n; });
    if (it == std::end(kNames)) context.Error("Text \"alignment\" must be UpperLeft … LowerRight, not \"" + s + "\"");
    else alignment = static_cast<TextAnchor>(it - std::begin(kNames));
  }
  if (context.Read(entry, "overflow", s)) {
    if (s == "overflow") overflow = TextOverflow::Overflow;
    else if (s == "truncate") overflow = TextOverflow::Truncate;
    else if (s == "ellipsis") overflow = TextOverflow::Ellipsis;
    else context.Error("Text \"overflow\" must be \"overflow\", \"truncate\" or \"ellipsis\", not \"" + s + "\"");
  }
}

}  // namespace engine::ui
