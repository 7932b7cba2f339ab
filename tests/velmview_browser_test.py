#!/usr/bin/python3
"""velmview in a real browser: headless Chromium, driven through
chromium-driver and Selenium, opens the page of a velmview started on a free
port, reads `pint`, and checks the page against velm's own run of it: the
result line, a drawn panel per layer, the cycle scrubber (cursor and the
units listed, against velm's activation file), the parameters (a refused
value shows velm's message, a changed one is sent), the downloads against
velm's activation file and what velmcsv and velmplot make of it, a pinned
run overlaid by the next one, and a semantic target with a prime. It saves a
screenshot of the page into the output folder.

Usage: velmview_browser_test.py --velmview BIN --velm BIN --velmcsv BIN
                                --velmplot BIN --out DIR
Exits 77 (skipped) when Chromium, its driver or Selenium is missing.
"""

import argparse
import ctypes
import json
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import urllib.request

CHROMIUM = '/usr/bin/chromium'
CHROMEDRIVER = '/usr/bin/chromedriver'
SKIPPED = 77
WAIT = 60          # seconds for any one thing to appear on the page
WHOLE_TEST = 240   # seconds for everything; the alarm then ends the test
PANELS = ['letters', 'orthlex', 'semantics', 'phonlex', 'phonemes', 'gpc']
SCREENSHOT = 'velmview_browser_pint.png'
PRIME_SCREENSHOT = 'velmview_browser_prime.png'
# A higher frequency scale reads pint by the rules (pInt): another course in
# every panel.
CHANGED = ('FrequencyScale', '0.2')

try:
    from selenium import webdriver
    from selenium.common.exceptions import TimeoutException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    webdriver = None


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--velmview', required=True)
    parser.add_argument('--velm', required=True)
    parser.add_argument('--velmcsv', required=True)
    parser.add_argument('--velmplot', required=True)
    parser.add_argument('--out', required=True)
    args = parser.parse_args()
    if webdriver is None or not os.access(CHROMIUM, os.X_OK) or not os.access(CHROMEDRIVER, os.X_OK):
        print('skipped: chromium, chromium-driver or python3-selenium is not installed')
        return SKIPPED
    signal.signal(signal.SIGALRM, on_alarm)
    signal.alarm(WHOLE_TEST)
    os.makedirs(args.out, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix='velmview-browser-')
    server = browser = None
    try:
        velm = VelmRuns(args.velm, os.path.join(scratch, 'velm'))
        server = Server(args.velmview, scratch)
        browser = start_browser(os.path.join(scratch, 'downloads'))
        run_checks(browser, server.url, velm, os.path.join(scratch, 'downloads'), args.out, args)
        print('velmview browser test passed; screenshot in', os.path.join(args.out, SCREENSHOT))
        return 0
    except Failure as failure:
        print('FAILED:', failure)
        save_failure_screenshot(browser, args.out)
        return 1
    except Exception:
        traceback.print_exc()
        save_failure_screenshot(browser, args.out)
        return 1
    finally:
        signal.alarm(0)
        if browser is not None:
            browser.quit()
        if server is not None:
            server.stop()
        shutil.rmtree(scratch, ignore_errors=True)


def on_alarm(signum, frame):
    raise Failure(f'the test took longer than {WHOLE_TEST} s')


