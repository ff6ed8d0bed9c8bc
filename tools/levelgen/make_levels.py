#!/usr/bin/env python3
"""Builds the game's fifteen boards, TOD00.SCR to TOD14.SCR, from the plans below.

Each plan draws on a 40 by 40 board with a few strokes (floors, ladders, walls,
gold) so the shape of a level reads at a glance; the result is written in the
level file format: 40 quoted rows, 20 teleporter slots, the wall-walk flag.
Run: python3 tools/levelgen/make_levels.py assets/levels
"""
import sys


class Board:
    def __init__(self):
        self.cells = [['.'] * 41 for _ in range(41)]  # [row][col], 1-based
        self.pairs = []
        self.no_wall_walk = 0
        self.vault = set()  # cells only the wall walk reaches (not walked by the check)

    def put(self, row, col, ch):
        assert 1 <= row <= 40 and 1 <= col <= 40, (row, col)
        self.cells[row][col] = ch

    def get(self, row, col):
        return self.cells[row][col]

    def hline(self, row, c1, c2, ch):
        for c in range(min(c1, c2), max(c1, c2) + 1):
            self.put(row, c, ch)

    def vline(self, col, r1, r2, ch):
        for r in range(min(r1, r2), max(r1, r2) + 1):
            self.put(r, col, ch)

    def box(self, r1, c1, r2, c2, ch):
        self.hline(r1, c1, c2, ch)
        self.hline(r2, c1, c2, ch)
        self.vline(c1, r1, r2, ch)
        self.vline(c2, r1, r2, ch)

    def fill(self, r1, c1, r2, c2, ch):
        for r in range(r1, r2 + 1):
            self.hline(r, c1, c2, ch)

    def gold(self, row, *cols):
        for c in cols:
            assert self.cells[row][c] == '.', ('gold over', self.cells[row][c], row, c)
            self.put(row, c, '^')

    def ladder(self, col, top, bottom):
        """A ladder whose top cell is row top and whose foot is row bottom."""
        self.vline(col, top, bottom, '#')

    def teleporters(self, a, b):
        (r1, c1), (r2, c2) = a, b
        self.put(r1, c1, 'F')
        self.put(r2, c2, 'F')
        self.pairs.append((c1, r1))
        self.pairs.append((c2, r2))

    def text(self):
        out = []
        for r in range(1, 41):
            row = ''.join(self.cells[r][1:41])
            out.append('"' + row + '"\r\n')
        slots = self.pairs + [(0, 0)] * (20 - len(self.pairs))
        for c, r in slots:
            out.append('%d,%d\r\n' % (c, r))
        out.append('%d\r\n' % self.no_wall_walk)
        return ''.join(out)


def storeys(b, rows, ch='!'):
    for r in rows:
        b.hline(r, 1, 40, ch)


LEVELS = []


def level(fn):
    LEVELS.append(fn)
    return fn


# Tile classes for the reachability check below (on the true terrain).
BLOCKING = set('!@I')
FOOTING = set('@!I#$')
HOLDING = set('%#$')
LEAVABLE_DOWN = set('%X#.A^&+$TR')


