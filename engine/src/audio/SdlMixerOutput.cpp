// The SDL2_mixer output: each voice is a mixer channel playing a chunk converted once per clip
// to the device's format (the one copy of its samples that is kept). A streamed clip (music) plays on the mixer's one music stream,
// decoded from its file as it goes; should a second streamed clip be asked for while the stream
// is taken, that one is decoded whole into a chunk so both are heard.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include "engine/audio/AudioOutput.hpp"

namespace engine {

namespace {

constexpr int kChannels = 32;

// The mixer's functions this output calls. SDL2_mixer is opened when a sound device is first
// wanted, not linked: with the codec and synthesiser libraries it pulls in (fluidsynth, glib,
// ...) it is about 3 MB of resident pages that a run without sound never needs. The browser
// build links it statically.
#define SKID_MIXER_FUNCTIONS(X)                                                                        \
  X(Mix_OpenAudio) X(Mix_CloseAudio) X(Mix_QuerySpec) X(Mix_AllocateChannels) X(Mix_QuickLoad_RAW)   \
  X(Mix_LoadWAV_RW) X(Mix_FreeChunk) X(Mix_LoadMUS) X(Mix_FreeMusic) X(Mix_PlayChannelTimed)         \
  X(Mix_PlayMusic) X(Mix_GroupAvailable) X(Mix_Volume) X(Mix_VolumeMusic) X(Mix_HaltChannel)         \
  X(Mix_HaltMusic) X(Mix_Playing) X(Mix_PlayingMusic) X(Mix_Pause) X(Mix_PauseMusic) X(Mix_Resume)   \
  X(Mix_ResumeMusic)

struct Mixer {
#define SKID_MIXER_POINTER(name) decltype(&::name) name = nullptr;
  SKID_MIXER_FUNCTIONS(SKID_MIXER_POINTER)
#undef SKID_MIXER_POINTER

  // The mixer, opened on the first call; null (and why in `error`) when it cannot be.
  static const Mixer* Get(std::string* error) {
    static const Mixer* mixer = nullptr;
    static std::string why;
    if (!mixer && why.empty()) {
      static Mixer m;
      why = m.Open();
      if (why.empty()) mixer = &m;
    }
    if (!mixer && error) *error = why;
    return mixer;
  }

 private:
  // Empty when every function was found; otherwise why not.
  std::string Open() {
#ifdef __EMSCRIPTEN__
#define SKID_MIXER_FIND(name) name = &::name;
    SKID_MIXER_FUNCTIONS(SKID_MIXER_FIND)
#undef SKID_MIXER_FIND
    return {};
#else
    void* lib = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* why = dlerror();
      return std::string("SDL2_mixer could not be loaded: ") + (why ? why : "not found");
    }
    bool all = true;
#define SKID_MIXER_FIND(name)                                     \
  name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name)); \
  all = all && name;
    SKID_MIXER_FUNCTIONS(SKID_MIXER_FIND)
#undef SKID_MIXER_FIND
    if (!all) return "the SDL2_mixer found lacks functions this output needs";
    return {};
#endif
  }
};