def run_checks(browser, url, velm, downloads, out, args):
    browser.get(url)
    wait_for(browser, lambda b: b.find_element(By.TAG_NAME, 'body').get_attribute('data-ready') == 'true',
             'the page to load its parameters')
    check_parameter_groups(browser, url)

    run_stimulus(browser, 'pint', 1)
    expected = velm.screen_line(['pint'])
    check(result_line(browser) == expected,
          f'result line {result_line(browser)!r} is velm\'s {expected!r}')
    check_panels_drawn(browser, 'current')
    activations = velm.activations(['pint'])
    check_letter_winners(browser, activations)
    check_scrubber(browser, activations)
    # The download runs pint again, with the seed of the run shown, which the
    # activation file's header names.
    seed = browser.find_element(By.ID, 'run-seed').text
    check(seed.isdigit(), f'the page shows the seed of the run, not {seed!r}')
    check_downloads(browser, downloads, velm.activation_file(['--seed', seed, 'pint']), args)

    check_refused_parameter(browser)
    browser.find_element(By.ID, 'pin').click()
    set_parameter(browser, CHANGED[0], CHANGED[1])
    check('changed' in parameter_row(browser, CHANGED[0]).get_attribute('class').split(),
          'a changed parameter is marked')
    run_stimulus(browser, 'pint', 3)
    expected = velm.screen_line(['-P', *CHANGED, 'pint'])
    check(result_line(browser) == expected,
          f'with a changed parameter, result line {result_line(browser)!r} is velm\'s {expected!r}')
    check_overlay(browser)

    scrubber = browser.find_element(By.ID, 'scrubber')
    scrubber.send_keys(Keys.HOME, *[Keys.ARROW_RIGHT] * 59)
    browser.execute_script('window.scrollTo(0, 0)')
    save_screenshot(browser, out, SCREENSHOT)

    browser.find_element(By.ID, 'reset-parameters').click()
    check(not browser.find_elements(By.CSS_SELECTOR, '.parameter.changed'),
          'resetting the parameters leaves none marked as changed')
    browser.find_element(By.ID, 'unpin').click()
    check_target_and_prime(browser, velm)
    browser.execute_script('window.scrollTo(0, 0)')
    save_screenshot(browser, out, PRIME_SCREENSHOT)


def check_target_and_prime(browser, velm):
    """A semantic target and a prime are run as -T and the batch prime
    command run them, and the time course shows the priming cycles too."""
    browser.find_element(By.ID, 'target').send_keys('pint')
    browser.find_element(By.ID, 'prime-stimulus').send_keys('pond')
    cycles = browser.find_element(By.ID, 'prime-cycles')
    cycles.clear()
    cycles.send_keys('20')
    run_stimulus(browser, 'pint', 4)
    expected = velm.screen_line(['-T', 'pint', 'pint'], batch='!prime 20 pond\npint\n')
    check(result_line(browser) == expected,
          f'with a target and a prime, result line {result_line(browser)!r} is velm\'s {expected!r}')
    named = int(expected.split()[2])
    last = int(browser.find_element(By.ID, 'scrubber').get_attribute('max'))
    check(last == 20 + named, f'the scrubber runs over 20 priming cycles and {named} more, not {last}')


def check_parameter_groups(browser, url):
    """Every parameter of GET /api/parameters has a field in its layer's
    group, in the server's order, showing its default."""
    with urllib.request.urlopen(url + 'api/parameters', timeout=WAIT) as answer:
        table = json.load(answer)
    count = 0
    for group in table['groups']:
        rows = browser.find_elements(By.CSS_SELECTOR, f'fieldset[data-group="{group["layer"]}"] [data-parameter-row]')
        shown = [(row.get_attribute('data-parameter-row'),
                  row.find_element(By.CLASS_NAME, 'default').text) for row in rows]
        wanted = [(parameter['name'], 'default ' + parameter['text']) for parameter in group['parameters']]
        check(shown == wanted, f'group {group["layer"]} shows {shown}, the server lists {wanted}')
        count += len(rows)
    check(count == 63, f'the page shows all 63 parameters, not {count}')


def run_stimulus(browser, stimulus, answers):
    """Types the stimulus and Enter, and waits for the page's answer number
    `answers` (each run the page sends is answered once)."""
    field = browser.find_element(By.ID, 'stimulus')
    field.clear()
    field.send_keys(stimulus, Keys.ENTER)
    wait_for(browser, lambda b: b.find_element(By.ID, 'result-line').get_attribute('data-answered') == str(answers),
             f'the answer to run {answers} ({stimulus})')


def result_line(browser):
    return browser.find_element(By.ID, 'result-line').text


