// The calls of the velmview server. Every failure is thrown as an Error
// whose message is the server's own {"error": ...} text, or says what went
// wrong when the answer was not JSON.

export async function getParameters() {
  return json(await fetch('/api/parameters'));
}

export async function run(body) {
  return json(await post('/api/run', body));
}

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
  try {
    const message = JSON.parse(text).error;
    if (typeof message === 'string') return new Error(message);
  } catch {
    // Not JSON: described below.
  }
  return new Error(`the server answered ${response.status} ${response.statusText}`.trim());
}
