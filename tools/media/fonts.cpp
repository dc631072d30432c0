#include "tools/media/families.h"

namespace media {

std::vector<Entry> font_entries() { return {}; }

}  // namespace media