def check_panels_drawn(browser, run):
    panels = browser.find_elements(By.CSS_SELECTOR, '[data-panel]')
    check([panel.get_attribute('data-panel') for panel in panels] == PANELS,
          f'one panel per layer, in order: {PANELS}')
    for name in PANELS:
        paths = browser.find_elements(By.CSS_SELECTOR, f'[data-panel="{name}"] path[data-run="{run}"]')
        check(paths, f'the {name} panel draws the {run} run\'s lines')
        for path in paths:
            check(path.get_attribute('d').count('L') >= 1,
                  f'a line of the {name} panel runs over cycles: {path.get_attribute("d")[:60]}')
        labels = browser.find_elements(By.CSS_SELECTOR, f'[data-panel="{name}"] .legend text[data-unit]')
        check(labels, f'the {name} panel labels its lines')


def check_letter_winners(browser, activations):
    """The letters panel draws one line per position: the letter most
    active in the last cycle that reports the position."""
    last = {}
    for cycle in sorted(activations):
        for kind, unit, value in activations[cycle]:
            if kind.startswith('L'):
                position = int(kind[1:])
                if last.get(position, (0,))[0] != cycle or value > last[position][2]:
                    last[position] = (cycle, unit, value)
    wanted = [f'{position}:{last[position][1]}' for position in sorted(last)]
    drawn = [path.get_attribute('data-unit') for path in
             browser.find_elements(By.CSS_SELECTOR, '[data-panel="letters"] path[data-run="current"]')]
    check(drawn == wanted, f'the letters panel draws the winners {wanted}, not {drawn}')


def check_scrubber(browser, activations):
    """Moves the scrubber to cycle 1 and on to cycle 20; each time every
    panel's cursor and the cycle readout follow, and the units listed for
    the orthographic lexicon are velm's most active entries of that cycle."""
    scrubber = browser.find_element(By.ID, 'scrubber')
    last = int(scrubber.get_attribute('max'))
    check(last == max(activations), f'the scrubber runs to the last cycle, {max(activations)}')
    shown = {}
    scrubber.send_keys(Keys.HOME)
    for cycle in (1, 20):
        if cycle > 1:
            scrubber.send_keys(*[Keys.ARROW_RIGHT] * (cycle - 1))
        check(browser.find_element(By.ID, 'scrubber-cycle').text == str(cycle),
              f'the scrubber shows cycle {cycle}')
        cursors = browser.find_elements(By.CSS_SELECTOR, '[data-panel] .cursor')
        check(len(cursors) == len(PANELS) and all(c.get_attribute('data-cycle') == str(cycle) for c in cursors),
              f'every panel\'s cursor is at cycle {cycle}')
        shown[cycle] = (cursors[0].get_attribute('x1'), listed_units(browser))
        check_listed_orthlex(browser, activations[cycle], cycle)
    check(shown[1][0] != shown[20][0], 'the cursor moves with the scrubber')
    check(shown[1][1] != shown[20][1], 'the units listed change with the cycle')


def listed_units(browser):
    return browser.find_element(By.ID, 'cycle-units-layers').text


def check_listed_orthlex(browser, reported, cycle):
    items = browser.find_elements(By.CSS_SELECTOR, '[data-layer-list="orthlex"] li[data-unit]:not(.pinned-only)')
    entries = sorted(((value, unit) for kind, unit, value in reported if kind == 'Orth'), reverse=True)
    check(len(items) == min(5, len(entries)),
          f'cycle {cycle}: {len(items)} orthographic entries listed, velm reports {len(entries)}')
    for item, (value, unit) in zip(items, entries):
        shown_value = float(item.find_element(By.CLASS_NAME, 'value').text)
        check(abs(shown_value - value) <= 0.00006,
              f'cycle {cycle}: listed {item.text!r}, velm reports {unit} {value}')


