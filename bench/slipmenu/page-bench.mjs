#!/usr/bin/env node
// node bench/slipmenu/page-bench.mjs <slipmenu_page program> <slipmenu library>
//        [--rows 50,500,5000] [--runs 7] [--engines chromium]
//
// The modern sliding-menu page in a browser (headless Chromium unless
// another engine is named), for menus of the given numbers of rows, half of
// them sub-menus (a main menu with link, then a sub-menu, as slipmenu_bench
// enters them). The page is written by the built library through its form
// (slipmenu_page) and opened by file:// URL in a 640 x 420 window, once per
// run, each time in a fresh tab. Printed per size, as medians over the runs:
//   first paint, first contentful paint, DOMContentLoaded and load, in ms
//     from the start of navigation;
//   opening a sub-menu: from the pointer's arrival over a main menu to the
//     panel shown with its style and layout worked out (the handler's own
//     cost), and to the second animation frame after it (the panel painted),
//     for main menus at the top, quarter, middle, three quarters and end of
//     the list.
// Uses the puppeteer-core of tests/browser (npm ci there first).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchBrowser, parseEngines } from '../../tests/browser/catalogue.mjs';

function usage(message) {
  if (message) console.error(message);
  console.error(
    'usage: node bench/slipmenu/page-bench.mjs <slipmenu_page program> <slipmenu library> [--rows 50,500,5000] [--runs 7] [--engines chromium]'
  );
  process.exit(2);
}

const args = process.argv.slice(2);
if (args.length < 2 || args[0].startsWith('--') || args[1].startsWith('--')) usage();
const [tool, library] = args.slice(0, 2).map((a) => path.resolve(a));
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i < 0 ? fallback : args[i + 1];
};
const sizes = option('--rows', '50,500,5000').split(',').map(Number);
const runs = Number(option('--runs', '7'));
if (sizes.some((n) => !(n > 1)) || !(runs > 0)) usage('--rows and --runs need positive numbers');
let engines;
try {
  engines = parseEngines(args.slice(2), ['chromium']);
} catch (e) {
  usage(e.message);
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quillary-page-bench-'));
function writePage(rows) {
  const lines = ['多级滑动菜单', ''];
  for (let i = 0; i < rows; ++i)
    lines.push(
      i % 2 ? `S|子菜单 ${i}|http://www.example.com/menu/${i}.htm|_blank` : `M|主菜单 ${i}|http://www.example.com/menu/${i}.htm|_blank`
    );
  const menu = path.join(work, `menu-${rows}.txt`);
  const page = path.join(work, `menu-${rows}.htm`);
  fs.writeFileSync(menu, lines.join('\n') + '\n');
  const run = spawnSync(tool, [library, page, menu], {
    encoding: 'utf8',
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' },
  });
  if (run.status !== 0) throw new Error(`slipmenu_page failed: ${run.stderr.trim()}`);
  return page;
}

const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const fmt = (ms) => ms.toFixed(ms < 10 ? 2 : 1).padStart(7);

// Runs in the page: opens the sub-menus of the main menus at the given
// fractions of the list, one after the other, and times each.
function openSubMenus(fractions) {
  const parents = [...document.querySelectorAll('.qsm-main > li.qsm-parent')];
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
  return fractions.reduce(async (done, f) => {
    const times = await done;
    const li = parents[Math.min(parents.length - 1, Math.floor(f * parents.length))];
    const head = li.firstElementChild;
    const panel = li.querySelector('.qsm-sub');
    head.scrollIntoView({ block: 'center' });
    await frame();
    const start = performance.now();
    head.dispatchEvent(new PointerEvent('pointerover', { bubbles: true, pointerType: 'mouse' }));
    if (getComputedStyle(panel).visibility !== 'visible') throw new Error('the sub-menu did not open');
    panel.getBoundingClientRect();
    const shown = performance.now();
    await frame();
    await frame();
    const painted = performance.now();
    times.push({ shown: shown - start, painted: painted - start });
    return times;
  }, Promise.resolve([]));
}

try {
  for (const engine of engines) {
    const browser = await launchBrowser({ width: 640, height: 420 }, engine);
    try {
      console.log(`${engine}: medians of ${runs} runs, ms`);
      console.log('   rows  first-paint    FCP  DOMContentLoaded    load   open:shown  open:painted  page-bytes');
      for (const rows of sizes) {
        const file = writePage(rows);
        const url = pathToFileURL(file).href;
        const m = { fp: [], fcp: [], dcl: [], load: [], shown: [], painted: [] };
        for (let r = 0; r < runs; ++r) {
          const page = await browser.newPage();
          await page.goto(url, { waitUntil: 'load' });
          // The paints may come after the load: the menu starts below a
          // 420-pixel window and slides into it.
          const t = await page.evaluate(
            () =>
              new Promise((resolve) => {
                const paint = {};
                const done = () => {
                  const nav = performance.getEntriesByType('navigation')[0];
                  resolve({
                    fp: paint['first-paint'] ?? -1,
                    fcp: paint['first-contentful-paint'] ?? -1,
                    dcl: nav.domContentLoadedEventEnd,
                    load: nav.loadEventEnd,
                  });
                };
                new PerformanceObserver((list) => {
                  for (const e of list.getEntries()) paint[e.name] = e.startTime;
                  if ('first-contentful-paint' in paint) done();
                }).observe({ type: 'paint', buffered: true });
                setTimeout(done, 5000);
              })
          );
          for (const k of ['fp', 'fcp', 'dcl', 'load']) m[k].push(t[k]);
          for (const o of await page.evaluate(openSubMenus, [0, 0.25, 0.5, 0.75, 1])) {
            m.shown.push(o.shown);
            m.painted.push(o.painted);
          }
          await page.close();
        }
        console.log(
          `${String(rows).padStart(7)}  ${fmt(median(m.fp))}    ${fmt(median(m.fcp))}  ${fmt(median(m.dcl))}         ${fmt(
            median(m.load)
          )}  ${fmt(median(m.shown))}      ${fmt(median(m.painted))}    ${fs.statSync(file).size}`
        );
      }
    } finally {
      await browser.close();
    }
  }
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}
