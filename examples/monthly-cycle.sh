#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# One month of an outlook-weighted ensemble, without the desktop:
#
#   examples/monthly-cycle.sh STUDY YYYY-MM [RECORDS AREA [IMPORT-OPTION...]]
#
# STUDY holds the climate files CLIMATE.DUB, CLIMATE.SNN and CLIMATE.VAL
# (tessaret-cli example puts them there; any study with these areas will do).
# With RECORDS and AREA the cycle first imports a station's daily records
# (the month's update of a national service's file, a GHCN-Daily .dly file,
# a NetCDF-CF file) as the record of AREA, replacing the one the study has;
# the options after AREA go to the import (such as --fill-single-days). An
# area other than the three takes part in the simulation too.
# The forecast starts on the 1st of the month and runs for three months; the
# month's agency outlooks and the forecaster's own statement are given as a
# study description; the weights go to weights-YYYY-MM.txt and the report to
# report-YYYY-MM.pdf in STUDY. Set TESSARET_CLI to the program when it is not
# on the PATH.
set -eu
if [ $# -ne 2 ] && [ $# -lt 4 ]; then
    echo "usage: $0 STUDY YYYY-MM [RECORDS AREA [IMPORT-OPTION...]]" >&2
    exit 64
fi
study=$1
month=$2
cli=${TESSARET_CLI:-tessaret-cli}
areas=DUB,SNN,VAL

# 0. The station records, when given: the latest daily data of one area.
if [ $# -ge 4 ]; then
    records=$3
    area=$(printf %s "$4" | tr "[:lower:]" "[:upper:]")
    shift 4
    "$cli" import --dir "$study" --area "$area" --force "$@" "$records"
    case ",$areas," in
    *",$area,"*) ;;
    *) areas="$areas,$area" ;;
    esac
fi

# 1. The simulation: the forecast start and length, the areas.
"$cli" simulate --dir "$study" --start "$month-01" --length 3 --areas "$areas"

# 2. The month's outlooks: the 1-month and the first 3-month tercile outlook
#    of each station (probabilities of the lower and the upper third), and
#    the forecaster's statement on the season's temperature at Dublin. The
#    statement periods follow the month: the season is the three months
#    from the forecast start.
year=${month%-*}
m=${month#*-}
m=${m#0}
last=$(( (m + 1) % 12 + 1 ))
lastYear=$year
if [ "$last" -lt "$m" ]; then lastYear=$((year + 1)); fi
lastDay=$(date -d "$lastYear-$(printf %02d "$last")-01 +1 month -1 day" +%Y-%m-%d)

"$cli" configure --dir "$study" - <<JSON
{
  "tessaret-study": 1,
  "areas": {
    "DUB": {
      "outlooks": [
        {"kind": "yrla-1m", "date": "$month",
         "probabilities": {"temperature": {"below": 0.279, "above": 0.41},
                           "precipitation": {"below": 0.429, "above": 0.282}}},
        {"kind": "yrla-3m", "date": "$month", "season": 1,
         "probabilities": {"temperature": {"below": 0.177, "above": 0.518},
                           "precipitation": {"below": 0.408, "above": 0.436}}}
      ],
      "user_statements": [
        {"variable": "temperature", "relation": ">=", "start": "$month-01", "end": "$lastDay",
         "quantiles": [0.667, 1], "reference_years": [1961, 1990], "probability": 0.4}
      ]
    },
    "SNN": {
      "outlooks": [
        {"kind": "yrla-1m", "date": "$month",
         "probabilities": {"temperature": {"below": 0.185, "above": 0.575},
                           "precipitation": {"below": 0.395, "above": 0.335}}},
        {"kind": "yrla-3m", "date": "$month", "season": 1,
         "probabilities": {"temperature": {"below": 0.144, "above": 0.623},
                           "precipitation": {"below": 0.389, "above": 0.336}}}
      ]
    },
    "VAL": {
      "outlooks": [
        {"kind": "yrla-1m", "date": "$month",
         "probabilities": {"temperature": {"below": 0.189, "above": 0.616},
                           "precipitation": {"below": 0.259, "above": 0.412}}},
        {"kind": "yrla-3m", "date": "$month", "season": 1,
         "probabilities": {"temperature": {"below": 0.144, "above": 0.716},
                           "precipitation": {"below": 0.297, "above": 0.494}}}
      ]
    }
  },
  "weights": {"areas": ["DUB", "SNN", "VAL"]}
}
JSON

# 3. The weights (least squares, weights as near 1 as the outlooks allow).
"$cli" calculate --dir "$study" --method 2 --quiet > "$study/weights-$month.txt"

# 4. The report for the forecast's readers.
"$cli" report --dir "$study" --pdf "$study/report-$month.pdf"
