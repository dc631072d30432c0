// The picture of any level object by type and hit-point state: picks the
// painter of the object's family (object_painters.h). Sizes and frame counts
// come from the object table of the manifest.
#include "tools/media/manifest.h"
#include "tools/media/object_painters.h"
#include "tools/media/painters.h"

namespace media {
namespace {

const ObjectLook& LookOf(int type) {
  for (const ObjectLook& o : ObjectLooks())
    if (o.type == type) return o;
  return ObjectLooks().front();
}

}  // namespace

Image PaintObject(int type, int state) {
  using namespace objects;
  const ObjectLook& o = LookOf(type);
  if (type == 24 || type == 25) return Steel(type, o);
  if (type == 33 || type == 63 || type == 64) return TossBrick(type, o);
  if (type == 34 || type == 44 || type == 48 || type == 53 ||
      (type >= 54 && type <= 56) || type == 61)
    return EventBrick(type, o);
  if (type == 43 || type == 45) return Slider(type, o);
  if (type >= 65 && type <= 67) return Hatch(type, o);
  if (type >= 71 && type <= 95) return Capsule(type, o);
  if (type == 96) return Treasure(o);
  if (type == 97 || type == 98) return Portal(type, o);
  if (type == 99 || type == 100) return Creature(type, o);
  if (type == 101 || type == 102) return Spider(type, o);
  if (type >= 103 && type <= 106) return Boss(type, o);
  if (type >= 107 && type <= 112) return PathMover(type, o);
  if (type == 113) return Roamer(o);
  if (type == 114) return Dropper(o);
  if (type >= 132 && type <= 136) return Fragile(type, o);
  if (type == 142) return Nest(state, o);
  return PlainBrick(type, state, o);
}

}  // namespace media
