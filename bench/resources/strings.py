#!/usr/bin/env python3
"""Writes COUNT "id text" lines, with ids spread over seven times that range, to FILE."""

import sys

count, path = int(sys.argv[1]), sys.argv[2]
with open(path, "w", encoding="utf-8") as strings:
    for index in range(count):
        strings.write(f"{index * 7 + 1} Строка номер {index}: %s из %1\n")
