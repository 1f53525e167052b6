// Found words underlined on page pictures: JPEG and GIF pictures made here, drawn
// on, written back in their own format and read again.
#include "web/page_picture.h"

#include <gtest/gtest.h>

#include <gif_lib.h>
#include <jpeglib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace talum {
namespace {

// A white RGB JPEG of width x height.
std::string WhiteJpeg(int width, int height) {
  // Encodes into a buffer that jpeg_mem_dest allocates. The bytes are copied into the string
  // before the compressor is destroyed and the buffer is freed with std::free.
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  // One all-white row is written for every scanline.
  std::vector<unsigned char> row(static_cast<size_t>(width) * 3, 255);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::string out(reinterpret_cast<char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

// Decoded pixels are stored row by row, three bytes each. At(24, 10) on a 64-wide picture starts
// at (10 * 64 + 24) * 3 = 1992.
struct Rgb {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  const unsigned char* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 3]; }
};

Rgb DecodeJpeg(const std::string& jpeg) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
  jpeg_read_header(&info, TRUE);
  // The output colour space is set after the header is read and before decompression starts, so
  // the rows come out as RGB.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  Rgb rgb{static_cast<int>(info.output_width), static_cast<int>(info.output_height), {}};
  rgb.pixels.resize(static_cast<size_t>(rgb.width) * rgb.height * 3);
  while (info.output_scanline < info.output_height) {
    // Each scanline is read straight into its own row of the pixel buffer.
    JSAMPROW row = &rgb.pixels[static_cast<size_t>(info.output_scanline) * rgb.width * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return rgb;
}

// The bounds are loose because re-encoding as JPEG shifts colours a little.
bool Reddish(const unsigned char* p) { return p[0] > 200 && p[1] < 90 && p[2] < 90; }
bool Whitish(const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }

// The first box's bottom is 10, and its line covers rows 10 to 13 across the box's columns. Row 7
// lies inside the box, row 16 lies below the line, and column 4 lies left of the box, so all three
// stay white. The second box reaches x = 90 on a picture only 64 wide.
TEST(PagePictureTest, JpegGetsARedLineUnderEveryBox) {
  const auto drawn = UnderlineJpeg(WhiteJpeg(64, 48), {{8, 4, 40, 10}, {50, 30, 90, 40}});
  ASSERT_TRUE(drawn);
  const Rgb rgb = DecodeJpeg(*drawn);
  ASSERT_EQ(rgb.width, 64);
  ASSERT_EQ(rgb.height, 48);
  // Four rows centred two below the box: 10 .. 13 under the first box.
  for (int y : {10, 11, 12, 13}) EXPECT_TRUE(Reddish(rgb.At(24, y))) << y;
  EXPECT_TRUE(Whitish(rgb.At(24, 7)));
  EXPECT_TRUE(Whitish(rgb.At(24, 16)));
  EXPECT_TRUE(Whitish(rgb.At(4, 12)));
  // The second box runs off the right edge: clipped, not refused.
  EXPECT_TRUE(Reddish(rgb.At(62, 41)));
}

// The giflib output callback appends every chunk to bytes and reports all of it as written.
struct GifWriter {
  std::string bytes;
  static int Write(GifFileType* file, const GifByteType* data, int count) {
    static_cast<GifWriter*>(file->UserData)->bytes.append(reinterpret_cast<const char*>(data), count);
    return count;
  }
};

// A 20 x 16 GIF of colour 0 with the given palette of four colours.
std::string Gif(const GifColorType (&palette)[4]) {
  GifWriter writer;
  int error = 0;
  GifFileType* file = EGifOpen(&writer, GifWriter::Write, &error);
  ColorMapObject* map = GifMakeMapObject(4, palette);
  // The logical screen is 20 by 16 with colour resolution 8, background index 0 and the
  // four-colour map.
  EXPECT_EQ(EGifPutScreenDesc(file, 20, 16, 8, 0, map), GIF_OK);
  // One frame covers the whole screen, not interlaced and with no local colour map, and every one
  // of its 16 lines is index 0.
  EXPECT_EQ(EGifPutImageDesc(file, 0, 0, 20, 16, false, nullptr), GIF_OK);
  std::vector<GifPixelType> row(20, 0);
  for (int y = 0; y < 16; ++y) EXPECT_EQ(EGifPutLine(file, row.data(), 20), GIF_OK);
  GifFreeMapObject(map);
  GifFreeMapObject(file->SColorMap);
  file->SColorMap = nullptr;
  EXPECT_EQ(EGifCloseFile(file, &error), GIF_OK);
  return writer.bytes;
}

struct GifPicture {
  int width = 0, height = 0;
  std::vector<GifByteType> raster;
  std::vector<GifColorType> palette;
};

// The giflib input callback hands out up to count bytes and consumes them from the view. Near the
// end it returns fewer, and 0 once the view is empty.
struct GifReader {
  std::string_view bytes;
  static int Read(GifFileType* file, GifByteType* into, int count) {
    auto* reader = static_cast<GifReader*>(file->UserData);
    const size_t n = std::min<size_t>(count, reader->bytes.size());
    std::memcpy(into, reader->bytes.data(), n);
    reader->bytes.remove_prefix(n);
    return static_cast<int>(n);
  }
};

// Slurps the whole stream and keeps the first frame and the global palette. If opening or reading
// fails, or there is no frame, the result stays empty with width 0.
GifPicture ReadGif(const std::string& bytes) {
  GifReader reader{bytes};
  int error = 0;
  GifFileType* file = DGifOpen(&reader, GifReader::Read, &error);
  GifPicture picture;
  if (file && DGifSlurp(file) == GIF_OK && file->ImageCount > 0) {
    const SavedImage& image = file->SavedImages[0];
    picture.width = image.ImageDesc.Width;
    picture.height = image.ImageDesc.Height;
    picture.raster.assign(image.RasterBits, image.RasterBits + picture.width * picture.height);
    picture.palette.assign(file->SColorMap->Colors, file->SColorMap->Colors + file->SColorMap->ColorCount);
  }
  // The file is closed whenever it was opened, whether or not reading succeeded.
  if (file) DGifCloseFile(file, nullptr);
  return picture;
}

// No palette entry is exactly red, and index 2 (190, 20, 10) is the nearest. For the box {2, 1,
// 12, 5}, the pixels in rows 5 to 8 and columns 2 to 12, both ends included, must be index 2, and
// every other pixel index 0.
TEST(PagePictureTest, GifIsDrawnInThePaletteColourNearestToRed) {
  const GifColorType palette[4] = {{255, 255, 255}, {0, 0, 0}, {190, 20, 10}, {0, 0, 255}};
  const auto drawn = UnderlineGif(Gif(palette), {{2, 1, 12, 5}});
  ASSERT_TRUE(drawn);
  const GifPicture picture = ReadGif(*drawn);
  ASSERT_EQ(picture.width, 20);
  ASSERT_EQ(picture.palette.size(), 4u);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool on_line = y >= 5 && y <= 8 && x >= 2 && x <= 12;
      EXPECT_EQ(picture.raster[y * 20 + x], on_line ? 2 : 0) << x << "," << y;
    }
  }
}

