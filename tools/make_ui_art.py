#!/usr/bin/env python3
"""Writes the UI images of the screens (letters, digits, words, frames,
medals, backgrounds), the overlay files of the ten screens that name them,
and the two shipped word files, with nothing but the standard library.

    python3 tools/make_ui_art.py      (from the repository root)

The overlay files are written exactly as the game writes them back, so the
game reads and saves them unchanged. The files are committed; run this
again only to change them."""

import math
import os

from make_textures import RGBA, write_png
from ui_font import glyph

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

WHITE, GOLD, GREY, BLUE = (245, 245, 240), (255, 205, 70), (140, 140, 150), (120, 190, 255)


def ui_path(name):
    return os.path.join(ROOT, "Assets", "UI", name + ".png")


# ---- Images -----------------------------------------------------------------

OUTLINE = (18, 22, 44)


def text_image(path, text, colour, scale=4, glow=False, outline=True):
    """The text in the block font, one pixel of space between letters, on a
    transparent ground; lines split at "\n" stand under one another. With
    outline a dark rim one font pixel wide runs round the letters, so that
    they read over any scene; with glow a soft halo of the colour instead."""
    lines = text.split("\n")
    columns = max(1, max(len(line) for line in lines)) * 6 - 1
    rows_of_text = len(lines) * 9 - 2
    # The ink on the font's own grid, with two cells of margin all round.
    margin = 2
    grid_w, grid_h = columns + 2 * margin, rows_of_text + 2 * margin
    cells = [[0] * grid_w for _ in range(grid_h)]
    for row, line in enumerate(lines):
        for i, letter in enumerate(line):
            for gy, bits in enumerate(glyph(letter)):
                for gx, bit in enumerate(bits):
                    if bit == "1":
                        cells[margin + row * 9 + gy][margin + i * 6 + gx] = 2
    if outline and not glow:
        for y in range(grid_h):
            for x in range(grid_w):
                if cells[y][x] == 0 and any(cells[ny][nx] == 2
                                            for ny in range(max(0, y - 1), min(grid_h, y + 2))
                                            for nx in range(max(0, x - 1), min(grid_w, x + 2))):
                    cells[y][x] = 1
    width, height = grid_w * scale, grid_h * scale
    pad = margin * scale
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            cell = cells[y // scale][x // scale]
            if cell == 2:
                row += bytes(colour) + b"\xff"
            elif cell == 1:
                row += bytes(OUTLINE) + b"\xff"
            elif glow:
                near = sum(cells[ny // scale][nx // scale] == 2
                           for ny in range(max(0, y - pad), min(height, y + pad + 1))
                           for nx in range(max(0, x - pad), min(width, x + pad + 1)))
                row += bytes(colour) + bytes([min(160, near * 8)])
            else:
                row += bytes(colour) + b"\x00"
        rows.append(bytes(row))
    write_png(path, width, height, RGBA, rows)


def disc(path, size, inner, outer):
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
            if d <= 0.8:
                row += bytes(inner) + b"\xff"
            elif d <= 1.0:
                row += bytes(outer) + b"\xff"
            else:
                row += b"\x00\x00\x00\x00"
        rows.append(bytes(row))
    write_png(path, size, size, RGBA, rows)


def ball_icon(path, size=32):
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
            shade = max(0.0, 1.0 - math.hypot(x - size * 0.35, y - size * 0.35) / size)
            if d <= 1.0:
                row += bytes([255, int(170 + 80 * shade), int(40 + 120 * shade), 255])
            else:
                row += b"\x00\x00\x00\x00"
        rows.append(bytes(row))
    write_png(path, size, size, RGBA, rows)


def frame(path, width, height, fill, border, edge=3):
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            on_edge = x < edge or y < edge or x >= width - edge or y >= height - edge
            row += bytes(border if on_edge else fill)
        rows.append(bytes(row))
    write_png(path, width, height, RGBA, rows)


def gradient(path, top, bottom, size=16):
    rows = []
    for y in range(size):
        t = y / (size - 1)
        colour = bytes(int(a + (b - a) * t) for a, b in zip(top, bottom))
        rows.append(colour * size)
    write_png(path, size, size, RGBA, rows)


def arrow(path, up, size=24):
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            yy = y if up else size - 1 - y
            inside = abs(x - size / 2 + 0.5) <= yy / 2
            row += bytes(WHITE) + (b"\xff" if inside else b"\x00")
        rows.append(bytes(row))
    write_png(path, size, size, RGBA, rows)


# ---- Overlay files, as the game's writer lays them out -------------------------

def f(value):
    return "%.6f" % value


OBJECT_BLOCK = """        <Object CameraSlowDown="0.000000" Locked="1">
            <Position x="0.000000" y="0.000000" z="0.000000" w="1.000000" />
            <Up x="0.000000" y="1.000000" z="0.000000" w="0.000000" />
            <Dir x="0.000000" y="0.000000" z="1.000000" w="0.000000" />
            <Scale x="1.000000" y="1.000000" z="1.000000" />
            <Extent x="0.000000" y="0.000000" z="0.000000" />
            <CameraOffset x="0.000000" y="0.000000" z="0.000000" />
            <Color x="1.000000" y="1.000000" z="1.000000" w="1.000000" />
            <MountedObjects />
        </Object>
"""


class Image:
    """One UI image: its texture's bare name, its centre and drawn size."""

    def __init__(self, texture, x, y, z, w, h):
        self.texture, self.x, self.y, self.z, self.w, self.h = texture, x, y, z, w, h

    def xml(self, indent):
        pad = " " * indent
        return (f'{pad}<UI Texture="Assets/UI/{self.texture}.png">\n'
                f'{pad}    <Position x="{f(self.x)}" y="{f(self.y)}" z="{f(self.z)}" />\n'
                f'{pad}    <Scale x="{f(self.w)}" y="{f(self.h)}" z="0.000000" />\n'
                f'{pad}</UI>\n')


class WordSpec:
    """A named group of images; its box reaches one full scale from each image."""

    def __init__(self, name, images):
        self.name, self.images = name, images

    def bounds(self):
        min_x = min(i.x - i.w for i in self.images)
        max_x = max(i.x + i.w for i in self.images)
        min_y = min(i.y - i.h for i in self.images)
        max_y = max(i.y + i.h for i in self.images)
        return (max_x + min_x) / 2, (max_y + min_y) / 2, abs(max_x - min_x) / 2, abs(max_y - min_y) / 2

    def xml(self, indent):
        pad = " " * indent
        cx, cy, hw, hh = self.bounds()
        text = (f'{pad}<Word Name="{self.name}">\n'
                f'{pad}    <Position x="{f(cx)}" y="{f(cy)}" z="0.000000" />\n'
                f'{pad}    <Scale x="{f(hw)}" y="{f(hh)}" z="0.000000" />\n')
        for image in self.images:
            text += image.xml(indent + 4)
        return text + f"{pad}</Word>\n"


class Patch:
    """One digit position: the ten digit images at one place, half size stored."""

    def __init__(self, x, y, z, half_w, half_h):
        self.x, self.y, self.z, self.hw, self.hh = x, y, z, half_w, half_h

    def xml(self, indent):
        pad = " " * indent
        text = (f'{pad}<NumberPatch>\n'
                f'{pad}    <Position x="{f(self.x)}" y="{f(self.y)}" z="{f(self.z)}" />\n'
                f'{pad}    <Scale x="{f(self.hw)}" y="{f(self.hh)}" z="0.000000" />\n')
        for digit in range(10):
            text += Image(f"Digit{digit}", self.x, self.y, self.z, self.hw * 2, self.hh * 2).xml(indent + 4)
        return text + f"{pad}</NumberPatch>\n"


class Screen:
    def __init__(self, type_id, kind, sounds=("MenuMove", "MenuPress", "")):
        self.type_id, self.kind, self.sounds = type_id, kind, sounds
        self.images = []     # (key, Image)
        self.patches = []
        self.words = []
        self.settings = []   # (name, value) float attributes
        self.tail = ""       # elements after the words (credit layers, vectors)
        self.counts = {}

    def image(self, texture, x, y, z, w, h):
        letter = chr(ord("A") + self.counts.get(texture, 0))
        self.counts[texture] = self.counts.get(texture, 0) + 1
        self.images.append((texture + letter, Image(texture, x, y, z, w, h)))
        return self

    def word(self, name, images):
        self.words.append(WordSpec(name + "A", images))
        return self

    def write(self, name):
        transition, press, start = self.sounds
        attributes = f'ButtonTransition="{transition}" ButtonPress="{press}" Start="{start}"'
        for key, value in self.settings:
            attributes += f' {key}="{value if isinstance(value, int) else f(value)}"'
        text = f'<Overlay Type="{self.type_id}">\n    <{self.kind} {attributes}>\n' + OBJECT_BLOCK
        # The writer lists the images in key order; a file in that order reads back under the same keys.
        for key, image in sorted(self.images, key=lambda item: item[0]):
            text += image.xml(8)
        for patch in self.patches:
            text += patch.xml(8)
        for word in self.words:
            text += word.xml(8)
        text += self.tail
        text += f"    </{self.kind}>\n</Overlay>\n"
        with open(os.path.join(ROOT, "Assets", "Overlays", name + ".xml"), "w") as out:
            out.write(text)


def label(texture, x, y, z=0.5, height=30):
    """An image of a word whose width follows its letters."""
    return Image(texture, x, y, z, max(1, len(TEXTS[texture])) * height * 0.8, height)


# The text of every word image, by texture name.
TEXTS = {
    "logo": "ZEPALUNE", "kbtLogo": "KBT GAMES", "Controller": "PLAY WITH A PAD OR THE KEYBOARD",
    "Title": "ZEPALUNE", "Startbutton": "START", "Press": "PRESS", "CopyrightMessage": "C 2026 ZEPALUNE",
    "StartGame": "START GAME", "Options": "OPTIONS", "credits": "CREDITS", "Quit": "QUIT",
    "quitGamePrompt": "QUIT THE GAME?", "Yes": "YES", "No": "NO",
    "HowToPlayHeader": "HOW TO PLAY", "ControlScheme": "STICK OR WASD MOVES   RT OR SPACE ACTS",
    "CreditsHeader": "CREDITS",
    "OptionsHeading": "OPTIONS", "HowToPlay": "HOW TO PLAY", "Audio": "AUDIO", "Video": "VIDEO",
    "BackBlack": "BACK", "AudioHeader": "AUDIO", "Music": "MUSIC", "SFX": "EFFECTS", "Mute": "MUTE",
    "VideoHeader": "VIDEO", "Fullscreen": "FULL SCREEN", "Resolutions": "RESOLUTION", "Default": "DESKTOP",
    "Resolution1": "800x600", "Resolution2": "1024x768", "Resolution3": "1280x1024",
    "Xboxcontroller": ("        PAD     KEYS\n"
                       "MOVE    STICK   W A S D\n"
                       "ACT     RT      SPACE\n"
                       "PAUSE   START   P  ESC\n"
                       "OK      A       K  ENTER\n"
                       "BACK    B       L  ESC\n"
                       "SHOP    LT      LEFT SHIFT"),
    "PausedHeading": "PAUSED", "PauseQuit": "QUIT GAME", "ExitLevel": "EXIT LEVEL", "Restart": "RESTART",
    "Resume": "RESUME", "AreYouSure": "ARE YOU SURE?",
    "Saving": "SAVING", "Loading": "LOADING",
    "StageClear": "STAGE CLEAR", "Cleared": "CLEARED", "PerfectionLabel": "PERFECT",
    "ZepaballsLabel": "BALLS", "TimeLabel": "TIME", "ChallengeLabel": "CHALLENGE",
    "Replay": "REPLAY", "Continue": "CONTINUE",
    "CreditLine1": "MADE BY THE ZEPALUNE TEAM", "CreditLine2": "ENGINE AND GAME", "CreditLine3": "THANK YOU",
    "CreditLine4": "FOR PLAYING",
    "ClosetTitle": "CLOSET", "ShopTitle": "SHOP", "ApplyButton": "A APPLY", "PurchaseButton": "A PURCHASE",
    "ShopTab": "LT SHOP", "ClosetTab": "LT CLOSET", "ShopFrog": "FROG", "ShopPelican": "PELICAN",
    "ShopSnake": "SNAKE", "ShopHint": ("RT OR SPACE NEXT CHARACTER   B OR L LEAVE\n"
                 "K APPLY   LEFT SHIFT CLOSET OR SHOP   W A S D CHOOSE"), "GlowLabel": "GLOW", "DiffuseLabel": "SKIN",
}


def write_images():
    for name, text in TEXTS.items():
        text_image(ui_path(name), text, GOLD if name in ("logo", "Title", "StageClear") else WHITE)
    # Letters and digits for level names and number patches.
    for letter in "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789":
        text_image(ui_path(letter), letter, WHITE)
    for letter in "abcdefghijklmnopqrstuvwxyz":
        text_image(ui_path(letter), letter, WHITE)
    text_image(ui_path("_"), " ", WHITE)
    for digit in range(10):
        text_image(ui_path(f"Digit{digit}"), str(digit), WHITE)
    text_image(ui_path("colon"), ":", WHITE)
    gradient(ui_path("logobackground"), (10, 16, 40, 255), (30, 60, 110, 255))
    gradient(ui_path("winscreenbackground"), (8, 10, 24, 235), (24, 30, 60, 235))
    gradient(ui_path("Creditcurtain"), (0, 0, 0, 255), (12, 12, 30, 255))
    frame(ui_path("Startframe"), 64, 16, (20, 30, 60, 220), (230, 230, 240, 255), edge=2)
    for name, fill in (("FrogPauseFrame", (30, 90, 40, 230)), ("PelicanPauseFrame", (40, 60, 120, 230)),
                       ("SnakePauseFrame", (110, 60, 30, 230)), ("Saveframe", (20, 30, 50, 200))):
        frame(ui_path(name), 80, 60, fill, (230, 230, 240, 255))
    frame(ui_path("bar"), 64, 8, (90, 90, 110, 255), (200, 200, 210, 255), edge=1)
    frame(ui_path("slider"), 8, 16, (255, 205, 70, 255), (255, 240, 200, 255), edge=1)
    frame(ui_path("CheckBox"), 16, 16, (20, 20, 30, 200), (230, 230, 240, 255), edge=2)
    frame(ui_path("checkBoxON"), 16, 16, (255, 205, 70, 255), (255, 205, 70, 0), edge=4)
    frame(ui_path("SelectionFrame"), 32, 32, (0, 0, 0, 0), (255, 205, 70, 255), edge=2)
    arrow(ui_path("Uparrow"), True)
    arrow(ui_path("Downarrow"), False)
    for name, inner in (("LevelCompleteMedal", GOLD), ("TimeMedal", BLUE), ("ChallengeMedal", (230, 90, 90)),
                        ("ZepaballMedal", (255, 170, 40)), ("PerfectionMedal", (200, 120, 255)),
                        ("Graymedal", GREY)):
        disc(ui_path(name), 32, inner, (250, 250, 250))
    disc(ui_path("Save"), 24, BLUE, WHITE)
    ball_icon(ui_path("BallIcon"))
    ball_icon(ui_path("Zepaball"))
    ball_icon(ui_path("TimeIcon"))
    for name, colour in (("Trippyforest", (40, 160, 80, 255)), ("Vegas", (200, 60, 160, 255)),
                         ("Hauntedmansion", (90, 70, 120, 255))):
        frame(ui_path(name), 48, 32, colour, (240, 240, 240, 255))
    # The images of the word files and the tests.
    frame(ui_path("PauseFrame"), 80, 60, (20, 30, 50, 200), (230, 230, 240, 255))
    frame(ui_path("PauseTop"), 60, 12, (60, 80, 130, 230), (230, 230, 240, 255), edge=2)
    text_image(ui_path("WordResume"), "RESUME", WHITE)
    text_image(ui_path("WordResumeGlow"), "RESUME", GOLD, glow=True)
    text_image(ui_path("WordLevel"), "LEVEL", GOLD)
    text_image(ui_path("WordDone"), "DONE", GOLD)
    text_image(ui_path("WordPa"), "PA", WHITE)
    text_image(ui_path("WordUsed"), "USED", WHITE)


# ---- The screens ---------------------------------------------------------------

FULL = (1100, 600)


def splash_screen():
    s = Screen(58, "SplashScreen", ("", "", ""))
    s.settings = [("ShowTime", 3.0)]
    s.image("logobackground", 0, 0, 0.1, *FULL)
    s.image("logo", 0, 40, 0.5, 560, 80)
    s.image("kbtLogo", 0, 0, 0.5, 420, 60)
    s.image("Controller", 0, 0, 0.5, len(TEXTS["Controller"]) * 24, 30)
    s.write("SplashScreen")


def yes_no_question(s, question, width):
    """A question with its Yes and No under it, as the title and the pause menu ask it."""
    s.image(question, 0, 40, 0.5, width, 36)
    s.image("Yes", -80, -30, 0.5, 90, 36)
    s.image("No", 80, -30, 0.5, 60, 36)


def how_to_play(s, header_y, header_height, scheme_width, scheme_height):
    """The how-to-play page's header over the control scheme."""
    s.image("HowToPlayHeader", 0, header_y, 0.5, 330, header_height)
    s.image("ControlScheme", 0, 0, 0.5, scheme_width, scheme_height)


def main_menu():
    s = Screen(56, "MainMenu", ("MenuMove", "MenuPress", "Start"))
    s.image("logobackground", 0, 0, 0.1, *FULL)
    s.image("Startframe", 0, -250, 0.2, 1100, 60)
    s.image("CopyrightMessage", 0, -250, 0.5, 360, 20)
    s.image("Title", 0, 170, 0.5, 560, 80)
    s.image("Startbutton", 60, -60, 0.5, 160, 40)
    s.image("StartGame", 0, 40, 0.5, 300, 36)
    s.image("Options", 0, -10, 0.5, 210, 36)
    s.image("credits", 0, -60, 0.5, 210, 36)
    s.image("Quit", 0, -110, 0.5, 120, 36)
    yes_no_question(s, "quitGamePrompt", 420)
    how_to_play(s, 80, 36, len(TEXTS["ControlScheme"]) * 19, 24)
    s.image("CreditsHeader", 0, 200, 0.5, 210, 36)
    s.word("press", [Image("Press", -90, -60, 0.5, 150, 40)])
    s.write("MainMenu")


def option_menu():
    s = Screen(72, "OptionMenu")
    s.image("OptionsHeading", 0, 200, 0.5, 240, 44)
    s.image("HowToPlay", 0, 80, 0.5, 300, 36)
    s.image("Audio", 0, 30, 0.5, 150, 36)
    s.image("Video", 0, -20, 0.5, 150, 36)
    s.image("BackBlack", 0, -70, 0.5, 120, 36)
    s.image("AudioHeader", 0, 200, 0.5, 180, 44)
    s.image("Music", -150, 80, 0.5, 150, 36)
    s.image("SFX", -150, 30, 0.5, 210, 36)
    s.image("Mute", -150, -20, 0.5, 120, 36)
    s.image("bar", 80, 80, 0.4, 197, 10)
    s.image("bar", 80, 30, 0.4, 197, 10)
    s.image("slider", 80, 80, 0.6, 12, 28)
    s.image("slider", 80, 30, 0.6, 12, 28)
    s.image("CheckBox", 80, -20, 0.4, 30, 30)
    s.image("checkBoxON", 80, -20, 0.6, 30, 30)
    s.image("BackBlack", 0, -70, 0.5, 120, 36)
    s.image("VideoHeader", 0, 200, 0.5, 180, 44)
    s.image("CheckBox", 150, 80, 0.4, 30, 30)
    # The full-screen, resolution and desktop words move 50 left the first
    # time they show or are highlighted: the resolution label, the colon, the
    # desktop choice and its tick stand clear of each other before and after.
    for y in (80, 30, -20, -70, -120):
        s.image("checkBoxON", 150 if y == 80 else 270, y, 0.6, 30, 30)
    s.image("Resolution1", 100, -20, 0.5, 200, 30)
    s.image("Resolution2", 100, -70, 0.5, 220, 30)
    s.image("Resolution3", 100, -120, 0.5, 240, 30)
    s.image("colon", -20, 30, 0.5, 20, 30)
    s.image("BackBlack", 0, -170, 0.5, 120, 36)
    s.image("HowToPlayHeader", 0, 200, 0.5, 330, 44)
    # The controls as a table of pad and keys, lines as high as the menu's.
    s.image("Xboxcontroller", 0, -10, 0.5, 540, 220)
    s.word("fullscreen", [Image("Fullscreen", -100, 80, 0.5, 300, 36)])
    s.word("resolutions", [Image("Resolutions", -180, 30, 0.5, 280, 36)])
    s.word("default", [Image("Default", 150, 30, 0.5, 200, 30)])
    s.write("OptionMenu")


def pause_menu():
    s = Screen(57, "PauseMenu")
    # The board drops to rest at y = 1160 - TopFrameDistance = 20: wholly on
    # screen (600 units tall) and below the heads-up display's counter.
    s.settings = [("TopFrameDistance", 1140.0), ("TopFrameSpeed", 50.0)]
    for name in ("FrogPauseFrame", "PelicanPauseFrame", "SnakePauseFrame"):
        s.image(name, 0, 1160, 0.2, 620, 400)
    s.image("PausedHeading", 0, 140, 0.5, 240, 44)
    s.image("Resume", 0, 60, 0.5, 180, 36)
    s.image("Restart", 0, 10, 0.5, 210, 36)
    s.image("Options", 0, -40, 0.5, 210, 36)
    s.image("PauseQuit", 0, -90, 0.5, 270, 36)
    s.image("HowToPlay", 0, -140, 0.5, 300, 30)
    yes_no_question(s, "AreYouSure", 390)
    how_to_play(s, 140, 44, 560, 20)
    s.word("exit_level", [Image("ExitLevel", 0, -90, 0.5, 300, 36)])
    s.write("PauseMenu")


def hud():
    s = Screen(59, "Hud", ("", "", ""))
    s.settings = [("Time", 2.0)]
    # Inside a 5:4 window (375 units either side), above the pause board.
    s.image("Zepaball", -350, 260, 0.5, 36, 36)
    s.image("TimeIcon", -350, 260, 0.5, 36, 36)
    s.image("colon", -265, 260, 0.5, 14, 30)
    s.image("Saveframe", 290, -250, 0.4, 160, 60)
    s.image("Save", 330, -250, 0.5, 30, 30)
    # A and B: minutes (tens, ones); C and D: tens and ones of the seconds or
    # the balls; E: the hundreds of the balls.
    for x in (-315, -285, -245, -215, -285):
        s.patches.append(Patch(x, 260, 0.5, 12, 16))
    s.word("saving", [Image("Saving", 260, -250, 0.5, 100, 24)])
    s.write("Hud")


def loading_screen():
    s = Screen(61, "LoadingScreen", ("", "", ""))
    s.settings = [("ScaleSpeed", 12.0)]
    s.image("winscreenbackground", 0, 0, 0.8, *FULL)
    s.image("Loading", 0, 0, 0.9, 300, 60)
    s.write("LoadingScreen")


def win_screen():
    s = Screen(60, "WinScreen")
    s.settings = [("CountSpeed", 1.0), ("InBetweenTime", 0.3), ("CameraSpeed", 0.02), ("CameraRotation", 0.0),
                  ("StartTime", 1.5), ("EndCountFrequency", 10.0), ("EndCountAmplitude", 6.0)]
    s.image("winscreenbackground", 0, 0, 0.1, *FULL)
    s.image("StageClear", 0, 220, 0.5, 400, 50)
    rows = {"LevelComplete": 140, "Perfection": 90, "Zepaball": 40, "Time": -10, "Challenge": -60}
    for medal, y in rows.items():
        s.image(medal + "Medal", 180, y, 0.6, 40, 40)
    for medal in ("LevelComplete", "Perfection", "Challenge", "Zepaball", "Time"):
        s.image("Graymedal", 180, rows[medal], 0.5, 40, 40)
    for x, y in ((40, -10),) * 6:
        s.image("colon", x, y, 0.5, 14, 28)
    for x in (20, 50, 80):
        s.patches.append(Patch(x, 40, 0.5, 12, 16))
    for x in (-20, 10, 70, 100):
        s.patches.append(Patch(x, -10, 0.5, 12, 16))
    s.word("cleared", [Image("Cleared", -200, 140, 0.5, 200, 30)])
    s.word("perfection", [Image("PerfectionLabel", -200, 90, 0.5, 200, 30)])
    s.word("zepaballs", [Image("ZepaballsLabel", -200, 40, 0.5, 150, 30)])
    s.word("time", [Image("TimeLabel", -200, -10, 0.5, 120, 30)])
    s.word("challenge", [Image("ChallengeLabel", -200, -60, 0.5, 270, 30)])
    s.word("replay", [Image("Replay", -120, -180, 0.5, 180, 36)])
    s.word("continue", [Image("Continue", 120, -180, 0.5, 240, 36)])
    s.write("WinScreen")


def level_splash():
    s = Screen(88, "LevelSplash", ("", "", ""))
    s.settings = [("FadeTime", 0.5)]
    for world in ("Trippyforest", "Vegas", "Hauntedmansion"):
        s.image(world, 0, 150, 0.5, 96, 64)
    for i, medal in enumerate(("LevelComplete", "Perfection", "Challenge", "Zepaball", "Time")):
        s.image(medal + "Medal", -120 + 60 * i, 60, 0.6, 40, 40)
    for i in range(5):
        s.image("Graymedal", -120 + 60 * i, 60, 0.5, 40, 40)
    s.tail = ('        <WordScale x="30.000000" y="50.000000" z="0.000000" />\n'
              '        <WordPos x="0.000000" y="150.000000" z="0.500000" />\n')
    s.write("LevelSplash")


def credits():
    s = Screen(87, "Credits", ("", "", ""))
    s.settings = [("StartTime", 0.5), ("InBetweenTime", 0.5)]
    s.image("Creditcurtain", 0, 0, 0.1, *FULL)
    layers = [(2.0, [("Line", "CreditLine1", 40), ("Line", "CreditLine2", -20)]),
              (2.0, [("Line", "CreditLine3", 40), ("Line", "CreditLine4", -20)])]
    tail = ""
    for time, lines in layers:
        tail += f'        <CreditLayer OnScreenTime="{f(time)}">\n'
        counts = {}
        for name, texture, y in lines:
            letter = chr(ord("A") + counts.get(name, 0))
            counts[name] = counts.get(name, 0) + 1
            tail += WordSpec(name + letter, [Image(texture, 0, y, 0.5, len(TEXTS[texture]) * 20, 30)]).xml(12)
        tail += "        </CreditLayer>\n"
    s.tail = tail
    s.write("Credits")


def stick_image(path, offset, size=64):
    """A pad stick seen from above: a grey base and the knob pushed by offset
    (-1 left, 0 centre, 1 right)."""
    rows = []
    cx, cy = size / 2 + offset * size * 0.2, size / 2
    for y in range(size):
        row = bytearray()
        for x in range(size):
            base = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
            knob = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / (size * 0.28)
            if knob <= 1.0:
                row += bytes(WHITE) + b"\xff"
            elif base <= 1.0:
                row += bytes(GREY) + b"\xc0"
            else:
                row += b"\x00\x00\x00\x00"
        rows.append(bytes(row))
    write_png(path, size, size, RGBA, rows)


def trigger_image(path, pressed, width=48, height=64):
    """A shoulder trigger from the side: up, or pressed down and lit."""
    rows = []
    top = height // 2 if pressed else height // 6
    for y in range(height):
        row = bytearray()
        for x in range(width):
            inside = top <= y < height - 4 and 6 <= x < width - 6
            colour = GOLD if pressed else WHITE
            row += (bytes(colour) + b"\xff") if inside else b"\x00\x00\x00\x00"
        rows.append(bytes(row))
    write_png(path, width, height, RGBA, rows)


def directive_file(kind, type_id, frame_time, total_time, texture):
    """A prompt template as the game writes it: a quad over the character."""
    text = (f'<Directive Type="{type_id}">\n'
            f'    <{kind} FrameTime="{frame_time:.6f}" TotalTime="{total_time:.6f}">\n'
            '        <Object CameraSlowDown="0.000000" Locked="1">\n'
            '            <Position x="0.000000" y="150.000000" z="-200.000000" w="1.000000" />\n'
            '            <Up x="0.000000" y="1.000000" z="0.000000" w="0.000000" />\n'
            '            <Dir x="0.000000" y="0.000000" z="1.000000" w="0.000000" />\n'
            '            <Scale x="40.000000" y="40.000000" z="1.000000" />\n'
            '            <Extent x="40.000000" y="40.000000" z="1.000000" />\n'
            '            <CameraOffset x="0.000000" y="0.000000" z="0.000000" />\n'
            '            <Color x="1.000000" y="1.000000" z="1.000000" w="1.000000" />\n'
            '            <MountedObjects />\n'
            '        </Object>\n'
            f'        <Model RenderableType="2" Texture="{texture}" />\n'
            f'    </{kind}>\n'
            '</Directive>\n')
    folder = os.path.join(ROOT, "Assets", "Directives")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, kind + ".xml"), "w") as out:
        out.write(text)


