#!/usr/bin/env python3
"""Writes layers.json, counts.json and tasks.json of the tower.

The difficulty knobs are the tables at the top: gap widths, danger counts and widths per
pool, and the layer-count curves per level index. Run it after changing them:
    python3 assets/tower/generate.py
The output is deterministic (fixed seed), so a diff shows exactly what a change did.
"""
import json
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
rng = random.Random(20261222)

# Per pool: (gap width range, number of gaps, danger count range, danger width range).
POOLS = {
    "begin": dict(gap=(75, 95), gaps=1, dangers=(0, 1), danger=(15, 20), count=10),
    "easy":  dict(gap=(60, 75), gaps=1, dangers=(1, 1), danger=(20, 30), count=12),
    "mid":   dict(gap=(48, 60), gaps=1, dangers=(1, 2), danger=(25, 40), count=12),
    "hard":  dict(gap=(38, 48), gaps=1, dangers=(2, 3), danger=(30, 45), count=14),
}
MARGIN = 12  # degrees of solid ring kept on each side of a gap, so a gap never opens onto danger

def free_spot(taken, width, margin=MARGIN):
    """A start angle for a sector of `width` that keeps `margin` clear of every taken span."""
    for _ in range(400):
        a = rng.uniform(0, 360)
        ok = True
        for (s, w) in taken:
            # circular distance between the two spans
            d = (a - s) % 360
            if not (d >= w + margin and d + width + margin <= 360):
                ok = False
                break
        if ok:
            return round(a, 1)
    return None

def ring(gap_range, gaps, danger_count, danger_range, extra_kinds=()):
    taken, sectors = [], []
    for _ in range(gaps):
        w = round(rng.uniform(*gap_range), 1)
        a = free_spot(taken, w)
        if a is None:
            continue
        taken.append((a, w))
        sectors.append({"kind": "gap", "from": a, "to": round(a + w, 1)})
    for _ in range(danger_count):
        w = round(rng.uniform(*danger_range), 1)
        a = free_spot(taken, w)
        if a is None:
            continue
        taken.append((a, w))
        sectors.append({"kind": "danger", "from": a, "to": round(a + w, 1)})
    for kind, w in extra_kinds:
        a = free_spot(taken, w, 4)
        if a is None:
            continue
        taken.append((a, w))
        sectors.append({"kind": kind, "from": a, "to": round(a + w, 1)})
    return sectors, taken

def pool_layer(p):
    sectors, _ = ring(p["gap"], p["gaps"], rng.randint(*p["dangers"]), p["danger"])
    return {"sectors": sectors}

def with_items(p, items_fn):
    sectors, taken = ring(p["gap"], p["gaps"], rng.randint(*p["dangers"]), p["danger"])
    return {"sectors": sectors, "items": items_fn(taken)}

def breakable_tiles(taken, n=2, width=30):
    items = []
    for _ in range(n):
        a = free_spot(taken, width, 4)
        if a is None:
            continue
        taken.append((a, width))
        span = {"from": a, "to": round(a + width, 1)}
        items.append(dict(type="Breakable", kind="breakable", **span,
                          versus=[dict(kind="solid", name="BreakableStandIn", **span)]))
    return items

def walls(taken, n=1, big=False):
    items = []
    for _ in range(n):
        a = free_spot(taken, 6, 6)
        if a is None:
            continue
        taken.append((a, 6))
        size = [0.8, 4.0, 4.5] if big else [0.6, 2.0, 3.0]
        items.append({"type": "BigWall" if big else "Wall", "mesh": "box", "tag": "Fail", "colour": "danger",
                      "angle": round(a + 3, 1), "y": size[1] / 2 + 0.5, "size": size})
    return items

def coins(taken, n=3):
    items = []
    for _ in range(n):
        a = free_spot(taken, 8, 2)
        if a is None:
            continue
        taken.append((a, 8))
        items.append({"type": "Coin", "mesh": "sphere", "tag": "Coin", "colour": "coin", "trigger": True,
                      "angle": round(a + 4, 1), "y": 1.5, "size": [0.6, 0.6, 0.6]})
    return items

def sticky_patches(taken, n=2, width=35):
    items = []
    for _ in range(n):
        a = free_spot(taken, width, 4)
        if a is None:
            continue
        taken.append((a, width))
        span = {"from": a, "to": round(a + width, 1)}
        items.append(dict(type="Sticky", kind="sticky", **span,
                          versus=[dict(kind="solid", name="StickyStandIn", **span)]))
    return items

templates, pools = {}, {}

def add(pool, name, layer):
    templates[name] = layer
    pools.setdefault(pool, []).append(name)

