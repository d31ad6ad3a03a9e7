#pragma once
// Twips, the unit of the screens' layouts: 15 to a pixel.

namespace shell {

inline constexpr int kTwipsPerPixel = 15;
inline int twipsToPixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }
inline int pixelsToTwips(int px) { return px * kTwipsPerPixel; }

}  // namespace shell