class SdlMixerOutput final : public AudioOutput {
 public:
  explicit SdlMixerOutput(const Mixer& mix) : mix_(mix), owner_(kChannels, 0) {}
  ~SdlMixerOutput() override {
    mix_.Mix_HaltChannel(-1);
    mix_.Mix_HaltMusic();
    for (auto& [id, entry] : chunks_) mix_.Mix_FreeChunk(entry.chunk);
    chunks_.clear();
    for (auto& [id, entry] : music_) mix_.Mix_FreeMusic(entry.music);
    music_.clear();
    mix_.Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  static std::unique_ptr<SdlMixerOutput> Open(std::string* error) {
    const Mixer* mixer = Mixer::Get(error);
    if (!mixer) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (error) *error = SDL_GetError();
      return nullptr;
    }
    if (mixer->Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      if (error) *error = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    mixer->Mix_AllocateChannels(kChannels);
    return std::make_unique<SdlMixerOutput>(*mixer);
  }

  const char* Name() const override { return "sdl_mixer"; }
  bool HasDevice() const override { return true; }

  Voice Start(const AudioClip& clip, bool loop, float volume) override {
    if (clip.streamed() && !StreamBusy()) {
      Mix_Music* music = MusicFor(clip);
      if (!music) return 0;
      mix_.Mix_VolumeMusic(ToMixer(volume));
      // -1 repeats until halted; 0 plays once.
      if (mix_.Mix_PlayMusic(music, loop ? -1 : 0) < 0) return 0;
      return streamVoice_ = ++lastVoice_;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    const int channel = mix_.Mix_GroupAvailable(-1);
    if (channel < 0 || channel >= kChannels) return 0;
    mix_.Mix_Volume(channel, ToMixer(volume));  // before it starts, so it never blips at full level
    if (mix_.Mix_PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1) < 0) return 0;
    if (owner_[channel] != 0) channelOf_.erase(owner_[channel]);
    const Voice voice = ++lastVoice_;
    owner_[channel] = voice;
    channelOf_[voice] = channel;
    return voice;
  }

  void SetVolume(Voice voice, float volume) override {
    if (voice != 0 && voice == streamVoice_) mix_.Mix_VolumeMusic(ToMixer(volume));
    if (const int ch = ChannelOf(voice); ch >= 0) mix_.Mix_Volume(ch, ToMixer(volume));
  }

  void Stop(Voice voice) override {
    if (voice != 0 && voice == streamVoice_) {
      mix_.Mix_HaltMusic();
      streamVoice_ = 0;
    }
    if (const int ch = ChannelOf(voice); ch >= 0) {
      mix_.Mix_HaltChannel(ch);
      owner_[ch] = 0;
      channelOf_.erase(voice);
    }
  }

  bool IsSounding(Voice voice) const override {
    if (voice != 0 && voice == streamVoice_) return mix_.Mix_PlayingMusic() != 0;
    const int ch = ChannelOf(voice);
    return ch >= 0 && mix_.Mix_Playing(ch) != 0;
  }

  void SetPaused(bool paused) override {
    if (paused) {
      mix_.Mix_Pause(-1);
      mix_.Mix_PauseMusic();
    } else {
      mix_.Mix_Resume(-1);
      mix_.Mix_ResumeMusic();
    }
  }
  void StopAll() override {
    mix_.Mix_HaltChannel(-1);
    mix_.Mix_HaltMusic();
    streamVoice_ = 0;
    std::fill(owner_.begin(), owner_.end(), 0);
    channelOf_.clear();
  }

 private:
  struct Entry {
    AudioClip clip;  // keeps the samples (and so the id) alive while the chunk exists
    std::vector<Uint8> bytes;  // the samples in the device's format, unless the clip's own are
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

  bool StreamBusy() const { return streamVoice_ != 0 && mix_.Mix_PlayingMusic() != 0; }

  Mix_Music* MusicFor(const AudioClip& clip) {
    if (auto it = music_.find(clip.id()); it != music_.end()) return it->second.music;
    Mix_Music* music = mix_.Mix_LoadMUS(clip.streamPath().c_str());
    if (!music) return nullptr;
    return music_.emplace(clip.id(), Stream{clip, music}).first->second.music;
  }

  Mix_Chunk* ChunkFor(const AudioClip& clip) {
    if (clip.empty() || clip.samples() == 0) return nullptr;
    if (auto it = chunks_.find(clip.id()); it != chunks_.end()) return it->second.chunk;
    if (clip.streamed()) {
      Entry entry;
      entry.clip = clip;
      entry.chunk = mix_.Mix_LoadWAV_RW(SDL_RWFromFile(clip.streamPath().c_str(), "rb"), 1);  // the mixer's own decoder, to its format
      if (!entry.chunk) return nullptr;
      return chunks_.emplace(clip.id(), std::move(entry)).first->second.chunk;
    }
    if (clip.data().empty()) return nullptr;  // its file could not be decoded: it plays silently
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (mix_.Mix_QuerySpec(&rate, &format, &channels) == 0) return nullptr;
    Entry entry;
    entry.clip = clip;
    const size_t len = clip.data().size() * sizeof(int16_t);
    if (format == AUDIO_S16SYS && channels == clip.channels() && rate == clip.frequency()) {
      // Already in the device's format: the chunk plays the clip's own samples (it only reads them).
      auto* samples = reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip.data().data()));
      entry.chunk = mix_.Mix_QuickLoad_RAW(samples, static_cast<Uint32>(len));
    } else if (format == AUDIO_S16SYS && channels == 2 && clip.channels() == 1 && rate == clip.frequency()) {
      // A mono effect at the device's rate (all of the game's): each sample twice, in one pass
      // over the bytes that are kept. SDL's converter goes through floats in a buffer four times
      // the clip's size; on the first play of an effect that cost the frame 0.3-0.6 ms.
      const std::vector<int16_t>& mono = clip.data();
      entry.bytes.resize(len * 2);
      Uint8* out = entry.bytes.data();
      for (const int16_t sample : mono) {
        const int16_t pair[2] = {sample, sample};
        std::memcpy(out, pair, sizeof pair);
        out += sizeof pair;
      }
      clip.LetGoOfSamples();
      entry.chunk = mix_.Mix_QuickLoad_RAW(entry.bytes.data(), static_cast<Uint32>(entry.bytes.size()));
    } else {
      SDL_AudioCVT cvt;
      if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), clip.frequency(), format,
                            static_cast<Uint8>(channels), rate) < 0)
        return nullptr;
      // SDL converts in place in a buffer len_mult times the input; what plays is kept in one of
      // exactly its size, and the clip's own samples go (read from the file again if asked for).
      std::vector<Uint8> work(len * static_cast<size_t>(std::max(1, cvt.len_mult)));
      std::memcpy(work.data(), clip.data().data(), len);
      cvt.len = static_cast<int>(len);
      cvt.buf = work.data();
      if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
      entry.bytes.assign(work.begin(), work.begin() + cvt.len_cvt);
      work = {};
      clip.LetGoOfSamples();
      if (entry.bytes.empty()) return nullptr;
      entry.chunk = mix_.Mix_QuickLoad_RAW(entry.bytes.data(), static_cast<Uint32>(entry.bytes.size()));
    }
    if (!entry.chunk) return nullptr;
    return chunks_.emplace(clip.id(), std::move(entry)).first->second.chunk;
  }

  const Mixer& mix_;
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
