#include "client/soft_raster.h"

#include <algorithm>
#include <cstdlib>

namespace client {
namespace {

// Positions in half pixels, as SDL keeps them (one fixed-point bit).
struct Fixed {
  std::int64_t x = 0, y = 0;
};

Fixed ToFixed(SDL_FPoint p) {
  // SDL cuts each vertex to a whole pixel before it rasterises.
  const float x = std::clamp(p.x, -1e6f, 1e6f), y = std::clamp(p.y, -1e6f, 1e6f);
  return {static_cast<std::int64_t>(static_cast<int>(x)) * 2, static_cast<std::int64_t>(static_cast<int>(y)) * 2};
}

std::int64_t Cross(Fixed a, Fixed b, std::int64_t cx, std::int64_t cy) {
  return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

bool IsTopLeft(Fixed a, Fixed b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
  std::int64_t q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}

// floor(n / t) for n growing by `step` a row, kept exactly without dividing.
struct SteppedQuotient {
  std::int64_t q = 0, rem = 0, t = 1, stepQ = 0, stepRem = 0;
  void Start(std::int64_t n, std::int64_t divisor, std::int64_t step) {
    t = divisor;
    q = FloorDiv(n, t);
    rem = n - q * t;
    stepQ = FloorDiv(step, t);
    stepRem = step - stepQ * t;
  }
  void Next() {
    q += stepQ;
    rem += stepRem;
    if (rem >= t) {
      rem -= t;
      ++q;
    }
  }
};

// One edge along the rows: inside where k - s * (2x + 1) + bias >= 0, with
// k growing by `rowStep` a row. Solved for x, that is x <= floor((k + bias -
// s) / 2s) when s > 0 and x >= the ceiling when s < 0.
struct Edge {
  std::int64_t k = 0, s = 0, rowStep = 0;
  int bias = 0;
  SteppedQuotient bound;
};

std::uint32_t Pack(int r, int g, int b, int a) {
  return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
         static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

// `src` (straight alpha) over the pixel at `dst`.
inline void Blend(std::uint32_t* dst, std::uint32_t src) {
  const std::uint32_t sa = src >> 24;
  if (sa == 0) return;
  if (sa == 255) {
    *dst = src;
    return;
  }
  const std::uint32_t d = *dst, da = d >> 24;
  if (da == 0) {
    *dst = src;
    return;
  }
  const std::uint32_t sr = src >> 16 & 255, sg = src >> 8 & 255, sb = src & 255;
  const std::uint32_t dr = d >> 16 & 255, dg = d >> 8 & 255, db = d & 255;
  if (da == 255) {
    // SDL's blend of a translucent pixel onto an opaque one, to the bit.
    const std::uint32_t ia = 255 - sa;
    *dst = Pack(static_cast<int>((sr * sa >> 8) + (dr * ia >> 8)), static_cast<int>((sg * sa >> 8) + (dg * ia >> 8)),
                static_cast<int>((sb * sa >> 8) + (db * ia >> 8)), 255);
    return;
  }
  // Translucent over translucent: straight-alpha "over".
  const float keep = static_cast<float>(da * (255 - sa));  // destination weight, x255
  const float own = static_cast<float>(sa * 255);
  const float outA255 = own + keep;
  const float inverse = 1.f / outA255;
  auto mix = [&](std::uint32_t s, std::uint32_t dc) {
    return static_cast<int>((static_cast<float>(s) * own + static_cast<float>(dc) * keep) * inverse + 0.5f);
  };
  *dst = Pack(mix(sr, dr), mix(sg, dg), mix(sb, db), static_cast<int>(outA255 * (1.f / 255) + 0.5f));
}

void FillOne(const PixelLayer& layer, const SDL_Vertex& v0, const SDL_Vertex& v1, const SDL_Vertex& v2) {
  const Fixed d[3] = {ToFixed(v0.position), ToFixed(v1.position), ToFixed(v2.position)};
  const SDL_Color c[3] = {v0.color, v1.color, v2.color};
  std::int64_t area = Cross(d[0], d[1], d[2].x, d[2].y);
  if (area == 0) return;
  const bool clockwise = area > 0;
  const std::int64_t sign = clockwise ? 1 : -1;
  area = std::llabs(area);

  const std::int64_t minX = std::min({d[0].x, d[1].x, d[2].x}) / 2, maxX = std::max({d[0].x, d[1].x, d[2].x}) / 2;
  const std::int64_t minY = std::min({d[0].y, d[1].y, d[2].y}) / 2, maxY = std::max({d[0].y, d[1].y, d[2].y}) / 2;
  const std::int64_t left = std::max<std::int64_t>(minX, layer.originX);
  const std::int64_t right = std::min<std::int64_t>(maxX, layer.originX + layer.width);  // exclusive
  const std::int64_t top = std::max<std::int64_t>(minY, layer.originY);
  const std::int64_t bottom = std::min<std::int64_t>(maxY, layer.originY + layer.height);
  if (left >= right || top >= bottom) return;

  // Edge i is opposite vertex i and weighs that vertex's colour.
  const Fixed* ea[3] = {&d[1], &d[2], &d[0]};
  const Fixed* eb[3] = {&d[2], &d[0], &d[1]};
  int bias[3];
  for (int i = 0; i < 3; ++i) bias[i] = IsTopLeft(*ea[i], *eb[i], clockwise) ? 0 : -1;

  const bool uniform = c[0].r == c[1].r && c[0].g == c[1].g && c[0].b == c[1].b && c[0].a == c[1].a &&
                       c[1].r == c[2].r && c[1].g == c[2].g && c[1].b == c[2].b && c[1].a == c[2].a;
  const std::uint32_t flat = Pack(c[0].r, c[0].g, c[0].b, c[0].a);
  if (uniform && c[0].a == 0) return;
  const double inverse = 1.0 / static_cast<double>(area);

  Edge e[3];
  for (int i = 0; i < 3; ++i) {
    const Fixed a = *ea[i], b = *eb[i];
    Edge& edge = e[i];
    edge.s = sign * (b.y - a.y);
    edge.k = sign * ((b.x - a.x) * (2 * top + 1 - a.y) + (b.y - a.y) * a.x);
    edge.rowStep = sign * (b.x - a.x) * 2;
    edge.bias = bias[i];
    if (edge.s > 0) {
      edge.bound.Start(edge.k + edge.bias - edge.s, 2 * edge.s, edge.rowStep);
    } else if (edge.s < 0) {
      const std::int64_t t = -2 * edge.s;
      edge.bound.Start(edge.s - edge.k - edge.bias + t - 1, t, -edge.rowStep);
    }
  }
  for (std::int64_t y = top; y < bottom; ++y) {
    if (y > top) {
      for (Edge& edge : e) {
        edge.k += edge.rowStep;
        if (edge.s != 0) edge.bound.Next();
      }
    }
    std::int64_t lo = left, hi = right - 1;
    for (const Edge& edge : e) {
      if (edge.s > 0)
        hi = std::min(hi, edge.bound.q);
      else if (edge.s < 0)
        lo = std::max(lo, edge.bound.q);
      else if (edge.k + edge.bias < 0)
        lo = hi + 1;
    }
    if (lo > hi) continue;
    std::uint32_t* row = layer.pixels + (y - layer.originY) * layer.pitch - layer.originX;
    if (uniform) {
      if (c[0].a == 255) {
        std::fill(row + lo, row + hi + 1, flat);
      } else {
        for (std::int64_t x = lo; x <= hi; ++x) Blend(row + x, flat);
      }
      continue;
    }
    // Each channel's weighted sum w0 c0 + w1 c1 + w2 c2 steps by a constant
    // per pixel; SDL divides it by the area, truncating.
    std::int64_t sum[4] = {0, 0, 0, 0}, step[4] = {0, 0, 0, 0};
    for (int i = 0; i < 3; ++i) {
      const std::int64_t w = e[i].k - e[i].s * (2 * lo + 1), dw = -2 * e[i].s;
      const std::int64_t ch[4] = {c[i].r, c[i].g, c[i].b, c[i].a};
      for (int k = 0; k < 4; ++k) {
        sum[k] += w * ch[k];
        step[k] += dw * ch[k];
      }
    }
    for (std::int64_t x = lo; x <= hi; ++x) {
      int v[4];
      for (int k = 0; k < 4; ++k) {
        v[k] = static_cast<int>((static_cast<double>(sum[k]) + 0.5) * inverse);
        sum[k] += step[k];
      }
      Blend(row + x, Pack(v[0], v[1], v[2], v[3]));
    }
  }
}

}  // namespace

void FillTriangles(const PixelLayer& layer, std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
  if (!layer.pixels || layer.width <= 0 || layer.height <= 0) return;
  const int n = static_cast<int>(vertices.size());
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    FillOne(layer, vertices[a], vertices[b], vertices[c]);
  }
}

}  // namespace client