def check_downloads(browser, downloads, acts, tools):
    """The three downloads of the run shown: velm's activation file, and
    what velmcsv and velmplot make of it."""
    check(downloaded(browser, downloads, 'acts') == acts,
          'the downloaded activation file is the one velm -a writes')
    directory = tempfile.mkdtemp(dir=downloads)
    with open(os.path.join(directory, 'pint.acts'), 'wb') as file:
        file.write(acts)
    for format, command in (('csv', [tools.velmcsv, 'pint.acts']),
                            ('svg', [tools.velmplot, '-o', '-', 'pint.acts'])):
        made = subprocess.run(command, cwd=directory, capture_output=True, timeout=WAIT)
        check(made.returncode == 0, f'{command} ran: {made.stderr}')
        check(downloaded(browser, downloads, format) == made.stdout,
              f'the downloaded {format} file is what {os.path.basename(command[0])} makes of the activation file')


def downloaded(browser, downloads, format):
    browser.find_element(By.CSS_SELECTOR, f'#downloads button[data-format="{format}"]').click()
    path = os.path.join(downloads, f'pint.{format}')
    deadline = time.monotonic() + WAIT
    while not os.path.exists(path):
        check(time.monotonic() < deadline, f'the {format} file is downloaded as {path}')
        time.sleep(0.1)
    with open(path, 'rb') as file:
        return file.read()


def check_refused_parameter(browser):
    """A value -P refuses shows -P's message beside its field, and a run with
    it shows the server's error, keeping the last result line."""
    before = result_line(browser)
    set_parameter(browser, 'LetterNoise', '1.5')
    message = 'the value for LetterNoise cannot exceed 1.0'
    row = parameter_row(browser, 'LetterNoise')
    check(row.find_element(By.CLASS_NAME, 'parameter-problem').text == message,
          f'the refused value shows {message!r} beside its field')
    run_stimulus(browser, 'pint', 2)
    error = browser.find_element(By.ID, 'error')
    check(error.is_displayed() and message in error.text,
          f'a run with the refused value shows the server\'s error, got {error.text!r}')
    check(result_line(browser) == before, 'a refused run leaves the last result line')
    set_parameter(browser, 'LetterNoise', parameter_default(browser, 'LetterNoise'))
    check('changed' not in row.get_attribute('class').split(),
          'a parameter typed back to its default is no longer marked')


def parameter_row(browser, name):
    return browser.find_element(By.CSS_SELECTOR, f'[data-parameter-row="{name}"]')


def parameter_default(browser, name):
    return parameter_row(browser, name).find_element(By.CLASS_NAME, 'default').text.removeprefix('default ')


def set_parameter(browser, name, value):
    field = browser.find_element(By.CSS_SELECTOR, f'input[data-parameter="{name}"]')
    field.send_keys(Keys.CONTROL, 'a')
    field.send_keys(Keys.DELETE, value)


def check_overlay(browser):
    check_panels_drawn(browser, 'current')
    check_panels_drawn(browser, 'pinned')
    dash = browser.execute_script(
        'return getComputedStyle(document.querySelector(\'[data-panel] path[data-run="pinned"]\')).strokeDasharray')
    check(dash not in ('', 'none'), f'the pinned run\'s lines are dashed, got {dash!r}')
    legend = browser.find_element(By.ID, 'compare-legend')
    check(legend.is_displayed() and ' '.join(CHANGED) in legend.text,
          f'the comparison legend names both runs: {legend.text!r}')
    for name in ('orthlex', 'phonemes'):
        drawn = {run: {path.get_attribute('d') for path in browser.find_elements(
                     By.CSS_SELECTOR, f'[data-panel="{name}"] path[data-run="{run}"]')}
                 for run in ('current', 'pinned')}
        check(drawn['current'] != drawn['pinned'], f'the {name} panel draws two different runs')
    check(browser.find_elements(By.CSS_SELECTOR, '[data-layer-list="orthlex"] li .pinned-value'),
          'the units listed at the cursor show the pinned run\'s activations too')


def wait_for(browser, condition, what):
    try:
        WebDriverWait(browser, WAIT, poll_frequency=0.05).until(condition)
    except TimeoutException:
        error = browser.find_elements(By.ID, 'error')
        shown = error[0].text if error else ''
        raise Failure(f'waited {WAIT} s for {what}; the page shows the error {shown!r}')