def reachable(b, exit_open):
    """Cells the player can reach from his start, by a simplified walk of the rules:
    walking, climbing, dropping, digging through brick and teleporters. Death tiles
    are never entered. Returns the set of (row, col) cells."""
    cells = b.cells

    def tile(r, c):
        if r < 1 or r > 40 or c < 1 or c > 40:
            return '@'
        ch = cells[r][c]
        return '.' if ch in '*(' else ch

    def shown(r, c):
        t = tile(r, c)
        return {'A': '@', 'I': '.', '$': '$' if exit_open else '.'}.get(t, t)

    def supported(r, c):
        return tile(r, c) in HOLDING or tile(r + 1, c) in FOOTING

    partner = {}
    for i in range(0, len(b.pairs), 2):
        (c1, r1), (c2, r2) = b.pairs[i], b.pairs[i + 1]
        partner[(r1, c1)] = (r2, c2)
        partner[(r2, c2)] = (r1, c1)

    start = next((r, c) for r in range(1, 41) for c in range(1, 41) if cells[r][c] == '*')
    seen = set()
    passed = set()
    holes = set()
    todo = [start]

    def arrive(r, c, dug):
        t = tile(r, c)
        if t == '&':
            return
        if dug:
            # a freshly dug hole: stand in it on a floor, or drop on through it
            if tile(r + 1, c) in FOOTING:
                if (r, c) not in seen:
                    seen.add((r, c))
                    todo.append((r, c))
                return
            r += 1
            passed.add((r, c))
            if tile(r, c) == '&':
                return
        if t == 'F' and (r, c) in partner:
            r, c = partner[(r, c)]
        # keep falling while unsupported (a catwalk catches a figure falling out of blank)
        while not supported(r, c) and tile(r, c) in LEAVABLE_DOWN and tile(r + 1, c) not in BLOCKING:
            above = tile(r, c)
            r += 1
            passed.add((r, c))
            if tile(r, c) == '&':
                return
            if tile(r, c) == '%' and above in '.X':
                break
            if tile(r, c) == 'F' and (r, c) in partner:
                r, c = partner[(r, c)]
                break
        if (r, c) not in seen:
            seen.add((r, c))
            todo.append((r, c))

    seen.add(start)
    while todo:
        r, c = todo.pop()
        if not supported(r, c):
            continue
        for dc in (-1, 1):
            if tile(r, c + dc) not in BLOCKING and 1 <= c + dc <= 40:
                arrive(r, c + dc, False)
            if (r, c) in holes and tile(r, c + dc) in BLOCKING:
                pass
            # digging: the side cell free on the shown board, brick below it
            side, below = shown(r, c + dc), shown(r + 1, c + dc)
            if 1 <= c + dc <= 40 and side not in '!@#$%' and below == '!':
                arrive(r + 1, c + dc, True)
        own = tile(r, c)
        if own in '#$' and (own == '#' or exit_open) and tile(r - 1, c) not in BLOCKING and r > 1:
            arrive(r - 1, c, False)
        if own in LEAVABLE_DOWN and tile(r + 1, c) not in BLOCKING and r < 40:
            arrive(r + 1, c, False)
    return seen | passed


def check(b, name):
    problems = []
    flat = [b.cells[r][c] for r in range(1, 41) for c in range(1, 41)]
    if flat.count('*') != 1:
        problems.append('player starts: %d' % flat.count('*'))
    if flat.count('(') > 6:
        problems.append('too many enemies')
    reach = reachable(b, False)
    gold = [(r, c) for r in range(1, 41) for c in range(1, 41) if b.cells[r][c] == '^']
    for g in gold:
        if g not in reach and g not in b.vault:
            problems.append('gold out of reach at row %d col %d' % g)
    reach_open = reachable(b, True)
    won = any(r == 1 and b.cells[r][c] == '$' for (r, c) in reach_open) or any(
        b.cells[r][c] == 'R' for (r, c) in reach_open)
    if not won:
        problems.append('no way out')
    for p in problems:
        print('%s: %s' % (name, p))
    return not problems


def write_all(out_dir):
    ok = True
    for n, make in enumerate(LEVELS):
        b = make()
        ok = check(b, 'TOD%02d' % n) and ok
        with open('%s/TOD%02d.SCR' % (out_dir, n), 'w', newline='') as f:
            f.write(b.text())
    return ok


# ---------------------------------------------------------------- the levels


@level
def first_steps():
    """00: three brick floors, ladders between them, the exit ladder on the right."""
    b = Board()
    storeys(b, [10, 20, 30])
    b.ladder(8, 30, 40)
    b.ladder(33, 20, 29)
    b.ladder(8, 10, 19)
    b.vline(36, 1, 9, '$')
    b.gold(40, 15, 22, 30, 38)
    b.gold(29, 3, 20, 38)
    b.gold(19, 14, 26, 38)
    b.gold(9, 3, 20, 28)
    b.put(40, 3, '*')
    return b


