// The one state of the layer, shared by all its calls and the output.
#include "platform/audio/layer.h"

namespace audio {

Layer& State() {
  static Layer* layer = new Layer;
  return *layer;
}

}  // namespace audio
