// The destruction of a level object as play does it: the object's own part
// (LevelObject::Destroy) with what it sets off, the bonus drop's capsule and
// the type's action, started here. Every rule that destroys an object calls
// DestroyLevelObject.
//
// Offers: DestroyLevelObject. Depends on the level objects, the capsules'
// spawners, the event starts and the lizards.
#pragma once

#include "game/play/level_objects.h"

// object.Destroy with the consequences of play: ThrowCapsule for the drop,
// and the kind's destroy action (object_kinds.h): a capsule tossed, the
// rain, the star burst, the rock fall, a flying object or a lizard. The
// caller checks Alive first.
void DestroyLevelObject(LevelObject& object);
