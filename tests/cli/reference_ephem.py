#!/usr/bin/env python3
"""Plain evaluation of the position computation, written from the printed series and rules
rather than from the C++ sources, so that the two can check each other.

Every series row is (coefficient, function, argument, times): the argument is an integer
combination of the fundamental arguments written as in the printed tables ("GM - 2DM"), and
times is "V" when the row is multiplied by V. Every row is evaluated directly with math.sin or
math.cos of its argument: no shared terms, no recurrences.

Usage:
  reference_ephem.py positions [--clock H:M:S] [--pm] [--zone N] [--war] [--savings]
                               [--lat D:M:S] [--lon D:M:S] JD...
      prints one JSON object per JD, like `skyvane-ephem positions`.
  reference_ephem.py compare EXE [--count N] [--seed S]
      runs `EXE positions` on N dates from 1600 to 2400 under several clock and place
      settings and checks every value against this evaluation; exit status 1 on a mismatch.
  reference_ephem.py table EXE
      checks `EXE table` for a fixed start (2 March 1949, 20:06:00, zone 5) against the
      rows formed here.
"""

import json
import math
import random
import re
import subprocess
import sys

A = 6.283185307
QY = 57.29577951
QZ = 0.017453292
HALF_TURN = 3.1415926

# Fundamental arguments: name -> (c0 in revolutions, c1 in revolutions per day).
# OM is the only one that decreases and is reduced into [0, 2pi); the others into (-2pi, 0].
FUNDAMENTALS = [
    ("LM", 0.606434, 0.03660110129),
    ("GM", 0.374897, 0.03629164709),
    ("FM", 0.259091, 0.0367481952),
    ("DM", 0.827362, 0.03386319198),
    ("OM", 0.347343, 0.00014709391),
    ("LS", 0.779072, 0.00273790931),
    ("I", 0.993126, 0.0027377785),
    ("MA", 0.700695, 0.011367714),
    ("MB", 0.485541, 0.01136759566),
    ("MC", 0.566441, 0.01136762384),
    ("LA", 0.505498, 0.00445046867),
    ("LB", 0.140023, 0.00445036173),
    ("LC", 0.292498, 0.00445040017),
    ("MD", 0.987353, 0.00145575328),
    ("ME", 0.053856, 0.00145561327),
    ("MF", 0.849694, 0.00145569465),
    ("JA", 0.089608, 0.00023080893),
    ("K", 0.056531, 0.00023080893),
    ("SA", 0.133295, 0.00009294371),
    ("J", 0.882987, 0.00009294371),
    ("UA", 0.870169, 0.00003269438),
    ("L", 0.400589, 0.00003269438),
    ("UC", 0.664614, 0.00003265562),
    ("NA", 0.846912, 0.00001672092),
    ("NB", 0.725368, 0.00001672092),
    ("NC", 0.480856, 0.00001663715),
    ("PA", 0.663854, 0.00001115482),
    ("PB", 0.041020, 0.00001104864),
    ("PC", 0.357355, 0.00001104864),
]

# Eccentricity terms: (a, b, c) of (a + b*V + c*V^2) * QZ.
ECC = {
    "1": (0.01675104, -0.0000418, -0.000000126),
    "3": (0.20561421, 0.0000204, 0.00000003),
    "4": (0.00682069, 0.00004774, 0.000000091),
    "5": (0.0933129, 0.000092064, 0.000000077),
    "6": (0.04833475, 0.00016418, -0.000000467),
    "7": (0.05589232, -0.0003455, -0.000000728),
    "8": (0.0463444, -0.00002658, 0.000000077),
    "9": (0.00899704, 0.00000633, -0.000000002),
}
SUN_LON = [
    (+6910, 'sin', 'I', ''),
    (+72, 'sin', '2I', ''),
    (-17, 'sin', 'I', 'V'),
    (-7, 'cos', 'I - K', ''),
    (+6, 'sin', 'LM - LS', ''),
    (+5, 'sin', '4I - 8ME + 3K', ''),
    (-5, 'cos', '2I - 2LB', ''),
    (-4, 'sin', 'I - LB', ''),
    (-4, 'cos', '4I - 8ME + 3K', ''),
    (+3, 'sin', '2I - 2LB', ''),
    (-3, 'sin', 'K', ''),
    (-3, 'sin', '2I - 2K', ''),
]

MOON_LON = [
    (+22640, 'sin', 'GM', ''),
    (-4586, 'sin', 'GM - 2DM', ''),
    (+2370, 'sin', '2DM', ''),
    (+769, 'sin', '2GM', ''),
    (-668, 'sin', 'I', ''),
    (-412, 'sin', '2FM', ''),
    (-212, 'sin', '2GM - 2DM', ''),
    (-206, 'sin', 'GM - 2DM + I', ''),
    (+192, 'sin', 'GM + 2DM', ''),
    (+165, 'sin', '2DM - I', ''),
    (+148, 'sin', 'GM - I', ''),
    (-125, 'sin', 'DM', ''),
    (-110, 'sin', 'GM + I', ''),
    (-55, 'sin', '2FM - 2DM', ''),
    (-45, 'sin', 'GM + 2FM', ''),
    (+40, 'sin', 'GM - 2FM', ''),
    (-38, 'sin', 'GM - 4DM', ''),
    (+36, 'sin', '3GM', ''),
    (-31, 'sin', '2GM - 4DM', ''),
    (+28, 'sin', 'GM - 2DM - I', ''),
    (-24, 'sin', '2DM + I', ''),
    (+19, 'sin', 'GM - DM', ''),
    (+18, 'sin', 'DM + I', ''),
    (+15, 'sin', 'GM + 2DM - I', ''),
    (+14, 'sin', '4DM', ''),
    (+14, 'sin', '2GM + 2DM', ''),
    (-13, 'sin', '3GM - 2DM', ''),
    (-11, 'sin', 'GM + 16LS - 18LA', ''),
    (+10, 'sin', '2GM - I', ''),
    (+9, 'sin', 'GM - 2FM + 2DM', ''),
    (+9, 'cos', 'GM + 16LS - 18LA', ''),
    (-9, 'sin', '2GM - 2DM + I', ''),
    (+8, 'sin', '2DM - 2I', ''),
    (-8, 'sin', 'GM + DM', ''),
    (-8, 'sin', '2GM + I', ''),
    (+7, 'sin', 'OM', ''),
    (-7, 'sin', '2I', ''),
    (-7, 'sin', 'GM - 2DM + 2I', ''),
    (-6, 'sin', 'GM - 2FM - 2DM', ''),
    (-6, 'sin', '2FM + 2DM', ''),
    (-4, 'sin', 'GM - 4DM + I', ''),
    (+4, 'cos', 'GM + 16LS - 18LA', 'V'),
    (-4, 'sin', '2GM + 2FM', ''),
    (+4, 'sin', 'GM + 16LS - 18LA', 'V'),
    (+3, 'sin', 'GM - 2DM - 2I', ''),
    (+3, 'sin', 'GM - 2I', ''),
    (+3, 'sin', 'GM - 3DM', ''),
    (-3, 'sin', 'GM + 2DM + I', ''),
    (-3, 'sin', '2GM - 4DM + I', ''),
    (+2, 'sin', 'GM + 4DM', ''),
    (+2, 'sin', '2GM - DM', ''),
    (+2, 'sin', '4DM - I', ''),
    (+2, 'sin', '4GM', ''),
    (-2, 'sin', '2GM - 2DM - I', ''),
    (-2, 'sin', '2FM - 2DM + I', ''),
]

