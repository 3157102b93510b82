// Shared by check_effects.mjs, check_slipmenu.mjs and scripts/contact-sheet.mjs:
// reading the program folder's catalogue (system/efx.tvo, GB2312,
// private-profile format) and starting headless Chromium or Firefox through
// puppeteer-core.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

// The nine built-in sections in toolbar order, with their code folders.
export const SECTIONS = [
  ['Good', 'system'],
  ['Time', 'time'],
  ['Text', 'text'],
  ['Mouse', 'mouse'],
  ['Windows', 'windows'],
  ['Picture', 'picture'],
  ['Play', 'play'],
  ['Menu', 'Menu'],
  ['Other', 'other'],
];

export const CHROMIUM = '/usr/bin/chromium';
export const FIREFOX = '/usr/bin/firefox-esr';

const gbk = new TextDecoder('gbk');

// Entry index as the program writes it in keys and code file names.
export function padIndex(i) {
  return i < 10 ? `00${i}` : i < 100 ? `0${i}` : String(i);
}

// Reads an INI file given as bytes. Section and key names are matched without
// regard to case, as the private-profile reader does; the first occurrence of
// a key wins. Each value keeps its raw bytes too, for the 399-byte limit.
export function parseProfile(bytes) {
  const sections = new Map();
  let current = null;
  let start = 0;
  let lineNo = 0;
  while (start <= bytes.length) {
    let end = bytes.indexOf(0x0a, start);
    if (end < 0) end = bytes.length;
    lineNo += 1;
    let lineBytes = bytes.subarray(start, end);
    if (lineBytes.length && lineBytes[lineBytes.length - 1] === 0x0d)
      lineBytes = lineBytes.subarray(0, lineBytes.length - 1);
    const line = gbk.decode(lineBytes);
    const trimmed = line.trim();
    if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
      const name = trimmed.slice(1, -1).trim();
      const key = name.toLowerCase();
      if (!sections.has(key)) sections.set(key, { name, keys: new Map() });
      current = sections.get(key);
    } else if (current && trimmed && !trimmed.startsWith(';')) {
      const eq = line.indexOf('=');
      if (eq > 0) {
        const name = line.slice(0, eq).trim();
        const eqByte = lineBytes.indexOf(0x3d);
        const k = name.toLowerCase();
        if (!current.keys.has(k))
          current.keys.set(k, {
            name,
            value: line.slice(eq + 1).trim(),
            byteLength: lineBytes.length - eqByte - 1,
            line: lineNo,
          });
      }
    }
    start = end + 1;
  }
  return sections;
}

// Splits an entry value into its fields. Returns { plugin, caption, count,
// resources, target, problems } where problems lists grammar faults.
export function parseEntry(value) {
  const problems = [];
  const plugin = value[0] === '1';
  if (value.length < 3 || value[1] !== '|') problems.push('value does not start with a kind flag and a bar');
  if (!value.endsWith('|')) problems.push('value does not end with a bar');
  const fields = value.slice(2).split('|');
  if (fields.length && fields[fields.length - 1] === '') fields.pop();
  const caption = fields[0] ?? '';
  const countText = fields[1] ?? '';
  let count = 0;
  if (!/^\d+$/.test(countText)) problems.push(`resource count "${countText}" is not a decimal number`);
  else count = parseInt(countText, 10);
  const resources = fields.slice(2, 2 + count);
  if (resources.length < count) problems.push(`resource count ${count} but only ${resources.length} names`);
  const target = fields.length > 2 ? fields[fields.length - 1] : '';
  return { plugin, caption, count, resources, target, problems };
}

// Reads system/efx.tvo of a program folder. Returns a map of section name ->
// { number, numberText, entries: [{ section, folder, index, key, value, ... }],
//   stray: [key names that the program never reads] } and the list of
// sections missing from the file.
export function readCatalogue(programDir) {
  const file = path.join(programDir, 'system', 'efx.tvo');
  if (!fs.existsSync(file)) throw new Error(`${file}: catalogue not found`);
  const profile = parseProfile(fs.readFileSync(file));
  const result = new Map();
  const missing = [];
  for (const [name, folder] of SECTIONS) {
    const sec = profile.get(name.toLowerCase());
    const info = { name, folder, number: 0, numberText: '', entries: [], stray: [], missingKeys: [] };
    result.set(name, info);
    if (!sec) {
      missing.push(name);
      continue;
    }
    const num = sec.keys.get('number');
    info.numberText = num ? num.value : '';
    info.number = num && /^\d+$/.test(num.value) ? parseInt(num.value, 10) : 0;
    const expected = new Set(['number']);
    for (let i = 1; i <= info.number; ++i) {
      const key = `${name}${padIndex(i)}`;
      expected.add(key.toLowerCase());
      const k = sec.keys.get(key.toLowerCase());
      if (!k) {
        info.missingKeys.push(key);
        continue;
      }
      info.entries.push({
        section: name,
        folder,
        index: i,
        key,
        value: k.value,
        byteLength: k.byteLength,
        ...parseEntry(k.value),
      });
    }
    for (const [k, v] of sec.keys) if (!expected.has(k)) info.stray.push(v.name);
  }
  return { sections: result, missing };
}

