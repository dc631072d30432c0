#include "tools/media/families.h"

namespace media {

std::vector<Entry> preset_entries() { return {}; }

}  // namespace media
