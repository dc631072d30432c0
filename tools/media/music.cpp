#include "tools/media/families.h"

namespace media {

std::vector<Entry> music_entries() { return {}; }

}  // namespace media
