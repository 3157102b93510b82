#!/usr/bin/env node
// node check_slipmenu.mjs <slipmenu_page program> <generator library> [--engines chromium,firefox]
//
// Checks the sliding-menu page a generator library writes, the way a user
// meets it in a browser: the page is written by the library itself (through
// slipmenu_page, which enters menus through the library's form) for the
// demonstration menu and for a menu of our own, and opened by file:// URL in
// a 640 x 420 window of headless Chromium and Firefox. Read from the page:
// it loads in standards mode as GBK with a clean console and leaks no global
// name; the menu slides from 500 pixels to the top; the border blinks; a
// main menu shows its sub-menu beside it while the mouse is over the main
// menu or the sub-menu, and while the keyboard is on it; a row brightens
// under the mouse; the keyboard reaches every link (Tab, Enter, Space,
// Right, Up, Down, Esc) and ARIA tells what is open; the bar drags the menu
// with the mouse and by touch; names and addresses show as typed; the seven
// colours land in their places. With reduced motion preferred the menu stands
// at the top at once and nothing blinks or fades.
//
// Prints one line per failed check, "ok" lines with --verbose, and last
// "N passed, M failed".
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchBrowser, parseEngines, sleep } from './catalogue.mjs';

const VIEW = { width: 640, height: 420 };

function usage(message) {
  if (message) console.error(message);
  console.error(
    'usage: node check_slipmenu.mjs <slipmenu_page program> <generator library> [--engines chromium,firefox] [--verbose]'
  );
  process.exit(2);
}

const args = process.argv.slice(2);
if (args.length < 2 || args[0].startsWith('--') || args[1].startsWith('--')) usage();
const [tool, library] = args.slice(0, 2).map((a) => path.resolve(a));
let engines;
try {
  engines = parseEngines(args.slice(2));
} catch (e) {
  usage(e.message);
}
const verbose = args.includes('--verbose');