MOON_LAT = [
    (+18461, 'sin', 'FM', ''),
    (+1010, 'sin', 'GM + FM', ''),
    (+1000, 'sin', 'GM - FM', ''),
    (-624, 'sin', 'FM - 2DM', ''),
    (-199, 'sin', 'GM - FM - 2DM', ''),
    (-167, 'sin', 'GM + FM - 2DM', ''),
    (+117, 'sin', 'FM + 2DM', ''),
    (+62, 'sin', '2GM + FM', ''),
    (+35, 'sin', 'GM - FM + 2DM', ''),
    (+32, 'sin', '2GM - FM', ''),
    (-30, 'sin', 'FM - 2DM - I', ''),
    (-16, 'sin', '2GM + FM - 2DM', ''),
    (+15, 'sin', 'GM + FM + 2DM', ''),
    (+12, 'sin', 'FM - 2DM + I', ''),
    (-9, 'sin', 'GM - FM - 2DM - I', ''),
    (+8, 'sin', 'FM + 2DM - I', ''),
    (-8, 'sin', 'FM + OM', ''),
    (+7, 'sin', 'GM + FM - I', ''),
    (-7, 'sin', 'GM + FM - 2DM - I', ''),
    (-7, 'sin', 'GM + FM - 4DM', ''),
    (+6, 'sin', 'GM - FM - I', ''),
    (-6, 'sin', 'FM + I', ''),
    (-6, 'sin', '3FM', ''),
    (+5, 'sin', 'FM - DM', ''),
    (+5, 'sin', 'FM - I', ''),
    (-5, 'sin', 'FM + DM', ''),
    (-5, 'sin', 'GM + FM + I', ''),
    (-5, 'sin', 'GM - FM + I', ''),
    (+4, 'sin', '3GM + FM', ''),
    (-4, 'sin', 'FM - 4DM', ''),
    (+3, 'sin', 'GM - 3FM', ''),
    (-3, 'sin', 'GM - FM - 4DM', ''),
    (+2, 'sin', '3GM - FM', ''),
    (+2, 'sin', '2GM - FM - 2DM', ''),
    (+2, 'sin', 'GM - FM + 2DM - I', ''),
    (-2, 'sin', '2GM - FM - 4DM', ''),
    (-2, 'sin', '3FM - 2DM', ''),
]

MERCURY_LON = [
    (+84378, 'sin', 'MB', ''),
    (+10733, 'sin', '2MB', ''),
    (+1892, 'sin', '3MB', ''),
    (-646, 'sin', '2MC', ''),
    (+381, 'sin', '4MB', ''),
    (-306, 'sin', 'MB - 2MC', ''),
    (-274, 'sin', 'MB + 2MC', ''),
    (-92, 'sin', '2MB + 2MC', ''),
    (+83, 'sin', '5MB', ''),
    (-28, 'sin', '3MB + 2MC', ''),
    (+25, 'sin', '2MB - 2MC', ''),
    (+19, 'sin', '6MB', ''),
    (-9, 'sin', '4MB + 2MC', ''),
    (+8, 'sin', 'MB', 'V'),
    (+7, 'cos', '2MB - 5LB', ''),
]

MERCURY_LAT = [
    (+24134, 'sin', 'MC', ''),
    (+5180, 'sin', 'MB - MC', ''),
    (+4910, 'sin', 'MB + MC', ''),
    (+1124, 'sin', '2MB + MC', ''),
    (+271, 'sin', '3MB + MC', ''),
    (+132, 'sin', '2MB - MC', ''),
    (+67, 'sin', '4MB + MC', ''),
    (+18, 'sin', '3MB - MC', ''),
    (+17, 'sin', '5MB + MC', ''),
    (-10, 'sin', '3MC', ''),
    (-9, 'sin', 'MB - 3MC', ''),
]

VENUS_LON = [
    (+2814, 'sin', 'LB', ''),
    (-181, 'sin', '2LC', ''),
    (-20, 'sin', 'LB', 'V'),
    (+12, 'sin', '2LB', ''),
    (-10, 'cos', '2I - 2LB', ''),
    (+7, 'cos', '3I - 3LB', ''),
]

MARS_LON = [
    (+38451, 'sin', 'ME', ''),
    (+2238, 'sin', '2ME', ''),
    (+181, 'sin', '3ME', ''),
    (-52, 'sin', '2MF', ''),
    (+37, 'sin', 'ME', 'V'),
    (-22, 'cos', 'ME - 2K', ''),
    (-19, 'sin', 'ME - K', ''),
    (+17, 'cos', 'ME - K', ''),
    (+17, 'sin', '4ME', ''),
    (-16, 'cos', '2ME - 2K', ''),
    (+13, 'cos', 'I - 2ME', ''),
    (-10, 'sin', 'ME - 2MF', ''),
    (-10, 'sin', 'ME + 2MF', ''),
    (+7, 'cos', 'I - ME', ''),
    (-7, 'cos', '2I - 3ME', ''),
    (-5, 'sin', 'LB - 3ME', ''),
    (-5, 'sin', 'I - ME', ''),
    (-5, 'sin', 'I - 2ME', ''),
    (-4, 'cos', '2I - 4ME', ''),
    (+4, 'sin', '2ME', 'V'),
    (+4, 'cos', 'K', ''),
    (+3, 'cos', 'LB - 3ME', ''),
    (+3, 'sin', '2ME - 2K', ''),
]

