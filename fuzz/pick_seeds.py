#!/usr/bin/env python3
"""Adds to a seed folder the found inputs that reach the most code, up to a limit.

usage: pick_seeds.py CONTROL_FILE SEED_FOLDER LIMIT

CONTROL_FILE is what `fuzz_<name> -merge=1 -merge_control_file=CONTROL_FILE EMPTY
SEED_FOLDER CORPUS` wrote. A plain -merge=1 keeps every input that adds a feature,
hundreds for most targets; this keeps the seeds already in the folder and adds, one
at a time, the input that brings the most coverage edges not yet reached (then the
most features, then the smaller file), until the folder holds LIMIT files or no
input adds anything.

libFuzzer writes for each input only the edges and features first seen with it
(the seed folder is run first, then the rest smallest first), so the figures
printed are a lower bound of what the chosen files reach.
"""
import os
import shutil
import sys


def read_control_file(path):
    lines = open(path).read().split('\n')
    count = int(lines[0])
    files = lines[2:2 + count]
    edges, features = {}, {}
    for line in lines[2 + count:]:
        words = line.split()
        if words and words[0] in ('COV', 'FT'):
            (edges if words[0] == 'COV' else features)[int(words[1])] = set(map(int, words[2:]))
    return files, edges, features


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.split('\n\n')[1])
    control_file, seed_folder, limit = sys.argv[1], os.path.realpath(sys.argv[2]), int(sys.argv[3])
    files, edges, features = read_control_file(control_file)
    reached_edges, reached_features = set(), set()
    candidates = []
    for index, path in enumerate(files):
        if os.path.dirname(os.path.realpath(path)) == seed_folder:
            reached_edges |= edges.get(index, set())
            reached_features |= features.get(index, set())
        else:
            candidates.append(index)
    held = len(os.listdir(seed_folder))
    added = 0
    while held + added < limit:
        def gain(index):
            return (len(edges.get(index, set()) - reached_edges),
                    len(features.get(index, set()) - reached_features),
                    -os.path.getsize(files[index]))
        best = max(candidates, key=gain, default=None)
        if best is None or gain(best)[:2] == (0, 0):
            break
        reached_edges |= edges.get(best, set())
        reached_features |= features.get(best, set())
        candidates.remove(best)
        shutil.copy(files[best], seed_folder)
        added += 1
    all_edges = set().union(*edges.values())
    all_features = set().union(*features.values())
    print(f'{added} added, {held + added} seeds; at least {len(reached_edges)} of {len(all_edges)} edges, '
          f'{len(reached_features)} of {len(all_features)} features')


if __name__ == '__main__':
    main()
