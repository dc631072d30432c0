#include "tools/media/families.h"

namespace media {

std::vector<Entry> sound_entries() { return {}; }

}  // namespace media
