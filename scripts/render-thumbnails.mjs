#!/usr/bin/env node
// node scripts/render-thumbnails.mjs <program-folder> [--stale]
//        [--only Section[,Section...]] [--wait MS]
//
// Makes the thumbnails the find window shows: every plain built-in effect of
// the program folder opened in headless Chromium as Preview opens it (its
// code written into the images folder), the mouse sweeping across it, and
// after a few seconds an 800x500 screenshot scaled down to 200x125. Writes
// content/thumbs/<folder>/<NNN>.png beside the effect sources and records in
// content/thumbs/manifest.txt the SHA-256 of the source code file each was
// made from; the test suite compares those records with the sources.
//
// Build the program folder first (cmake --build build --target content), so
// that it holds the current code. With --stale only thumbnails that are
// missing or whose code changed since are made again. Uses the puppeteer-core
// of tests/browser (npm ci there first).
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import {
  readCatalogue,
  codePath,
  padIndex,
  parseOnly,
  launchBrowser,
  pool,
  sweepMouse,
} from '../tests/browser/catalogue.mjs';

const VIEW = { width: 800, height: 500 };
const THUMB = { width: 200, height: 125 };

function usage(message) {
  if (message) console.error(message);
  console.error(
    'usage: node scripts/render-thumbnails.mjs <program-folder> [--stale] [--only Section[,...]] [--wait MS]'
  );
  process.exit(2);
}

const args = process.argv.slice(2);
if (!args.length || args[0].startsWith('--')) usage();
const programDir = path.resolve(args[0]);
const stale = args.includes('--stale');
let only;
try {
  only = parseOnly(args.slice(1));
} catch (e) {
  usage(e.message);
}
const waitArg = args.indexOf('--wait');
const waitMs = waitArg < 0 ? 2500 : parseInt(args[waitArg + 1], 10);
if (!(waitMs >= 0)) usage('--wait needs a number of milliseconds');

const contentDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', 'content');
const thumbsDir = path.join(contentDir, 'thumbs');
const manifestFile = path.join(thumbsDir, 'manifest.txt');
const imagesDir = path.join(programDir, 'images');

export function sourceHash(file) {
  return crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');
}

// "folder/NNN.bos" -> hash, as recorded.
const recorded = new Map();
if (fs.existsSync(manifestFile)) {
  for (const line of fs.readFileSync(manifestFile, 'utf8').split('\n')) {
    const m = /^(\S+)\s+([0-9a-f]{64})$/.exec(line.trim());
    if (m) recorded.set(m[1], m[2]);
  }
}

const { sections } = readCatalogue(programDir);
const all = [];
for (const sec of sections.values())
  for (const e of sec.entries) if (!e.plugin) all.push({ ...e, key: `${e.folder}/${padIndex(e.index)}.bos` });

const todo = [];
let current = 0;
for (const e of all) {
  if (only && !only.has(e.section)) continue;
  const source = path.join(contentDir, e.key);
  if (!fs.existsSync(source) || !fs.existsSync(codePath(programDir, e))) {
    console.error(`skipped ${e.key}: no code file`);
    continue;
  }
  e.hash = sourceHash(source);
  e.png = path.join(thumbsDir, e.folder, `${padIndex(e.index)}.png`);
  if (stale && recorded.get(e.key) === e.hash && fs.existsSync(e.png)) {
    current += 1;
    continue;
  }
  todo.push(e);
}

let queue = Promise.resolve();
function oneAtATime(task) {
  const run = queue.then(task);
  queue = run.catch(() => {});
  return run;
}

let made = 0;
const failures = [];
if (todo.length) {
  const browser = await launchBrowser(VIEW, 'chromium');
  try {
    const scaler = await browser.newPage();
    await pool(todo, 3, async (e) => {
      const pageFile = path.join(imagesDir, `check-thumb${e.section.toLowerCase()}-${padIndex(e.index)}.htm`);
      fs.writeFileSync(pageFile, fs.readFileSync(codePath(programDir, e)));
      const page = await browser.newPage();
      try {
        await page.goto(pathToFileURL(pageFile).href, { waitUntil: 'load', timeout: 20000 });
        await sweepMouse(page, VIEW.width, VIEW.height, waitMs);
        // A page behind others may never paint again: each is brought to
        // the front for its screenshot, one at a time.
        const shot = await oneAtATime(async () => {
          await page.bringToFront();
          return page.screenshot({ encoding: 'base64' });
        });
        // Scaled in the browser: no image library beyond it is needed.
        const small = await scaler.evaluate(
          async (b64, w, h) => {
            const img = new Image();
            img.src = `data:image/png;base64,${b64}`;
            await img.decode();
            const canvas = document.createElement('canvas');
            canvas.width = w;
            canvas.height = h;
            const g = canvas.getContext('2d');
            g.imageSmoothingEnabled = true;
            g.imageSmoothingQuality = 'high';
            g.drawImage(img, 0, 0, w, h);
            return canvas.toDataURL('image/png').split(',')[1];
          },
          shot,
          THUMB.width,
          THUMB.height
        );
        fs.mkdirSync(path.dirname(e.png), { recursive: true });
        fs.writeFileSync(e.png, Buffer.from(small, 'base64'));
        recorded.set(e.key, e.hash);
        made += 1;
      } catch (err) {
        failures.push(`${e.key}: ${err.message.split('\n')[0]}`);
      } finally {
        await page.close().catch(() => {});
        fs.rmSync(pageFile, { force: true });
      }
    });
  } finally {
    await browser.close();
  }
}

// Records of effects that are gone are dropped with their pictures.
const present = new Set(all.map((e) => e.key));
for (const key of [...recorded.keys()]) {
  if (present.has(key)) continue;
  recorded.delete(key);
  fs.rmSync(path.join(thumbsDir, key.replace(/\.bos$/, '.png')), { force: true });
}
fs.mkdirSync(thumbsDir, { recursive: true });
const lines = [...recorded.entries()].sort(([a], [b]) => a.localeCompare(b)).map(([k, h]) => `${k} ${h}`);
fs.writeFileSync(
  manifestFile,
  '# Thumbnails of the built-in effects: code source file and the SHA-256 of the\n' +
    '# version each thumbnail was made from. Written by scripts/render-thumbnails.mjs.\n' +
    lines.join('\n') +
    '\n'
);
for (const f of failures) console.error(`FAIL ${f}`);
console.log(`${made} thumbnails made, ${current} up to date, ${failures.length} failed`);
process.exit(failures.length ? 1 : 0);