JUPITER_LON = [
    (+19934, 'sin', 'K', ''),
    (+2511, '-', '', ''),
    (+1093, 'cos', '2K - 5J', ''),
    (+601, 'sin', '2K', ''),
    (-479, 'sin', '2K - 5J', ''),
    (-185, 'sin', '2K - 2J', ''),
    (+137, 'sin', '3K - 5J', ''),
    (-131, 'sin', 'K - 2J', ''),
    (+79, 'cos', 'K - J', ''),
    (-76, 'cos', '2K - 2J', ''),
    (+66, 'cos', '2K - 3J', ''),
    (+63, 'cos', '3K - 5J', ''),
    (+53, 'cos', 'K - 5J', ''),
    (+49, 'sin', '2K - 3J', ''),
    (-37, 'cos', 'K', ''),
    (+25, 'sin', '2JA', ''),
    (+25, 'sin', '3K', ''),
    (-23, 'sin', 'K - 5J', ''),
    (+17, 'cos', '2K - 4J', ''),
    (+17, 'cos', '3K - 3J', ''),
    (-14, 'sin', 'K - J', ''),
    (-13, 'sin', '3K + 4J', ''),
    (-9, 'cos', '2JA', ''),
    (+9, 'cos', 'J', ''),
    (-9, 'sin', 'J', ''),
    (-9, 'sin', '3K - 2J', ''),
    (+9, 'sin', '4K - 5J', ''),
    (+9, 'sin', '2K - 6J + 3L', ''),
    (-8, 'cos', '4K - 10J', ''),
    (+7, 'cos', '3K + 4J', ''),
    (-7, 'cos', 'K - 3J', ''),
    (-7, 'sin', '4K - 10J', ''),
    (-7, 'sin', 'K - 3J', ''),
    (+6, 'cos', '4K - 5J', ''),
    (-6, 'sin', '3K - 3J', ''),
    (+5, 'cos', '2J', ''),
    (-4, 'sin', '4K - 4J', ''),
    (-4, 'cos', '3J', ''),
    (+4, 'cos', '2K - J', ''),
    (-4, 'cos', '3K - 2J', ''),
    (+5023, '-', '', 'V'),
    (-74, 'cos', 'K', 'V'),
    (+68, 'sin', 'K', 'V'),
    (-43, 'sin', '2K - 5J', 'V'),
    (-19, 'cos', '2K - 5J', 'V'),
    (+3, 'sin', '2K', 'V'),
    (-2, 'sin', '3K - 5J', 'V'),
    (-2, 'sin', 'K - 5J', 'V'),
    (-4, 'cos', '2K', 'V'),
    (+3, 'cos', '5J', ''),
    (+3, 'cos', '5K - 10J', ''),
    (+3, 'sin', '2J', ''),
    (-2, 'sin', '2JA - K', ''),
    (+2, 'sin', '2JA + K', ''),
]

JUPITER_LAT = [
    (-4692, 'cos', 'K', ''),
    (+259, 'sin', 'K', ''),
    (+227, '-', '', ''),
    (-227, 'cos', '2K', ''),
    (+30, 'sin', 'K', 'V'),
    (+21, 'cos', 'K', 'V'),
    (+16, 'sin', '3K - 5J', ''),
    (-13, 'sin', 'K - 5J', ''),
    (-12, 'cos', '3K', ''),
    (+12, 'sin', '2K', ''),
    (+7, 'cos', '3K - 5J', ''),
    (-5, 'cos', 'K - 5J', ''),
]

JUPITER_RAD = [
    (+5.20883, '-', '', ''),
    (-0.25122, 'cos', 'K', ''),
    (-0.00604, 'cos', '2K', ''),
    (+0.0026, 'cos', '2K - 2J', ''),
    (-0.0017, 'cos', '3K - 5J', ''),
    (-0.00106, 'sin', '2K - 2J', ''),
    (-0.00091, 'sin', 'K', 'V'),
    (-0.00084, 'cos', 'K', 'V'),
    (+0.00069, 'sin', '2K - 3J', ''),
    (-0.00067, 'sin', 'K - 5J', ''),
    (+0.00066, 'sin', '3K - 5J', ''),
    (+0.00063, 'sin', 'K - J', ''),
    (-0.00051, 'cos', '2K - 3J', ''),
    (-0.00046, 'sin', 'K', ''),
    (-0.00029, 'cos', 'K - 5J', ''),
    (+0.00027, 'cos', 'K - 2J', ''),
    (-0.00022, 'cos', '3K', ''),
    (-0.00021, 'sin', '2K - 5J', ''),
]

