"""The log of a parameter search: one line per point tried, so that a
stopped search resumes without running a point twice.

The log opens with comment lines ("# ..."), one of which names the rows of
the benchmark that made it:

    # rows: 1 Words; 2 Nonwords; 3 Frequency effect; ...

Every other line is a point, its fields separated by tabs:

    point 12<TAB>FrequencyScale=0.07 OrthlexLetterExcitation=0.3 ...<TAB>held 1,2,3<TAB>failed 4,5<TAB>words 0.997326<TAB>nonwords 1

"held" and "failed" list row numbers ("-" for none); "words" and "nonwords"
are the shares of those items named correctly. A last line without its line
feed (the search was killed while writing it) is dropped; any other line
that does not read is an error naming the file and the line."""

import collections
import os

Evaluation = collections.namedtuple('Evaluation', 'rows held failed words nonwords')
# rows: the (number, name) pairs of the benchmark's rows; held, failed:
# tuples of row numbers; words, nonwords: the shares named correctly.

Entry = collections.namedtuple('Entry', 'number point evaluation')
# number: the point's place in the search (1 for the first);
# point: a Point; evaluation: an Evaluation.

ROWS_PREFIX = '# rows: '


class LogError(Exception):
    """A log that cannot be read or does not belong to this benchmark."""


class Point:
    """An assignment of values to named parameters, kept in a fixed order.
    Two points are the same when their texts are the same; values print
    with %g, so 0.0700 and 0.07 are one point."""

    def __init__(self, values):
        self.values = dict(values)

    def text(self):
        return ' '.join('%s=%s' % (name, format_value(value)) for name, value in self.values.items())

    def __eq__(self, other):
        return isinstance(other, Point) and self.text() == other.text()

    def __hash__(self):
        return hash(self.text())

    def __repr__(self):
        return 'Point(%s)' % self.text()


def format_value(value):
    """A value as the log writes it: up to six significant digits, which
    holds the grids of the parameters and shares rounded to six decimals."""
    return '%g' % value


def as_logged(evaluation):
    """The evaluation as it reads back from the log (its shares cut to the
    digits written), so that a search compares the same numbers whether it
    ran a point or read it."""
    return evaluation._replace(words=float(format_value(evaluation.words)),
                               nonwords=float(format_value(evaluation.nonwords)))


def entry_line(entry):
    e = entry.evaluation
    return '\t'.join([
        'point %d' % entry.number,
        entry.point.text(),
        'held ' + _numbers_text(e.held),
        'failed ' + _numbers_text(e.failed),
        'words ' + format_value(e.words),
        'nonwords ' + format_value(e.nonwords),
    ])


def rows_line(rows):
    """The header line naming the rows, from (number, name) pairs."""
    return ROWS_PREFIX + '; '.join('%d %s' % (n, name) for n, name in rows)


class PointsLog:
    """The log file at `path`: read the points already tried, append new
    ones. A new log starts with the `header` lines (as comments) and the
    rows of its first entry; an entry judged on other rows is refused, since
    its results could not be compared with those logged."""

    def __init__(self, path, header=()):
        self.path = path
        self.header = list(header)

    def read(self):
        """The entries of the log in file order ([] when there is no log)."""
        if not os.path.exists(self.path):
            return []
        with open(self.path, encoding='utf-8') as stream:
            text = stream.read()
        lines = text.split('\n')
        if not text.endswith('\n'):
            lines = lines[:-1]     # a torn last line, written while the search was killed
        rows = None
        entries = []
        for number, line in enumerate(lines, 1):
            if line.startswith(ROWS_PREFIX):
                rows = self._parse_rows(number, line)
            elif line.strip() and not line.startswith('#'):
                if rows is None:
                    raise LogError('%s, line %d: a point before the "%s" line' % (
                        self.path, number, ROWS_PREFIX.strip()))
                entries.append(self._parse_entry(number, line, rows))
        return entries

    def append(self, entry):
        """Writes one entry as a line and flushes it to the disc; the header
        comes first when the log is new. A torn last line is cut off first,
        so that the new line starts on its own."""
        rows = entry.evaluation.rows
        if self._is_new():
            lines = ['# %s' % line for line in self.header] + [rows_line(rows)]
        else:
            self._cut_torn_line()
            logged = self._logged_rows()
            if logged != tuple(rows):
                raise LogError('%s: the log was made with the rows %s, not with %s' % (
                    self.path, rows_line(logged)[len(ROWS_PREFIX):], rows_line(rows)[len(ROWS_PREFIX):]))
            lines = []
        with open(self.path, 'a', encoding='utf-8') as stream:
            stream.write(''.join(line + '\n' for line in lines + [entry_line(entry)]))
            stream.flush()
            os.fsync(stream.fileno())

    def _is_new(self):
        return not os.path.exists(self.path) or os.path.getsize(self.path) == 0

    def _logged_rows(self):
        with open(self.path, encoding='utf-8') as stream:
            for number, line in enumerate(stream, 1):
                if line.startswith(ROWS_PREFIX):
                    return self._parse_rows(number, line.rstrip('\n'))
        raise LogError('%s: no "%s" line' % (self.path, ROWS_PREFIX.strip()))

    def _cut_torn_line(self):
        with open(self.path, 'rb+') as stream:
            data = stream.read()
            if not data.endswith(b'\n'):
                stream.truncate(data.rfind(b'\n') + 1)

    def _parse_rows(self, number, line):
        try:
            rows = []
            for item in line[len(ROWS_PREFIX):].split('; '):
                row_number, _, name = item.partition(' ')
                rows.append((int(row_number), name))
            return tuple(rows)
        except ValueError as error:
            raise LogError('%s, line %d: %s: %s' % (self.path, number, error, line)) from error

    def _parse_entry(self, number, line, rows):
        try:
            fields = line.split('\t')
            if len(fields) != len(LABELS):
                raise ValueError('%d fields, not %d' % (len(fields), len(LABELS)))
            values = [_unlabelled(label, field) for label, field in zip(LABELS, fields)]
            point = Point(_parse_assignment(item) for item in values[1].split(' '))
            evaluation = Evaluation(rows, _parse_numbers(values[2]), _parse_numbers(values[3]),
                                    _parse_share(values[4]), _parse_share(values[5]))
            return Entry(int(values[0]), point, evaluation)
        except ValueError as error:
            raise LogError('%s, line %d: %s: %s' % (self.path, number, error, line)) from error


LABELS = ['point', None, 'held', 'failed', 'words', 'nonwords']


def _unlabelled(label, field):
    """The field without its label, checked ("held 1,2" -> "1,2")."""
    if label is None:
        return field
    head, _, rest = field.partition(' ')
    if head != label:
        raise ValueError('"%s" where "%s" was expected' % (head, label))
    return rest


def _numbers_text(numbers):
    return ','.join('%d' % n for n in numbers) if numbers else '-'


def _parse_numbers(text):
    return () if text == '-' else tuple(int(n) for n in text.split(','))


def _parse_share(text):
    value = float(text)
    if not 0 <= value <= 1:
        raise ValueError('share %s is not between 0 and 1' % text)
    return value


def _parse_assignment(text):
    name, equals, value = text.partition('=')
    if not equals or not name:
        raise ValueError('parameter "%s" is not NAME=VALUE' % text)
    return name, float(value)