@level
def dig_down():
    """01: gold sealed inside thick floors; dig through the brick to reach it."""
    b = Board()
    for r in (10, 20, 30):
        b.hline(r, 1, 40, '!')
        b.hline(r + 1, 1, 40, '!')
    for r, cols in ((11, (6, 18, 30)), (21, (12, 26, 36)), (31, (8, 22, 34))):
        for c in cols:
            b.put(r, c, '^')
    b.ladder(2, 30, 40)
    b.ladder(39, 20, 29)
    b.ladder(2, 10, 19)
    b.vline(20, 1, 9, '$')
    b.gold(40, 20)
    b.put(9, 38, '*')
    b.put(40, 30, '(')
    return b


@level
def catwalks():
    """02: two towers over a deadly pit, crossed by catwalks."""
    b = Board()
    b.fill(36, 1, 40, 13, '@')
    b.fill(36, 28, 40, 40, '@')
    b.fill(36, 14, 40, 27, '&')
    b.hline(35, 1, 13, '!')
    b.hline(35, 28, 40, '!')
    for r in (12, 22):
        b.hline(r, 1, 13, '!')
        b.hline(r, 28, 40, '!')
    b.ladder(4, 22, 34)
    b.ladder(37, 22, 34)
    b.ladder(10, 6, 21)
    b.ladder(31, 6, 21)
    b.hline(17, 11, 30, '%')
    b.hline(28, 5, 36, '%')
    b.hline(6, 11, 30, '%')
    b.hline(24, 18, 22, '!')   # a ledge under the middle catwalk
    b.hline(33, 18, 22, '!')   # a ledge over the pit, with a ladder back up
    b.ladder(22, 29, 32)
    b.vline(2, 1, 11, '$')
    b.gold(34, 6, 12, 30, 36)
    b.gold(21, 3, 12, 29, 38)
    b.gold(11, 6, 35)
    b.gold(23, 20)
    b.gold(32, 19)
    b.put(34, 2, '*')
    b.put(11, 38, '(')
    b.put(34, 39, '(')
    return b


@level
def firewalk():
    """03: deadly tiles in the floors; cross them on catwalks."""
    b = Board()
    storeys(b, [10, 20, 30])
    for r in (10, 20, 30):
        for c in (12, 13, 14, 26, 27, 28):
            b.put(r, c, '&')
    b.fill(39, 15, 40, 25, '&')
    b.hline(38, 7, 33, '%')
    for r in (9, 19, 29):
        b.hline(r, 11, 15, '%')
        b.hline(r, 25, 29, '%')
    b.ladder(6, 30, 40)
    b.ladder(38, 30, 40)
    b.ladder(34, 20, 29)
    b.ladder(20, 10, 19)
    b.ladder(8, 20, 29)
    b.vline(38, 1, 9, '$')
    b.gold(40, 3, 10, 30, 37)
    b.gold(29, 4, 20, 33, 39)
    b.gold(19, 5, 17, 36)
    b.gold(9, 4, 20, 33)
    b.put(40, 2, '*')
    b.put(19, 22, '(')
    b.put(9, 30, '(')
    return b


@level
def now_you_see_it():
    """04: an invisible bridge over a gap, a false floor, and a secret room behind a fake wall."""
    b = Board()
    storeys(b, [14, 28])
    b.hline(28, 15, 26, 'I')           # the bridge nobody sees
    b.hline(14, 9, 10, 'A')            # looks like solid floor, is nothing
    b.box(8, 24, 14, 34, '@')          # the secret room...
    b.put(13, 34, 'A')                 # ...and its door
    b.hline(14, 25, 33, '!')
    b.ladder(37, 28, 40)
    b.ladder(3, 14, 27)
    b.ladder(20, 14, 27)
    b.ladder(38, 14, 27)
    b.vline(36, 1, 13, '$')
    b.gold(40, 10, 20, 30)
    b.gold(27, 5, 22, 33)
    b.gold(13, 2, 17, 38)
    b.gold(13, 27, 29, 31)
    b.put(40, 36, '*')
    b.put(27, 30, '(')
    b.put(13, 16, '(')
    return b