SATURN_LON = [
    (+23045, 'sin', 'J', ''),
    (-2689, 'cos', '2K - 5J', ''),
    (+2507, '-', '', ''),
    (+1177, 'sin', '2K - 5J', ''),
    (-826, 'cos', '2K - 4J', ''),
    (+802, 'sin', '2J', ''),
    (+425, 'sin', 'K - 2J', ''),
    (-153, 'cos', '2K - 6J', ''),
    (-114, 'cos', 'J', ''),
    (-70, 'cos', '2SA', ''),
    (+67, 'sin', '2SA', ''),
    (+66, 'sin', '2K - 6J', ''),
    (+41, 'sin', 'K - 3J', ''),
    (+39, 'sin', '3J', ''),
    (+31, 'sin', 'K - J', ''),
    (+31, 'sin', '2K - 2J', ''),
    (-29, 'cos', '2K - 3J', ''),
    (-28, 'sin', '2K - 6J + 3L', ''),
    (+28, 'cos', 'K - 3J', ''),
    (-22, 'sin', 'J - 3L', ''),
    (+20, 'sin', '2K - 3J', ''),
    (+20, 'cos', '4K - 10J', ''),
    (+19, 'cos', '2J - 3L', ''),
    (+19, 'sin', '4K - 10J', ''),
    (-16, 'cos', 'J - 3L', ''),
    (-12, 'sin', '2K - 4J', ''),
    (+12, 'cos', 'K', ''),
    (-12, 'sin', '2J - 2L', ''),
    (-11, 'cos', '2K - 7J', ''),
    (+10, 'sin', '2J - 3L', ''),
    (+10, 'cos', '2K - 2J', ''),
    (+9, 'sin', '4K - 9J', ''),
    (-8, 'sin', 'J - 2L', ''),
    (-8, 'cos', '2SA + J', ''),
    (+8, 'cos', '2SA - J', ''),
    (+8, 'cos', 'J - L', ''),
    (-8, 'sin', '2SA - J', ''),
    (+7, 'sin', '2SA + J', ''),
    (-7, 'cos', 'K - 2J', ''),
    (-7, 'cos', '2J', ''),
    (-5, 'sin', '3K - 7J', ''),
    (-5, 'cos', '3K - 3J', ''),
    (-5, 'cos', '2J - 2L', ''),
    (+5, 'sin', '3K + 4J', ''),
    (+5, 'sin', '2K - 7J', ''),
    (+4, 'sin', '3K - 3J', ''),
    (+4, 'sin', '3K - 5J', ''),
    (+3, 'cos', '2K - 6J + 3L', ''),
    (+3, 'cos', '3K - 7J', ''),
    (+3, 'cos', '4K - 9J', ''),
    (+3, 'sin', '3K - 6J', ''),
    (+3, 'sin', '2K - J', ''),
    (+3, 'sin', 'K - 4J', ''),
    (+5014, '-', '', 'V'),
    (-229, 'cos', 'J', 'V'),
    (-142, 'sin', 'J', 'V'),
    (+101, 'sin', '2K - 5J', 'V'),
    (+60, 'cos', '2K - 5J', 'V'),
    (+22, 'sin', '2K - 4J', 'V'),
    (-17, 'cos', '2J', 'V'),
    (-11, 'sin', '2J', 'V'),
    (-6, 'sin', '2K - 6J', 'V'),
    (+4, 'cos', 'K - 2J', 'V'),
    (+3, 'cos', '2K - 4J', 'V'),
    (+6, 'cos', '4K - 10J', 'V'),
    (-6, 'sin', '4K - 10J', 'V'),
    (+2, 'sin', 'K - 2J', 'V'),
    (-3, 'sin', '2SA', 'V'),
    (-3, 'cos', '2SA', 'V'),
    (+3, 'cos', '2K - 6J', 'V'),
    (+2, 'sin', '4J', ''),
    (-2, 'cos', '3K + 4J', ''),
    (-2, 'cos', '2K - J', ''),
    (-2, 'sin', '2K - 7J + 3L', ''),
    (+2, 'cos', 'K - 4J', ''),
    (+2, 'cos', '4K - 11J', ''),
    (-2, 'sin', 'J - L', ''),
    (+2, 'cos', '3J - 3L', ''),
]

SATURN_LAT = [
    (+8297, 'sin', 'J', ''),
    (-3346, 'cos', 'J', ''),
    (+462, 'sin', '2J', ''),
    (-189, 'cos', '2J', ''),
    (+185, '-', '', ''),
    (+79, 'cos', 'J', 'V'),
    (-71, 'cos', '2K - 4J', ''),
    (+46, 'sin', '2K - 6J', ''),
    (-45, 'cos', '2K - 6J', ''),
    (+29, 'sin', '3J', ''),
    (-20, 'cos', '2K - 3J', ''),
    (+18, 'sin', 'J', 'V'),
    (-14, 'cos', '2K - 5J', ''),
    (-11, 'cos', '3J', ''),
    (-10, '-', '', 'V'),
    (+9, 'sin', 'K - 3J', ''),
    (+8, 'sin', 'K - J', ''),
    (-6, 'sin', '2K - 3J', ''),
    (+5, 'sin', '2K - 7J', ''),
    (-5, 'cos', '2K - 7J', ''),
    (+4, 'sin', '2K - 5J', ''),
    (-4, 'sin', '2J', 'V'),
    (-3, 'cos', 'K - J', ''),
    (+3, 'cos', 'K - 3J', ''),
    (+3, 'sin', '2K - 4J', 'V'),
    (+3, 'sin', 'K - 2J', ''),
    (+2, 'sin', '4J', ''),
    (-2, 'cos', '2K - 2J', ''),
]

SATURN_RAD = [
    (+9.55774, '-', '', ''),
    (-0.53252, 'cos', 'J', ''),
    (-0.01878, 'sin', '2K - 4J', ''),
    (-0.01482, 'cos', '2J', ''),
    (+0.00817, 'sin', 'K - J', ''),
    (-0.00539, 'cos', 'K - 2J', ''),
    (-0.00524, 'sin', 'J', 'V'),
    (+0.00349, 'sin', '2K - 5J', ''),
    (+0.00347, 'sin', '2K - 6J', ''),
    (+0.00328, 'cos', 'J', 'V'),
    (-0.00225, 'sin', 'J', ''),
    (+0.00149, 'cos', '2K - 6J', ''),
    (-0.00126, 'cos', '2K - 2J', ''),
    (+0.00104, 'cos', 'K - J', ''),
    (+0.00101, 'cos', '2K - 5J', ''),
    (+0.00098, 'cos', 'K - 3J', ''),
    (-0.00073, 'cos', '2K - 3J', ''),
    (-0.00062, 'cos', '3J', ''),
    (+0.00042, 'sin', '2J - 3L', ''),
    (+0.00041, 'sin', '2K - 2J', ''),
    (-0.0004, 'sin', 'K - 3J', ''),
    (+0.0004, 'cos', '2K - 4J', ''),
    (-0.00028, '-', '', 'V'),
    (-0.00023, 'sin', 'K', ''),
    (+0.0002, 'sin', '2K - 7J', ''),
]