// A menu of our own: texts with characters that mean something in HTML, a
// main menu with a link and sub-menus, a plain main menu, a backslashed
// address, every target, and seven colours of its own.
const OWN_MENU = {
  barText: '我的<菜单>&"',
  colors: ['112233', '445566', 'FFEEDD', 'ABCDEF', '00AA00', 'AA0000', '0000AA'],
  rows: [
    ['M', '甲 <b>&amp;</b>', 'http://a.example/?x=1&y="2"', '_self'],
    ['S', "乙'一", 'C:\\web\\a.htm', '_blank'],
    ['S', '乙<二>', 'mailto:x@example.com', '_top'],
    ['M', '丙', '-', '-'],
    ['M', '丁', '-', '-'],
    ['S', '丁一', 'http://d.example/1', '_parent'],
  ],
};

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quillary-slipmenu-'));
function writePage(name, menu) {
  const out = path.join(work, `${name}.htm`);
  const toolArgs = [library, out];
  if (menu) {
    const file = path.join(work, `${name}.txt`);
    const lines = [menu.barText, menu.colors.join(' '), ...menu.rows.map((r) => r.join('|'))];
    fs.writeFileSync(file, lines.join('\n') + '\n');
    toolArgs.push(file);
  }
  const run = spawnSync(tool, toolArgs, { encoding: 'utf8', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
  if (run.status !== 0) throw new Error(`slipmenu_page failed: ${run.stderr.trim()}`);
  return out;
}

let passed = 0;
let failed = 0;
function report(label, problem) {
  if (problem) {
    failed += 1;
    console.log(`FAIL ${label}: ${problem}`);
  } else {
    passed += 1;
    if (verbose) console.log(`ok   ${label}`);
  }
}

// Runs `check` and reports it; a check returns a problem text or nothing,
// and a check that throws fails with the error.
async function run(label, check) {
  try {
    report(label, await check());
  } catch (e) {
    report(label, `${e.message.split('\n')[0]}`);
  }
}

// Polls `probe` in the page until it returns true, for at most `ms`.
async function waitFor(page, probe, ms, arg) {
  const until = Date.now() + ms;
  for (;;) {
    if (await page.evaluate(probe, arg)) return true;
    if (Date.now() > until) return false;
    await sleep(40);
  }
}

// What the page shows of the menu: the menu's box and every main menu with
// its head, panel and links.
function readMenu() {
  const box = (el) => {
    const r = el.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  };
  const menu = document.getElementById('qsm-menu');
  const mains = [...menu.querySelectorAll('.qsm-main > li')].map((li) => {
    const head = li.firstElementChild;
    const panel = li.querySelector('.qsm-sub');
    return {
      text: head.textContent,
      link: head.tagName === 'A' ? head.getAttribute('href') : null,
      head: box(head),
      expanded: head.getAttribute('aria-expanded'),
      panel: panel
        ? {
            box: box(panel),
            visible: getComputedStyle(panel).visibility === 'visible',
            opacity: parseFloat(getComputedStyle(panel).opacity),
            links: [...panel.querySelectorAll('a')].map((a) => a.getAttribute('href')),
          }
        : null,
    };
  });
  return { box: box(menu), mains, bar: box(menu.querySelector('.qsm-bar')) };
}

function focused() {
  const a = document.activeElement;
  if (!a || !a.classList || !a.classList.contains('qsm-item')) return null;
  return { text: a.textContent, href: a.getAttribute('href'), sub: !!a.closest('.qsm-sub') };
}

const near = (a, b, tolerance = 2) => Math.abs(a - b) <= tolerance;

// A page with nothing on it, opened the way the menu is: what its window
// holds is what the menu's page must not add to.
const BLANK = path.join(work, 'blank.htm');
fs.writeFileSync(BLANK, '<!DOCTYPE html>\n<meta charset="gb2312">\n<title>blank</title>\n');
// Names puppeteer itself gives a page's window.
const DRIVER_NAMES = /^(puppeteer_|__ariaQuerySelector)/;

// True when the sub-menus shown are those of the main menus at `indexes`.
function onlyShown(indexes) {
  const panels = [...document.querySelectorAll('.qsm-main > li')].map((li) => li.querySelector('.qsm-sub'));
  return panels.every((p, j) => !p || (getComputedStyle(p).visibility === 'visible') === indexes.includes(j));
}

async function checkPage(browser, name, file, menu) {
  const engine = browser.engine;
  const label = (what) => `[${engine}] ${name}: ${what}`;
  const page = await browser.newPage();
  const problems = [];
  browser.watch(page, (p) => problems.push(p));
  page.on('console', (m) => {
    if (m.type() === 'warn' || m.type() === 'warning') problems.push(`console warning: ${m.text()}`);
  });
  try {
    // Names a blank page of this engine has, to tell what the menu adds.
    await page.goto(pathToFileURL(BLANK).href);
    const baseline = new Set(await page.evaluate(() => Object.getOwnPropertyNames(window)));

    const started = Date.now();
    await page.goto(pathToFileURL(file).href, { waitUntil: 'domcontentloaded' });
    const early = await page.evaluate(() => document.getElementById('qsm-menu').getBoundingClientRect().top);
    await page.waitForFunction(() => document.readyState === 'complete', { timeout: 10000 });
    const tops = new Set([Math.round(early)]);
    let arrived = false;
    while (Date.now() - started < 5000) {
      const top = await page.evaluate(() => document.getElementById('qsm-menu').getBoundingClientRect().top);
      tops.add(Math.round(top));
      if (top === 0) {
        arrived = true;
        break;
      }
      await sleep(15);
    }
    await run(label('loads in standards mode as GBK'), async () => {
      const facts = await page.evaluate(() => [document.compatMode, document.characterSet, document.title]);
      if (facts[0] !== 'CSS1Compat') return `document.compatMode is ${facts[0]}`;
      if (facts[1] !== 'GBK') return `document.characterSet is ${facts[1]}`;
      if (menu && facts[2] !== menu.barText) return `title "${facts[2]}", not "${menu.barText}"`;
    });
    await run(label('slides up from 500 px to the top'), () => {
      if (!arrived) return `still at ${[...tops].pop()} px after 5 s`;
      if (early < 400) return `starts at ${early} px`;
      if (tops.size < 4) return `jumps instead of sliding (tops seen: ${[...tops].join(', ')})`;
    });
    await run(label('leaks no global name'), async () => {
      const extra = (await page.evaluate(() => Object.getOwnPropertyNames(window))).filter(
        (n) => !baseline.has(n) && !DRIVER_NAMES.test(n)
      );
      if (extra.length) return `window gained ${extra.join(', ')}`;
    });
    await run(label('border blinks'), async () => {
      const colours = new Set();
      for (let i = 0; i < 14; ++i) {
        colours.add(await page.evaluate(() => getComputedStyle(document.getElementById('qsm-menu')).borderTopColor));
        await sleep(100);
      }
      if (!colours.has('rgb(153, 153, 153)') || !colours.has('rgb(0, 0, 0)'))
        return `border colours seen: ${[...colours].join(', ')}`;
    });

    const shown = await page.evaluate(readMenu);
    const parents = shown.mains.filter((m) => m.panel);
    if (!parents.length) throw new Error('no main menu with sub-menus');

    await run(label('mouse over a main menu shows its sub-menu beside it'), async () => {
      for (const [i, m] of shown.mains.entries()) {
        await page.mouse.move(m.head.left + m.head.width / 2, m.head.top + m.head.height / 2);
        // A sub-menu that goes fades out first.
        const ok = await waitFor(page, onlyShown, 2000, m.panel ? [i] : []);
        const now = (await page.evaluate(readMenu)).mains;
        const others = now.filter((o, j) => j !== i && o.panel && o.panel.visible);
        if (others.length) return `over "${m.text}", the sub-menu of "${others[0].text}" shows too`;
        if (!m.panel) continue;
        const p = now[i].panel;
        if (!ok || !p.visible) return `no sub-menu shows over "${m.text}"`;
        if (now[i].expanded !== 'true') return `aria-expanded of "${m.text}" is ${now[i].expanded}`;
        if (!(p.box.left >= m.head.right - 8 && p.box.left <= m.head.right + 8))
          return `sub-menu of "${m.text}" starts at x ${p.box.left}, the main menu ends at ${m.head.right}`;
        if (!(p.box.top <= m.head.top + 2 && p.box.bottom >= m.head.bottom))
          return `sub-menu of "${m.text}" (y ${p.box.top}..${p.box.bottom}) is not beside it (y ${m.head.top}..${m.head.bottom})`;
        // The sub-menu stays while the mouse crosses over to it and moves in it.
        await page.mouse.move(p.box.left + p.box.width / 2, m.head.top + m.head.height / 2, { steps: 4 });
        await page.mouse.move(p.box.left + p.box.width / 2, p.box.bottom - 4, { steps: 4 });
        const still = (await page.evaluate(readMenu)).mains[i];
        if (!still.panel.visible) return `sub-menu of "${m.text}" hides while the mouse is on it`;
      }
      await page.mouse.move(VIEW.width - 5, VIEW.height - 5, { steps: 3 });
      const closed = await waitFor(page, onlyShown, 2000, []);
      if (!closed) return 'a sub-menu stays after the mouse left the menu';
      const expanded = await page.evaluate(() => document.querySelectorAll('[aria-expanded="true"]').length);
      if (expanded) return 'aria-expanded stays true after the mouse left';
    });

    await run(label('row brightens under the mouse'), async () => {
      const m = shown.mains[shown.mains.length - 1];
      const rowOpacity = () =>
        parseFloat(getComputedStyle(document.querySelector('.qsm-main > li:last-child > .qsm-item')).opacity);
      // At rest first: the row may still be fading out from an earlier visit.
      await waitFor(page, () =>
        parseFloat(getComputedStyle(document.querySelector('.qsm-main > li:last-child > .qsm-item')).opacity) <= 0.5, 1500);
      const before = await page.evaluate(rowOpacity);
      await page.mouse.move(m.head.left + m.head.width / 2, m.head.top + m.head.height / 2);
      const seen = new Set();
      const until = Date.now() + 1500;
      let last = before;
      while (Date.now() < until && last < 1) {
        last = await page.evaluate(rowOpacity);
        seen.add(last);
        await sleep(20);
      }
      await page.mouse.move(VIEW.width - 5, VIEW.height - 5);
      if (!(before <= 0.6)) return `a row at rest has opacity ${before}`;
      if (last !== 1) return `the row under the mouse reaches opacity ${last}`;
      if (![...seen].some((o) => o > before && o < 1)) return 'the row jumps to full opacity instead of fading in';
    });

    await run(label('keyboard reaches every link and ARIA tells what is open'), async () => {
      const allLinks = await page.evaluate(() => [...document.querySelectorAll('#qsm-menu a')].map((a) => a.getAttribute('href')));
      const reached = new Set();
      const openKeys = ['Enter', 'Space', 'ArrowRight'];
      let parentCount = 0;
      await page.evaluate(() => document.activeElement && document.activeElement.blur());
      for (const [i, m] of shown.mains.entries()) {
        await page.keyboard.press('Tab');
        const f = await page.evaluate(focused);
        if (!f || f.sub || f.text !== m.text) return `Tab ${i + 1} reaches ${f ? `"${f.text}"` : 'no main menu'}, not "${m.text}"`;
        if (f.href !== null) reached.add(f.href);
        const state = (await page.evaluate(readMenu)).mains[i];
        if (!m.panel) continue;
        if (!state.panel.visible || state.expanded !== 'true') return `focus on "${m.text}" does not show its sub-menu`;
        // A link's Enter follows the link; Space and Right open it too.
        let key = openKeys[parentCount++ % openKeys.length];
        if (key === 'Enter' && m.link !== null) key = 'Space';
        await page.keyboard.press(key);
        const links = m.panel.links;
        for (let k = 0; k < links.length; ++k) {
          const g = await page.evaluate(focused);
          if (!g || !g.sub || g.href !== links[k])
            return `${k ? 'Down' : key} in "${m.text}" reaches ${g ? `"${g.text}"` : 'nothing'}, not link ${k + 1}`;
          reached.add(g.href);
          if (k + 1 < links.length) await page.keyboard.press('ArrowDown');
        }
        await page.keyboard.press('ArrowDown');
        if ((await page.evaluate(focused))?.href !== links[0]) return `Down on the last link of "${m.text}" does not wrap to the first`;
        await page.keyboard.press('ArrowUp');
        if ((await page.evaluate(focused))?.href !== links[links.length - 1]) return `Up on the first link of "${m.text}" does not wrap to the last`;
        await page.keyboard.press('Escape');
        const after = await page.evaluate(focused);
        if (!after || after.sub || after.text !== m.text) return `Esc in "${m.text}" does not return to the main menu`;
        if ((await page.evaluate(readMenu)).mains[i].expanded !== 'false') return `Esc leaves "${m.text}" expanded`;
        if (!(await waitFor(page, onlyShown, 2000, []))) return `Esc does not close the sub-menu of "${m.text}"`;
      }
      const missing = allLinks.filter((h) => !reached.has(h));
      if (missing.length) return `links the keyboard never reached: ${missing.join(', ')}`;
      await page.keyboard.press('Tab');
      if (await page.evaluate(focused)) return 'Tab after the last main menu stays in the menu';
    });

    await run(label('bar drags the menu by mouse'), async () => {
      const before = (await page.evaluate(readMenu)).box;
      const bar = (await page.evaluate(readMenu)).bar;
      const x = bar.left + bar.width / 2;
      const y = bar.top + bar.height / 2;
      await page.mouse.move(x, y);
      await page.mouse.down();
      await page.mouse.move(x + 150, y + 90, { steps: 6 });
      await page.mouse.up();
      const after = (await page.evaluate(readMenu)).box;
      if (!near(after.left - before.left, 150) || !near(after.top - before.top, 90))
        return `moved by ${after.left - before.left}, ${after.top - before.top} instead of 150, 90`;
    });

    {
      await run(label('bar drags the menu by touch'), async () => {
        const before = (await page.evaluate(readMenu)).box;
        const bar = (await page.evaluate(readMenu)).bar;
        const x = bar.left + bar.width / 2;
        const y = bar.top + bar.height / 2;
        await page.touchscreen.touchStart(x, y);
        for (let k = 1; k <= 5; ++k) await page.touchscreen.touchMove(x - 12 * k, y + 8 * k);
        await page.touchscreen.touchEnd();
        const after = (await page.evaluate(readMenu)).box;
        if (!near(after.left - before.left, -60) || !near(after.top - before.top, 40))
          return `moved by ${after.left - before.left}, ${after.top - before.top} instead of -60, 40`;
      });
    }

    if (menu) {
      await run(label('names and addresses show as typed'), async () => {
        const facts = await page.evaluate(() => ({
          bar: document.querySelector('.qsm-bar').textContent,
          items: [...document.querySelectorAll('.qsm-item')].map((i) => [i.textContent, i.getAttribute('href'), i.getAttribute('target')]),
          injected: document.querySelectorAll('.qsm-item *').length,
        }));
        if (facts.bar !== menu.barText) return `bar shows "${facts.bar}"`;
        if (facts.injected) return 'a name became markup';
        const expected = menu.rows.map(([kind, text, url, target]) =>
          target === '-' ? [text, null, null] : [text, url.replaceAll('\\', '/'), target]
        );
        const got = JSON.stringify(facts.items);
        if (got !== JSON.stringify(expected)) return `entries ${got}`;
      });
      await run(label('the seven colours land in their places'), async () => {
        const hex = (c) => `rgb(${parseInt(c.slice(0, 2), 16)}, ${parseInt(c.slice(2, 4), 16)}, ${parseInt(c.slice(4, 6), 16)})`;
        const [barBk, barBorder, barFont, menuBk, overBorder, overBk, menuFont] = menu.colors.map(hex);
        const head = (await page.evaluate(readMenu)).mains[1].head;
        await page.mouse.move(head.left + head.width / 2, head.top + head.height / 2);
        await sleep(400);
        const c = await page.evaluate(() => {
          const s = (sel, pseudo) => getComputedStyle(document.querySelector(sel), pseudo);
          return {
            menuBk: s('#qsm-menu').backgroundColor,
            subBk: s('.qsm-sub').backgroundColor,
            menuFont: s('.qsm-main > li:nth-child(3) > .qsm-item').color,
            barBk: s('.qsm-bar').backgroundColor,
            barBorder: s('.qsm-bar').borderTopColor,
            barFont: s('.qsm-bar').color,
            overBk: s('.qsm-main > li:nth-child(2) > .qsm-item').backgroundColor,
            overBorder: s('.qsm-main > li:nth-child(2) > .qsm-item').borderTopColor,
          };
        });
        const want = { menuBk, subBk: menuBk, menuFont, barBk, barBorder, barFont, overBk, overBorder };
        const wrong = Object.keys(want).filter((k) => c[k] !== want[k]);
        if (wrong.length) return wrong.map((k) => `${k} ${c[k]}, not ${want[k]}`).join('; ');
      });
    }

    await run(label('console is clean'), () => (problems.length ? problems.join('; ') : undefined));
  } finally {
    await page.close().catch(() => {});
  }
}

async function checkStillPage(browser, name, file) {
  const label = (what) => `[${browser.engine}] ${name}, reduced motion: ${what}`;
  const page = await browser.newPage();
  try {
    await page.goto(pathToFileURL(file).href, { waitUntil: 'domcontentloaded' });
    const tops = [];
    for (let i = 0; i < 10; ++i) {
      tops.push(await page.evaluate(() => document.getElementById('qsm-menu').getBoundingClientRect().top));
      await sleep(50);
    }
    await run(label('stands at the top from the start'), () =>
      tops.every((t) => t === 0) ? undefined : `tops ${tops.join(', ')}`
    );
    await run(label('nothing blinks or fades'), async () => {
      const s = await page.evaluate(() => ({
        animation: getComputedStyle(document.getElementById('qsm-menu')).animationName,
        item: getComputedStyle(document.querySelector('.qsm-item')).transitionDuration,
        panel: getComputedStyle(document.querySelector('.qsm-sub')).transitionDuration,
      }));
      if (s.animation !== 'none') return `border animation ${s.animation}`;
      if (!/^0s(, 0s)*$/.test(s.item) || !/^0s(, 0s)*$/.test(s.panel))
        return `transitions ${s.item} / ${s.panel}`;
    });
  } finally {
    await page.close().catch(() => {});
  }
}

try {
  const pages = [
    ['demonstration menu', writePage('demo'), null],
    ['own menu', writePage('own', OWN_MENU), OWN_MENU],
  ];
  for (const engine of engines) {
    for (const still of [false, true]) {
      let browser;
      try {
        browser = await launchBrowser(VIEW, engine, { reducedMotion: still });
      } catch (e) {
        report(`[${engine}] browser`, e.message.split('\n')[0]);
        continue;
      }
      try {
        if (still) await checkStillPage(browser, pages[0][0], pages[0][1]);
        else for (const [name, file, menu] of pages) await checkPage(browser, name, file, menu);
      } finally {
        await browser.close();
      }
    }
  }
} catch (e) {
  report('pages', e.message.split('\n')[0]);
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exitCode = failed ? 1 : 0;
