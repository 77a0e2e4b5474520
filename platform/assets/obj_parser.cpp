// The OBJ reader: one pass over the lines, vertices de-duplicated by their (position, uv, normal)
// index triple.
#include "platform/assets/obj_parser.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

#include "platform/core/number_text.h"

namespace engine {
namespace {

// Splits at runs of spaces and tabs, so doubled or leading blanks give no empty tokens. The tokens
// are views into `line` and last only as long as its text.
std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// Drops one leading plus sign before parsing. Infinities and NaN count as failures, which keeps
// them out of the positions, normals and texture coordinates.
bool ParseFloat(std::string_view s, float* out) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  return engine::ParseDecimal(s, out) && std::isfinite(*out);
}

// from_chars accepts a minus but not a plus, hence the strip. The whole token must be used up, so
// "3x" fails, as do an empty token and a number too large for the type.
bool ParseInt(std::string_view s, long long* out) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Resolves a 1-based or negative (relative) OBJ index against `count` items; -1 if invalid.
long long Resolve(long long index, std::size_t count) {
  // With 5 items, 1 gives 0 and 5 gives 4, while -1 gives 4 and -5 gives 0. Index 0 fits neither
  // test and is invalid, as are 6 and -6.
  if (index > 0 && static_cast<std::size_t>(index) <= count) return index - 1;
  if (index < 0 && static_cast<std::size_t>(-index) <= count) {
    return static_cast<long long>(count) + index;
  }
  return -1;
}

// Zero-based indices into the lists read so far; -1 means the corner has no such part.
struct Corner {
  long long v = -1, vt = -1, vn = -1;
};

// One face corner: v, v/vt, v//vn or v/vt/vn.
std::optional<Corner> ParseCorner(std::string_view text, std::size_t nv, std::size_t nvt,
                                  std::size_t nvn, std::string* why) {
  std::string_view parts[3];
  int count = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = text.find('/', start);
    // Reached with three parts only when another slash followed the third, as in "1/2/3/4".
    // Stopping here keeps `parts[count++]` inside the array.
    if (count == 3) {
      *why = "too many parts";
      return std::nullopt;
    }
    if (slash == std::string_view::npos) {
      parts[count++] = text.substr(start);
      break;
    }
    parts[count++] = text.substr(start, slash - start);
    start = slash + 1;
  }
  Corner c;
  long long idx = 0;
  if (!ParseInt(parts[0], &idx)) {
    *why = "not an index";
    return std::nullopt;
  }
  // `nv` counts the positions read up to this line, so a face can name only positions above it,
  // and negative indices count back from the face rather than from the end of the file.
  if ((c.v = Resolve(idx, nv)) < 0) {
    *why = "position " + std::to_string(idx) + " out of range (" + std::to_string(nv) + " so far)";
    return std::nullopt;
  }
  // An empty part is allowed and leaves -1: "1//3" has a normal but no texture coordinate.
  if (count >= 2 && !parts[1].empty()) {
    if (!ParseInt(parts[1], &idx) || (c.vt = Resolve(idx, nvt)) < 0) {
      *why = "no such texture coordinate";
      return std::nullopt;
    }
  }
  if (count >= 3 && !parts[2].empty()) {
    if (!ParseInt(parts[2], &idx) || (c.vn = Resolve(idx, nvn)) < 0) {
      *why = "no such normal";
      return std::nullopt;
    }
  }
  return c;
}

}  // namespace

