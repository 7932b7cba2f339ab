"""A seeded random local search over model parameters, resumable from its
log.

The search starts at the defaults (point 1). Each later point changes one
to three parameters of the search's centre, chosen at random, by a
Gaussian step of each parameter's own size times a scale drawn for the
point (half, one or two, so that some points look further afield), rounded
to its grid and kept in its range. The best point is the one that meets
both accuracy floors and holds the most rows; among equals, the one that
has the highest sum of the two shares named correctly, then the earlier
one. The centre starts at the defaults and moves to each point that meets
the floors and holds at least as many rows as it, so that the search
drifts across a plateau of equal rows instead of waiting there for one
lucky step; while the centre is below the floors, it moves only to a
better point.

The proposals are drawn from one generator with a stated seed and depend
only on the results before them, so a rerun with the same seed, space and
log proposes the same points: the points found in the log are taken from
it instead of being run again, and the search goes on from where it
stopped."""

import collections
import random

from points_log import Entry, Point, as_logged

Dimension = collections.namedtuple('Dimension', 'name low high step decimals')
# A searched parameter: its range [low, high], the standard deviation of a
# step and the decimals of its grid (0 for an integer parameter).

Floors = collections.namedtuple('Floors', 'words nonwords')
# The shares of words and of nonwords that a point must name correctly.

MAX_CHANGED = 3
MAX_ATTEMPTS = 1000
STEP_SCALES = (0.5, 1.0, 2.0)


def meets_floors(evaluation, floors):
    return evaluation.words >= floors.words and evaluation.nonwords >= floors.nonwords


def rank(entry, floors):
    """A key that orders entries from worst to best (see the module text);
    the earlier of two equal entries ranks higher."""
    e = entry.evaluation
    return (meets_floors(e, floors), len(e.held), e.words + e.nonwords, -entry.number)


def best_entry(entries, floors):
    """The best of the entries, or None when there are none."""
    return max(entries, key=lambda e: rank(e, floors), default=None)


def moves_centre(entry, centre, floors):
    """Whether the search moves its centre from `centre` to `entry`."""
    if meets_floors(entry.evaluation, floors) and meets_floors(centre.evaluation, floors):
        return len(entry.evaluation.held) >= len(centre.evaluation.held)
    return rank(entry, floors) > rank(centre, floors)


def propose(generator, space, centre):
    """A point that differs from `centre` (a Point over the names of
    `space`) in one to MAX_CHANGED parameters. Raises ValueError when
    the steps keep rounding back to the centre."""
    for _ in range(MAX_ATTEMPTS):
        values = dict(centre.values)
        count = generator.randint(1, min(MAX_CHANGED, len(space)))
        scale = generator.choice(STEP_SCALES)
        for dimension in generator.sample(space, count):
            values[dimension.name] = _step(generator, dimension, scale, values[dimension.name])
        point = Point(values)
        if point != centre:
            return point
    raise ValueError('no step leaves %s: the steps are too small for the grid' % centre.text())


def _step(generator, dimension, scale, value):
    moved = value + generator.gauss(0.0, scale * dimension.step)
    moved = min(dimension.high, max(dimension.low, moved))
    return round(moved, dimension.decimals) if dimension.decimals else float(round(moved))


class Search:
    """Runs up to `points` points of the search over `space` from
    `defaults` (a Point over the space's names), evaluating each with
    `evaluate` (a Point -> Evaluation) and appending it to `log` (a
    PointsLog), unless the log already holds it. `should_stop()` is asked
    before each point that must be run; when it says so, the search ends
    there and can be resumed later."""

    def __init__(self, space, defaults, evaluate, log, seed, floors):
        self.space = space
        self.defaults = defaults
        self.evaluate = evaluate
        self.log = log
        self.seed = seed
        self.floors = floors
        self.ran = 0            # points evaluated by this run
        self.reused = 0         # points taken from the log

    def run(self, points, should_stop=lambda: False, report=lambda entry, ran: None):
        """Returns the entries of the points proposed so far, in order; a
        point proposed twice appears once."""
        known = {}
        for entry in self.log.read():
            known.setdefault(entry.point, entry)
        generator = random.Random(self.seed)
        tried = collections.OrderedDict()
        centre = None
        next_number = max((e.number for e in known.values()), default=0) + 1
        for step in range(points):
            point = self.defaults if step == 0 else propose(generator, self.space, centre.point)
            entry = tried.get(point) or known.get(point)
            if entry is None:
                if should_stop():
                    break
                entry = Entry(next_number, point, as_logged(self.evaluate(point)))
                next_number += 1
                self.log.append(entry)
                self.ran += 1
                report(entry, True)
            elif point not in tried:
                self.reused += 1
                report(entry, False)
            tried[point] = entry
            if centre is None or moves_centre(entry, centre, self.floors):
                centre = entry
        return list(tried.values())