for pool, p in POOLS.items():
    for i in range(p["count"]):
        add(pool, f"{pool}_{i:02d}", pool_layer(p))
    # From level index 2 on: breakable tiles (shown in the live-ops cohort) and walls.
    for i in range(4):
        if pool in ("begin", "easy"):
            layer = with_items(p, lambda t: breakable_tiles(t, 1 if pool == "begin" else 2))
        else:
            layer = with_items(p, lambda t: walls(t, 1 if pool == "mid" else 2) + breakable_tiles(t, 1))
        add(pool + "Addnew", f"{pool}_new_{i:02d}", layer)

# The live-ops and chest-key cohorts: coins, big walls and sticky patches.
for i in range(4):
    add("easyAddFl", f"easy_fl_{i:02d}", with_items(POOLS["easy"], lambda t: coins(t, 3)))
    add("midAddFl", f"mid_fl_{i:02d}", with_items(POOLS["mid"], lambda t: walls(t, 1, big=True) + coins(t, 2)))
    add("hardAddFl", f"hard_fl_{i:02d}", with_items(POOLS["hard"], lambda t: sticky_patches(t, 2) + walls(t, 1)))

def simple(gap_from, gap_to, extra=None, **kw):
    layer = {"sectors": [{"kind": "gap", "from": gap_from, "to": gap_to}]}
    if extra:
        layer["sectors"] += extra
    layer.update(kw)
    return layer

# Special layers.
switch_names = []
for i in range(2):
    sectors, taken = ring((22, 26), 1, 1, (25, 35))
    a = free_spot(taken, 10, 10)
    templates[f"switch_{i:02d}"] = {
        "view": "switch", "sectors": sectors,
        "items": [{"type": "SwitchPlatform", "anchor": "switch", "mesh": "box", "tag": "switch", "colour": "switch",
                   "angle": round(a + 5, 1), "y": 0.8, "size": [1.2, 0.6, 1.2]}]}
    switch_names.append(f"switch_{i:02d}")
sectors, taken = ring(POOLS["mid"]["gap"], 1, 1, POOLS["mid"]["danger"])
a = free_spot(taken, 10, 15)
templates["rotator"] = {"sectors": sectors, "items": [
    {"type": "Rotator", "anchor": "rotator", "mesh": "box", "tag": "Fail", "colour": "danger",
     "angle": round(a + 5, 1), "y": 2.5, "size": [0.8, 0.8, 3.5]}]}
templates["sticky"] = with_items(POOLS["hard"], lambda t: sticky_patches(t, 3))
sectors, taken = ring(POOLS["hard"]["gap"], 1, 1, POOLS["hard"]["danger"])
a = free_spot(taken, 12, 15)
templates["boxer"] = {"sectors": sectors, "items": [
    {"type": "Boxer", "anchor": "puncher", "mesh": "box", "tag": "Fail", "colour": "danger", "punchWait": 1.0,
     "angle": round(a + 6, 1), "y": 1.2, "size": [1.0, 1.0, 1.0]}]}

# Pickups: trigger volumes between layers.
for role, tag in (("boost", "Boost"), ("shield", "shield"), ("fever", "fever"), ("key", "key")):
    templates["pickup_" + role] = {"view": "none", "tag": tag, "fill": False, "sectors": [
        {"kind": "solid", "name": "Volume", "tag": tag, "colour": role, "trigger": True, "from": 160, "to": 200}]}

templates["start"] = simple(100, 160)
templates["revive"] = simple(0, 90)
templates["finish"] = {"destructible": False, "sectors": [{"kind": "goal", "from": a, "to": a + 90} for a in (0, 90, 180, 270)]}
templates["bonus_rainbow_start"] = simple(100, 170)
templates["bonus_trampolin_start"] = simple(100, 170)
templates["bonus_rainbow"] = {"sectors": [{"kind": "gap", "from": 0, "to": 70}],
                              "items": [{"type": "Coin", "mesh": "sphere", "tag": "Coin", "colour": "coin", "trigger": True,
                                         "angle": a, "y": 1.5, "size": [0.6, 0.6, 0.6]} for a in (120, 180, 240)]}
templates["bonus_trampolin"] = {"sectors": [{"kind": "gap", "from": 0, "to": 60}],
                                "items": [{"type": "Coin", "mesh": "sphere", "tag": "Coin", "colour": "coin", "trigger": True,
                                           "angle": a, "y": 1.5, "size": [0.6, 0.6, 0.6]} for a in (100, 160, 220, 280)]}
templates["bonus_trampolin_breakable"] = {"sectors": [{"kind": "breakable", "from": a, "to": a + 90} for a in (0, 90, 180, 270)]}

