/*
 * Turns a closed path into convex pieces with a capped number of vertices. Decompose first cleans
 * the path into a counter-clockwise outline, which the turn and triangle tests rely on. An outline
 * that is already convex and small enough is returned as one piece; others are cut into triangles
 * and joined again where the result stays convex and within the cap. Until the end, pieces are
 * lists of indices into the cleaned points, so shared edges are found by comparing integers.
 */
#include "engine/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
using Poly = std::vector<int>;  // indices into the cleaned path

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Tolerance for "on the line", relative to the size of the polygon.
float Tolerance(const std::vector<Vec2>& p) {
  // Needs at least one point. The tolerance grows with the square of the extent because a cross
  // product is an area: an outline 10 units wide gets 1e-5.
  Vec2 mn = p[0], mx = p[0];
  for (Vec2 v : p) {
    mn = Vec2::Min(mn, v);
    mx = Vec2::Max(mx, v);
  }
  float extent = std::max(mx.x - mn.x, mx.y - mn.y);
  return extent * extent * 1e-7f;
}

// Expects a, b, c counter-clockwise; the negative margin takes in points on an edge or just
// outside it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float eps) {
  return Cross(a, b, p) >= -eps && Cross(b, c, p) >= -eps && Cross(c, a, p) >= -eps;
}

