# SPDX-License-Identifier: GPL-3.0-or-later
"""Recomputes the forecast products of `tessaret-cli report --json` from the
study's own bytes, without the program: the climate files CLIMATE.<area>
decoded record by record, the weights read by column from VEZOZUVA.$$$ and
the historical start from SIMULATE.$$$.

Usage: check_forecast_products.py STUDY REPORT.json
Exit status 0 when every product agrees; 1 with the disagreements on stderr.

What is checked, per product of the report:
- every usable year's period statistic (mean temperature in °C, mean daily
  precipitation in mm, from the files' tenths);
- the reference years' count and the terciles: with n reference years, a
  probability within 0.0005 of a multiple of 1/n picks that order statistic
  (0.333 of 30 values is the 10th smallest), any other lies on the straight
  line between the two neighbouring order statistics;
- the weighted and climatological shares below, near and above the
  report's terciles, and that each triple sums to 1;
- the weighted and climatological quantiles (and the period totals of
  precipitation): the smallest value whose non-exceedance
  sum(w[x_i <= x]) / sum(w) reaches the probability.
"""
import datetime
import json
import math
import os
import struct
import sys

STAT_TOLERANCE = 1e-5   # °C, mm/day
TOTAL_TOLERANCE = 1e-4  # mm over a period
SHARE_TOLERANCE = 1e-6
NO_WEIGHT = -9.999999

problems = []


def problem(text):
    problems.append(text)


def study_file(study, name):
    """A study file found without regard to case."""
    for entry in os.listdir(study):
        if entry.upper() == name.upper():
            return os.path.join(study, entry)
    raise FileNotFoundError(os.path.join(study, name))


def iso(text):
    return datetime.date.fromisoformat(text)