@level
def portals():
    """05: four sealed rooms joined in a ring by teleporter pairs."""
    b = Board()
    b.hline(20, 1, 40, '@')
    b.vline(20, 1, 40, '@')
    b.hline(10, 3, 17, '!')
    b.hline(10, 23, 38, '!')
    b.hline(30, 3, 17, '!')
    b.hline(30, 23, 38, '!')
    b.ladder(3, 10, 19)
    b.ladder(23, 10, 19)
    b.ladder(17, 30, 40)
    b.ladder(38, 30, 40)
    b.teleporters((40, 12), (40, 35))
    b.teleporters((29, 28), (19, 30))
    b.teleporters((9, 33), (19, 8))
    b.teleporters((9, 5), (29, 8))
    b.vline(36, 1, 9, '$')
    b.gold(40, 5, 8, 25, 30)
    b.gold(29, 33, 36, 5, 12)
    b.gold(19, 27, 35, 12)
    b.gold(9, 26, 30, 10, 14)
    b.put(40, 2, '*')
    b.put(40, 32, '(')
    b.put(9, 16, '(')
    return b


@level
def shortcut():
    """06: gold up every floor and the exit at the top, or dig into the sealed
    room where an immediate exit waits."""
    b = Board()
    storeys(b, [8, 16, 24, 32])
    b.box(8, 16, 16, 24, '@')
    b.hline(8, 17, 23, '!')            # the room's roof can be dug
    b.hline(16, 17, 23, '@')
    b.put(15, 20, 'R')
    b.ladder(5, 32, 40)
    b.ladder(35, 24, 31)
    b.ladder(5, 16, 23)
    b.ladder(10, 8, 15)
    b.ladder(38, 8, 15)
    b.vline(3, 1, 7, '$')
    b.gold(40, 10, 20, 30)
    b.gold(31, 2, 15, 25, 39)
    b.gold(23, 3, 10, 30, 38)
    b.gold(15, 2, 12, 28, 35)
    b.gold(7, 10, 20, 30)
    b.put(40, 2, '*')
    b.put(23, 12, '(')
    b.put(7, 25, '(')
    b.put(31, 30, '(')
    return b


@level
def no_shortcuts():
    """07: a maze of solid rooms joined by ladders; the wall walk is refused here."""
    b = Board()
    b.no_wall_walk = -1
    storeys(b, [10, 20, 30], '@')
    for top, bottom, cols in ((31, 40, (13, 27)), (21, 29, (7, 20, 33)),
                              (11, 19, (13, 27)), (1, 9, (7, 20, 33))):
        for c in cols:
            b.vline(c, top, bottom, '@')
    # ladders through the floors: (column, floor row)
    for col, floor in ((10, 30), (4, 30), (18, 30), (31, 30), (37, 30),
                       (15, 20), (25, 20), (38, 20), (4, 20),
                       (30, 10), (37, 10), (10, 10), (3, 10)):
        b.ladder(col, floor, floor + 9 if floor < 30 else 40)
    b.vline(26, 1, 9, '$')
    b.gold(40, 6, 20, 34)
    b.gold(29, 2, 12, 27, 36)
    b.gold(19, 7, 20, 33)
    b.gold(9, 2, 14, 24, 37)
    b.put(40, 2, '*')
    b.put(29, 24, '(')
    b.put(9, 15, '(')
    return b


