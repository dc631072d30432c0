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
// and for the type's action a capsule tossed (33, 63, 64), the rain (48),
// the star burst (54), the rock fall (55), a flying object (56) or a lizard
// (142). The caller checks Alive first.
void DestroyLevelObject(LevelObject& object);
