// Photo images filled from RGBA buffers, growing and shrinking.
#include "tk/photo.h"

#include <gtest/gtest.h>

#include <vector>

#include "tk_teste.h"

namespace {

TEST(Photo, PixelsRGBAChegamComTransparencia) {
  auto& ip = tk_teste::interp();
  tk::Photo foto(ip);
  // Four RGBA pixels, row by row: the third has alpha 0, which is why (0, 1) reads as transparent
  // below.
  const std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 128, 255, 255, 9, 9, 9, 0, 1, 2, 3, 255};
  foto.put_rgba(px.data(), 2, 2);
  EXPECT_EQ(foto.width(), 2);
  EXPECT_EQ(foto.height(), 2);
  // The photo's get subcommand answers "R G B", without alpha.
  auto cor = [&](int x, int y) { return ip.eval({foto, "get", x, y}).text(); };
  EXPECT_EQ(cor(0, 0), "255 0 0");
  EXPECT_EQ(cor(1, 0), "0 128 255");
  EXPECT_EQ(cor(1, 1), "1 2 3");
  EXPECT_TRUE(ip.eval({foto, "transparency", "get", 0, 1}).to_bool());
  EXPECT_FALSE(ip.eval({foto, "transparency", "get", 0, 0}).to_bool());

  std::vector<std::uint8_t> grande(4 * 3 * 4, 200);
  foto.put_rgba(grande.data(), 4, 3);
  EXPECT_EQ(foto.width(), 4);
  // A smaller size shrinks the image, and only the first pixel of px is read.
  foto.put_rgba(px.data(), 1, 1);
  EXPECT_EQ(foto.width(), 1);
  EXPECT_EQ(foto.height(), 1);

  std::string nome = foto.name();
  { tk::Photo levada = std::move(foto); }
  EXPECT_FALSE(ip.try_eval({"image", "width", nome}));
}

}  // namespace