class Climate:
    """CLIMATE.<area>: little-endian 16-bit pairs; record 0 the first day
    (day of year, year), record 1 the last, then temperature and
    precipitation of every day in tenths."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        records = [struct.unpack_from("<hh", data, i) for i in range(0, len(data) - 3, 4)]
        (doy1, year1), (doy2, year2) = records[0], records[1]
        self.first = datetime.date(year1, 1, 1) + datetime.timedelta(days=doy1 - 1)
        self.last = datetime.date(year2, 1, 1) + datetime.timedelta(days=doy2 - 1)
        self.days = records[2:]
        assert len(self.days) == (self.last - self.first).days + 1, path

    def mean(self, start, days, precipitation):
        """Mean of `days` days from `start`, in °C or mm/day; None outside
        the record."""
        if start < self.first or start + datetime.timedelta(days=days - 1) > self.last:
            return None
        i = (start - self.first).days
        total = sum(d[1 if precipitation else 0] for d in self.days[i:i + days])
        return total / days / 10


def weights_by_year(study):
    """Year -> weight of every usable year, read by column (a weight of 100
    or more touches the year)."""
    with open(study_file(study, "VEZOZUVA.$$$"), encoding="ascii") as f:
        lines = f.read().replace("\r\n", "\n").split("\n")[2:]
    weights = {}
    for line in lines:
        if line.strip():
            weight = float(line[6:])
            if abs(weight - NO_WEIGHT) > 5e-7:
                weights[int(line[:6])] = weight
    return weights


def historical_start(study):
    """Day and month where every historical series starts."""
    with open(study_file(study, "SIMULATE.$$$"), encoding="ascii") as f:
        for line in f:
            if "Partial Historical Start Date" in line:
                return int(line[0:3]), int(line[3:6])
    raise ValueError("SIMULATE.$$$ has no historical start")


def reference_quantile(values, q, precipitation):
    values = sorted(values)
    n = len(values)

    def order(i):  # 1-based; position 0 continues below the smallest value
        if i == 0:
            return 0.0 if precipitation else 2 * values[0] - values[1]
        return values[min(i, n) - 1]

    b = n * q
    k = math.floor(b)
    g = abs(k / n - q)
    h = abs((k + 1) / n - q)
    if g <= 0.0005:
        return order(k + 1) if h <= 0.0005 and g >= h else order(k)
    if h <= 0.0005:
        return order(k + 1)
    return order(k + 1) - (order(k + 1) - order(k)) * (k + 1 - b)


def non_exceedance(x, values, weights):
    return sum(w for v, w in zip(values, weights) if v <= x) / sum(weights)


def quantile(q, values, weights):
    for x in sorted(values):
        if non_exceedance(x, values, weights) >= q - 1e-9:
            return x
    return max(values)


def shares(values, weights, lower, upper):
    # A year on a boundary is the order statistic itself: below or near.
    total = sum(weights)
    below = sum(w for v, w in zip(values, weights) if v <= lower + 5e-6) / total
    above = sum(w for v, w in zip(values, weights) if v > upper + 5e-6) / total
    return {"below": below, "near": 1 - below - above, "above": above}


def near(a, b, tolerance):
    return a is not None and b is not None and abs(a - b) <= tolerance


def check_product(index, p, study, report, climates, weights, shift_of):
    name = f"product {index} ({p['area']} {p['variable']} {p['start']}..{p['end']})"
    precipitation = p["variable"] == "P"
    climate = climates.setdefault(p["area"], Climate(study_file(study, "CLIMATE." + p["area"])))
    start, end = iso(p["start"]), iso(p["end"])
    days = (end - start).days + 1
    if p["days"] != days:
        problem(f"{name}: {p['days']} days, the period has {days}")

    # The usable years' statistics, against the report's years by weight.
    years = sorted(weights)
    values = [climate.mean(start + shift_of(y), days, precipitation) for y in years]
    w = [weights[y] for y in years]
    reported = {y["year"]: y["values"][index] for y in report["yearsByWeight"]}
    for year, value in zip(years, values):
        if not near(value, reported.get(year), STAT_TOLERANCE):
            problem(f"{name}: {year} is {reported.get(year)}, its days give {value}")

    # The reference years: the period's day and month in each year.
    ref = p["referenceYears"]
    reference = []
    for year in range(ref["first"], ref["last"] + 1):
        try:
            day = start.replace(year=year)
        except ValueError:  # 29 February in a year without it
            continue
        value = climate.mean(day, days, precipitation)
        if value is not None:
            reference.append(value)
    if ref["count"] != len(reference):
        problem(f"{name}: {ref['count']} reference years, the data have {len(reference)}")
    for key, q in (("lower", 0.333), ("upper", 0.667)):
        expected = reference_quantile(reference, q, precipitation)
        if not near(p["terciles"][key], expected, STAT_TOLERANCE):
            problem(f"{name}: {key} tercile {p['terciles'][key]}, expected {expected}")

    lower, upper = p["terciles"]["lower"], p["terciles"]["upper"]
    for kind, kw in (("weighted", w), ("climatological", [1.0] * len(w))):
        got = p["probabilities"][kind]
        if abs(got["below"] + got["near"] + got["above"] - 1) > 2e-6:
            problem(f"{name}: {kind} shares {got} do not sum to 1")
        for cls, share in shares(values, kw, lower, upper).items():
            if not near(got[cls], share, SHARE_TOLERANCE):
                problem(f"{name}: {kind} {cls} {got[cls]}, expected {share}")
        for qt in p["quantiles"]:
            expected = quantile(qt["probability"], values, kw)
            if not near(qt[kind], expected, STAT_TOLERANCE):
                problem(f"{name}: {kind} quantile {qt['probability']} is {qt[kind]}, "
                        f"expected {expected}")
        if precipitation:
            for qt in p["totalQuantiles"]["values"]:
                expected = quantile(qt["probability"], values, kw) * days
                if not near(qt[kind], expected, TOTAL_TOLERANCE):
                    problem(f"{name}: {kind} total {qt['probability']} is {qt[kind]}, "
                            f"expected {expected}")
    if p["unit"] != ("mm/day" if precipitation else "°C"):
        problem(f"{name}: unit {p['unit']}")


def main():
    study = sys.argv[1]
    with open(sys.argv[2], encoding="utf-8") as f:
        report = json.load(f)
    weights = weights_by_year(study)
    day, month = historical_start(study)
    forecast = iso(report["forecastStart"])

    def shift_of(year):
        # A historical year keeps its distance in days from its series start.
        return datetime.date(year, month, day) - forecast

    if not report["methodText"].strip():
        problem("no method text")
    if report["linearProgramming"] and not (report["objective"] or {}).get("text", "").strip():
        problem("linear programming without an objective text")
    if not report["products"]:
        problem("no products")
    climates = {}
    for index, p in enumerate(report["products"]):
        check_product(index, p, study, report, climates, weights, shift_of)
    for text in problems[:20]:
        print(text, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