std::optional<Mesh> ParseObj(std::string_view text, std::string_view source,
                             std::vector<std::string>* problems) {
  std::vector<Vec3> positions;
  std::vector<Vec2> uvs;
  std::vector<Vec3> normals;
  Mesh mesh;
  // Grows in step with `mesh.vertices`, as `vertexHasNormal` does. It leads from a mesh vertex
  // back to its OBJ position, which the smooth normals below are summed by.
  std::vector<std::size_t> vertexPosition;  // per mesh vertex: its OBJ position index
  std::vector<bool> vertexHasNormal;
  std::map<std::tuple<long long, long long, long long>, std::uint32_t> vertexOf;
  bool allNormals = true;

  int lineNo = 0;
  auto problem = [&](const std::string& what) {
    if (problems)
      problems->push_back(std::string(source) + ":" + std::to_string(lineNo) + ": " + what);
  };

  std::size_t pos = 0;
  while (pos <= text.size()) {
    // min turns npos into the text size, so a last line without a newline is still read; `end ==
    // text.size()` then ends the loop.
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
      line = line.substr(0, hash);
    }
    // A carriage return left by CRLF line ends must go here, since Tokens does not split on it and
    // it would stick to the last number.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
      line.remove_suffix(1);
    }
    const std::vector<std::string_view> t = Tokens(line);
    if (t.empty()) {
      if (end == text.size()) break;
      continue;
    }
    const std::string_view kind = t[0];

    if (kind == "v" || kind == "vn") {
      // Positions may carry a fourth (w) component; it is ignored.
      float x = 0, y = 0, z = 0;
      if (t.size() < 4 || !ParseFloat(t[1], &x) || !ParseFloat(t[2], &y) || !ParseFloat(t[3], &z)) {
        problem("malformed " + std::string(kind) + " line (three numbers expected)");
        // Keep the numbering of later indices intact.
        (kind == "v" ? positions : normals).push_back(Vec3(0.0f));
      } else {
        (kind == "v" ? positions : normals).push_back({x, y, z});
      }
    } else if (kind == "vt") {
      float u = 0, v = 0;
      // One number is enough: `v` then stays 0.
      if (t.size() < 2 || !ParseFloat(t[1], &u) || (t.size() >= 3 && !ParseFloat(t[2], &v))) {
        problem("malformed vt line (two numbers expected)");
        uvs.push_back(Vec2(0.0f));
      } else {
        uvs.push_back({u, v});
      }
    } else if (kind == "f") {
      if (t.size() < 4) {
        problem("face with fewer than three corners");
      } else {
        // All corners are resolved before any vertex is added, so a face with one bad corner is
        // dropped whole and leaves the mesh as it was.
        std::vector<Corner> corners;
        bool ok = true;
        for (std::size_t i = 1; i < t.size() && ok; ++i) {
          std::string why;
          const std::optional<Corner> c =
              ParseCorner(t[i], positions.size(), uvs.size(), normals.size(), &why);
          if (!c) {
            problem("face corner \"" + std::string(t[i]) + "\": " + why);
            ok = false;
          } else {
            corners.push_back(*c);
          }
        }
        if (ok) {
          std::vector<std::uint32_t> ids;
          for (const Corner& c : corners) {
            // Corners share a vertex only when all three indices agree: 1/1 and 1/2 make two
            // vertices at the same position, since a mesh vertex holds a single texture
            // coordinate.
            const auto key = std::make_tuple(c.v, c.vt, c.vn);
            auto it = vertexOf.find(key);
            if (it == vertexOf.end()) {
              // Taken before the pushes, so it is the index the new vertex is about to get.
              const auto id = static_cast<std::uint32_t>(mesh.vertices.size());
              // Resolved indices are in range; vt and vn are -1 when the corner has none.
              const auto v = static_cast<std::size_t>(c.v);
              mesh.vertices.push_back(positions[v]);
              mesh.uv.push_back(c.vt >= 0 ? uvs[static_cast<std::size_t>(c.vt)] : Vec2(0.0f));
              mesh.normals.push_back(c.vn >= 0 ? normals[static_cast<std::size_t>(c.vn)]
                                               : Vec3(0.0f));
              vertexPosition.push_back(v);
              vertexHasNormal.push_back(c.vn >= 0);
              // A single corner without a normal is enough to bring on the computing pass after
              // the loop.
              if (c.vn < 0) allNormals = false;
              it = vertexOf.emplace(key, id).first;
            }
            ids.push_back(it->second);
          }
          // Fans out from the first corner: n corners give n - 2 triangles, so a quad 0 1 2 3
          // becomes 0 1 2 and 0 2 3, with the winding kept.
          for (std::size_t i = 1; i + 1 < ids.size(); ++i) {
            mesh.triangles.insert(mesh.triangles.end(), {ids[0], ids[i], ids[i + 1]});
          }
        }
      }
    } else if (kind == "o" || kind == "g" || kind == "s" || kind == "usemtl" || kind == "mtllib" ||
               kind == "l" || kind == "p" || kind == "vp") {
      // Grouping, smoothing, materials, lines, points and free-form data carry nothing a
      // triangle mesh keeps.
    } else {
      problem("unknown line kind \"" + std::string(kind) + "\"");
    }
    if (end == text.size()) break;
  }

  if (mesh.triangles.empty()) {
    if (problems) problems->push_back(std::string(source) + ": no faces");
    return std::nullopt;
  }

  // Normals: those given are normalised; missing ones are computed smoothly over all faces that
  // share an OBJ position, so that corners split only by their texture coordinates stay smooth.
  for (Vec3& n : mesh.normals) {
    // The length test avoids dividing by zero; missing normals, stored as zero, stay zero and can
    // be told apart below.
    const float len = glm::length(n);
    n = len > 1e-20f ? n / len : Vec3(0.0f);
  }
  if (!allNormals) {
    std::vector<Vec3> perPosition(positions.size(), Vec3(0.0f));
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
      const Vec3& a = mesh.vertices[mesh.triangles[i]];
      const Vec3& b = mesh.vertices[mesh.triangles[i + 1]];
      const Vec3& c = mesh.vertices[mesh.triangles[i + 2]];
      // Left unnormalised on purpose of weighting: the length is twice the triangle's area, so
      // larger faces count for more. Corners (0,0,0), (2,0,0), (0,2,0) have area 2 and give
      // (0,0,4).
      const Vec3 fn = glm::cross(b - a, c - a);
      for (std::size_t k = 0; k < 3; ++k) perPosition[vertexPosition[mesh.triangles[i + k]]] += fn;
    }
    for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
      // Keeps a normal the file gave, unless it had no length; such a one is replaced like a
      // missing one.
      if (vertexHasNormal[v] && glm::length(mesh.normals[v]) > 0.0f) continue;
      const Vec3 n = perPosition[vertexPosition[v]];
      const float len = glm::length(n);
      // Points straight up when the faces around the position have no area or cancel out.
      mesh.normals[v] = len > 1e-20f ? n / len : Vec3(0, 1, 0);
    }
  }
  // Needed when every corner named a normal, so the pass above was skipped, but some of those
  // normals had zero length.
  for (Vec3& n : mesh.normals) {
    if (glm::length(n) == 0.0f) n = Vec3(0, 1, 0);
  }
  mesh.RecalculateBounds();
  return mesh;
}

}  // namespace engine