// An empty string, a bare GIF signature and a short stream of unrelated bytes all give nothing
// from both functions.
TEST(PagePictureTest, BytesThatAreNoPictureGiveNothing) {
  for (const std::string& bytes : {std::string(), std::string("GIF89a"), std::string("\xFF\xD8\xFF\xE0 junk", 10)}) {
    EXPECT_FALSE(UnderlineJpeg(bytes, {{0, 0, 1, 1}}));
    EXPECT_FALSE(UnderlineGif(bytes, {{0, 0, 1, 1}}));
  }
}

// The frame descriptor starts at offset 13 + 12 = 25 with ','. Its width and height are
// little-endian 16-bit values at 25 + 1 + 2 + 2 = 30 through 33, and those four bytes are
// overwritten here.
TEST(PagePictureTest, AFrameLargerThanTheBoundIsNotRead) {
  const GifColorType palette[4] = {{255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 0, 255}};
  std::string gif = Gif(palette);
  // The frame descriptor (after the 13-byte header and the 12-byte palette) claims
  // 40000 x 40000 pixels on a 20 x 16 screen: giflib would ask for 1.6 GB at once.
  ASSERT_EQ(gif[25], ',');
  gif.replace(30, 4, "\x40\x9C\x40\x9C");
  EXPECT_FALSE(UnderlineGif(gif, {{0, 0, 1, 1}}));
  // The stream cut short is refused before giflib sees it.
  EXPECT_FALSE(UnderlineGif(Gif(palette).substr(0, 30), {{0, 0, 1, 1}}));
}

// The kind is matched on the upper-cased name, so case does not matter. ".Giff" counts as GIF,
// while ".jpeg" and ".png" give no kind.
TEST(PagePictureTest, KindComesFromTheUpperCasedName) {
  struct Case {
    const char* name;
    PagePictureKind kind;
  } cases[] = {
      {"P1.JPG", PagePictureKind::kJpeg}, {"p1.jpg", PagePictureKind::kJpeg}, {"p1.gif", PagePictureKind::kGif},
      {"p1.Giff", PagePictureKind::kGif}, {"p1.jpeg", PagePictureKind::kNone}, {"p1.png", PagePictureKind::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(PagePictureKindOf(c.name), c.kind) << c.name;
}

// The folder is emptied first so an output file left from an earlier run cannot satisfy the
// checks.
TEST(PagePictureTest, FilesAreWrittenInTheirOwnFormatOrNotAtAll) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "talum_page_picture_test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const GifColorType palette[4] = {{255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 0, 255}};
  std::ofstream(folder / "p1.gif", std::ios::binary) << Gif(palette);
  std::ofstream(folder / "p1.jpeg", std::ios::binary) << WhiteJpeg(8, 8);
  ASSERT_TRUE(UnderlinePagePicture(folder / "p1.gif", folder / "out.gif", {{1, 1, 4, 2}}));
  std::ifstream in(folder / "out.gif", std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The box {1, 1, 4, 2} has bottom 2, so its line covers rows 2 to 5. Pixel (1, 4) therefore
  // takes index 2, the exact red of this palette.
  EXPECT_EQ(ReadGif(written).raster[4 * 20 + 1], 2);
  // A ".jpeg" name has no picture kind, so the call fails and no output file is created.
  EXPECT_FALSE(UnderlinePagePicture(folder / "p1.jpeg", folder / "out.jpeg", {{1, 1, 4, 2}}));
  EXPECT_FALSE(std::filesystem::exists(folder / "out.jpeg"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace talum
