#!/usr/bin/env node
// node selftest_slipmenu.mjs <slipmenu_page program> <generator library>
//
// Runs check_slipmenu.mjs on spoiled pages and checks that it notices, in
// Chromium and in Firefox alike: the library's pages lose their doctype
// (quirks mode) and their script, and gain a script that leaves a global
// name behind. The pages come from the real program through a stand-in
// that spoils what it writes.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const [tool, library] = process.argv.slice(2).map((a) => path.resolve(a));
if (!tool || !library) {
  console.error('usage: node selftest_slipmenu.mjs <slipmenu_page program> <generator library>');
  process.exit(2);
}
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quillary-spoil-'));
const standIn = path.join(dir, 'spoil-page.mjs');
fs.writeFileSync(
  standIn,
  `#!${process.execPath}
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
const run = spawnSync(${JSON.stringify(tool)}, process.argv.slice(2), { stdio: 'inherit' });
if (run.status !== 0) process.exit(run.status ?? 1);
const out = process.argv[3];
const page = fs.readFileSync(out, 'latin1')
  .replace('<!DOCTYPE html>\\r\\n', '')
  .replace(/<script>[\\s\\S]*?<\\/script>\\r\\n/, '<script>var quillaryLeak = 1;</script>\\r\\n');
fs.writeFileSync(out, page, 'latin1');
`
);
fs.chmodSync(standIn, 0o755);

const run = spawnSync(process.execPath, [path.join(here, 'check_slipmenu.mjs'), standIn, library], {
  encoding: 'utf8',
});
fs.rmSync(dir, { recursive: true, force: true });
try {
  const lines = run.stdout.trim().split('\n');
  for (const engine of ['chromium', 'firefox']) {
    const expect = [
      /loads in standards mode as GBK: document\.compatMode is BackCompat/,
      /slides up from 500 px to the top: still at 500 px/,
      /leaks no global name: window gained quillaryLeak$/,
      /keyboard reaches every link and ARIA tells what is open: /,
      /bar drags the menu by mouse: moved by 0, 0/,
    ];
    for (const re of expect) {
      const full = new RegExp(`^FAIL \\[${engine}\\] demonstration menu: ${re.source}`);
      assert.ok(lines.some((l) => full.test(l)), `expected a line matching ${full}`);
    }
  }
  assert.match(lines[lines.length - 1], /^\d+ passed, [1-9]\d* failed$/);
  assert.equal(run.status, 1);
  console.log('menu checker self-test: 1 passed, 0 failed');
} catch (e) {
  console.log(run.stdout);
  console.error(run.stderr);
  console.error(e.message);
  console.log('menu checker self-test: 0 passed, 1 failed');
  process.exitCode = 1;
}