URANUS_LON = [
    (+19397, 'sin', 'L', ''),
    (+570, 'sin', '2L', ''),
    (+143, 'sin', 'J - 2L', ''),
    (+102, 'sin', 'J - 3L', ''),
    (+76, 'cos', 'J - 3L', ''),
    (-49, 'sin', 'K - L', ''),
    (+29, 'sin', '2K - 6J + 3L', ''),
    (+29, 'cos', '2L - 2NB', ''),
    (-28, 'cos', 'L - NB', ''),
    (+23, 'sin', '3L', ''),
    (-21, 'cos', 'K - L', ''),
    (+20, 'sin', 'L - NB', ''),
    (+20, 'cos', 'J - 2L', ''),
    (-19, 'cos', 'J - L', ''),
    (+17, 'sin', '2L - 3NB', ''),
    (+14, 'sin', '3L - 3NB', ''),
    (+13, 'sin', 'J - L', ''),
    (-12, 'cos', 'L', ''),
    (+10, 'sin', '2L - 2NB', ''),
    (-9, 'sin', '2UC', ''),
    (+9, 'cos', '2L - 3NB', ''),
    (+6, 'sin', '2K - 6J + 2L', ''),
    (+6, 'cos', '2K - 6J + 2L', ''),
    (+5, 'sin', 'J - 4L', ''),
    (-4, 'sin', '3L - 4NB', ''),
    (+4, 'cos', '3L - 3NB', ''),
    (-536, 'cos', 'L', 'V'),
    (+110, 'sin', 'L', 'V'),
    (+64, '-', '', 'V'),
    (-30, 'cos', '2L', 'V'),
    (-24, 'cos', 'L', 'V'),
    (-18, 'sin', 'L', 'V'),
    (+8, 'cos', 'J - 2L', 'V'),
    (+7, 'cos', 'J - 3L', 'V'),
    (-7, 'sin', 'J - 3L', 'V'),
    (+7, 'sin', '2L', 'V'),
    (-3, 'cos', 'NB', ''),
    (-2, 'sin', 'NB', ''),
]

URANUS_RAD = [
    (+19.21216, '-', '', ''),
    (-0.90154, 'cos', 'L', ''),
    (-0.02488, 'sin', 'L', 'V'),
    (-0.02121, 'cos', '2L', ''),
    (-0.00585, 'cos', 'J - 2L', ''),
    (-0.00508, 'cos', 'L', 'V'),
    (-0.00451, 'cos', 'K - L', ''),
    (+0.00336, 'sin', 'J - L', ''),
    (+0.00198, 'sin', 'K - L', ''),
    (+0.00118, 'cos', 'J - 3L', ''),
    (+0.00107, 'sin', 'J - 2L', ''),
    (-0.00103, 'sin', '2L', 'V'),
    (-0.00081, 'cos', '3L - 3NB', ''),
]

NEPTUNE_LON = [
    (+3523, 'sin', 'NB', ''),
    (-50, 'sin', '2NC', ''),
    (-43, 'cos', 'NB', 'V'),
    (+4, 'sin', 'NB', 'V'),
    (+29, 'sin', 'K - NB', ''),
    (+19, 'sin', '2NB', ''),
    (-18, 'cos', 'K - NB', ''),
    (+13, 'cos', 'J - NB', ''),
    (+13, 'sin', 'J - NB', ''),
    (-9, 'sin', '2L - 3NB', ''),
    (+9, 'cos', '2L - 2NB', ''),
    (-5, 'cos', '2L - 3NB', ''),
    (+4, 'cos', 'L - 2NB', ''),
]

NEPTUNE_RAD = [
    (+30.07175, '-', '', ''),
    (-0.25701, 'cos', 'NB', ''),
    (-0.00787, 'cos', '2UA - L - 2NA', ''),
    (+0.00409, 'cos', 'K - NB', ''),
    (-0.00314, 'sin', 'NB', 'V'),
    (+0.0025, 'sin', 'K - NB', ''),
    (-0.00194, 'sin', 'J - NB', ''),
    (+0.00185, 'cos', 'J - NB', ''),
]

PLUTO_LON = [
    (+101577, 'sin', 'PB', ''),
    (+15517, 'sin', '2PB', ''),
    (-3593, 'sin', '2PC', ''),
    (+3414, 'sin', '3PB', ''),
    (-2201, 'sin', 'PB - 2PC', ''),
    (-1871, 'sin', 'PB + 2PC', ''),
    (+839, 'sin', '4PB', ''),
    (-757, 'sin', '2PB + 2PC', ''),
    (-285, 'sin', '3PB + 2PC', ''),
    (+454, 'sin', 'PB', 'V'),
    (+218, 'sin', '2PB - 2PC', ''),
    (+200, 'sin', 'PB', 'V'),
]

PLUTO_LAT = [
    (+57726, 'sin', 'PC', ''),
    (+15257, 'sin', 'PB - PC', ''),
    (+14102, 'sin', 'PB + PC', ''),
    (+3870, 'sin', '2PB + PC', ''),
    (+1138, 'sin', '3PB + PC', ''),
    (+472, 'sin', '2PB - PC', ''),
    (+353, 'sin', '4PB + PC', ''),
    (-144, 'sin', 'PB - 3PC', ''),
    (-119, 'sin', '3PC', ''),
    (-111, 'sin', 'PB + 3PC', ''),
]


# Series written in the text as formulas rather than tables.
SUN_RAD = [
    (1.00014, '-', '', ''),
    (-0.01675, 'cos', 'I', ''),
    (-0.00014, 'cos', '2I', ''),
]

MERCURY_RAD = [
    (0.39528, '-', '', ''),
    (-0.07834, 'cos', 'MB', ''),
    (-0.00795, 'cos', '2MB', ''),
    (-0.00121, 'cos', '3MB', ''),
    (-0.00022, 'cos', '4MB', ''),
]

VENUS_LAT = [
    (12215, 'sin', 'LC', ''),
    (83, 'sin', 'LB + LC', ''),
    (83, 'sin', 'LB - LC', ''),
]

VENUS_RAD = [
    (0.72335, '-', '', ''),
    (-0.00493, 'cos', 'LB', ''),
]

MARS_LAT = [
    (6603, 'sin', 'MF', ''),
    (622, 'sin', 'ME - MF', ''),
    (615, 'sin', 'ME + MF', ''),
    (64, 'sin', '2ME + MF', ''),
]

MARS_RAD = [
    (1.53031, '-', '', ''),
    (-0.1417, 'cos', 'ME', ''),
    (-0.0066, 'cos', '2ME', ''),
    (-0.00047, 'cos', '3ME', ''),
]

