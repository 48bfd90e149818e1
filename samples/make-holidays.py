#!/usr/bin/python3
"""Writes hols<year>.txt for the years 2024 to 2040: Germany's nationwide public holidays.

Each file holds one key "DD/MM" per line (day first, two digits each), in calendar order, with CR LF
line ends and no empty line. Run from anywhere: python3 samples/make-holidays.py
"""

import datetime
import os

FirstYear = 2024
LastYear = 2040
# The program reads at most this many keys from a holiday file.
MostKeys = 20

FixedDates = [
    (1, 1),    # New Year's Day
    (5, 1),    # Labour Day
    (10, 3),   # Day of German Unity
    (12, 25),  # Christmas Day
    (12, 26),  # Second Day of Christmas
]

# Days after Easter Sunday.
EasterOffsets = [
    -2,  # Good Friday
    1,   # Easter Monday
    39,  # Ascension Day
    50,  # Whit Monday
]


def EasterSunday(Year):
    """Easter Sunday in the Gregorian calendar, by the anonymous Gregorian algorithm."""
    a = Year % 19
    b, c = divmod(Year, 100)
    d, e = divmod(b, 4)
    f = (b + 8) // 25
    g = (b - f + 1) // 3
    h = (19 * a + b - d - g + 15) % 30
    i, k = divmod(c, 4)
    l = (32 + 2 * e + 2 * i - h - k) % 7
    m = (a + 11 * h + 22 * l) // 451
    Month, Day = divmod(h + l - 7 * m + 114, 31)
    return datetime.date(Year, Month, Day + 1)


def Holidays(Year):
    Easter = EasterSunday(Year)
    Dates = {datetime.date(Year, Month, Day) for Month, Day in FixedDates}
    Dates |= {Easter + datetime.timedelta(days=Offset) for Offset in EasterOffsets}
    return sorted(Dates)


def SelfCheck():
    Known = {2024: (3, 31), 2025: (4, 20), 2026: (4, 5), 2038: (4, 25), 2040: (4, 1)}
    for Year, (Month, Day) in Known.items():
        Got = EasterSunday(Year)
        if Got != datetime.date(Year, Month, Day):
            raise SystemExit(f"Easter {Year} computed as {Got}, expected {Year}-{Month:02}-{Day:02}")


def main():
    SelfCheck()
    Folder = os.path.dirname(os.path.abspath(__file__))
    for Year in range(FirstYear, LastYear + 1):
        Keys = [f"{Date.day:02}/{Date.month:02}" for Date in Holidays(Year)]
        assert 0 < len(Keys) <= MostKeys
        with open(os.path.join(Folder, f"hols{Year}.txt"), "w", newline="") as File:
            File.write("".join(Key + "\r\n" for Key in Keys))


if __name__ == "__main__":
    main()
