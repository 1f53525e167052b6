/*
 * Decodes a page picture in memory, paints red rows under word boxes and encodes the picture again
 * in its own format. JPEG is decoded by libjpeg into an RGB buffer, and its errors are turned into
 * a longjmp back to the current call. A GIF is walked block by block against the pixel bound
 * before giflib loads it whole; then only the first frame's palette indices are overwritten, and
 * every frame is written again. UnderlinePagePicture reads the source file, picks the format by
 * file name and writes the target.
 */
#include "web/page_picture.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gif_lib.h>
#include <jpeglib.h>

namespace talum {
namespace {

constexpr int kLineWidth = 4;
constexpr int kLineOffset = 2;  // the line's centre below the box's bottom edge

// The rows and columns a box's line covers, clipped to the picture: false when
// nothing of it is inside.
bool LineArea(const WordBox& box, int width, int height, int& left, int& right, int& top, int& bottom) {
  // The line covers kLineWidth rows around its centre: for a box with y2 = 100 the centre is 102,
  // and rows 100 through 103 are painted. x1 and x2 may come in either order. Clipping can empty
  // either range, and the caller then skips the box.
  const int centre = box.y2 + kLineOffset;
  top = std::max(0, centre - kLineWidth / 2);
  bottom = std::min(height - 1, centre + kLineWidth / 2 - 1);
  left = std::max(0, std::min(box.x1, box.x2));
  right = std::min(width - 1, std::max(box.x1, box.x2));
  return top <= bottom && left <= right;
}

// ---- JPEG ----

struct JpegError {
  // manager must stay the first member, because JpegErrorExit receives only the jpeg_error_mgr
  // pointer and casts it back to the whole struct to reach the jump buffer.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// libjpeg requires error_exit not to return, so this jumps to the setjmp of the call in progress.
// The two message hooks after it do nothing, so no message is printed.
void JpegErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void JpegSilence(j_common_ptr, int) {}
void JpegNoMessage(j_common_ptr) {}

void InitError(JpegError& error) {
  jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegErrorExit;
  error.manager.emit_message = JpegSilence;
  error.manager.output_message = JpegNoMessage;
}

// Decodes into RGB rows; false on any error.
bool DecodeJpeg(std::string_view jpeg, std::vector<unsigned char>& pixels, int& width, int& height) {
  jpeg_decompress_struct info{};
  JpegError error;
  InitError(error);
  info.err = &error.manager;
  // Any libjpeg error raised later in this function lands here with setjmp returning 1, so the
  // decompressor is destroyed on that path too.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), static_cast<unsigned long>(jpeg.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // RGB output makes each row width * 3 bytes, even for a grayscale picture; the buffer below and
  // the indexing in UnderlineJpeg rely on that.
  info.out_color_space = JCS_RGB;
  // The size comes from the header, so the bound is checked before jpeg_start_decompress or the
  // pixel buffer allocates anything.
  if (static_cast<long>(info.image_width) * static_cast<long>(info.image_height) > kMaxPagePicturePixels) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  width = static_cast<int>(info.output_width);
  height = static_cast<int>(info.output_height);
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
  // One scanline per call, read straight into its row of the buffer at output_scanline * width *
  // 3.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels.data() + static_cast<size_t>(info.output_scanline) * static_cast<size_t>(width) * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

bool EncodeJpeg(const std::vector<unsigned char>& pixels, int width, int height, std::string& out) {
  jpeg_compress_struct info{};
  JpegError error;
  InitError(error);
  info.err = &error.manager;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // buffer belongs to the memory destination that jpeg_mem_dest sets up, so it is freed on the
  // error path as well.
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // The API's row type is non-const; the rows are only read.
    auto row = const_cast<JSAMPROW>(pixels.data() + static_cast<size_t>(info.next_scanline) * width * 3);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  // After jpeg_finish_compress, buffer and size hold the whole encoded picture, which is copied
  // out before the buffer is freed.
  out.assign(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return true;
}

// ---- GIF ----

struct GifReader {
  std::string_view bytes;
  size_t at = 0;
};

int ReadGifBytes(GifFileType* file, GifByteType* into, int count) {
  auto* reader = static_cast<GifReader*>(file->UserData);
  // Hands giflib at most the bytes left. With 10 bytes left and count 16, it copies 10 and returns
  // 10; a negative count copies nothing. at therefore never passes the end of the data.
  const size_t n = std::min(static_cast<size_t>(std::max(count, 0)), reader->bytes.size() - reader->at);
  std::memcpy(into, reader->bytes.data() + reader->at, n);
  reader->at += n;
  return static_cast<int>(n);
}

int WriteGifBytes(GifFileType* file, const GifByteType* from, int count) {
  // Appends the bytes to the std::string given to EGifOpen as user data and reports all of them
  // written.
  static_cast<std::string*>(file->UserData)->append(reinterpret_cast<const char*>(from), static_cast<size_t>(count));
  return count;
}

// The palette index to draw with: the colour nearest to red.
int RedIndex(ColorMapObject* map) {
  int best = 0;
  // -1 means nothing is chosen yet, so the first colour is always taken and a later colour only
  // when it is strictly nearer; on a tie the lower index wins. The distance is the squared RGB
  // distance to pure red: (255,0,0) scores 0 and (255,255,255) scores 130050.
  long best_distance = -1;
  for (int i = 0; i < map->ColorCount; ++i) {
    const GifColorType& c = map->Colors[i];
    const long distance = (255L - c.Red) * (255L - c.Red) + long{c.Green} * c.Green + long{c.Blue} * c.Blue;
    if (best_distance < 0 || distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best;
}

// giflib reads whole frames at once, each as large as its descriptor says; a
// descriptor may claim far more than the screen. Walks the blocks first and says
// whether every frame stays within the bound (false for a malformed stream too).
bool GifFramesWithin(std::string_view gif, long max_pixels) {
  auto byte = [&gif](size_t at) { return static_cast<unsigned char>(gif[at]); };
  auto skip_sub_blocks = [&](size_t& at) {
    while (at < gif.size() && byte(at) != 0) at += byte(at) + 1;
    ++at;  // the terminator
    return at <= gif.size();
  };
  if (gif.size() < 13) return false;
  size_t at = 13;
  // The first 13 bytes are the 6-byte signature and the 7-byte logical screen descriptor, whose
  // flags byte is byte 10. When bit 7 is set, a global palette of 3 * 2^(n+1) bytes follows: flags
  // 0xF7 skip 768 bytes, so the first block starts at 781.
  if (byte(10) & 0x80) at += 3u << ((byte(10) & 7) + 1);
  while (at < gif.size()) {
    switch (byte(at)) {
      case 0x21:  // extension: label, then sub-blocks
        // The two bytes skipped are the introducer and the label.
        at += 2;
        if (!skip_sub_blocks(at)) return false;
        break;
      case 0x2C: {  // image: descriptor, palette, code size, sub-blocks
        // The descriptor is the separator, then left, top, width and height as 16-bit
        // little-endian values, then the flags: ten bytes. Width and height are the frame's own
        // size, and giflib allocates that much.
        if (at + 10 > gif.size()) return false;
        const long width = byte(at + 5) | byte(at + 6) << 8;
        const long height = byte(at + 7) | byte(at + 8) << 8;
        if (width * height > max_pixels) return false;
        const unsigned char flags = byte(at + 9);
        at += 10;
        // A local palette has the same size formula; the single byte after it is the LZW minimum
        // code size that comes before the data sub-blocks.
        if (flags & 0x80) at += 3u << ((flags & 7) + 1);
        at += 1;
        if (!skip_sub_blocks(at)) return false;
        break;
      }
      // Only the trailer ends the walk with success; running out of bytes or meeting any other
      // block byte counts as malformed.
      case 0x3B:
        return true;
      default:
        return false;
    }
  }
  return false;
}

// Closes the decoder on each return of UnderlineGif after DGifOpen has succeeded.
struct GifInput {
  GifFileType* file = nullptr;
  ~GifInput() {
    if (file) DGifCloseFile(file, nullptr);
  }
};


// The extension blocks of a frame or of the file's end, as giflib keeps them: a
// block of another function opens an extension, continuation blocks go on with it.
bool WriteExtensions(GifFileType* writer, const ExtensionBlock* blocks, int count) {
  for (int j = 0; j < count; ++j) {
    const ExtensionBlock& block = blocks[j];
    // A block whose Function is CONTINUE_EXT_FUNC_CODE carries on the extension opened before it;
    // any other block opens a new extension with its own leader.
    if (block.Function != CONTINUE_EXT_FUNC_CODE && EGifPutExtensionLeader(writer, block.Function) != GIF_OK)
      return false;
    if (EGifPutExtensionBlock(writer, block.ByteCount, block.Bytes) != GIF_OK) return false;
    // The trailer goes after the last block of each run, that is, when the next block opens
    // another extension or no block remains.
    const bool last = j == count - 1 || blocks[j + 1].Function != CONTINUE_EXT_FUNC_CODE;
    if (last && EGifPutExtensionTrailer(writer) != GIF_OK) return false;
  }
  return true;
}

// Writes every frame of `in` (rows in their natural order, so not interlaced).
// The palettes giflib copies into the writer are freed here: its close leaves
// them behind.
bool WriteGif(const GifFileType& in, std::string& out) {
  int error = 0;
  GifFileType* writer = EGifOpen(&out, WriteGifBytes, &error);
  if (!writer) return false;
  // Asks for a GIF89a header, because extension blocks may be written.
  EGifSetGifVersion(writer, true);
  // The screen descriptor takes the input's size, colour resolution, background index and global
  // palette.
  bool ok = EGifPutScreenDesc(writer, in.SWidth, in.SHeight, in.SColorResolution, in.SBackGroundColor,
                              in.SColorMap) == GIF_OK;
  for (int i = 0; i < in.ImageCount && ok; ++i) {
    const SavedImage& image = in.SavedImages[i];
    const GifImageDesc& desc = image.ImageDesc;
    ok = WriteExtensions(writer, image.ExtensionBlocks, image.ExtensionBlockCount) &&
         EGifPutImageDesc(writer, desc.Left, desc.Top, desc.Width, desc.Height, false, desc.ColorMap) == GIF_OK;
    // RasterBits holds Width bytes per row and Height rows, written one EGifPutLine per row.
    for (int y = 0; y < desc.Height && ok; ++y)
      ok = EGifPutLine(writer, image.RasterBits + static_cast<size_t>(y) * desc.Width, desc.Width) == GIF_OK;
    // Freed after each frame's lines are written, before the next frame's descriptor copies in
    // another palette.
    if (writer->Image.ColorMap) {
      GifFreeMapObject(writer->Image.ColorMap);
      writer->Image.ColorMap = nullptr;
    }
  }
  // The extension blocks giflib keeps at file level are written last, before the trailer that
  // EGifCloseFile adds.
  ok = ok && WriteExtensions(writer, in.ExtensionBlocks, in.ExtensionBlockCount);
  if (writer->SColorMap) {
    GifFreeMapObject(writer->SColorMap);
    writer->SColorMap = nullptr;
  }
  // EGifCloseFile runs even after a failed write, so the writer is always released; the result
  // needs both the close and the writes to succeed.
  return EGifCloseFile(writer, &error) == GIF_OK && ok;
}

}  // namespace

PagePictureKind PagePictureKindOf(std::string_view file_name) {
  std::string upper(file_name);
  // Only ASCII letters are upper-cased. The search is a plain substring test, so "page.jpg.bak"
  // counts as JPEG, and so does a name that holds both ".JPG" and ".GIF".
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (upper.find(".JPG") != std::string::npos) return PagePictureKind::kJpeg;
  if (upper.find(".GIF") != std::string::npos) return PagePictureKind::kGif;
  return PagePictureKind::kNone;
}

std::optional<std::string> UnderlineJpeg(std::string_view jpeg, const std::vector<WordBox>& boxes) {
  std::vector<unsigned char> pixels;
  int width = 0;
  int height = 0;
  if (!DecodeJpeg(jpeg, pixels, width, height)) return std::nullopt;
  for (const WordBox& box : boxes) {
    int left, right, top, bottom;
    if (!LineArea(box, width, height, left, right, top, bottom)) continue;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        // Three bytes per pixel in R, G, B order, so (y * width + x) * 3 is the red byte of pixel
        // (x, y).
        unsigned char* pixel = &pixels[(static_cast<size_t>(y) * width + x) * 3];
        pixel[0] = 255;
        pixel[1] = 0;
        pixel[2] = 0;
      }
    }
  }
  std::string out;
  if (!EncodeJpeg(pixels, width, height, out)) return std::nullopt;
  return out;
}

std::optional<std::string> UnderlineGif(std::string_view gif, const std::vector<WordBox>& boxes) {
  // Checked on the raw bytes before giflib reads anything, because DGifSlurp allocates each frame
  // at the size its descriptor gives.
  if (!GifFramesWithin(gif, kMaxPagePicturePixels)) return std::nullopt;
  GifReader reader{gif};
  int error = 0;
  GifInput input;
  input.file = DGifOpen(&reader, ReadGifBytes, &error);
  if (!input.file) return std::nullopt;
  GifFileType* in = input.file;
  // The logical screen is bounded as well, apart from the frames.
  if (long{in->SWidth} * long{in->SHeight} > kMaxPagePicturePixels) return std::nullopt;
  // DGifSlurp loads every frame and its extension blocks into memory; a picture with no frame is
  // refused.
  if (DGifSlurp(in) != GIF_OK || in->ImageCount < 1) return std::nullopt;
  // Every frame needs a palette to be written again.
  for (int i = 0; i < in->ImageCount; ++i)
    if (!in->SColorMap && !in->SavedImages[i].ImageDesc.ColorMap) return std::nullopt;

  SavedImage& first = in->SavedImages[0];
  // The first frame's local palette, or else the global one; the loop above ensures one of them
  // exists.
  ColorMapObject* map = first.ImageDesc.ColorMap ? first.ImageDesc.ColorMap : in->SColorMap;
  const int width = first.ImageDesc.Width;
  const int height = first.ImageDesc.Height;
  // When there is no colour or no raster, nothing is drawn, but the picture is still written out
  // again.
  if (map && map->ColorCount > 0 && first.RasterBits && width > 0 && height > 0) {
    const auto red = static_cast<GifByteType>(RedIndex(map));
    for (const WordBox& box : boxes) {
      // Boxes are in picture coordinates; the frame may stand anywhere in it.
      const WordBox local{box.x1 - first.ImageDesc.Left, box.y1 - first.ImageDesc.Top,
                          box.x2 - first.ImageDesc.Left, box.y2 - first.ImageDesc.Top};
      int left, right, top, bottom;
      if (!LineArea(local, width, height, left, right, top, bottom)) continue;
      for (int y = top; y <= bottom; ++y)
        std::memset(first.RasterBits + static_cast<size_t>(y) * width + left, red, static_cast<size_t>(right - left + 1));
    }
  }

  std::string out;
  // Writes from giflib's in-memory copy, so the drawn first frame goes out with the other frames
  // unchanged.
  return WriteGif(*in, out) ? std::optional<std::string>(std::move(out)) : std::nullopt;
}

bool UnderlinePagePicture(const std::string& source, const std::string& target, const std::vector<WordBox>& boxes) {
  const PagePictureKind kind = PagePictureKindOf(source);
  if (kind == PagePictureKind::kNone) return false;
  // The whole file is read into memory in binary mode before drawing.
  std::ifstream in(source, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string picture = bytes.str();
  const std::optional<std::string> drawn =
      kind == PagePictureKind::kJpeg ? UnderlineJpeg(picture, boxes) : UnderlineGif(picture, boxes);
  if (!drawn) return false;
  {
    // This scope closes the stream before the file is removed below.
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (out.write(drawn->data(), static_cast<std::streamsize>(drawn->size())) && out.flush()) return true;
  }
  std::error_code ignored;
  // The error_code overload reports a failed removal, or a missing file, through ignored instead
  // of throwing.
  std::filesystem::remove(target, ignored);
  return false;
}

}  // namespace talum
