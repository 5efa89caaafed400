/*
 * Adds sample buffers together, either at an offset or wrapped round a loop.
 */
#include "samples.h"

namespace md::synth {

void mixInto(Samples& dst, const Samples& src, std::size_t offset, float gain) {
  if (src.empty()) return;
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += gain * src[i];
}

Samples foldLoop(const Samples& s, std::size_t length) {
  Samples out(length, 0.0f);
  if (length == 0) return out;
  // With length 4, sample 5 is added to out[1]; the return above keeps the modulo from dividing by
  // zero.
  for (std::size_t i = 0; i < s.size(); ++i) out[i % length] += s[i];
  return out;
}

}  // namespace md::synth
