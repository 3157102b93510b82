#!/usr/bin/env node
// node check_clock_words.mjs <program-folder>
//
// Reads what the time and date effects show at chosen moments of the day:
// each plain entry of the Time category (and any other effect whose code
// reads the clock) is opened in headless Chromium with the page's clock set
// to 00:05, 09:30, 12:30, 13:05 and 23:59, and its text is read. A period
// word of the twelve-hour clock (凌晨, 早上, 上午, 中午, 下午, 晚上) must be
// followed by a twelve-hour number: "下午 1点5分", never "下午 13点5分" or
// "凌晨 0点".
//
// Prints one line per failure and, last, "N passed, M failed".
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { readCatalogue, codePath, launchBrowser } from './catalogue.mjs';

const programDir = process.argv[2] ? path.resolve(process.argv[2]) : null;
if (!programDir) {
  console.error('usage: node check_clock_words.mjs <program-folder>');
  process.exit(2);
}

const MOMENTS = [
  [0, 5],
  [9, 30],
  [12, 30],
  [13, 5],
  [23, 59],
];
const PERIOD = /(凌晨|早上|上午|中午|下午|傍晚|晚上)\s*(\d+)\s*(点|时|:|：)/g;

// The page's clock, set to a moment of today before any of its scripts run.
function fakeClock(hour, minute) {
  return `(() => {
    const Real = Date;
    const start = new Real();
    start.setHours(${hour}, ${minute}, 0, 0);
    const offset = start.getTime() - Real.now();
    class Fake extends Real {
      constructor(...a) { if (a.length) super(...a); else super(Real.now() + offset); }
      static now() { return Real.now() + offset; }
    }
    window.Date = Fake;
  })();`;
}

const gbk = new TextDecoder('gbk');
const entries = [...readCatalogue(programDir).sections.values()]
  .flatMap((s) => s.entries)
  .filter((e) => !e.plugin && fs.existsSync(codePath(programDir, e)))
  .filter(
    (e) => e.section === 'Time' || /getHours|getMinutes/.test(gbk.decode(fs.readFileSync(codePath(programDir, e))))
  );

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quillary-clock-'));
const browser = await launchBrowser({ width: 800, height: 600 }, 'chromium');
let passed = 0;
let failed = 0;
try {
  for (const entry of entries) {
    const code = gbk.decode(fs.readFileSync(codePath(programDir, entry)));
    const file = path.join(work, 'page.htm');
    fs.writeFileSync(file, '<meta charset="utf-8">\n' + code);
    const faults = [];
    for (const [hour, minute] of MOMENTS) {
      const page = await browser.newPage();
      await page.evaluateOnNewDocument(fakeClock(hour, minute));
      await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
      await new Promise((r) => setTimeout(r, 300));
      const text = await page.evaluate(() => document.body.innerText);
      await page.close();
      for (const m of text.matchAll(PERIOD)) {
        const n = Number(m[2]);
        if (n < 1 || n > 12) faults.push(`at ${hour}:${String(minute).padStart(2, '0')} it shows "${m[0]}"`);
      }
    }
    if (faults.length) {
      failed++;
      console.log(`${entry.section} ${entry.index} ${entry.caption}: ${faults.join('; ')}`);
    } else {
      passed++;
    }
  }
} finally {
  await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed || !passed ? 1 : 0);