// The code file of a plain entry of a built-in section.
export function codePath(programDir, entry) {
  return path.join(programDir, entry.folder, `${padIndex(entry.index)}.bos`);
}

// Parses "--only A,B --only C" into a set of section names (case as in
// SECTIONS), or null for all sections. Unknown names throw.
export function parseOnly(args) {
  let only = null;
  for (let i = 0; i < args.length; ++i) {
    if (args[i] !== '--only') continue;
    const list = (args[i + 1] ?? '').split(',').filter(Boolean);
    if (!list.length) throw new Error('--only needs a section name');
    only ??= new Set();
    for (const want of list) {
      const hit = SECTIONS.find(([n]) => n.toLowerCase() === want.toLowerCase());
      if (!hit) throw new Error(`unknown section "${want}"`);
      only.add(hit[0]);
    }
  }
  return only;
}

// The browsers the checks run in: Debian's Chromium, driven over the
// DevTools protocol, and Debian's Firefox ESR, driven over WebDriver BiDi.
export const ENGINES = {
  chromium: { browser: 'chrome', executablePath: CHROMIUM, package: 'chromium' },
  firefox: { browser: 'firefox', executablePath: FIREFOX, package: 'firefox-esr' },
};

// Parses "--engines chromium,firefox" into a list of engine names, or
// `fallback` without the option. Unknown names throw.
export function parseEngines(args, fallback = Object.keys(ENGINES)) {
  const i = args.indexOf('--engines');
  if (i < 0) return fallback;
  const list = (args[i + 1] ?? '').split(',').filter(Boolean);
  if (!list.length) throw new Error('--engines needs an engine name');
  for (const name of list) if (!ENGINES[name]) throw new Error(`unknown engine "${name}"`);
  return list;
}

const NETWORK = /^(https?|wss?|ftp):/i;
// What Firefox reports through a page's console when the page fails to load
// one of its images, scripts or style sheets (see newPage).
const LOAD_FAILED = 'quillary-load-failed ';

