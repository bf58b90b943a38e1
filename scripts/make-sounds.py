#!/usr/bin/env python3
"""Writes the program's move sounds into data/Sounds/ (16-bit mono WAV).

The sounds are synthesised here, so that every byte of them is ours:
  move.wav     a short wooden knock
  capture.wav  a heavier knock with a second, lower one
  check.wav    two rising bell tones
Run it again after changing a sound: python3 scripts/make-sounds.py
"""
import math
import os
import random
import struct
import wave

RATE = 22050


def knock(samples, start, pitch, length, level, noise):
    """Adds a knock: a decaying tone with a burst of decaying noise."""
    rng = random.Random(int(pitch * 1000 + start))
    count = int(length * RATE)
    for i in range(count):
        t = i / RATE
        body = math.sin(2 * math.pi * pitch * t) * math.exp(-t * 38)
        body += 0.5 * math.sin(2 * math.pi * pitch * 2.76 * t) * math.exp(-t * 70)
        click = (rng.random() * 2 - 1) * math.exp(-t * 260) * noise
        if start + i < len(samples):
            samples[start + i] += level * (body + click)


def bell(samples, start, pitch, length, level):
    """Adds a bell tone: a fundamental and two partials, softly begun."""
    count = int(length * RATE)
    for i in range(count):
        t = i / RATE
        attack = min(1.0, t / 0.004)
        tone = math.sin(2 * math.pi * pitch * t) * math.exp(-t * 9)
        tone += 0.35 * math.sin(2 * math.pi * pitch * 2.0 * t) * math.exp(-t * 14)
        tone += 0.15 * math.sin(2 * math.pi * pitch * 3.01 * t) * math.exp(-t * 20)
        if start + i < len(samples):
            samples[start + i] += level * attack * tone


def write(path, seconds, draw):
    samples = [0.0] * int(seconds * RATE)
    draw(samples)
    # Fade the last 10 ms so that no sound ends in a click.
    fade = int(0.01 * RATE)
    for i in range(fade):
        samples[-1 - i] *= i / fade
    peak = max(abs(s) for s in samples) or 1.0
    frames = b"".join(struct.pack("<h", int(s / peak * 0.8 * 32767)) for s in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "Sounds")
    os.makedirs(folder, exist_ok=True)
    write(os.path.join(folder, "move.wav"), 0.12, lambda s: knock(s, 0, 520, 0.12, 1.0, 0.6))
    write(os.path.join(folder, "capture.wav"), 0.2,
          lambda s: (knock(s, 0, 420, 0.2, 1.0, 0.9), knock(s, int(0.045 * RATE), 300, 0.15, 0.8, 0.7)))
    write(os.path.join(folder, "check.wav"), 0.42,
          lambda s: (bell(s, 0, 880, 0.42, 0.8), bell(s, int(0.12 * RATE), 1175, 0.3, 0.8)))


if __name__ == "__main__":
    main()
