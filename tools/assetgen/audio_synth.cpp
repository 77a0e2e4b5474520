// Synthesised sounds (click, opening, strip tick, coins, shot, win) and the theme music: three
// parts of one piece (drums, bass, lead) of exactly the same length and tempo that loop seamlessly,
// plus their mix for the background music source. Written as 16-bit PCM mono WAV, each at its own
// rate: 44100 Hz, or half of it for a part with no high notes (see the table of paths).
//
// [SECTION] helpers and WAV output
// [SECTION] effects
// [SECTION] music
// [SECTION] the table of paths
#include "audio_synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>

#include "noise.h"
#include "painters.h"

namespace assetgen {

// ---- [SECTION] helpers and WAV output
namespace {

constexpr int kRate = 44100;
constexpr float kTau = 6.2831853f;

using Samples = std::vector<float>;

// A deterministic white-noise source in [-1, 1].
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed * 2654435761U + 1) {}
  float Next() {
    state_ = Hash(state_ + 0x9E3779B9U);
    return float(state_ >> 8) / 8388608.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

float Peak(const Samples& s) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  return m;
}

// Scales `s` so that a sample of magnitude `measured` reaches `peak`.
void Scale(Samples& s, float peak, float measured) {
  if (measured <= 0) return;
  for (float& v : s) v *= peak / measured;
}

void Normalise(Samples& s, float peak) {
  Scale(s, peak, Peak(s));
}

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}

std::vector<std::uint8_t> Wav(const Samples& s, int rate) {
  std::vector<std::uint8_t> b;
  const std::uint32_t dataBytes = std::uint32_t(s.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  Put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, std::uint32_t(rate));
  Put32(b, std::uint32_t(rate) * 2);
  Put16(b, 2);
  Put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, dataBytes);
  for (float v : s) {
    const float scaled = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
    const int q = int(scaled + (scaled < 0 ? -0.5f : 0.5f));
    Put16(b, std::uint16_t(std::int16_t(q)));
  }
  return b;
}

Samples Silence(float seconds, int rate) {
  return Samples(size_t(seconds * float(rate)), 0.0f);
}

// A struck bell-like tone with inharmonic partials, added at `start` seconds.
void Bell(Samples& out, int rate, float start, float freq, float amp, float decay) {
  const float partials[3][2] = {{1.0f, 1.0f}, {2.76f, 0.45f}, {5.4f, 0.2f}};
  const size_t s0 = size_t(start * float(rate));
  for (size_t i = s0; i < out.size(); ++i) {
    const float t = float(i - s0) / float(rate);
    float v = 0;
    for (const auto& p : partials)
      v += p[1] * std::sin(kTau * freq * p[0] * t) * std::exp(-t * p[0] / decay);
    out[i] += amp * v * std::min(1.0f, t * 400);
  }
}

// ---- [SECTION] effects
Samples Click(int rate) {
  Samples s = Silence(0.06f, rate);
  Noise n(3);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / float(rate);
    s[i] = 0.7f * std::sin(kTau * 1750 * t) * std::exp(-t / 0.009f) +
           0.35f * n.Next() * std::exp(-t / 0.002f);
  }
  Normalise(s, 0.7f);
  return s;
}

Samples Tick(int rate) {
  Samples s = Silence(0.035f, rate);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / float(rate);
    const float tri = 2 * std::fabs(2 * (t * 3100 - std::floor(t * 3100 + 0.5f))) - 1;
    s[i] = (0.6f * tri + 0.4f * std::sin(kTau * 900 * t)) * std::exp(-t / 0.005f);
  }
  Normalise(s, 0.75f);
  return s;
}

Samples CaseOpened(int rate) {
  Samples s = Silence(1.1f, rate);
  Noise n(11);
  float lp = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / float(rate);
    // Swelling noise whose low-pass opens up: a whoosh.
    const float cutoff = 0.02f + 0.25f * Clamp01(t / 0.45f);
    lp += cutoff * (n.Next() - lp);
    const float env = Smooth(0.0f, 0.3f, t) * (1 - Smooth(0.35f, 0.6f, t));
    s[i] = 0.8f * lp * env;
  }
  Bell(s, rate, 0.36f, 1046.5f, 0.35f, 0.35f);
  Bell(s, rate, 0.46f, 1318.5f, 0.3f, 0.35f);
  Bell(s, rate, 0.56f, 1568.0f, 0.3f, 0.45f);
  Normalise(s, 0.8f);
  return s;
}

Samples Coins(int rate) {
  Samples s = Silence(0.65f, rate);
  Bell(s, rate, 0.0f, 2600, 0.5f, 0.12f);
  Bell(s, rate, 0.09f, 3300, 0.45f, 0.14f);
  Bell(s, rate, 0.16f, 2950, 0.3f, 0.16f);
  Normalise(s, 0.75f);
  return s;
}