// Starts a headless browser on a fresh profile: `engine` is a key of
// ENGINES. Returns { engine, browser, context, newPage, watch, close }:
// newPage() (also context.newPage()) opens a page of `viewport` size that
// cannot reach the network, and watch(page, report) reports through
// report(text) everything a page should not do (see watch below). With
// { reducedMotion: true } pages prefer reduced motion.
export async function launchBrowser(viewport = { width: 800, height: 600 }, engine = 'chromium', options = {}) {
  const spec = ENGINES[engine];
  if (!spec) throw new Error(`unknown engine "${engine}"`);
  if (!fs.existsSync(spec.executablePath))
    throw new Error(
      `${spec.executablePath} is missing: install it first (apt-get install -y ${spec.package})`
    );
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `quillary-${engine}-`));
  const launchOptions = {
    browser: spec.browser,
    executablePath: spec.executablePath,
    headless: true,
    userDataDir: profile,
    defaultViewport: viewport,
    protocolTimeout: 60000,
  };
  if (engine === 'chromium') {
    launchOptions.args = [
      '--no-sandbox',
      '--disable-gpu',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ];
  } else {
    // Every connection goes to a proxy that is not there, so nothing leaves
    // the machine, the loopback included; the page reports the failure.
    launchOptions.extraPrefsFirefox = {
      'network.proxy.type': 1,
      'network.proxy.http': '127.0.0.1',
      'network.proxy.http_port': 9,
      'network.proxy.ssl': '127.0.0.1',
      'network.proxy.ssl_port': 9,
      'network.proxy.socks': '127.0.0.1',
      'network.proxy.socks_port': 9,
      'network.proxy.no_proxies_on': '',
      'network.proxy.allow_hijacking_localhost': true,
      ...(options.reducedMotion ? { 'ui.prefersReducedMotion': 1 } : {}),
    };
  }
  let browser;
  try {
    browser = await puppeteer.launch(launchOptions);
  } catch (e) {
    fs.rmSync(profile, { recursive: true, force: true });
    throw e;
  }

  // Firefox may refuse a new tab while a page it is discarding (one closed
  // by the last check, or a window an effect opened) is still going away:
  // "no such frame … BrowsingContext does no longer exist". The tab itself
  // is fine a moment later, so that refusal alone is tried again.
  async function openTab() {
    for (let attempt = 1; ; ++attempt) {
      try {
        return await browser.newPage();
      } catch (e) {
        if (attempt >= 4 || !/DiscardedBrowsingContextError|no such frame/.test(String(e?.message ?? e)))
          throw e;
        await sleep(100 * attempt);
      }
    }
  }

  async function newPage() {
    const page = await openTab();
    if (engine === 'chromium') {
      // No page may reach the network; refuse anything that tries.
      await page.setRequestInterception(true);
      page.on('request', (r) => {
        if (r.isInterceptResolutionHandled()) return;
        if (NETWORK.test(r.url())) r.abort('blockedbyclient').catch(() => {});
        else r.continue().catch(() => {});
      });
      if (options.reducedMotion)
        await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    } else {
      // Firefox's WebDriver BiDi tells nothing of the loads of a file://
      // page, so the page tells of its own failed loads.
      await page.evaluateOnNewDocument((marker) => {
        const report = console.debug.bind(console);
        window.addEventListener(
          'error',
          (e) => {
            const t = e.target;
            if (t && t !== window && (t.src || t.href)) report(marker + (t.currentSrc || t.src || t.href));
          },
          true
        );
      }, LOAD_FAILED);
    }
    return page;
  }

  // Reports console errors, uncaught exceptions, failed loads, network
  // requests, dialogs and windows the page opens. Dialogs are dismissed and
  // windows closed.
  function watch(page, report) {
    page.on('console', (m) => {
      const text = m.text();
      if (text.startsWith(LOAD_FAILED)) {
        const url = text.slice(LOAD_FAILED.length);
        report(NETWORK.test(url) ? `network request: ${url}` : `request failed: ${url} (load error)`);
      } else if (m.type() === 'error') {
        report(`console error: ${text}`);
      }
    });
    page.on('pageerror', (err) => report(`uncaught exception: ${err.message ?? err}`));
    page.on('requestfailed', (r) => {
      if (!NETWORK.test(r.url())) report(`request failed: ${r.url()} (${r.failure()?.errorText ?? 'unknown'})`);
    });
    page.on('request', (r) => {
      if (NETWORK.test(r.url())) report(`network request: ${r.url()}`);
    });
    page.on('dialog', (d) => {
      report(`opens a ${d.type()} dialog: ${d.message()}`);
      d.dismiss().catch(() => {});
    });
    page.on('popup', (p) => {
      report(`opens a window: ${p ? p.url() : '(unknown)'}`);
      if (p) p.close().catch(() => {});
    });
  }

  return {
    engine,
    browser,
    context: { newPage },
    newPage,
    watch,
    async close() {
      await browser.close().catch(() => {});
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Runs worker(item) over items with at most `limit` running at once.
export async function pool(items, limit, worker) {
  let next = 0;
  const runners = Array.from({ length: Math.min(limit, items.length) }, async () => {
    while (next < items.length) {
      const item = items[next++];
      await worker(item);
    }
  });
  await Promise.all(runners);
}

// Moves the mouse along a wave over the page for about `ms` milliseconds, so
// that trails and hover effects run their handlers. Bounded by the clock, not
// by a number of steps, so that a busy machine does not stretch the run.
export async function sweepMouse(page, width, height, ms) {
  const start = Date.now();
  for (;;) {
    const t = Math.min(1, (Date.now() - start) / ms);
    const x = width * (0.1 + 0.8 * t);
    const y = height * (0.5 + 0.3 * Math.sin(t * Math.PI * 3));
    await page.mouse.move(x, y);
    if (t >= 1) break;
    await sleep(Math.min(60, Math.max(0, ms - (Date.now() - start))));
  }
}

// Resolves after `ms` milliseconds.
export function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}
