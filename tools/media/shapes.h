// Lit shapes shared by the painters: signed distances, a bevel renderer that
// turns a distance field into a raised, lit surface, spheres, glows and text
// stamped from DejaVu glyphs.
#pragma once

#include <functional>
#include <string>

#include "tools/media/image.h"

namespace media {

// Signed distances: negative inside.
float SdBox(float x, float y, float cx, float cy, float hw, float hh, float radius);
float SdCircle(float x, float y, float cx, float cy, float r);
float SdSegment(float x, float y, float ax, float ay, float bx, float by, float r);

using Field = std::function<float(float, float)>;
using Surface = std::function<Rgba(float, float)>;

struct Material {
  Rgba base = Rgb(0.6f, 0.6f, 0.6f);
  float bevel = 4;        // width of the rounded edge in pixels
  float gloss = 0.5f;     // strength of the specular highlight
  float shininess = 24;   // tightness of the highlight
  float ambient = 0.45f;  // light that reaches faces turned away
  float outline = 0.6f;   // darkening of the outer rim (0: none)
};

// Paints the shape (field < 0) over the rectangle with a lit bevel; the
// surface callback, when given, replaces the base colour per pixel.
void Bevel(Image& img, int x0, int y0, int w, int h, const Field& field,
           const Material& m, const Surface& surface = nullptr);

// A lit sphere of radius r at (cx, cy); surface(u, v) gives the colour at the
// sphere's own coordinates (u, v in -1..1 on the rotated sphere).
void Sphere(Image& img, float cx, float cy, float r, float spin,
            const std::function<Rgba(float, float, float)>& surface, float gloss = 0.8f);

// A radial glow: colour c, alpha falling from a at the centre to 0 at r.
void Glow(Image& img, float cx, float cy, float r, Rgba c, float power = 2.0f);

// Text rendered with a DejaVu face at pixel size, centred on (cx, cy); the
// glyph coverage is composited in colour c. Fails the program when the face
// cannot be opened (the media set cannot be made without it).
enum class Face {
  SansBold,
  Sans,
  SerifBold,
  CondensedBold,
  SerifCondensedBold,
  MonoBold
};
std::string FacePath(Face face);
void Text(Image& img, const std::string& utf8, float cx, float cy, float size, Rgba c,
          Face face = Face::SansBold);
// The same text with a dark rim and a light top: labels on capsules and plates.
void Label(Image& img, const std::string& utf8, float cx, float cy, float size, Rgba c,
           Face face = Face::SansBold);

}  // namespace media
