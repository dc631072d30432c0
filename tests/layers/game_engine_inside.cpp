#include "engine/core/engine_impl.h"