Samples Shot(int rate) {
  Samples s = Silence(0.75f, rate);
  Noise n(29);
  float lp = 0, phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / float(rate);
    lp += 0.18f * (n.Next() - lp);
    const float freq = 40 + 80 * std::exp(-t / 0.04f);
    phase += kTau * freq / float(rate);
    const float thump = std::sin(phase) * std::exp(-t / 0.12f);
    const float blast = lp * std::exp(-t / 0.09f);
    const float crack = n.Next() * std::exp(-t / 0.004f);
    s[i] = 0.9f * thump + 1.2f * blast + 0.5f * crack;
  }
  Normalise(s, 0.9f);
  return s;
}

Samples Win(int rate) {
  Samples s = Silence(1.4f, rate);
  const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f, 1318.5f};
  for (int i = 0; i < 5; ++i) Bell(s, rate, 0.08f * float(i), notes[i], 0.3f, 0.5f);
  Bell(s, rate, 0.45f, 1046.5f, 0.25f, 0.8f);
  Bell(s, rate, 0.45f, 1568.0f, 0.2f, 0.8f);
  Normalise(s, 0.8f);
  return s;
}

// ---- [SECTION] music
// 120 beats a minute, eight bars of four beats: 16 seconds, the same for every part.
constexpr float kBeat = 0.5f;
constexpr int kBars = 8;
constexpr int kLoopSeconds = int(kBars * 4 * kBeat);

size_t LoopSamples(int rate) {
  return size_t(kLoopSeconds) * size_t(rate);
}

float Midi(float note) {
  return 440.0f * std::pow(2.0f, (note - 69) / 12);
}

// Adds a note at `start` seconds; its tail wraps to the start of the loop so the loop is seamless.
// A start between two samples (the eighth-note grid falls between samples below 44100 Hz) begins
// on the next sample with the voice's time running from the true start, so a part synthesised at
// any rate holds samples of the same sound.
void AddNote(Samples& out, int rate, float start, float length,
             const std::function<float(float, float)>& voice) {
  const double exact = double(start) * rate;
  const size_t s0 = size_t(std::ceil(exact));
  const float phase = float(double(s0) - exact);
  const size_t n = size_t((length + 0.6f) * float(rate));
  for (size_t i = 0; i < n; ++i) {
    const float t = (float(i) + phase) / float(rate);
    out[(s0 + i) % out.size()] += voice(t, length);
  }
}

// Chord roots of the eight bars as MIDI notes: A F C G A F C E.
const int kRoots[kBars] = {57, 53, 48, 55, 57, 53, 48, 52};

Samples Drums(int rate) {
  Samples s(LoopSamples(rate), 0.0f);
  auto kick = [](float t, float) {
    const float f = 45 + 75 * std::exp(-t / 0.03f);
    return 0.9f * std::sin(kTau * f * t) * std::exp(-t / 0.16f);
  };
  Noise noise(41);
  std::vector<float> white(size_t(0.7f * float(rate)));
  for (float& w : white) w = noise.Next();
  auto snare = [&white, rate](float t, float) {
    const size_t i = std::min(white.size() - 1, size_t(t * float(rate)));
    return 0.5f * white[i] * std::exp(-t / 0.11f) +
           0.35f * std::sin(kTau * 190 * t) * std::exp(-t / 0.07f);
  };
  auto hat = [&](float decay) {
    return [&white, rate, decay](float t, float) {
      const size_t i = std::min(white.size() - 2, size_t(t * float(rate)));
      return 0.22f * (white[i + 1] - white[i]) * std::exp(-t / decay);
    };
  };
  for (int bar = 0; bar < kBars; ++bar) {
    const float b0 = float(bar) * 4 * kBeat;
    AddNote(s, rate, b0, 0.3f, kick);
    AddNote(s, rate, b0 + 2 * kBeat, 0.3f, kick);
    if (bar % 2 == 1) AddNote(s, rate, b0 + 3.5f * kBeat, 0.3f, kick);
    AddNote(s, rate, b0 + kBeat, 0.3f, snare);
    AddNote(s, rate, b0 + 3 * kBeat, 0.3f, snare);
    for (int e = 0; e < 8; ++e) {
      const bool open = bar == kBars - 1 && e == 7;
      AddNote(s, rate, b0 + float(e) * kBeat / 2, 0.1f, hat(open ? 0.18f : 0.035f));
    }
  }
  Normalise(s, 0.8f);
  return s;
}

Samples BassNotes(int rate) {
  Samples s(LoopSamples(rate), 0.0f);
  const int pattern[8] = {0, 0, 12, 0, 7, 0, 12, 7};
  for (int bar = 0; bar < kBars; ++bar)
    for (int e = 0; e < 8; ++e) {
      const float freq = Midi(float(kRoots[bar] - 12 + pattern[e]));
      AddNote(s, rate, float(bar) * 4 * kBeat + float(e) * kBeat / 2, kBeat / 2 * 0.9f,
              [freq](float t, float len) {
                // A band-limited saw whose upper harmonics fade quickly: a plucked bass.
                float v = 0;
                for (int h = 1; h <= 6; ++h)
                  v +=
                      std::sin(kTau * freq * float(h) * t) / float(h) * std::exp(-t * float(h) * 6);
                const float env =
                    std::min(1.0f, t * 300) * (t < len ? 1.0f : std::exp(-(t - len) / 0.03f));
                return 0.5f * v * env;
              });
    }
  return s;
}