@level
def ghost_walk():
    """08: gold in a vault of solid wall; only the wall walk gets in, digging gets out."""
    b = Board()
    storeys(b, [20, 30])
    b.box(12, 15, 20, 25, '@')
    b.hline(20, 16, 24, '!')
    b.gold(19, 17, 19, 21, 23)
    b.vault = {(19, c) for c in range(16, 25)}
    b.ladder(3, 30, 40)
    b.ladder(37, 20, 29)
    b.ladder(8, 5, 19)
    b.ladder(6, 20, 29)
    b.hline(5, 1, 12, '!')
    b.put(5, 8, '#')
    b.vline(2, 1, 4, '$')
    b.gold(40, 10, 20, 30)
    b.gold(29, 9, 14, 26, 34)
    b.gold(19, 4, 11, 30, 38)
    b.gold(4, 5, 11)
    b.put(40, 2, '*')
    b.put(29, 20, '(')
    b.put(19, 33, '(')
    return b



@level
def trapper():
    """09: an open hall of brick with four hunters; dig holes to trap them."""
    b = Board()
    storeys(b, [10, 20, 30])
    for floor in (10, 20, 30):
        for col in (5, 20, 35):
            b.ladder(col if floor != 20 else col + 3, floor, floor + 9 if floor < 30 else 40)
    b.vline(12, 1, 9, '$')
    b.gold(40, 2, 12, 27, 31, 39)
    b.gold(29, 2, 12, 27, 31, 39)
    b.gold(19, 2, 12, 27, 31, 39)
    b.gold(9, 2, 17, 27, 39)
    b.put(40, 15, '*')
    b.put(29, 38, '(')
    b.put(19, 3, '(')
    b.put(9, 30, '(')
    b.put(9, 8, '(')
    return b


@level
def the_tower():
    """10: a ladder tower in the middle, catwalks out to the side ledges, and a
    teleporter from the top ledge down to the far corner."""
    b = Board()
    b.ladder(20, 3, 40)
    b.ladder(21, 3, 40)
    for r in (8, 16, 24, 32):
        b.hline(r, 4, 19, '%')
        b.hline(r, 22, 37, '%')
        b.hline(r + 2, 1, 6, '!')
        b.hline(r + 2, 35, 40, '!')
        b.gold(r + 1, 2, 39)
    b.hline(3, 5, 19, '!')
    b.hline(3, 22, 36, '!')
    b.teleporters((2, 6), (40, 38))
    b.vline(30, 1, 2, '$')
    b.gold(2, 10, 15, 25, 34)
    b.gold(40, 5, 12, 30, 35)
    b.put(40, 2, '*')
    b.put(2, 13, '(')
    b.put(25, 39, '(')
    b.put(17, 2, '(')
    return b


@level
def hall_of_mirrors():
    """11: fake walls that are doors, invisible ledges, and a hidden exit ladder."""
    b = Board()
    storeys(b, [10, 20, 30])
    for floor, walls in ((40, (10, 30)), (30, (15, 25)), (20, (10, 30)), (10, (15, 25))):
        for c in walls:
            b.vline(c, floor - 9 if floor < 40 else 31, floor - 1 if floor < 40 else 40, '@')
            b.put(floor - 1 if floor < 40 else 40, c, 'A')
    b.hline(25, 3, 8, 'I')
    b.hline(15, 33, 38, 'I')
    b.ladder(4, 30, 40)
    b.ladder(36, 20, 29)
    b.ladder(4, 10, 19)
    b.ladder(6, 25, 29)
    b.ladder(34, 15, 19)
    b.vline(37, 1, 9, '$')
    b.gold(40, 5, 16, 24, 35)
    b.gold(29, 8, 20, 32)
    b.gold(24, 5)
    b.gold(19, 6, 20, 33)
    b.gold(14, 36)
    b.gold(9, 8, 20, 30)
    b.put(40, 2, '*')
    b.put(29, 22, '(')
    b.put(19, 35, '(')
    b.put(9, 20, '(')
    return b


