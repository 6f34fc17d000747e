#!/usr/bin/env python3
"""Writes a route of many stations, 20 m apart, with the sample route's conditions and items and
areas of its own. Usage: longroute.py SAMPLE OUT STATIONS"""
import sys

sample, out, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
data = open(sample, "rb").read()
head = data[:data.index(b"[SOKUDATA]")]
items = data[data.index(b"[SOK_ACTION]"):data.index(b"[MENDATA]")]
tail = data[data.index(b"[KOUJOTBL]"):]


def row(values):
    return ",".join(values) + ","


def section(name, lines):
    return ("\r\n".join([name] + lines) + "\r\n\r\n").encode("ascii")


stations = [
    "SOKCNT=%d" % count,
    "NAME1=" + row(["NO."] * count),
    "NAME2=" + row([str(i) for i in range(count)]),
    "TANKYO=" + row(["0.000"] + ["20.000"] * (count - 1)),
    "TUIKYO=" + row(["%.3f" % (20 * i) for i in range(count)]),
] + [key + "=" + row([""] * count) for key in
     ("JOGAI", "JUSIN_R", "CL_CTYPE", "CL_MH", "CL_A1", "CL_R", "CL_A2", "CL_STN", "ACTCNT", "IDOFUNO")]
areas = ["%d=%d,%.2f,%.2f,%.2f,%.2f," % (i + 1, k, 5 + i % 13, 3 + i % 7, 2 + i % 5, 1 + i % 3)
         for i in range(count) for k in (1, 2)]
open(out, "wb").write(head + section("[SOKUDATA]", stations) + items + section("[MENDATA]", areas) + tail)
