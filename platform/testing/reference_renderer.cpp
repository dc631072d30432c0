/*
 * Draws textured quads with SDL's renderer in a window of its own. Open creates the window and
 * renderer that the other calls draw with. CreateTexture adds each texture to a list in the owned
 * State, and its position in that list is its handle. DrawQuads turns corner arrays into indexed
 * SDL geometry, using buffers that State keeps between calls.
 */
#include "platform/testing/reference_renderer.h"

#include <SDL.h>

namespace platform {

struct ReferenceRenderer::State {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::vector<SDL_Texture*> textures;
  std::vector<SDL_Vertex> scratch;
  std::vector<int> indices;
  SDL_RendererInfo info{};
  bool video = false;
};

ReferenceRenderer::ReferenceRenderer() : state_(new State) {}

// Frees in reverse order of creation: the textures before their renderer, and the renderer before
// its window; video is quit only if Open started it.
ReferenceRenderer::~ReferenceRenderer() {
  for (SDL_Texture* t : state_->textures) SDL_DestroyTexture(t);
  if (state_->renderer) SDL_DestroyRenderer(state_->renderer);
  if (state_->window) SDL_DestroyWindow(state_->window);
  if (state_->video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  delete state_;
}

bool ReferenceRenderer::Open(int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // Set at once, so the destructor balances the init even when a later step of Open fails.
  state_->video = true;
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  state_->window = SDL_CreateWindow("SDL renderer", SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, width, height, 0);
  if (!state_->window) return false;
  state_->renderer = SDL_CreateRenderer(state_->window, -1, SDL_RENDERER_ACCELERATED);
  // Falls back to any renderer SDL offers, software included, when no accelerated one exists.
  if (!state_->renderer) state_->renderer = SDL_CreateRenderer(state_->window, -1, 0);
  if (!state_->renderer) return false;
  SDL_GetRendererInfo(state_->renderer, &state_->info);
  return true;
}

const char* ReferenceRenderer::Name() const {
  // info starts zeroed, so before a successful Open the name is null and "none" is returned.
  return state_->info.name ? state_->info.name : "none";
}

int ReferenceRenderer::CreateTexture(int width, int height, const uint32_t* pixels) {
  SDL_Texture* t = SDL_CreateTexture(state_->renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STATIC, width, height);
  if (!t) return -1;
  SDL_UpdateTexture(t, nullptr, pixels, width * 4);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  state_->textures.push_back(t);
  return static_cast<int>(state_->textures.size()) - 1;
}

void ReferenceRenderer::Clear(uint32_t argb) {
  SDL_SetRenderDrawColor(state_->renderer, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF,
                         argb & 0xFF, (argb >> 24) & 0xFF);
  SDL_RenderClear(state_->renderer);
}

void ReferenceRenderer::DrawQuads(int texture, bool additive,
                                  const ReferenceVertex* corners, int quads) {
  // An unknown texture index, or a quad count of zero or less, draws nothing.
  if (texture < 0 || texture >= static_cast<int>(state_->textures.size()) || quads <= 0)
    return;
  SDL_Texture* t = state_->textures[static_cast<size_t>(texture)];
  SDL_SetTextureBlendMode(t, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  auto& out = state_->scratch;
  size_t count = static_cast<size_t>(quads) * 4;
  out.resize(count);
  for (size_t i = 0; i < count; i++) {
    const ReferenceVertex& v = corners[i];
    SDL_Vertex& s = out[i];
    s.position = {v.x, v.y};
    s.color = {static_cast<Uint8>(v.color >> 16), static_cast<Uint8>(v.color >> 8),
               static_cast<Uint8>(v.color), static_cast<Uint8>(v.color >> 24)};
    s.tex_coord = {v.u, v.v};
  }
  auto& idx = state_->indices;
  // The index list only grows, and each quad's six indices are the same on every call, so indices
  // built earlier for more quads stay valid. Quad n gets triangles (4n, 4n+1, 4n+2) and (4n+2,
  // 4n+3, 4n); two quads give 0 1 2 2 3 0 4 5 6 6 7 4.
  while (idx.size() < static_cast<size_t>(quads) * 6) {
    int n = static_cast<int>(idx.size() / 6) * 4;
    for (int k : {n, n + 1, n + 2, n + 2, n + 3, n}) idx.push_back(k);
  }
  SDL_RenderGeometry(state_->renderer, t, out.data(), static_cast<int>(count), idx.data(),
                     quads * 6);
}

void ReferenceRenderer::Present() { SDL_RenderPresent(state_->renderer); }

void ReferenceRenderer::Finish() {
  // Reading one pixel back waits for everything drawn before it.
  uint32_t pixel = 0;
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(state_->renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}

}  // namespace platform
