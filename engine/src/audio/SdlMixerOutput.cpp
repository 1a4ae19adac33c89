// The SDL2_mixer output: each voice is a mixer channel playing a chunk converted once per clip
// to the device's format. A streamed clip (music) plays on the mixer's one music stream,
// decoded from its file as it goes; should a second streamed clip be asked for while the stream
// is taken, that one is decoded whole into a chunk so both are heard.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioOutput.hpp"

namespace engine {

namespace {

constexpr int kChannels = 32;

class SdlMixerOutput final : public AudioOutput {
 public:
  SdlMixerOutput() : owner_(kChannels, 0) {}
  ~SdlMixerOutput() override {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [id, entry] : chunks_) Mix_FreeChunk(entry.chunk);
    chunks_.clear();
    for (auto& [id, entry] : music_) Mix_FreeMusic(entry.music);
    music_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  static std::unique_ptr<SdlMixerOutput> Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (error) *error = SDL_GetError();
      return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      if (error) *error = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::make_unique<SdlMixerOutput>();
  }

  const char* Name() const override { return "sdl_mixer"; }
  bool HasDevice() const override { return true; }

  Voice Start(const AudioClip& clip, bool loop, float volume) override {
    if (clip.streamed() && !StreamBusy()) {
      Mix_Music* music = MusicFor(clip);
      if (!music) return 0;
      Mix_VolumeMusic(ToMixer(volume));
      // -1 repeats until halted; 0 plays once.
      if (Mix_PlayMusic(music, loop ? -1 : 0) < 0) return 0;
      return streamVoice_ = ++lastVoice_;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || channel >= kChannels) return 0;
    Mix_Volume(channel, ToMixer(volume));  // before it starts, so it never blips at full level
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return 0;
    if (owner_[channel] != 0) channelOf_.erase(owner_[channel]);
    const Voice voice = ++lastVoice_;
    owner_[channel] = voice;
    channelOf_[voice] = channel;
    return voice;
  }

  void SetVolume(Voice voice, float volume) override {
    if (voice != 0 && voice == streamVoice_) Mix_VolumeMusic(ToMixer(volume));
    if (const int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, ToMixer(volume));
  }

  void Stop(Voice voice) override {
    if (voice != 0 && voice == streamVoice_) {
      Mix_HaltMusic();
      streamVoice_ = 0;
    }
    if (const int ch = ChannelOf(voice); ch >= 0) {
      Mix_HaltChannel(ch);
      owner_[ch] = 0;
      channelOf_.erase(voice);
    }
  }

  bool IsSounding(Voice voice) const override {
    if (voice != 0 && voice == streamVoice_) return Mix_PlayingMusic() != 0;
    const int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
  }

  void SetPaused(bool paused) override {
    if (paused) {
      Mix_Pause(-1);
      Mix_PauseMusic();
    } else {
      Mix_Resume(-1);
      Mix_ResumeMusic();
    }
  }
  void StopAll() override {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    streamVoice_ = 0;
    std::fill(owner_.begin(), owner_.end(), 0);
    channelOf_.clear();
  }

 private:
  struct Entry {
    AudioClip clip;  // keeps the samples (and so the id) alive while the chunk exists
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;
  };

  static int ToMixer(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  }

  int ChannelOf(Voice voice) const {
    if (voice == 0) return -1;
    auto it = channelOf_.find(voice);
    return it != channelOf_.end() && owner_[it->second] == voice ? it->second : -1;
  }

  struct Stream {
    AudioClip clip;  // keeps the id alive while the music exists
    Mix_Music* music = nullptr;
  };

  bool StreamBusy() const { return streamVoice_ != 0 && Mix_PlayingMusic() != 0; }

  Mix_Music* MusicFor(const AudioClip& clip) {
    if (auto it = music_.find(clip.id()); it != music_.end()) return it->second.music;
    Mix_Music* music = Mix_LoadMUS(clip.streamPath().c_str());
    if (!music) return nullptr;
    return music_.emplace(clip.id(), Stream{clip, music}).first->second.music;
  }

  Mix_Chunk* ChunkFor(const AudioClip& clip) {
    if (clip.empty() || clip.samples() == 0) return nullptr;
    if (auto it = chunks_.find(clip.id()); it != chunks_.end()) return it->second.chunk;
    if (clip.streamed()) {
      Entry entry;
      entry.clip = clip;
      entry.chunk = Mix_LoadWAV(clip.streamPath().c_str());  // the mixer's own decoder, to its format
      if (!entry.chunk) return nullptr;
      return chunks_.emplace(clip.id(), std::move(entry)).first->second.chunk;
    }
    if (clip.data().empty()) return nullptr;  // its file could not be decoded: it plays silently
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), clip.frequency(), format,
                          static_cast<Uint8>(channels), rate) < 0)
      return nullptr;
    Entry entry;
    entry.clip = clip;
    const size_t len = clip.data().size() * sizeof(int16_t);
    entry.bytes.resize(len * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(entry.bytes.data(), clip.data().data(), len);
    cvt.len = static_cast<int>(len);
    cvt.buf = entry.bytes.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    const Uint32 converted = cvt.needed ? static_cast<Uint32>(cvt.len_cvt) : static_cast<Uint32>(len);
    entry.chunk = Mix_QuickLoad_RAW(entry.bytes.data(), converted);
    if (!entry.chunk) return nullptr;
    return chunks_.emplace(clip.id(), std::move(entry)).first->second.chunk;
  }

  std::vector<Voice> owner_;  // voice currently on each channel
  std::unordered_map<Voice, int> channelOf_;
  std::unordered_map<const void*, Entry> chunks_;
  std::unordered_map<const void*, Stream> music_;
  Voice streamVoice_ = 0;  // the voice on the music stream
  Voice lastVoice_ = 0;
};

}  // namespace

namespace audio {
std::unique_ptr<AudioOutput> OpenSdlMixerOutput(std::string* error) { return SdlMixerOutput::Open(error); }
}  // namespace audio

}  // namespace engine