URANUS_LAT = [
    (2775, 'sin', 'UC', ''),
    (131, 'sin', 'L - UC', ''),
    (130, 'sin', 'L + UC', ''),
]

NEPTUNE_LAT = [
    (6404, 'sin', 'NC', ''),
    (55, 'sin', 'NB + NC', ''),
    (55, 'sin', 'NB - NC', ''),
    (-33, 'sin', 'NC', 'V'),
]

PLUTO_RAD = [
    (40.74638, '-', '', ''),
    (-9.58235, 'cos', 'PB', ''),
    (-1.16703, 'cos', '2PB', ''),
    (-0.22649, 'cos', '3PB', ''),
    (-0.04996, 'cos', '4PB', ''),
]

TERM = re.compile(r"\s*([+-]?)\s*(\d*)([A-Z]+)")


def parse_argument(text):
    """'2K - 6J + 3L' -> [(2, 'K'), (-6, 'J'), (3, 'L')]."""
    out = []
    pos = 0
    while pos < len(text):
        m = TERM.match(text, pos)
        if not m:
            raise ValueError("bad argument: %r" % text)
        sign, digits, name = m.groups()
        k = int(digits) if digits else 1
        out.append((-k if sign == "-" else k, name))
        pos = m.end()
    return out


def series(rows, args, V):
    total = 0.0
    for coef, func, argument, times in rows:
        if func == "-":
            term = float(coef)
        else:
            x = 0.0
            for k, name in parse_argument(argument):
                x += k * args[name]
            term = coef * (math.sin(x) if func == "sin" else math.cos(x))
        if times == "V":
            term *= V
        total += term
    return total


def ecc(body, V):
    if body == "0":
        return 0.25515 * QZ
    a, b, c = ECC[body]
    return (a + b * V + c * V * V) * QZ


PLANETS = [
    # digit, mean longitude, longitude, latitude, radius, inferior, reduction order
    ("3", "MA", MERCURY_LON, MERCURY_LAT, MERCURY_RAD, True, "lo-hi-lo"),
    ("4", "LA", VENUS_LON, VENUS_LAT, VENUS_RAD, True, "lo-hi"),
    ("5", "MD", MARS_LON, MARS_LAT, MARS_RAD, False, "lo-hi"),
    ("6", "JA", JUPITER_LON, JUPITER_LAT, JUPITER_RAD, False, "hi-lo"),
    ("7", "SA", SATURN_LON, SATURN_LAT, SATURN_RAD, False, "hi-lo"),
    ("8", "UA", URANUS_LON, URANUS_LAT, URANUS_RAD, False, "hi-lo"),
    ("9", "NA", NEPTUNE_LON, NEPTUNE_LAT, NEPTUNE_RAD, False, "hi-lo"),
    ("0", "PA", PLUTO_LON, PLUTO_LAT, PLUTO_RAD, False, "hi-lo"),
]


def reduce360(p, order):
    for step in order.split("-"):
        if step == "lo" and p < 0:
            p += 360
        elif step == "hi" and p >= 360:
            p -= 360
    return p


class Settings:
    def __init__(self):
        self.hours = self.minutes = self.seconds = 0
        self.morneve = 0
        self.zone = self.war = self.savings = 0
        self.lat = (0, 0, 0)
        self.lon = (0, 0, 0)
        self.own_clock = True  # no --clock: the clock is the instant's own


def own_clock(jd, s):
    """The clock the angles read without --clock: the instant's exact Universal Time of day
    (seconds with their fraction), less the zone and the war and daylight-saving hours."""
    utc = math.fmod((jd - 2440587.5) * 86400, 86400)
    local = (utc - 3600 * (s.zone - s.war - s.savings)) % 86400
    whole = math.floor(local)
    return whole // 3600, whole // 60 % 60, whole % 60 + (local - whole)