def save_failure_screenshot(browser, out):
    if browser is None:
        return
    try:
        save_screenshot(browser, out, 'velmview_browser_failure.png')
    except Exception as error:
        print('no screenshot of the failure:', error)


def save_screenshot(browser, out, name):
    height = browser.execute_script('return document.documentElement.scrollHeight')
    browser.set_window_size(1500, min(max(height, 900), 4000))
    browser.save_screenshot(os.path.join(out, name))


def die_with_parent():
    """Run in the child before it starts: the kernel kills it when the test
    dies, so that no server outlives a killed test."""
    ctypes.CDLL('libc.so.6', use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


class Server:
    """velmview on a free port. Its output after the first line is read
    away all the time, so that it never blocks on a full pipe."""

    def __init__(self, binary, scratch):
        self.process = subprocess.Popen([binary, '--port', '0'], cwd=scratch, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, preexec_fn=die_with_parent)
        self.output = []
        ready, _, _ = select.select([self.process.stdout], [], [], WAIT)
        line = self.process.stdout.readline().decode(errors='replace') if ready else ''
        threading.Thread(target=self.drain, daemon=True).start()
        found = re.match(r'velmview: \S+ at (http://127\.0\.0\.1:\d+/)$', line.rstrip('\n'))
        if not found:
            self.stop()
            raise Failure(f'velmview\'s first line is not its address: {line!r}')
        self.url = found.group(1)

    def drain(self):
        for line in self.process.stdout:
            self.output.append(line.decode(errors='replace'))

    def stop(self):
        self.process.kill()
        self.process.wait(timeout=10)


def start_browser(downloads):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ('--headless=new', '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage',
                     '--window-size=1500,1100', '--no-first-run', '--disable-extensions'):
        options.add_argument(argument)
    options.add_experimental_option('prefs', {'download.default_directory': downloads,
                                              'download.prompt_for_download': False})
    browser = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    browser.set_page_load_timeout(WAIT)
    browser.set_script_timeout(WAIT)
    return browser


class VelmRuns:
    """velm's own runs of the stimuli the page reads, each in a fresh
    directory: its screen line and activation file."""

    def __init__(self, binary, scratch):
        self.binary = binary
        self.scratch = scratch
        self.runs = 0

    def run(self, arguments):
        self.runs += 1
        directory = os.path.join(self.scratch, str(self.runs))
        os.makedirs(directory)
        done = subprocess.run([self.binary, '-a'] + arguments, cwd=directory, capture_output=True,
                              text=True, timeout=WAIT)
        check(done.returncode == 0 and not done.stderr, f'velm {arguments} ran: {done.stderr}')
        return done.stdout, directory

    def screen_line(self, arguments, batch=None):
        """velm's result line of the stimulus, the last argument; with
        `batch`, of a batch run of that text."""
        stimulus = arguments[-1]
        if batch is not None:
            os.makedirs(self.scratch, exist_ok=True)
            path = os.path.join(self.scratch, f'batch{self.runs}')
            with open(path, 'w') as file:
                file.write(batch)
            arguments = arguments[:-1] + ['-b', path]
        stdout, _ = self.run(arguments)
        lines = [line for line in stdout.splitlines() if line.startswith(stimulus + ' ')]
        check(len(lines) == 1, f'velm prints one result line for {stimulus}: {stdout}')
        return lines[0]

    def activation_file(self, arguments):
        _, directory = self.run(arguments)
        with open(os.path.join(directory, arguments[-1] + '.velm', arguments[-1] + '.acts'), 'rb') as file:
            return file.read()

    def activations(self, arguments):
        """Per cycle, the reported lines (kind, unit, activation) of the
        lexicons and layers."""
        cycles = {}
        for line in self.activation_file(arguments).decode().splitlines():
            fields = line.split()
            if not line.startswith('Cycle'):
                continue
            reported = cycles.setdefault(int(fields[0][5:]), [])
            if len(fields) == 4 and not fields[1].startswith(('VF', 'GPCRoute')):
                reported.append((fields[1], fields[3], float(fields[2])))
        return cycles


if __name__ == '__main__':
    sys.exit(main())