std::vector<Poly> EarClip(const std::vector<Vec2>& pts) {
  std::vector<Poly> tris;
  std::vector<int> idx(pts.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
  float eps = Tolerance(pts);
  // Each pass removes exactly one index, ear or not, so the loop ends.
  while (idx.size() > 3) {
    size_t n = idx.size();
    bool clipped = false;
    for (size_t i = 0; i < n && !clipped; ++i) {
      int a = idx[(i + n - 1) % n], b = idx[i], c = idx[(i + 1) % n];
      if (Cross(pts[a], pts[b], pts[c]) <= eps) continue;  // reflex or flat
      bool empty = true;
      for (int o : idx) {
        // An outline touching itself has separate indices at the same position; without the
        // position checks, such a twin would block the ear.
        if (o == a || o == b || o == c || pts[o] == pts[a] || pts[o] == pts[b] || pts[o] == pts[c]) continue;
        // A vertex on the triangle's edge counts as inside: the cut would run through it.
        if (InTriangle(pts[o], pts[a], pts[b], pts[c], eps)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      tris.push_back({a, b, c});
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
    }
    // No ear: the path crosses itself. Cut the flattest corner and go on, so a bad path
    // still gives shapes instead of nothing.
    if (!clipped) {
      size_t best = 0;
      float bestCross = -1e30f;
      for (size_t i = 0; i < n; ++i) {
        float c = Cross(pts[idx[(i + n - 1) % n]], pts[idx[i]], pts[idx[(i + 1) % n]]);
        if (c > bestCross) {
          bestCross = c;
          best = i;
        }
      }
      // The corner is dropped even when it is too thin to give a triangle.
      if (bestCross > eps) tris.push_back({idx[(best + n - 1) % n], idx[best], idx[(best + 1) % n]});
      idx.erase(idx.begin() + static_cast<long>(best));
    }
  }
  if (idx.size() == 3 && Cross(pts[idx[0]], pts[idx[1]], pts[idx[2]]) > eps) tris.push_back(idx);
  return tris;
}

bool ConvexIndices(const std::vector<Vec2>& pts, const Poly& p, float eps) {
  size_t n = p.size();
  for (size_t i = 0; i < n; ++i)
    if (Cross(pts[p[i]], pts[p[(i + 1) % n]], pts[p[(i + 2) % n]]) < -eps) return false;
  return true;
}

// Joins p and q across their shared edge, or returns an empty polygon.
Poly Join(const Poly& p, const Poly& q) {
  size_t n = p.size(), m = q.size();
  for (size_t i = 0; i < n; ++i) {
    int u = p[i], v = p[(i + 1) % n];
    for (size_t j = 0; j < m; ++j) {
      // Both polygons run counter-clockwise, so their shared edge runs in opposite directions.
      // Joining {0,1,2} and {0,2,3} meets at u=2, v=0 and gives {0,1,2,3}.
      if (q[j] != v || q[(j + 1) % m] != u) continue;
      Poly out;
      for (size_t k = 0; k < n; ++k) out.push_back(p[(i + 1 + k) % n]);  // v ... u
      for (size_t k = 2; k < m; ++k) out.push_back(q[(j + k) % m]);      // after u, before v
      return out;
    }
  }
  return {};
}

void Merge(const std::vector<Vec2>& pts, std::vector<Poly>& polys, size_t maxVertices) {
  float eps = Tolerance(pts);
  // Greedy: the search starts over after each join, since the grown polygon may now fit one that
  // was passed over before.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < polys.size() && !merged; ++i)
      for (size_t j = i + 1; j < polys.size() && !merged; ++j) {
        // The two shared vertices count once: two triangles make 3 + 3 - 2 = 4 vertices.
        if (polys[i].size() + polys[j].size() - 2 > maxVertices) continue;
        Poly joined = Join(polys[i], polys[j]);
        if (joined.empty() || !ConvexIndices(pts, joined, eps)) continue;
        polys[i] = std::move(joined);
        polys.erase(polys.begin() + static_cast<long>(j));
        merged = true;
      }
  }
}
}  // namespace

// Positive for counter-clockwise, negative for clockwise, zero for an empty list.
float ConvexDecomposition::SignedArea(const std::vector<Vec2>& p) {
  float a = 0.0f;
  for (size_t i = 0; i < p.size(); ++i) a += Vec2::Cross(p[i], p[(i + 1) % p.size()]);
  return 0.5f * a;
}

std::vector<Vec2> ConvexDecomposition::Clean(const std::vector<Vec2>& path) {
  std::vector<Vec2> pts;
  for (Vec2 v : path) {
    if (!v.IsFinite()) return {};
    // Measured from the last point kept, not the last one read, so a run of tiny steps is thinned
    // instead of lost.
    if (pts.empty() || (v - pts.back()).sqrMagnitude() > 1e-12f) pts.push_back(v);
  }
  while (pts.size() > 1 && (pts.front() - pts.back()).sqrMagnitude() <= 1e-12f) pts.pop_back();
  if (pts.size() < 3) return {};
  float eps = Tolerance(pts);
  for (bool removed = true; removed && pts.size() >= 3;) {
    removed = false;
    for (size_t i = 0; i < pts.size(); ++i) {
      size_t n = pts.size();
      // Dropping a corner changes its neighbours' angles, so the scan restarts. This also removes
      // spikes that double back on themselves.
      if (std::fabs(Cross(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n])) <= eps) {
        pts.erase(pts.begin() + static_cast<long>(i));
        removed = true;
        break;
      }
    }
  }
  if (pts.size() < 3) return {};
  if (SignedArea(pts) < 0.0f) std::reverse(pts.begin(), pts.end());
  return pts;
}

bool ConvexDecomposition::IsConvex(const std::vector<Vec2>& ccw) {
  Poly all(ccw.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  return ConvexIndices(ccw, all, Tolerance(ccw));
}

std::vector<std::vector<Vec2>> ConvexDecomposition::Decompose(const std::vector<Vec2>& path, int maxVertices) {
  std::vector<Vec2> pts = Clean(path);
  if (pts.empty()) return {};
  size_t cap = static_cast<size_t>(std::max(3, maxVertices));
  std::vector<Poly> polys;
  // A convex outline above the cap still goes through cutting and merging.
  if (pts.size() <= cap && IsConvex(pts)) {
    polys.push_back({});
    for (size_t i = 0; i < pts.size(); ++i) polys.back().push_back(static_cast<int>(i));
  } else {
    polys = EarClip(pts);
    Merge(pts, polys, cap);
  }
  std::vector<std::vector<Vec2>> out;
  for (const Poly& p : polys) {
    out.emplace_back();
    for (int i : p) out.back().push_back(pts[i]);
  }
  return out;
}

}  // namespace engine