def positions(jd, s):
    if s.own_clock:
        s.hours, s.minutes, s.seconds = own_clock(jd, s)
    rec = {}
    T = jd - 2451545.0
    V = T / 36525 + 1
    args = {}
    for name, c0, c1 in FUNDAMENTALS:
        if name == "OM":
            x = c0 - c1 * T
            args[name] = (x - math.floor(x)) * A
        else:
            x = c0 + c1 * T
            args[name] = (x + math.floor(-x)) * A

    # Sun
    PL = series(SUN_LON, args, V) / 3600
    RP = series(SUN_RAD, args, V)
    P1 = args["LS"] * QY + 360 + PL
    EP = P1 - 180 if P1 > 180 else P1 + 180
    if P1 >= 360:
        P1 -= 360
    if P1 < 0:
        P1 += 360
    if EP < 0:
        EP += 360
    if EP >= 360:
        EP -= 360
    EPL1 = EP
    rec["RP"] = RP

    # Mean node
    NN = args["OM"] * QY
    if NN < 0:
        NN += 360
    if NN >= 360:
        NN -= 360

    longitudes = {"1": P1}
    ecc1 = ecc("1", V)
    for digit, mean, lon_rows, lat_rows, rad_rows, inferior, order in PLANETS:
        PL = series(lon_rows, args, V) / 3600
        Rn = series(rad_rows, args, V)
        BETA = series(lat_rows, args, V) / 3600
        rec["BETA" + digit] = BETA
        Pn = args[mean] * QY + 360 + PL
        retro = 0
        PLn = Pn
        a = RP + ecc1
        b = Rn + ecc(digit, V)
        PLnA = (math.sqrt(a) + math.sqrt(b)) * (math.sqrt(b) * math.sqrt(a)) / (
            math.pow(a, 1.5) + math.pow(b, 1.5)
        ) - math.cos(EPL1 * QZ - PLn * QZ)
        if PLnA < 0:
            retro = 1
        rec["retro" + digit] = retro
        RnM = math.cos(BETA / QY) * Rn
        if inferior:
            TP = abs(360 - EP)
            TT = Pn + TP
            if TT == 180:
                Pn = P1
            else:
                TA = TT if TT < 180 else 360 - TT
                AN = math.atan(math.sin(TA * QZ) * RnM / (RP - math.cos(TA * QZ) * RnM)) * QY
                Pn = P1 - AN if TT < 180 else P1 + AN
        else:
            TP = abs(360 - P1)
            TT = Pn + TP
            if TT == 180:
                Pn = EP
            elif TT == 0:
                Pn = P1
            else:
                TA = 180 - TT if TT < 180 else TT - 180
                AN = math.atan(math.sin(TA * QZ) * RP / (RnM - math.cos(TA * QZ) * RP)) * QY
                BN = 180 - (AN + TA)
                Pn = P1 + BN if TT < 180 else P1 - BN
        longitudes[digit] = reduce360(Pn, order)

    # Moon
    PL = series(MOON_LON, args, V) / 3600
    P2 = args["LM"] * QY + 360 + PL
    if P2 < 0:
        P2 += 360
    if P2 >= 360:
        P2 -= 360
    longitudes["2"] = P2
    rec["BETA2"] = series(MOON_LAT, args, V) / 3600

    # Obliquity, sidereal time, angles
    TIMEH1 = s.hours + (12 if s.morneve == 1 else 0)
    TM1 = s.seconds / 60
    TM2 = (s.minutes + TM1) / 60
    TM3 = TIMEH1 + TM2 - s.war - s.savings
    GMT1 = s.zone + TM3
    BV3 = s.lon[0] + (s.lon[1] + s.lon[2] / 60) / 60
    LAT3 = s.lat[0] + (s.lat[1] + s.lat[2] / 60) / 60
    LAT4 = QZ * LAT3
    if LAT4 == 0:
        LAT4 = 0.0001
    OB = (23.452294 - 0.0130125 * V) * QZ
    RTASC1 = 6.6460656 + 2400.0513 * V + 0.0000258 * V * V + GMT1
    RTASC2 = 15 * RTASC1 - BV3
    RTASC3 = RTASC2 - math.floor(RTASC2 / 360) * 360
    RTASC4 = QZ * RTASC3
    if RTASC4 == 0:
        RTASC4 = 0.0001
    sn = math.sin(RTASC4)
    cs = math.cos(RTASC4)
    t = math.tan(LAT4)
    se = math.sin(OB)
    ce = math.cos(OB)
    h = HALF_TURN

    def quadrant(angle, test):
        if angle < 0:
            angle += h
        if test < 0:
            angle += h
        return angle

    AS1 = quadrant(math.atan(cs / (-sn * ce - t * se)), cs)
    MC1 = quadrant(math.atan(math.tan(RTASC4) / ce), sn)
    VTX1 = math.cos(RTASC4 + h)
    VTX2 = -math.sin(RTASC4 + h) * ce - se / t
    VTX3 = quadrant(math.atan(VTX1 / VTX2), VTX1)
    EP1 = quadrant(math.atan(cs / (math.cos(OB) * (-sn))), cs)

    rec["OB"] = OB
    rec["LAT4"] = LAT4
    rec["RTASC4"] = RTASC4
    rec["ASCENDANT"] = AS1 * QY
    rec["MIDHEAVEN"] = MC1 * QY
    # The Vertex is the western meeting point of the prime vertical and the ecliptic, 90 to
    # 270 degrees past the Ascendant; the formula gives the eastern one for part of the day
    # where the latitude is below the obliquity.
    vertex = VTX3 * QY
    past_ascendant = vertex - rec["ASCENDANT"]
    if past_ascendant < 0:
        past_ascendant += 360
    if not 90 < past_ascendant < 270:
        vertex += 180
        if vertex >= 360:
            vertex -= 360
    rec["VTX"] = vertex
    rec["EASTPOINT"] = EP1 * QY

    for digit in "1234567890":
        rec["planet" + digit] = longitudes[digit]
    rec["nnode"] = NN
    return rec


# ---------------------------------------------------------------- civil date and table


def caljuldt2(month, day, year, hours, minutes, seconds, morneve, zone, war, savings):
    TIMEH1 = hours + (12 if morneve == 1 else 0)
    TM1 = seconds / 60
    TM2 = (minutes + TM1) / 60
    TM3 = TIMEH1 + TM2 - war - savings
    GMT1 = (zone + TM3) / 24
    jd5 = GMT1 + day
    jd1 = 367 * year
    jd2 = math.floor(7 * (year + math.floor((month + 9) / 12)) / 4)
    X = math.trunc((month - 9) / 7)
    C = math.floor((year + X) / 100)
    jd3 = math.floor(3 * (C + 1) / 4)
    jd4 = math.floor(275 * month / 9)
    return jd1 - jd2 - jd3 + jd4 + jd5 + 1721028.5


SIGNS = ["AR", "TA", "GE", "CN", "LE", "VI", "LI", "SC", "SG", "CP", "AQ", "PI"]


def convpl(x):
    D = math.floor(x)
    b = (x - D) * 60
    mins = math.floor(b)
    secs = math.floor((b - mins) * 60)
    s = math.floor(x / 30)
    return D - 30 * s, SIGNS[s], mins, secs


def is_leap(y):
    return (y % 4 == 0 and y % 100 != 0) or y % 400 == 0


def next_day(month, dom, year):
    dom += 1
    ends = {1: 32, 3: 32, 4: 31, 5: 32, 6: 31, 7: 32, 8: 32, 9: 31, 10: 32, 11: 31, 12: 32}
    if month == 2:
        end = 30 if is_leap(year) else 29
    else:
        end = ends.get(month)
    if end is not None and dom == end:
        dom = 1
        if month == 12:
            month = 1
            year += 1
        else:
            month += 1
    return month, dom, year


def table_rows(month, dom, year, hours, minutes, seconds, zone, days):
    s = Settings()
    s.hours, s.minutes, s.seconds, s.zone = hours, minutes, seconds, zone
    jd = caljuldt2(month, dom, year, hours, minutes, seconds, 0, zone, 0, 0)
    lines = []
    for _ in range(days):
        rec = positions(jd, s)
        line = "  %2d " % dom
        for i, digit in enumerate("1234567890"):
            deg, sign, mins, _secs = convpl(rec["planet" + digit])
            line += "%2d%s%2d" % (deg, sign, mins)
            if i < 2:
                line += " "
            elif rec["retro" + digit] == 1:
                line += "R"
            elif i < 9:
                line += " "
        lines.append(line)
        jd += 1.0
        month, dom, year = next_day(month, dom, year)
    return lines


# ---------------------------------------------------------------- command line


