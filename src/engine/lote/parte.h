// A share of one batch, for machines that split it.
#pragma once

namespace engine {

// Part k (1 to n) of a batch makes one contiguous run of the plan's images, counted mockup by
// mockup and image by image from 0: the positions from floor((k - 1) T / n) up to floor(k T / n)
// of a plan of T images. A run rather than every n-th image, so that a photo is decoded and its
// designs placed by as few parts as possible (at most two when a part has more images than a
// photo); the runs' sizes differ by one image at most.
struct Parte {
  int k = 1;
  int n = 1;

  bool inteira() const { return n <= 1; }
  // The first position of this part in a plan of `total` images, and one past its last.
  long long inicio(long long total) const { return inteira() ? 0 : total * (k - 1) / n; }
  long long fim(long long total) const { return inteira() ? total : total * k / n; }
  // How many of `mockups` x `por_mockup` images fall to this part.
  long long imagens(long long mockups, long long por_mockup) const {
    const long long total = mockups * por_mockup;
    return fim(total) - inicio(total);
  }
  bool operator==(const Parte&) const = default;
};

}  // namespace engine
