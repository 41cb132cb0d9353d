#!/usr/bin/env python3
"""Writes the small sounds of our own the game ships with into Assets/Sounds.

The sounds are synthesised here (sine tones with short envelopes), so the
repository holds no recorded material. They are encoded with the system's
libsndfile through ctypes, which writes WAV, FLAC and OGG Vorbis alike, so no
other tool is needed. Run from anywhere: python3 tools/make_sounds.py
"""

import ctypes
import ctypes.util
import math
import os
import sys

SFM_WRITE = 0x20
SF_FORMAT_WAV = 0x010000
SF_FORMAT_FLAC = 0x170000
SF_FORMAT_OGG = 0x200000
SF_FORMAT_PCM_16 = 0x0002
SF_FORMAT_VORBIS = 0x0060


class SfInfo(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int), ("channels", ctypes.c_int),
                ("format", ctypes.c_int), ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]


def load_sndfile():
    name = ctypes.util.find_library("sndfile") or "libsndfile.so.1"
    lib = ctypes.CDLL(name)
    lib.sf_open.restype = ctypes.c_void_p
    lib.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(SfInfo)]
    lib.sf_writef_short.restype = ctypes.c_int64
    lib.sf_writef_short.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_short), ctypes.c_int64]
    lib.sf_close.argtypes = [ctypes.c_void_p]
    lib.sf_strerror.restype = ctypes.c_char_p
    lib.sf_strerror.argtypes = [ctypes.c_void_p]
    return lib


def write_sound(lib, path, samples, rate, channels, file_format):
    info = SfInfo(0, rate, channels, file_format, 0, 0)
    handle = lib.sf_open(path.encode(), SFM_WRITE, ctypes.byref(info))
    if not handle:
        sys.exit("cannot write %s: %s" % (path, lib.sf_strerror(None).decode()))
    clipped = [max(-32767, min(32767, int(round(s * 32767)))) for s in samples]
    buffer = (ctypes.c_short * len(clipped))(*clipped)
    frames = len(clipped) // channels
    written = lib.sf_writef_short(handle, buffer, frames)
    lib.sf_close(handle)
    if written != frames:
        sys.exit("short write to %s" % path)
    if file_format & 0xFFF0000 == SF_FORMAT_OGG:
        pin_ogg_serial(path, sum(os.path.basename(path).encode()))
    print("wrote %s (%d frames at %d Hz)" % (path, frames, rate))


def _ogg_crc(data):
    crc = 0
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) if crc & 0x80000000 else (crc << 1)
            crc &= 0xFFFFFFFF
    return crc


