# SPDX-License-Identifier: GPL-3.0-or-later
"""Validates a study description against docs/study.schema.json.

Usage: check_schema.py SCHEMA DESCRIPTION; exit status 0 when it is valid,
1 with the first error on stderr when it is not.
"""
import json
import sys

import jsonschema


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    with open(sys.argv[2], encoding="utf-8") as f:
        description = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    errors = list(jsonschema.Draft202012Validator(schema).iter_errors(description))
    for error in errors[:1]:
        path = ".".join(str(p) for p in error.absolute_path)
        print(f"{path}: {error.message}", file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