def directives():
    stick_image(ui_path("Leftanalog"), -1)
    stick_image(ui_path("Normalanalog"), 0)
    stick_image(ui_path("Rightanalog"), 1)
    trigger_image(ui_path("Trigger"), False)
    trigger_image(ui_path("Triggerpressed"), True)
    directive_file("AnalogDirective", 90, 0.25, 4.0, "Assets/UI/Leftanalog.png")
    directive_file("TriggerDirective", 91, 0.25, 4.0, "Assets/UI/Trigger.png")
    directive_file("TriggerHoldDirective", 93, 0.3, 5.0, "Assets/UI/Trigger.png")


def shop():
    s = Screen(86, "Shop")
    # Written as the game writes a shop: its floats, then the change time.
    s.settings = [("CharacterRotationSpeed", 2.0), ("CharacterAngle", 15.0), ("ChangeYSafeZone", 0.0),
                  ("ChangeXSafeZone", 0.0), ("ChangeTime", 20)]
    # The glow row, then the skin row: frame, arrows above and below, the
    # price (tens, ones) under the lower arrow and a label over the upper one.
    rows = ((170, "GlowLabel"), (300, "DiffuseLabel"))
    for x, _ in rows:
        s.image("SelectionFrame", x, 0, 0.6, 100, 100)
    for x, _ in rows:
        s.image("Uparrow", x, 66, 0.6, 24, 18)
    for x, _ in rows:
        s.image("Downarrow", x, -66, 0.6, 24, 18)
    for x, name in rows:
        s.image(name, x, 200, 0.6, len(TEXTS[name]) * 16, 20)
    s.image("ShopHint", 0, -268, 0.6, 624, 36)
    # Patches A and B: the skin price; C and D: the glow price.
    for x, _ in reversed(rows):
        s.patches.append(Patch(x - 11, -98, 0.7, 10, 14))
        s.patches.append(Patch(x + 11, -98, 0.7, 10, 14))
    # The mode words, each pair at one place so the change lands where it left.
    title, button, tab, name = (-330, 230), (-330, -230), (330, -240), (-130, 120)
    for word, texture, (x, y), height in (
            ("closetA", "ClosetTitle", title, 44), ("applyA", "ApplyButton", button, 30),
            ("shopA", "ShopTitle", title, 44), ("purchaseA", "PurchaseButton", button, 30),
            ("shopB", "ShopTab", tab, 22), ("closetB", "ClosetTab", tab, 22),
            ("frogA", "ShopFrog", name, 34), ("pelicanA", "ShopPelican", name, 34),
            ("snakeA", "ShopSnake", name, 34)):
        # Whole widths, so the file holds exactly what the game writes back.
        width = len(TEXTS[texture]) * height * 4 // 5
        s.words.append(WordSpec(word, [Image(texture, x, y, 0.6, width, height)]))
    s.tail = ('        <CharacterPosition x="-45.000000" y="-10.000000" z="-260.000000" w="0.000000" />\n'
              '        <CharacterUp x="0.000000" y="1.000000" z="0.000000" w="0.000000" />\n'
              '        <SnakeOffset x="-40.000000" y="60.000000" z="-700.000000" />\n')
    s.write("Shop")


def word_file(name, images):
    text = f"<{name}>\n" + WordSpec(name, images).xml(4) + f"</{name}>\n"
    with open(os.path.join(ROOT, "Assets", "Words", name + ".xml"), "w") as out:
        out.write(text)


def main():
    os.makedirs(os.path.join(ROOT, "Assets", "Overlays"), exist_ok=True)
    write_images()
    splash_screen()
    main_menu()
    option_menu()
    pause_menu()
    hud()
    loading_screen()
    win_screen()
    level_splash()
    credits()
    directives()
    shop()
    word_file("Paused", [Image("WordPa", -70, 0, 0.5, 40, 30), Image("WordUsed", 30, 0, 0.5, 140, 30)])
    word_file("LevelDone", [Image("WordLevel", -65, 100, 0.4, 120, 40), Image("WordDone", 60, 100, 0.4, 100, 40)])


if __name__ == "__main__":
    main()