@level
def fire_and_ice():
    """12: a lake of fire under invisible bridges and catwalks."""
    b = Board()
    b.fill(38, 1, 40, 40, '&')
    b.hline(37, 1, 6, '!')
    b.hline(37, 34, 40, '!')
    b.hline(37, 7, 33, 'I')
    b.hline(28, 1, 12, '!')
    b.hline(28, 28, 40, '!')
    b.hline(24, 13, 27, '%')
    b.hline(19, 1, 8, '!')
    b.hline(19, 32, 40, '!')
    b.hline(19, 15, 25, '!')
    b.hline(19, 9, 14, 'I')
    b.hline(10, 1, 40, '!')
    for c in (12, 13, 27, 28):
        b.put(10, c, '&')
    b.hline(9, 11, 14, '%')
    b.hline(9, 26, 29, '%')
    b.ladder(3, 28, 36)
    b.ladder(37, 28, 36)
    b.ladder(12, 24, 27)
    b.ladder(28, 24, 27)
    b.ladder(5, 19, 27)
    b.ladder(35, 10, 18)
    b.ladder(20, 10, 18)
    b.vline(2, 1, 9, '$')
    b.gold(36, 2, 10, 20, 30, 39)
    b.gold(27, 2, 8, 31, 38)
    b.gold(31, 20)
    b.gold(18, 3, 11, 17, 23, 38)
    b.gold(9, 6, 20, 33, 38)
    b.put(36, 38, '*')
    b.put(27, 9, '(')
    b.put(18, 24, '(')
    b.put(9, 17, '(')
    b.put(36, 15, '(')
    return b


@level
def swarm():
    """13: five hunters on a lattice of ladders; keep moving."""
    b = Board()
    storeys(b, [8, 16, 24, 32])
    for floor in (8, 16, 24, 32):
        for col in (3, 13, 27, 37):
            shift = 0 if floor in (8, 24) else 4
            b.ladder(col + shift if col + shift <= 40 else col, floor, floor + 7 if floor < 32 else 40)
    for floor in (16, 32):
        b.hline(floor, 19, 21, '@')
    b.vline(20, 1, 7, '$')
    b.gold(40, 6, 10, 20, 30, 34)
    b.gold(31, 2, 10, 20, 30, 38)
    b.gold(23, 6, 10, 20, 30, 34)
    b.gold(15, 2, 10, 20, 30, 38)
    b.gold(7, 6, 10, 24, 33)
    b.put(40, 1, '*')
    b.put(31, 25, '(')
    b.put(23, 15, '(')
    b.put(15, 35, '(')
    b.put(7, 6 - 1, '(')
    b.put(7, 36, '(')
    return b


@level
def quarry():
    """14: the deep quarry, with every trick of the trade and six hunters."""
    b = Board()
    storeys(b, [8, 16, 24, 32])
    b.hline(32, 14, 18, '&')
    b.hline(31, 13, 19, '%')
    b.hline(24, 22, 26, 'I')
    b.hline(16, 8, 10, 'A')
    b.box(1, 26, 8, 34, '@')
    b.hline(8, 27, 33, '!')
    b.put(7, 30, 'R')
    b.put(7, 26, 'A')
    b.ladder(2, 32, 40)
    b.ladder(38, 24, 31)
    b.ladder(12, 16, 23)
    b.ladder(30, 16, 23)
    b.ladder(20, 8, 15)
    b.teleporters((40, 36), (15, 3))
    b.vline(16, 1, 7, '$')
    b.gold(40, 6, 12, 22, 28, 32)
    b.gold(31, 4, 9, 24, 34)
    b.gold(23, 3, 8, 18, 26, 35)
    b.gold(15, 7, 14, 25, 38)
    b.gold(7, 3, 10, 22)
    b.put(40, 18, '*')
    b.put(31, 30, '(')
    b.put(23, 2, '(')
    b.put(23, 36, '(')
    b.put(15, 20 + 2, '(')
    b.put(7, 6, '(')
    b.put(40, 39, '(')
    return b


if __name__ == '__main__':
    sys.exit(0 if write_all(sys.argv[1] if len(sys.argv) > 1 else '.') else 1)
