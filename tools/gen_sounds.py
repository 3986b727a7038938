#!/usr/bin/env python3
"""Synthesises Ringfall's sound effects into assets/sounds/*.wav.

Every sound is built from sines, filtered noise, envelopes and pitch sweeps, so the
shipped files are ours and can be remade at will:

    python3 tools/gen_sounds.py [output-folder]

Output: 44.1 kHz mono 16-bit PCM, each under a second, normalised to -3 dBFS peak.
The noise is seeded, so a run always writes the same bytes.
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 44100
PEAK = 10 ** (-3 / 20)  # -3 dBFS
TAU = 2 * math.pi


def frames(seconds):
    return int(seconds * RATE)


def envelope(n, attack, decay_rate, release=0.005):
    """Fast attack, exponential decay (per second), short fade at the end so nothing clicks."""
    att = max(1, frames(attack))
    rel = max(1, frames(release))
    out = []
    for i in range(n):
        t = i / RATE
        a = min(1.0, i / att)
        e = a * math.exp(-decay_rate * max(0.0, t - attack))
        if i > n - rel:
            e *= (n - i) / rel
        out.append(e)
    return out


def sweep(n, f0, f1, curve=1.0, vibrato_hz=0.0, vibrato_depth=0.0, harmonics=((1, 1.0),)):
    """A tone whose frequency glides from f0 to f1 (exponentially), with optional vibrato."""
    out = []
    phase = 0.0
    for i in range(n):
        x = (i / max(1, n - 1)) ** curve
        f = f0 * (f1 / f0) ** x
        if vibrato_hz:
            f *= 1.0 + vibrato_depth * math.sin(TAU * vibrato_hz * i / RATE)
        phase += TAU * f / RATE
        out.append(sum(a * math.sin(k * phase) for k, a in harmonics))
    return out


def noise(n, rng, lowpass=1.0, highpass=0.0):
    """White noise through a one-pole low-pass (0..1, 1 = open) and an optional high-pass."""
    out = []
    lp = 0.0
    hp_prev_in = 0.0
    hp = 0.0
    for _ in range(n):
        w = rng.uniform(-1.0, 1.0)
        lp += lowpass * (w - lp)
        if highpass > 0.0:
            hp = (1.0 - highpass) * (hp + lp - hp_prev_in)
            hp_prev_in = lp
            out.append(hp)
        else:
            out.append(lp)
    return out


def mix(*layers):
    n = max(len(l) for l in layers)
    out = [0.0] * n
    for layer in layers:
        for i, v in enumerate(layer):
            out[i] += v
    return out


def scale(sig, env):
    return [s * e for s, e in zip(sig, env)]


def delayed(sig, seconds):
    return [0.0] * frames(seconds) + sig


def note(freq, seconds, decay, attack=0.003, bell=0.0):
    """A soft chime: a sine with a quiet octave and an optional inharmonic bell partial."""
    n = frames(seconds)
    harmonics = [(1, 1.0), (2, 0.18)]
    tone = sweep(n, freq, freq, harmonics=harmonics)
    if bell:
        tone = mix(tone, [bell * v for v in sweep(n, freq * 2.76, freq * 2.76)])
    return scale(tone, envelope(n, attack, decay))


def splash(rng):
    # A round "plop": a low sine dropping an octave, and a breath of muffled noise.
    n = frames(0.26)
    body = scale(sweep(n, 240, 110, curve=0.6), envelope(n, 0.004, 16))
    air = scale(noise(n, rng, lowpass=0.08), envelope(n, 0.002, 40))
    return mix(body, [0.35 * v for v in air])


def pass_blip():
    # Short and bright; the game raises its pitch with each layer passed in a row.
    n = frames(0.11)
    tone = sweep(n, 860, 940, harmonics=((1, 1.0), (2, 0.25), (3, 0.08)))
    return scale(tone, envelope(n, 0.002, 32))


def smash(rng):
    # A crunchy burst: crackling band-passed noise over a falling thump.
    n = frames(0.42)
    crackle_env = envelope(n, 0.002, 9)
    grains = []
    level = 1.0
    for i in range(n):
        if i % 220 == 0:
            level = rng.uniform(0.25, 1.0)
        grains.append(level)
    crunch = scale(noise(n, rng, lowpass=0.45, highpass=0.02), [a * b for a, b in zip(crackle_env, grains)])
    thump = scale(sweep(n, 170, 55, curve=0.5), envelope(n, 0.003, 12))
    return mix([0.8 * v for v in crunch], thump)


def death():
    # A descending, slightly wobbling tone: the run is over.
    n = frames(0.8)
    tone = sweep(n, 520, 130, curve=0.9, vibrato_hz=6.0, vibrato_depth=0.02,
                 harmonics=((1, 1.0), (2, 0.2), (3, 0.1)))
    env = envelope(n, 0.01, 2.2, release=0.08)
    return scale(tone, env)


def coin():
    # Two-note chime, the second a fourth above.
    return mix(note(987.8, 0.12, 30, bell=0.12), delayed(note(1318.5, 0.4, 9, bell=0.12), 0.075))


def click(rng):
    n = frames(0.045)
    tick = scale(sweep(n, 1500, 1200), envelope(n, 0.001, 90))
    snap = scale(noise(n, rng, lowpass=0.3), envelope(n, 0.0005, 250))
    return mix(tick, [0.3 * v for v in snap])


def win():
    # A short rising arpeggio: C5, E5, G5, C6.
    notes = [523.3, 659.3, 784.0, 1046.5]
    return mix(*[delayed(note(f, 0.42 if i == 3 else 0.3, 7 if i == 3 else 10, bell=0.08), 0.1 * i)
                 for i, f in enumerate(notes)])


def boost(rng):
    # An upward whoosh.
    n = frames(0.45)
    rise = scale(sweep(n, 280, 1150, curve=1.4, harmonics=((1, 1.0), (2, 0.15))), envelope(n, 0.03, 3, release=0.06))
    air = scale(noise(n, rng, lowpass=0.25, highpass=0.05), envelope(n, 0.05, 5, release=0.06))
    return mix(rise, [0.25 * v for v in air])


def shield():
    # A shimmering, swelling pad of slightly detuned sines.
    n = frames(0.55)
    pad = mix(sweep(n, 660, 660), sweep(n, 666, 666), [0.5 * v for v in sweep(n, 990, 990)])
    trem = [0.75 + 0.25 * math.sin(TAU * 12 * i / RATE) for i in range(n)]
    swell = [min(1.0, i / frames(0.12)) * math.exp(-3.5 * i / RATE) for i in range(n)]
    fade = envelope(n, 0.0, 0.0, release=0.08)
    return scale(pad, [a * b * c for a, b, c in zip(trem, swell, fade)])


def fever():
    # A quick warbling climb with a hint of brightness.
    n = frames(0.55)
    tone = sweep(n, 392, 784, curve=0.8, vibrato_hz=14, vibrato_depth=0.03,
                 harmonics=((1, 1.0), (3, 0.18), (5, 0.06)))
    return scale(tone, envelope(n, 0.01, 2.5, release=0.07))


def normalise(sig):
    peak = max(abs(v) for v in sig) or 1.0
    return [v * PEAK / peak for v in sig]


def write(path, sig):
    data = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767))) for v in sig)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "sounds")
    os.makedirs(out, exist_ok=True)
    rng = random.Random(20261222)
    sounds = {
        "splash": splash(rng), "pass": pass_blip(), "smash": smash(rng), "death": death(),
        "coin": coin(), "click": click(rng), "win": win(), "boost": boost(rng),
        "shield": shield(), "fever": fever(),
    }
    for name, sig in sounds.items():
        sig = normalise(sig)
        assert len(sig) < RATE, name + " is a second or longer"
        write(os.path.join(out, name + ".wav"), sig)
        print("%-7s %.3f s" % (name, len(sig) / RATE))


if __name__ == "__main__":
    main()
