// Resource, ini and file-search fields of the engine.
#pragma once

struct ResourceState {};