def parse_dms(text):
    """[-]D:M:S, or D:M:S with a hemisphere letter: N and W positive, S and E negative."""
    neg = text.startswith("-") or text[-1] in "SE"
    parts = [int(p) for p in text.lstrip("-").rstrip("NSEW").split(":")]
    parts += [0] * (3 - len(parts))
    return tuple(-p if neg else p for p in parts)


def settings_from(argv):
    s = Settings()
    rest = []
    i = 0
    while i < len(argv):
        a = argv[i]
        if a == "--clock":
            s.hours, s.minutes, s.seconds = (int(p) for p in argv[i + 1].split(":"))
            s.own_clock = False
            i += 2
        elif a == "--pm":
            s.morneve = 1
            i += 1
        elif a == "--zone":
            s.zone = int(argv[i + 1])
            i += 2
        elif a == "--war":
            s.war = 1
            i += 1
        elif a == "--savings":
            s.savings = 1
            i += 1
        elif a == "--lat":
            s.lat = parse_dms(argv[i + 1])
            i += 2
        elif a == "--lon":
            s.lon = parse_dms(argv[i + 1])
            i += 2
        else:
            rest.append(a)
            i += 1
    return s, rest


DEGREE_FIELDS = ["planet" + d for d in "1234567890"] + [
    "nnode", "ASCENDANT", "MIDHEAVEN", "VTX", "EASTPOINT"]
LATITUDE_FIELDS = ["BETA" + d for d in "234567890"]
FLAG_FIELDS = ["retro" + d for d in "34567890"]
OTHER_FIELDS = ["RP", "OB", "LAT4", "RTASC4"]

SETTINGS = [
    [],
    ["--clock", "20:06:00", "--zone", "5"],
    ["--clock", "08:30:00", "--pm", "--zone", "5", "--savings",
     "--lat", "40:45:00", "--lon", "73:59:00"],
    ["--clock", "06:00:30", "--zone", "-1", "--war", "--lat", "51:30:00", "--lon", "-0:07:39"],
    ["--clock", "23:59:59", "--zone", "-14", "--lat", "-33:52:04", "--lon", "-151:12:36"],
    ["--zone", "5", "--savings", "--lat", "40:45N", "--lon", "73:59W"],
    ["--zone", "-10", "--war", "--lat", "33:52:04S", "--lon", "151:12:36E"],
]


def compare(exe, count, seed):
    rng = random.Random(seed)
    lo, hi = 2305447.5, 2597640.5  # 1600-01-01 to 2400-01-01
    per = max(1, count // len(SETTINGS))
    worst = {"degrees": 0.0, "other": 0.0}
    failures = 0
    checked = 0
    for opts in SETTINGS:
        s, _ = settings_from(opts)
        jds = [rng.uniform(lo, hi) for _ in range(per)]
        # whole and half days too, where the fundamental arguments are often simplest
        jds += [math.floor(j) + 0.5 for j in jds[: per // 10]]
        proc = subprocess.run([exe, "positions", "--jd", "-"] + opts,
                              input="".join("%.17g\n" % j for j in jds),
                              capture_output=True, text=True)
        if proc.returncode != 0:
            print("positions failed (%d): %s" % (proc.returncode, proc.stderr.strip()))
            return 1
        lines = proc.stdout.splitlines()
        if len(lines) != len(jds):
            print("expected %d lines, got %d" % (len(jds), len(lines)))
            return 1
        for jd, line in zip(jds, lines):
            got = json.loads(line)
            want = positions(jd, s)
            checked += 1
            for name in DEGREE_FIELDS + LATITUDE_FIELDS:
                d = abs(got[name] - want[name])
                if name in DEGREE_FIELDS:
                    d = min(d, abs(360 - d))  # the same angle either side of 0
                worst["degrees"] = max(worst["degrees"], d)
                if d > 1e-7:
                    failures += 1
                    print("jd %.17g %s: %s got %.12f want %.12f" % (jd, opts, name, got[name],
                                                                    want[name]))
            for name in OTHER_FIELDS:
                d = abs(got[name] - want[name])
                worst["other"] = max(worst["other"], d)
                if d > 1e-9:
                    failures += 1
                    print("jd %.17g %s: %s got %.15g want %.15g" % (jd, opts, name, got[name],
                                                                    want[name]))
            for name in FLAG_FIELDS:
                if got[name] != want[name]:
                    failures += 1
                    print("jd %.17g %s: %s got %d want %d" % (jd, opts, name, got[name],
                                                              want[name]))
    print("checked %d dates; max difference %.3g degrees (angles and latitudes), %.3g (RP, "
          "radians)" % (checked, worst["degrees"], worst["other"]))
    return 1 if failures else 0


def check_table(exe):
    want = table_rows(3, 2, 1949, 20, 6, 0, 5, 19)
    proc = subprocess.run([exe, "table", "--date", "1949-03-02", "--time", "20:06:00",
                           "--zone", "5"], capture_output=True, text=True)
    if proc.returncode != 0:
        print("table failed (%d): %s" % (proc.returncode, proc.stderr.strip()))
        return 1
    lines = proc.stdout.split("\n")
    expect = [" " * 16 + "Start Day is 3/2/1949  Time is 8:06:00 PM",
              "  Day  Sun   Moon   Mer    Ven    Mar    Jup    Sat    Ura    Nep    Plu"] + want
    bad = 0
    for i, line in enumerate(expect):
        got = lines[i] if i < len(lines) else None
        if got != line:
            bad += 1
            print("line %d:\n  got  %r\n  want %r" % (i + 1, got, line))
    if lines[len(expect):] != [""]:
        bad += 1
        print("unexpected trailing output: %r" % lines[len(expect):])
    print("table: %d lines compared, %d differ" % (len(expect), bad))
    return 1 if bad else 0


def main(argv):
    if len(argv) >= 1 and argv[0] == "positions":
        s, jds = settings_from(argv[1:])
        for jd in jds:
            print(json.dumps(positions(float(jd), s)))
        return 0
    if len(argv) >= 2 and argv[0] == "compare":
        count, seed = 4000, 20240611
        rest = argv[2:]
        while rest:
            if rest[0] == "--count":
                count = int(rest[1])
            elif rest[0] == "--seed":
                seed = int(rest[1])
            rest = rest[2:]
        return compare(argv[1], count, seed)
    if len(argv) == 2 and argv[0] == "table":
        return check_table(argv[1])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
