// The calls of the velmview server. Every failure is thrown as an Error
// whose message is the server's own {"error": ...} text, or says what went
// wrong when the answer was not JSON; its "status" is the HTTP status.

export async function getParameters() {
  return json(await fetch('/api/parameters'));
}

// A run; while the server is busy with as many runs as it has cores (503),
// asked again a few times.
export async function run(body) {
  for (let attempt = 1; ; ++attempt) {
    try {
      return await json(await post('/api/run', body));
    } catch (error) {
      if (error.status !== 503 || attempt === BUSY_ATTEMPTS) throw error;
      await new Promise((resolve) => setTimeout(resolve, BUSY_PAUSE_MS * attempt));
    }
  }
}

const BUSY_ATTEMPTS = 4;
const BUSY_PAUSE_MS = 250;

// The file of a run in a format ("acts", "csv", "svg"): {blob, filename}.
export async function exportRun(body, format) {
  const response = await post('/api/export', { ...body, format });
  if (!response.ok) throw await failure(response);
  const disposition = response.headers.get('Content-Disposition') ?? '';
  const named = /filename="([^"]*)"/.exec(disposition);
  return { blob: await response.blob(), filename: named ? named[1] : `${body.stimulus}.${format}` };
}

function post(path, body) {
  return fetch(path, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
}

async function json(response) {
  if (!response.ok) throw await failure(response);
  return response.json();
}

async function failure(response) {
  const text = await response.text();
  let message = `the server answered ${response.status} ${response.statusText}`.trim();
  try {
    const error = JSON.parse(text).error;
    if (typeof error === 'string') message = error;
  } catch {
    // Not JSON: the status says what happened.
  }
  return Object.assign(new Error(message), { status: response.status });
}