Samples LeadNotes(int rate) {
  Samples s(LoopSamples(rate), 0.0f);
  // Scale steps above each chord root (minor pentatonic of A), as (beat offset, step, beats).
  struct N {
    float beat;
    int semis;
    float beats;
  };
  const N phraseA[] = {
      {0, 12, 1}, {1, 15, 0.5f}, {1.5f, 17, 0.5f}, {2, 19, 1.5f}, {3.5f, 17, 0.5f}};
  const N phraseB[] = {{0, 19, 0.5f}, {0.5f, 17, 0.5f}, {1, 15, 1}, {2, 12, 1}, {3, 10, 1}};
  const int tonic = 57;  // A3: the melody stays in one key over the chords
  for (int bar = 0; bar < kBars; ++bar) {
    const N* ph = (bar % 2 == 0) ? phraseA : phraseB;
    const int shift = (bar == 3 || bar == 7) ? -2 : 0;
    for (int k = 0; k < 5; ++k) {
      const float freq = Midi(float(tonic + ph[k].semis + shift));
      const float len = ph[k].beats * kBeat * 0.92f;
      AddNote(s, rate, float(bar) * 4 * kBeat + ph[k].beat * kBeat, len, [freq](float t, float l) {
        const float vib = 1 + 0.004f * std::sin(kTau * 5.5f * t) * Smooth(0.1f, 0.3f, t);
        float v = 0;
        for (int h = 1; h <= 7; h += 2) v += std::sin(kTau * freq * vib * float(h) * t) / float(h);
        const float env = std::min(1.0f, t * 120) * (0.75f + 0.25f * std::exp(-t * 6)) *
                          (t < l ? 1.0f : std::exp(-(t - l) / 0.06f));
        return 0.3f * v * env;
      });
    }
  }
  return s;
}

// A part scaled to `peak` by its peak at the full rate: written at a lower rate it keeps the same
// gain, though its own samples may fall either side of the peak.
Samples Part(Samples (*notes)(int), int rate, float peak) {
  Samples s = notes(rate);
  Scale(s, peak, Peak(rate == kRate ? s : notes(kRate)));
  return s;
}

Samples Bass(int rate) {
  return Part(BassNotes, rate, 0.8f);
}

Samples Lead(int rate) {
  return Part(LeadNotes, rate, 0.8f);
}

Samples Full(int rate) {
  const Samples d = Drums(rate), b = Bass(rate), l = Lead(rate);
  Samples s(LoopSamples(rate), 0.0f);
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.55f * d[i] + 0.5f * b[i] + 0.45f * l[i];
  Normalise(s, 0.85f);
  return s;
}

// ---- [SECTION] the table of paths
// Each sound with the rate it is written at. Effects are short and keep the full rate; so do the
// drums (white noise up to the top of the band) and the mix that holds them. The bass, whose
// harmonics stay below 1.4 kHz, is written at half the rate, at half the size: played through
// the mixer's linear interpolation it differs from itself at the full rate by an error more than
// 60 dB under the signal (tests/content/audio_synth_test.cpp; at a quarter of the rate, 52 dB).
// The lead keeps the full rate: its odd harmonics reach 5 kHz, which the interpolation of a
// half-rate part dulls and mirrors, an error only 35 dB under the signal. A lower rate is the full
// rate over a power of two, so that every part steps through its loop in exact proportion and
// wraps on the same output sample.
struct Sound {
  int rate = kRate;
  std::function<Samples(int)> make;
};

const std::map<std::string, Sound, std::less<>>& Table() {
  static const std::map<std::string, Sound, std::less<>> table = {
      {"Sounds/click", {kRate, Click}},
      {"Sounds/tick", {kRate, Tick}},
      {"Sounds/case_opened", {kRate, CaseOpened}},
      {"Sounds/coins", {kRate, Coins}},
      {"Sounds/shot", {kRate, Shot}},
      {"Sounds/win", {kRate, Win}},
      {"Music/theme_drums", {kRate, Drums}},
      {"Music/theme_bass", {kRate / 2, Bass}},
      {"Music/theme_lead", {kRate, Lead}},
      {"Music/theme_full", {kRate, Full}}};
  return table;
}

}  // namespace

bool HasSound(std::string_view path) {
  return Table().count(path) > 0;
}

std::vector<std::uint8_t> SoundWav(std::string_view path) {
  const int rate = SoundRate(path);
  return rate > 0 ? SoundWavAt(path, rate) : std::vector<std::uint8_t>{};
}

std::vector<std::string> SoundPaths() {
  std::vector<std::string> out;
  for (const auto& [path, sound] : Table()) out.push_back(path);
  return out;
}

int SoundRate(std::string_view path) {
  auto it = Table().find(path);
  return it == Table().end() ? 0 : it->second.rate;
}

std::vector<std::uint8_t> SoundWavAt(std::string_view path, int rate) {
  auto it = Table().find(path);
  if (it == Table().end() || rate <= 0) return {};
  return Wav(it->second.make(rate), rate);
}

}  // namespace assetgen