# Task towers: tiny holes and lava layers of their own.
for i in range(6):
    templates[f"task_tiny_{i:02d}"] = pool_layer(dict(gap=(20, 24), gaps=1, dangers=(1, 1), danger=(20, 30)))
    templates[f"task_lava_{i:02d}"] = pool_layer(dict(gap=(50, 60), gaps=1, dangers=(3, 4), danger=(30, 40)))

named = {"start": "start", "reviveBlock": "revive", "finish": "finish", "rotator": "rotator", "sticky": "sticky",
         "boxer": "boxer", "boost": "pickup_boost", "shield": "pickup_shield", "fever": "pickup_fever",
         "key": "pickup_key", "bonusRainbowStart": "bonus_rainbow_start", "bonusRainbow": "bonus_rainbow",
         "bonusTrampolinStart": "bonus_trampolin_start", "bonusTrampolin": "bonus_trampolin",
         "bonusTrampolinBreakable": "bonus_trampolin_breakable"}

layers = {
    "ring": {"innerRadius": 1.5, "outerRadius": 6.0, "thickness": 1.0},
    "startY": 0.0, "firstOffset": -15.0,
    "input": {"minSwipeDistX": 0.002, "minSwipeDistY": 0.002, "rotateSpeed": 400.0, "maxRotSpeed": 150.0},
    "named": named, "switchLayers": switch_names, "pools": pools, "templates": templates,
}

# Layer counts per level index, in thirds (the game divides each entry by 3).
def curve(k):
    t = k / 90.0
    begin = max(1.0, 4.0 - k * 0.12)
    easy = 2.0 + 6.0 * math.sin(min(1.0, k / 30.0) * math.pi / 2) - 3.0 * max(0.0, (k - 30) / 60.0)
    mid = 0.0 if k < 2 else min(12.0, 1.0 + (k - 2) * 0.35)
    hard = 0.0 if k < 6 else min(22.0, 1.0 + (k - 6) * 0.25 + 8.0 * t * t)
    return begin, easy, mid, hard

counts = {"beginCount": [], "easyCount": [], "midCount": [], "hardCount": []}
for k in range(91):
    for key, v in zip(counts, curve(k)):
        counts[key].append(int(round(v * 3)))
for k in range(91):
    n = sum(c[k] // 3 for c in counts.values())
    assert n >= 6, (k, n)

def task_tower(task, names, spacing=18.0, step=40.0, boosts=()):
    return {"task": task, "spacing": spacing, "angleStep": step, "layers": names + ["finish"], "boostAfter": list(boosts)}

P = pools
tasks = {"towers": [
    task_tower("TASK_GRAVITY_HIGH", P["easy"][:6] + P["mid"][:6], 18.0, 45.0),
    task_tower("TASK_GRAVITY_LOW", P["easy"][6:12] + P["mid"][6:12], 18.0, 50.0),
    task_tower("TASK_LAVA", [f"task_lava_{i:02d}" for i in range(6)] + P["mid"][:4], 18.0, 60.0),
    task_tower("TASK_PERFECTS", P["begin"][:6] + P["easy"][:8], 18.0, 20.0, boosts=(3, 9)),
    task_tower("TASK_PLATFORMS", P["easy"][:10] + P["mid"][:5], 18.0, 55.0),
    task_tower("TASK_REVERSE_CONTROLS", P["begin"][:4] + P["easy"][:8], 18.0, 45.0),
    task_tower("TASK_REVERSE_CAMERA", P["begin"][4:8] + P["easy"][4:12], 18.0, 45.0),
    task_tower("TASK_LONG_LEVEL", (P["easy"] + P["mid"] + P["hard"])[:40], 18.0, 70.0, boosts=(10, 20, 30)),
    task_tower("TASK_HARD_LEVELS", P["hard"][:12] + P["hardAddnew"][:4], 18.0, 110.0),
    task_tower("TASK_HIGH_SCORE", P["easy"][:8] + P["mid"][:8], 18.0, 65.0, boosts=(4, 12)),
    task_tower("TASK_TINY_HOLES", [f"task_tiny_{i:02d}" for i in range(6)] + P["easy"][:4], 18.0, 35.0),
    task_tower("TASK_HIGH_SCORE", P["mid"] + P["hard"][:6], 18.0, 90.0, boosts=(6,)),
]}

for name, data in (("layers.json", layers), ("counts.json", counts), ("tasks.json", tasks)):
    with open(os.path.join(HERE, name), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
print("pools:", {k: len(v) for k, v in pools.items()}, "templates:", len(templates))
for k in (0, 1, 2, 9, 30, 50, 90):
    print(k, [c[k] // 3 for c in counts.values()])
