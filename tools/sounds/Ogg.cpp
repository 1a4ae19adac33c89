/*
 * Encodes float channels to Ogg Vorbis in memory, then puts the bytes on disk in one go. Samples
 * enter the encoder in chunks; after each chunk, finished blocks become packets, packets become
 * pages, and pages are appended to one string. A failed encoder setup, write or rename comes back
 * as false.
 */
#include "Ogg.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace snd {

namespace {
// Through a temporary file beside `path` and a rename, so an interrupted build never leaves a
// half-written clip behind.
bool WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  {
    // The inner block ends the stream's life before the rename: bytes may sit in its buffer until
    // it closes, and some systems refuse to rename an open file.
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

void Append(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}
}  // namespace

bool WriteOgg(const std::filesystem::path& path, const std::vector<Buffer>& channels, int rate, float quality,
              uint32_t serial) {
  if (channels.empty()) return false;
  const int nch = static_cast<int>(channels.size());
  // The first channel sets the length; shorter ones are padded with silence below and longer ones
  // are cut.
  const size_t frames = channels[0].size();
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, nch, rate, quality) != 0) {
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  // The mask keeps the serial non-negative as an int: 0x80000005 becomes 5.
  ogg_stream_init(&stream, static_cast<int>(serial & 0x7fffffff));

  std::string out;
  ogg_packet id, comm, code;
  vorbis_analysis_headerout(&dsp, &comment, &id, &comm, &code);
  ogg_stream_packetin(&stream, &id);
  ogg_stream_packetin(&stream, &comm);
  ogg_stream_packetin(&stream, &code);
  ogg_page page;
  // The headers end on a page of their own, so audio starts on a fresh page.
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

  // Runs after each write to take out the blocks that are ready. Pageout yields a page once enough
  // data has gathered, so a partly filled one waits for later packets or the final flush.
  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) Append(out, page);
      }
    }
  };
  constexpr size_t kChunk = 4096;
  // 10000 frames go in as 4096, 4096 and 1808.
  for (size_t at = 0; at < frames; at += kChunk) {
    const size_t n = std::min(kChunk, frames - at);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
    for (int c = 0; c < nch; ++c) {
      const Buffer& ch = channels[static_cast<size_t>(c)];
      for (size_t i = 0; i < n; ++i) buffer[c][i] = at + i < ch.size() ? std::clamp(ch[at + i], -1.0f, 1.0f) : 0.0f;
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    drain();
  }
  vorbis_analysis_wrote(&dsp, 0);  // end of stream
  // The encoder holds samples back for overlapping blocks until it is told of the end, so this
  // drain fetches the last packets.
  drain();
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);

  return WriteWhole(path, out);
}

}  // namespace snd
