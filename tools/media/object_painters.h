// The painters of the level objects, shared among their sources: the brick
// body every brick kind is built on, and one painter per object family.
// PaintObject (paint_objects.cpp) picks among them by type.
#pragma once

#include <string>

#include "tools/media/image.h"
#include "tools/media/manifest.h"

namespace media::objects {

enum class Style {
  Glossy,
  Crystal,
  Stone,
  Ornament,
  Marble,
  Jungle,
  Temple,
  Armour,
  Dark,
  Steel
};

// Cracks grow with the damage (0: whole, 1: nearly broken).
void Cracks(Image& img, float damage, int seed);
// A bevelled brick body of the whole picture in the given style.
void Brick(Image& img, Rgba base, Style style, float damage, int seed, bool opaque);
// A white symbol on an object, centred.
void Symbol(Image& img, const std::string& s, float size, Rgba c, float dy = 0);
// A lumpy rock outline about (cx, cy) as a distance field.
float RockLike(float x, float y, float cx, float cy, float r);

// Bricks that stand still (paint_bricks.cpp).
Image PlainBrick(int type, int state, const ObjectLook& o);
Image Steel(int type, const ObjectLook& o);
Image Fragile(int type, const ObjectLook& o);
Image Nest(int state, const ObjectLook& o);

// Bricks that start an event or act when hit (paint_event_bricks.cpp).
Image EventBrick(int type, const ObjectLook& o);
Image Slider(int type, const ObjectLook& o);
Image TossBrick(int type, const ObjectLook& o);
Image Hatch(int type, const ObjectLook& o);

// Things to catch or pass through (paint_pickups.cpp).
Image Capsule(int type, const ObjectLook& o);
Image Portal(int type, const ObjectLook& o);
Image Treasure(const ObjectLook& o);

// Objects that move about the field (paint_movers.cpp).
Image Creature(int type, const ObjectLook& o);
Image Spider(int type, const ObjectLook& o);
Image PathMover(int type, const ObjectLook& o);
Image Roamer(const ObjectLook& o);
Image Dropper(const ObjectLook& o);

// The bosses (paint_bosses.cpp).
Image Boss(int type, const ObjectLook& o);

}  // namespace media::objects
