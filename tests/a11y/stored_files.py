"""Reads back what the program stored in its folder: the settings line "news.ini" and the settings
record "sv.ini" (little-endian, 7300 bytes), as the program's own file formats define them."""
import datetime
import os
import re
import struct

SLOTS = 7
PATH_TEXT = 200

# Offsets of the members of "sv.ini" that the preferences write.
DAILY_WAKE_TIME = 506
ALARM_ON = 664
AUTO_SNOOZE_ON = 666
AUTO_SNOOZE_SECONDS = 668
WEEKLY_TIMES = 672  # 8 dates, index 1 = Sunday
WEEKDAY_ENABLED = 736  # 8 flags, index 1 = Sunday
A_MAKE_VISIBLE = 760
PRESET_FILE = 822  # 200 characters a slot
SOUND_KIND = 2222  # 80 characters a slot
FADE_IN_ON = 2810  # a flag a slot
SLEEP_PLAY_BUTTON = 7066
SLEEP_STANDBY = 7074
EXTERNAL_PLAY_ON = 7076
EXTERNAL_PROGRAM = 7078
FORCE_EQ = 7278
FORCE_STR = 7280


def read_bytes(folder, name):
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read()


class Record:
    def __init__(self, data):
        self.data = data

    def int16(self, offset):
        return struct.unpack_from("<h", self.data, offset)[0]

    def flag(self, offset, index=0, step=2):
        return self.int16(offset + step * index)

    def text(self, offset, length, index=0):
        return self.data[offset + length * index:offset + length * (index + 1)].decode("cp1252").strip()

    def time(self, offset, index=0):
        """A stored date's time of day (days since 1899-12-30, as a double)."""
        days = struct.unpack_from("<d", self.data, offset + 8 * index)[0]
        seconds = round((days - int(days)) * 86400)
        return datetime.time(seconds // 3600 % 24, seconds // 60 % 60)


def record(folder):
    data = read_bytes(folder, "sv.ini")
    return Record(data) if data and len(data) >= 7296 else None


def settings_line(folder):
    """The " #Key = value" pairs of "news.ini" as a dict of trimmed texts."""
    data = read_bytes(folder, "news.ini")
    if data is None:
        return {}
    text = data.decode("cp1252")
    return {m.group(1): m.group(2).strip() for m in re.finditer(r"#(\w+) =([^#]*)", text)}