def pin_ogg_serial(path, serial):
    """libsndfile draws each Ogg stream's serial number from the clock, so the
    same sound would be a different file on every run. Every page gets one
    fixed serial and its checksum is taken again, and the file stays the same
    for the same samples."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    at = 0
    while at < len(data):
        if data[at:at + 4] != b"OggS":
            sys.exit("%s: no Ogg page at byte %d" % (path, at))
        segments = data[at + 26]
        length = 27 + segments + sum(data[at + 27:at + 27 + segments])
        data[at + 14:at + 18] = serial.to_bytes(4, "little")
        data[at + 22:at + 26] = bytes(4)
        data[at + 22:at + 26] = _ogg_crc(data[at:at + length]).to_bytes(4, "little")
        at += length
    with open(path, "wb") as f:
        f.write(data)


def envelope(t, length, attack=0.01, release=0.05):
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def tone(frequency, length, rate, level=0.5, bend=0.0):
    """A sine whose pitch slides by `bend` octaves over its length."""
    out = []
    phase = 0.0
    for i in range(int(length * rate)):
        t = i / rate
        f = frequency * (2.0 ** (bend * t / length))
        phase += 2.0 * math.pi * f / rate
        out.append(level * envelope(t, length) * math.sin(phase))
    return out


def music(rate):
    """Eight bars of a slow arpeggio over a held bass, stereo, looping cleanly."""
    steps = [0, 4, 7, 12, 7, 4, 0, -5, -3, 0, 4, 9, 4, 0, -3, -5]
    note_length = 0.3
    root = 261.63
    left, right = [], []
    for index, step in enumerate(steps * 2):
        f = root * 2.0 ** (step / 12.0)
        bass = root / 2 * 2.0 ** ((0 if index % 16 < 8 else -3) / 12.0)
        melody = tone(f, note_length, rate, 0.30)
        low = tone(bass, note_length, rate, 0.15)
        for i, (m, b) in enumerate(zip(melody, low)):
            pan = 0.5 + 0.3 * math.sin(2.0 * math.pi * (index + i / len(melody)) / 8.0)
            left.append(m * (1.0 - pan) + b)
            right.append(m * pan + b)
    return [s for pair in zip(left, right) for s in pair]


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Assets", "Sounds")
    musics = os.path.join(root, "Musics")
    sfx = os.path.join(root, "SFX")
    os.makedirs(musics, exist_ok=True)
    os.makedirs(sfx, exist_ok=True)
    lib = load_sndfile()

    # "Default" is the music a level names until its file says otherwise.
    write_sound(lib, os.path.join(musics, "Default.ogg"), music(44100), 44100, 2,
                SF_FORMAT_OGG | SF_FORMAT_VORBIS)
    write_sound(lib, os.path.join(sfx, "Jump.wav"), tone(440.0, 0.18, 44100, 0.6, bend=1.0), 44100, 1,
                SF_FORMAT_WAV | SF_FORMAT_PCM_16)
    write_sound(lib, os.path.join(sfx, "Pop.flac"), tone(880.0, 0.08, 48000, 0.6, bend=-0.5), 48000, 1,
                SF_FORMAT_FLAC | SF_FORMAT_PCM_16)
    # Recorded at 22050 Hz on purpose: it must still play at its own pitch.
    coin = tone(1318.5, 0.08, 22050, 0.5) + tone(1760.0, 0.2, 22050, 0.5)
    write_sound(lib, os.path.join(sfx, "Coin.wav"), coin, 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16)
    # The screens: a change of the highlighted item, a choice taken, the start
    # of the game, the win screen's count and its medal, and its music.
    screens = {
        "MenuMove": tone(660.0, 0.05, 44100, 0.4),
        "MenuPress": tone(990.0, 0.09, 44100, 0.5, bend=0.3),
        "Start": tone(523.3, 0.12, 44100, 0.5) + tone(784.0, 0.25, 44100, 0.5),
        "Countdown": tone(1200.0, 0.04, 44100, 0.3),
        "GoingB": tone(880.0, 0.1, 44100, 0.5) + tone(1174.7, 0.3, 44100, 0.5, bend=0.2),
    }
    for name, samples in screens.items():
        write_sound(lib, os.path.join(sfx, name + ".wav"), samples, 44100, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16)
    write_sound(lib, os.path.join(musics, "Menu.ogg"), music(44100), 44100, 2, SF_FORMAT_OGG | SF_FORMAT_VORBIS)

    # The pods' door and turn, and the two sounds of a character's death.
    pcm = SF_FORMAT_WAV | SF_FORMAT_PCM_16
    write_sound(lib, os.path.join(sfx, "ZepapodDoorOpen.wav"), tone(330.0, 0.3, 22050, 0.5, bend=0.6), 22050, 1, pcm)
    write_sound(lib, os.path.join(sfx, "ZepapodDoorClose.wav"), tone(330.0, 0.25, 22050, 0.5, bend=-0.6), 22050, 1,
                pcm)
    write_sound(lib, os.path.join(sfx, "ZepapodRotation.wav"), tone(110.0, 0.5, 22050, 0.3), 22050, 1, pcm)
    write_sound(lib, os.path.join(sfx, "DeathOverSound.wav"), tone(220.0, 0.8, 22050, 0.5, bend=-0.8), 22050, 1, pcm)
    write_sound(lib, os.path.join(sfx, "DeathExplosion.wav"), tone(90.0, 0.4, 22050, 0.7, bend=-0.9), 22050, 1, pcm)
    # The snake's leap: a quick rising chirp.
    write_sound(lib, os.path.join(sfx, "SnakeJump.wav"), tone(300.0, 0.15, 22050, 0.5, bend=1.2), 22050, 1, pcm)

    # The frog: two hops picked at random, the tongue's flick, the gear's hum
    # and the collected ball's chime.
    write_sound(lib, os.path.join(sfx, "FrogHopA.wav"), tone(260.0, 0.12, 22050, 0.5, bend=0.8), 22050, 1, pcm)
    write_sound(lib, os.path.join(sfx, "FrogHopB.wav"), tone(300.0, 0.12, 22050, 0.5, bend=0.6), 22050, 1, pcm)
    write_sound(lib, os.path.join(sfx, "FrogTongueFlickOut.wav"), tone(700.0, 0.1, 22050, 0.4, bend=-0.7), 22050, 1,
                pcm)
    write_sound(lib, os.path.join(sfx, "FrogGearSpin.wav"), tone(150.0, 0.5, 22050, 0.3), 22050, 1, pcm)
    write_sound(lib, os.path.join(sfx, "ZepaballCollect.wav"), tone(1046.5, 0.15, 22050, 0.5, bend=0.5), 22050, 1,
                pcm)
    # The notes the editor gives the balls of a row ("AssignNewSounds" picks
    # among the sounds named "Zepaball..." but the last listed): a rising
    # triad, listed before the collect chime.
    for index, semitones in enumerate((0, 4, 7)):
        note = tone(1046.5 * 2.0 ** (semitones / 12.0), 0.15, 22050, 0.5)
        write_sound(lib, os.path.join(sfx, "Zepaball%d.wav" % (index + 1)), note, 22050, 1, pcm)
    # The pelican's glide (looped), burst and bounce, and a wall breaking.
    write_sound(lib, os.path.join(sfx, "PelicanGlide.wav"), tone(180.0, 1.0, 22050, 0.25), 22050, 1, pcm)
    write_sound(lib, os.path.join(sfx, "PelicanBurstAttack.wav"), tone(520.0, 0.3, 22050, 0.5, bend=0.8), 22050, 1,
                pcm)
    write_sound(lib, os.path.join(sfx, "PelicanWallBounce.wav"), tone(260.0, 0.15, 22050, 0.6, bend=-0.5), 22050, 1,
                pcm)
    write_sound(lib, os.path.join(sfx, "BarrageBreak.wav"), tone(70.0, 0.5, 22050, 0.7, bend=-0.7), 22050, 1, pcm)
    # The cannon's shot as it throws the frog out.
    write_sound(lib, os.path.join(sfx, "FrogCannonLaunch.wav"), tone(80.0, 0.35, 22050, 0.7, bend=1.2), 22050, 1,
                pcm)

    # The enemies: a defeat, the four deadly touches, the hornets' buzz (it
    # loops) and the vulture cannon's shot.
    enemies = {
        "EnemyDeath": tone(700.0, 0.2, 22050, 0.5, bend=-0.7),
        "FrogDeath": tone(300.0, 0.35, 22050, 0.5, bend=-0.5),
        "PelicanDeath": tone(500.0, 0.35, 22050, 0.5, bend=-0.5),
        "SnakeDeath": tone(200.0, 0.35, 22050, 0.5, bend=-0.5),
        "HornetBuzzing": tone(180.0, 0.5, 22050, 0.25),
        "VultureCannonShot": tone(70.0, 0.3, 22050, 0.7, bend=-0.3),
    }
    for name, samples in enemies.items():
        write_sound(lib, os.path.join(sfx, name + ".wav"), samples, 22050, 1, pcm)


if __name__ == "__main__":
    main()
