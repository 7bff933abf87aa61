// The preview page as an author uses it, in the system's Chromium: opened
// from disk on a phone and on a wide screen, settings files dropped on it
// (one with notes, one far too large), a slider moved, odd numbers typed, a
// window drawn and zoomed, the file saved. The plot, the lag in words, the
// boxes and the saved bytes must agree, with no script error. Then a table
// of cases, each run on a phone (390x844) and a desktop (1440x900): a file
// dropped and what the author does, against the words the page shows, where
// it shows them, the window drawn, the step-backs marked in the picture,
// nothing wider than the screen, and the bytes Save writes. The same page in a Japanese browser:
// Japanese from its first word, the findings too, nothing left in English but what is never
// translated; its language switch saying everything again at once and keeping the author's file and
// values; and the table again on a phone, in Japanese. Where no browser can start, it says so and
// exits 77 (skipped).
//   node page_test.js PREVIEW.html MAROVANE_SETTINGS [SCREENSHOT.png]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const {chromium} = require('playwright-core');

const [page, settingsTool, screenshot] = process.argv.slice(2);
const browserPath = process.env.MAROVANE_CHROMIUM || '/usr/bin/chromium';
let failed = 0;
const check = (ok, what) => {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failed++;
};

const typed =
    '[NotchValue]\r\nPowerIndex=51\r\nBrakeIndex=52\r\nDelay=400\r\nInterval=100\r\nPowrIndex=3\r\n' +
    '[FirstPanelValue]\r\nInputIndex=7\r\nOutputIndex=40\r\nDelay=500\r\nInterval=150\r\n';

(async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'marovane-page-'));
  let browser, jaBrowser;
  const args = [
    '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'
  ];
  try {
    browser = await chromium.launch({executablePath: browserPath, args});
    // As a Japanese system starts it: its own language, and the page's.
    jaBrowser = await chromium.launch(
        {executablePath: browserPath, args: [...args, '--lang=ja', '--accept-lang=ja-JP,ja']});
  } catch (e) {
    console.log(
        `skipped: a browser cannot start here (${browserPath}): ${e.message.split('\n')[0]}`);
    process.exit(77);
  }
  const problems = [];
  const open = async (viewport, on = browser) => {
    const context = await on.newContext({acceptDownloads: true, viewport});
    const tab = await context.newPage();
    tab.on('pageerror', (e) => problems.push(e.message));
    tab.on('requestfailed', (r) => problems.push('request ' + r.url()));
    await tab.goto('file://' + path.resolve(page));
    await tab.waitForFunction(() => window.page !== undefined);
    return tab;
  };

  // A phone: the controls above, the picture the screen's width less its
  // margins, with the worked example's two channels drawn before any file.
  const phone = await open({width: 390, height: 844});
  const [fresh] = await Promise.all([phone.waitForEvent('download'), phone.click('#save')]);
  const freshFile = path.join(work, 'fresh.ini');
  await fresh.saveAs(freshFile);
  check(
      fs.readFileSync(freshFile, 'latin1')
          .startsWith('[NotchValue]\r\nPowerIndex       =51\r\nPowerSaveDataNumber=6\r\n'),
      'with no file dropped, Save writes the module\'s new-file layout of the values shown');
  const phoneWidth = await phone.$eval('#picture svg', (s) => s.getBoundingClientRect().width);
  check(
      phoneWidth >= 300 && phoneWidth <= 390,
      `the picture is ${phoneWidth} px wide on a 390 px screen`);
  check(
      (await phone.$$('#picture path.shown')).length === 2 &&
          (await phone.textContent('#source')).includes('worked example'),
      'the page opens on the worked example, drawn, and says so');
  await phone.context().close();

  // Save clicked: the file the page writes, its name and bytes.
  // Each download in a folder of its own: the table's sizes run side by side.
  let downloads = 0;
  const saveBytes = async (on) => {
    const [download] = await Promise.all([on.waitForEvent('download'), on.click('#save')]);
    const folder = path.join(work, `download${++downloads}`);
    fs.mkdirSync(folder);
    const saved = path.join(folder, download.suggestedFilename());
    await download.saveAs(saved);
    return {
      name: download.suggestedFilename(),
      file: saved,
      bytes: fs.readFileSync(saved, 'latin1')
    };
  };
  // A file dropped on the page, as from a file manager: [name, text],
  // [name, bytes] for a Buffer's bytes, or [name, size] for that many bytes
  // of one line the module ignores.
  const drop = async (on, [name, content]) => {
    const transfer = await on.evaluateHandle(([n, c]) => {
      const data = new DataTransfer();
      const bytes = typeof c === 'number' ? new Uint8Array(c).fill(0x3B) :
          Array.isArray(c)                ? new Uint8Array(c) :
                                            c;
      data.items.add(new File([bytes], n, {type: 'text/plain'}));
      return data;
    }, [name, Buffer.isBuffer(content) ? [...content] : content]);
    await on.dispatchEvent('#drop', 'drop', {dataTransfer: transfer});
  };
  // Files dropped one after another in the page, each a File made there
  // ({name, text}): `slow` ms to hand over its bytes, or `fails` with that
  // DOMException, as a file deleted or changed since it was chosen.
  const dropInPage = (on, files) => on.evaluate(async (files) => {
    for (const {name, text, slow, fails} of files) {
      const file = new File([text || ''], name);
      const read = file.arrayBuffer.bind(file);
      if (slow)
        file.arrayBuffer = () => new Promise((done) => setTimeout(() => done(read()), slow));
      if (fails) file.arrayBuffer = () => Promise.reject(new DOMException('', fails));
      const data = new DataTransfer();
      data.items.add(file);
      document.getElementById('drop').dispatchEvent(
          new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));
    }
    await new Promise(
        (done) => setTimeout(done, 2 * Math.max(0, ...files.map((f) => f.slow || 0))));
  }, files);
  // A file chosen in the file chooser, as an author does: its PowerIndex
  // first 11, then, edited in the author's editor, 22, and chosen again.
  let edits = 0;
  const chooseEdited = async (on) => {
    const folder = path.join(work, `edited${++edits}`), file = path.join(folder, 'mine.ini');
    fs.mkdirSync(folder);
    const choose = async (index) => {
      fs.writeFileSync(file, `[NotchValue]\r\nPowerIndex=${index}\r\n`);
      const [chooser] = await Promise.all([on.waitForEvent('filechooser'), on.click('#file')]);
      await chooser.setFiles(file);
      await on.waitForFunction(
          (index) => document.getElementById('row0').value === index, String(index));
    };
    await choose(11);
    await choose(22);
  };
  // A file of this size on disk, for the file chooser, made here once: one
  // line the module ignores. (Made again while a page reads it, it would
  // read as changed since it was chosen.)
  const bigFile = (name, size) => {
    const file = path.join(work, name);
    if (!fs.existsSync(file)) fs.writeFileSync(file, Buffer.alloc(size, ';'));
    return file;
  };

  const tab = await open({width: 1400, height: 1000});
  const shownPaths = () =>
      tab.$$eval('#picture path.shown', (ps) => ps.map((p) => p.getAttribute('d')));
  const words = () => tab.textContent('#words');

  // Drop the file on the page, as from a file manager.
  await drop(tab, ['Marovane.ini', typed]);
  await tab.waitForFunction(
      () => document.querySelector('#source').textContent.includes('Showing Marovane.ini'));
  check(
      (await tab.textContent('#findings'))
          .includes(
              'Marovane.ini:6: error: unknown key \'PowrIndex\' in [NotchValue] is ignored; did you mean PowerIndex?'),
      'the dropped file\'s findings are the settings check\'s');
  check(
      (await tab.inputValue('#row0')) === '51' && (await tab.inputValue('#row4')) === '400',
      'the values shown are the ones the module read');
  check(
      (await words())
              .includes(
                  'power notch: power handle -> slot 51: 0.4-0.5 s late, updates every 100 ms') &&
          (await words())
              .includes('first relay: slot 7 -> slot 40: 0.5-0.8 s late, updates every 300 ms'),
      'the lag in words, as the module\'s rules give it');
  const before = await shownPaths();
  check(before.length === 3, `three channels drawn (${before.length})`);

  // Move the notch Delay slider from 400 to 1000 ms, with the keyboard.
  await tab.focus('#row4r');
  for (let i = 0; i < 60; ++i) await tab.keyboard.press('ArrowRight');
  check((await tab.inputValue('#row4')) === '1000', 'the number box follows the slider');
  check(
      (await words())
          .includes('power notch: power handle -> slot 51: 1-1.1 s late, updates every 100 ms'),
      'the lag in words follows the slider');
  const after = await shownPaths();
  check(
      after[0] !== before[0] && after[1] !== before[1] && after[2] === before[2],
      'the notch plots are redrawn, the relay\'s stays');

  // A window: only its seconds on the time axis.
  await tab.fill('#from', '3');
  await tab.fill('#to', '6');
  const times =
      await tab.$$eval('#picture text.time', (ts) => ts.map((t) => parseFloat(t.textContent)));
  check(
      times.length > 2 && times.every((t) => t >= 3 && t <= 6),
      `the window holds ${times.join(' ')}`);
  await tab.click('#zoomin');
  check(
      (await tab.inputValue('#from')) === '3.75' && (await tab.inputValue('#to')) === '5.25',
      `zooming in keeps the window's middle: ${await tab.inputValue('#from')}-${
          await tab.inputValue('#to')}`);

  // Save: the author's own file with only the changed value.
  let saved = await saveBytes(tab);
  check(
      saved.name === 'Marovane.ini' && saved.bytes === typed.replace('Delay=400', 'Delay=1000'),
      'the saved file is the dropped one, byte for byte, but for the new delay');
  const dump = execFileSync(settingsTool, ['dump', saved.file], {encoding: 'utf8'});
  check(
      dump.includes('NotchValue/Delay = 1000') && dump.includes('FirstPanelValue/OutputIndex = 40'),
      'the saved file reads back as the page showed it');

  // A file with notes, comments, unknown lines, LF line ends: all kept.
  const noted =
      '; the cab of the 1000 series\n# by an author\n[NotchValue]\nPowerIndex = 20  ; slot 20\n' +
      'Delay=300\nMyOwnKey=whatever\n\n[Extra]\nx=1\n';
  await drop(tab, ['Cab.ini', noted]);
  await tab.waitForFunction(
      () => document.querySelector('#source').textContent.includes('Cab.ini'));
  await tab.fill('#row4', '250');
  saved = await saveBytes(tab);
  check(
      saved.name === 'Cab.ini' && saved.bytes === noted.replace('Delay=300', 'Delay=250'),
      `a file with notes is saved with its notes and only the value changed: ${
          JSON.stringify(saved.bytes)}`);

  // Boxes, picture and saved file agree on odd numbers: "1e9" reads as 1,
  // "0.5" as 0, "2147483648" past 32 bits.
  for (const [text, value] of [['1e9', 1], ['0.5', 0], ['2147483648', -2147483648]]) {
    await tab.fill('#row4', text);
    const box = await tab.inputValue('#row4'), says = await tab.textContent('#row4s');
    saved = await saveBytes(tab);
    const read = execFileSync(settingsTool, ['dump', saved.file], {encoding: 'utf8'});
    const lag = await words();
    check(
        box === text && says.includes(`reads ${value}`) &&
            read.includes(`NotchValue/Delay = ${value}`) &&
            (value < 0 ||
             lag.includes(`power notch: power handle -> slot 20: ${value ? '0.001' : '0'}`)),
        `"${text}": the box keeps it and says the module reads ${value} (${
            says}); the file holds it; the words use it`);
  }

  // A file far too large: refused with a message, and the page still works.
  const huge = Buffer.alloc(5 * 1024 * 1024, 'a=1\r\n').toString('latin1');
  await drop(tab, ['Huge.ini', huge]);
  await tab.waitForFunction(
      () => document.querySelector('#status').textContent.includes('nothing was read'));
  check(
      (await tab.textContent('#source')).includes('Cab.ini'),
      'a 5 MB file is refused, the file shown stays');
  await tab.fill('#row4', '750');
  check(
      (await words()).includes('power notch: power handle -> slot 20: 0.75'),
      'the page still works after it');

  // The module failing (its memory run out, say): the page says so and
  // starts it again with the values shown, without a reload.
  const said = await tab.evaluate(() => {
    window.page.m._mv_run = () => {
      throw new Error('memory access out of bounds');
    };
    document.getElementById('row4').dispatchEvent(new Event('input', {bubbles: true}));
    return document.getElementById('status').textContent;
  });
  check(said.includes('The module stopped'), `a failing module is said to have stopped: ${said}`);
  await tab.waitForFunction(
      () => document.getElementById('status').textContent.includes('frames run'));
  await tab.fill('#row4', '500');
  check(
      (await words()).includes('power notch: power handle -> slot 20: 0.5'),
      'and the page works again, on the same values');
  problems.splice(
      0, problems.length, ...problems.filter((p) => !p.includes('memory access out of bounds')));

  // A relay pair on one input slot shares one source.
  await tab.click('#defaults');
  for (const [row, value] of [[6, '1'], [7, '101'], [11, '1'], [12, '102']])
    await tab.fill(`#row${row}`, value);
  check(
      (await tab.$$('#inputs select')).length === 1 &&
          (await tab.textContent('#inputs'))
              .includes('read by the first relay and the second relay: one source for both'),
      'two relays on one slot: one source, said so');

  // Text as the author sees it: an input's value, else the element's text.
  const shown = (tab, selector) => tab.$eval(
      selector, (e) => (e.tagName === 'INPUT' ? e.value : e.textContent).replace(/\s+/g, ' '));

  // Text the author sees, outside the picture (whose words are the picture
  // library's) and the language switch (which speaks every language), that
  // is not in `language`: in English, any Japanese character; in Japanese,
  // a text with none that is not made only of what is never translated (key
  // and section names, file names, numbers, units, signs). The page's
  // title, the elements' texts and their accessible names and titles.
  const strays = (on, language) => on.evaluate((language) => {
    const japanese = /[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]/;
    const kept = new Set(['ms', 's', 'Marovane']);
    for (const row of window.page.rows) kept.add(row.name).add(`[${row.section}]`);
    const untranslated = (text) =>
        text.split(/[\s:;,()=\u2192\u2212+-]+/)
            .every((w) => !w || kept.has(w) || /^[\d.]+$/.test(w) || /\.ini$/.test(w));
    const foreign =
        language === 'ja' ? (t) => !japanese.test(t) && !untranslated(t) : (t) => japanese.test(t);
    const found = [document.title].filter(foreign);
    const skip = (e) => e.closest('svg, #language, script, style');
    const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let n = walk.nextNode(); n; n = walk.nextNode()) {
      const text = n.textContent.trim();
      if (text && !skip(n.parentElement) && foreign(text)) found.push(text);
    }
    for (const e of document.body.querySelectorAll('[aria-label], [title]')) {
      if (skip(e)) continue;
      for (const a of ['aria-label', 'title']) {
        const text = e.getAttribute(a);
        if (text && foreign(text)) found.push(`${a} ${text}`);
      }
    }
    return found;
  }, language);

  // The language: the first of the browser's that a table has, else
  // English.
  const chosen = await tab.evaluate(
      () => [[['fr-FR', 'ja-JP'], 'ja'], [['en-GB', 'ja'], 'en'], [['fr', 'de'], 'en'],
             [['JA_jp'], 'ja'], [[], 'en']]
                .filter(
                    ([wanted, code]) => chooseLanguage(window.page.languages, wanted) !== code));
  check(
      chosen.length === 0, `the browser's languages choose the page's (${JSON.stringify(chosen)})`);
  await tab.context().close();

  // A Japanese browser: Japanese from the first word, a file's findings and
  // the channels in words too.
  const ja = await open({width: 1440, height: 900}, jaBrowser);
  check(
      await ja.evaluate(
          () => navigator.languages[0].startsWith('ja') && document.documentElement.lang === 'ja' &&
              document.getElementById('lang').value === 'ja'),
      'a Japanese browser opens the page in Japanese');
  await drop(ja, ['Marovane.ini', typed]);
  await ja.waitForFunction(
      () =>
          document.querySelector('#source').textContent.includes('Marovane.ini を表示しています'));
  const jaFinding =
      'Marovane.ini:6: エラー: [NotchValue] の不明なキー「PowrIndex」は無視されます。' +
      'PowerIndex のつもりでしょうか。';
  const enFinding =
      'Marovane.ini:6: error: unknown key \'PowrIndex\' in [NotchValue] is ignored; ' +
      'did you mean PowerIndex?';
  check(
      (await ja.textContent('#findings')).includes(jaFinding),
      'the dropped file\'s findings are the settings check\'s, in Japanese');
  check(
      (await ja.textContent('#words'))
              .includes(
                  '力行ノッチ: 力行ハンドル → スロット 51: 0.4-0.5 s 遅れて表示、100 ms ごとに更新') &&
          (await ja.textContent('#words'))
              .includes(
                  '第 1 リレー: スロット 7 → スロット 40: 0.5-0.8 s 遅れて表示、300 ms ごとに更新'),
      'the channels in words, in Japanese');
  const labels =
      async () => [await ja.textContent('legend'), await ja.textContent('label[for=length]'),
                   await ja.textContent('#row0h'), await ja.textContent('#save'),
                   await ja.textContent('#inputs')]
                      .join(' | ');
  check(
      (await labels())
          .startsWith(
              '設定ファイル | 実行時間 | パネルのスロット、0 から 255（それ以外: オフ）。既定値の 999 ' +
              'のように、スロットが一つでもオフならチャンネル全体がオフになります。 | ' +
              '変更を加えた Marovane.ini を保存 | ' +
              '入力スロット 7（第 1 リレーが読みます）'),
      `the labels and help texts, in Japanese: ${await labels()}`);
  let stray = await strays(ja, 'ja');
  check(stray.length === 0, `nothing else is left in English (${stray.join(' | ')})`);

  // The author types a value the module reads otherwise, and drops a file
  // far too large; then switches to English, and back.
  await ja.fill('#row4', '1e9');
  check(
      (await ja.textContent('#row4s')) === 'モジュールは 1 と読みます。',
      'what the module reads of a box, in Japanese');
  const savedJa = await saveBytes(ja);
  await drop(ja, ['Huge.ini', huge]);
  await ja.waitForFunction(
      () => document.querySelector('#notice').textContent.includes('何も読み込んでいません'));
  const shownIn = async () => ({
    notice: await shown(ja, '#notice'),
    source: await shown(ja, '#source'),
    findings: await shown(ja, '#findings'),
    reads: await shown(ja, '#row4s'),
    box: await ja.inputValue('#row4'),
    heading: await ja.textContent('#picture svg text'),
    lang: await ja.evaluate(() => document.documentElement.lang),
  });
  await ja.selectOption('#lang', 'en');
  let now = await shownIn();
  check(
      now.lang === 'en' && now.box === '1e9' && now.reads === 'the module reads 1' &&
          now.source ===
              'Showing Marovane.ini. One value differs from it: [NotchValue] Delay 400 \u2192 1. ' +
                  'Not saved yet.' &&
          now.findings.includes(enFinding) && now.heading === 'Marovane.ini, with 1 change' &&
          now.notice.startsWith(
              'Huge.ini is 5,242,880 bytes (5 MiB), and the page reads settings files of up to ' +
              '1,048,576 bytes (1 MiB)') &&
          now.notice.includes('Still showing Marovane.ini.'),
      `the switch says everything in English at once, the file and values kept: ${
          JSON.stringify(now)}`);
  stray = await strays(ja, 'en');
  check(stray.length === 0, `no Japanese is left (${stray.join(' | ')})`);
  await ja.selectOption('#lang', 'ja');
  now = await shownIn();
  check(
      now.lang === 'ja' && now.box === '1e9' && now.reads === 'モジュールは 1 と読みます。' &&
          now.source ===
              'Marovane.ini を表示しています。変えた値が 1 つあります: [NotchValue] Delay 400 \u2192 1。' +
                  'まだ保存していません。' &&
          now.findings.includes(jaFinding) && now.heading === 'Marovane.ini（変更 1 件）' &&
          now.notice.startsWith('Huge.ini は 5,242,880 バイト（5 MiB）あります。') &&
          now.notice.includes('表示は「Marovane.ini」のままです。'),
      `and back in Japanese: ${JSON.stringify(now)}`);
  stray = await strays(ja, 'ja');
  check(stray.length === 0, `nothing is left in English (${stray.join(' | ')})`);
  const savedAgain = await saveBytes(ja);
  check(
      savedAgain.name === 'Marovane.ini' && savedAgain.bytes === savedJa.bytes &&
          savedJa.bytes === typed.replace('Delay=400', 'Delay=1'),
      'Save writes the same file after the switch');
  await ja.context().close();

  // The table. Each case drops its file (name, then text, or a size to fill
  // with a line that the module ignores), does what the author does, then
  // checks the text shown (selector, text it holds; "!" first: must not
  // hold), and Save: the bytes written, or "refused" when Save must write
  // nothing and say why at the top. `ja` is what it shows in Japanese, where
  // it says more than numbers.
  const cab = '; the author\'s cab\r\n[NotchValue]\r\n  PowerIndex   =  51      ; power lamp\r\n' +
      'Delay=250 // ms\r\n';
  const relays = '[FirstPanelValue]\r\nInputIndex=1\r\nOutputIndex=101\r\n' +
      '[SecondPanelValue]\r\nInputIndex=1\r\nOutputIndex=102\r\n';
  const sectioned = '[NotchValue]\r\nPowerIndex=51\r\n\r\n# speedometer relays\r\n' +
      '[FirstPanelValue]\r\nInputIndex=1\r\nOutputIndex=101\r\n';
  const keeps = '[FirstPanelValue]\r\nInputIndex=1\r\nOutputIndex=101\r\nSaveDataNumber=4\r\n' +
      '[SecondPanelValue]\r\nInputIndex=1\r\nOutputIndex=102\r\nSaveDataNumber=5\r\n';
  // Notes after values of every kind an author writes, in an LF file.
  const notes = '[NotchValue]\nPowerIndex = 51 # power lamp\nDelay\t=\t250\t; ms\n' +
      'Interval=100// every 100 ms\n';
  const utf16 = (text) => Buffer.from('\ufeff' + text, 'utf16le');
  const jaNotes = '[NotchValue]\r\nPowerIndex=51 ; \u529b\u884c\u30e9\u30f3\u30d7\r\n';
  const bom = Buffer.from('\ufeff[NotchValue]\r\nPowerIndex=51 ; \u30e1\u30e2\r\n');
  const lfOnly = '[NotchValue]\nPowerIndex=51 ; lamp\n';
  const mebibyte = (() => {
    const head = '[NotchValue]\r\nPowerIndex=51\r\nDelay=250\r\n';
    return head + ';'.repeat(1048576 - head.length);
  })();
  // A case's `times`: the window the picture must draw, in seconds, from
  // its first to its last.
  // A case's `marked`: per slot, 'dips' when its panel marks the step-backs,
  // exactly the frames where the run's trace shows the slot dip for one
  // frame, and its legend names the markers; 'none' when it marks nothing
  // and the trace shows no dip.
  const cases = [
    {
      name: 'a keep count that steps back beside one that does not',
      ja: [
        [
          '#words',
          '第 1 リレー: スロット 1 → スロット 101: 0.75-1.05 s 遅れて表示、300 ms ごとに更新'
        ],
        [
          '#words .foresight',
          'スロット 101 は、スロット 1 が変わり続けている間、約 300 ms ごとに、1 フレームだけ古い値に戻り' +
              'ます（SaveDataNumber=5 にすると起きません）。'
        ],
        ['!#words', 'スロット 102 は'],
        ['#row8h', '数によっては、運転台の表示が 1 フレームだけ古い値に戻ります'],
      ],
      file: ['keeps.ini', keeps],
      shows: [
        ['#words', 'first relay: slot 1 -> slot 101: 0.75-1.05 s late, updates every 300 ms'],
        [
          '#words .foresight',
          'slot 101 steps back to an older value for one frame, about every 300 ms while slot 1 ' +
              'keeps changing (SaveDataNumber=5 avoids it)'
        ],
        ['!#words', 'slot 102 steps back'],
        ['#row8h', 'some counts make the cab step back to an older value for a frame'],
      ],
      marked: {101: 'dips', 102: 'none'},
      saved: keeps
    },
    {
      name: 'the keep count that steps back typed as 5',
      ja: [['!#words', '古い値に戻ります']],
      file: ['keeps.ini', keeps],
      act: (tab) => tab.fill('#row8', '5'),
      shows: [['!#words', 'steps back']],
      marked: {101: 'none', 102: 'none'},
      saved: keeps.replace('SaveDataNumber=4', 'SaveDataNumber=5')
    },
    {
      name: 'two relays on slot 1',
      ja: [
        ['#inputs', '入力スロット 1（第 1 リレーと第 2 リレーが読みます。両方に共通の入力です）'],
        ['!#inputs', '999']
      ],
      file: ['relays.ini', relays],
      shows: [
        [
          '#inputs',
          'input slot 1, read by the first relay and the second relay: one source for both'
        ],
        ['#picture', 'slot 1 (input)'], ['!#inputs', '999']
      ],
      saved: relays
    },
    {
      name: 'the first relay\'s InputIndex typed as 5',
      ja: [
        ['#inputs', '入力スロット 5（第 1 リレーが読みます）'],
        ['#inputs', '入力スロット 1（第 2 リレーが読みます）'],
        ['!#inputs', '両方に共通の入力です'], ['#words', 'スロット 5 → スロット 101']
      ],
      file: ['relays.ini', relays],
      act: (tab) => tab.fill('#row6', '5'),
      shows: [
        ['#inputs', 'input slot 5, read by the first relay'],
        ['#inputs', 'input slot 1, read by the second relay'], ['!#inputs', 'one source for both'],
        ['#picture', 'slot 5 (input)'], ['#words', 'slot 5 -> slot 101']
      ],
      saved: relays.replace('InputIndex=1', 'InputIndex=5')
    },
    {
      name: 'a file whose first relay reads slot 7',
      ja: [['#inputs', '入力スロット 7（第 1 リレーが読みます）'], ['!#inputs', '第 2 リレー']],
      file: ['seven.ini', '[FirstPanelValue]\r\nInputIndex=7\r\nOutputIndex=40\r\n'],
      shows: [
        ['#inputs', 'input slot 7, read by the first relay'], ['!#inputs', 'second relay'],
        ['!#inputs', '999'], ['#picture', 'slot 7 (input)']
      ]
    },
    {
      name: 'a relay reading the power notch\'s slot follows it, with no shape of its own',
      ja: [
        [
          '#inputs',
          '入力スロット 51（第 1 リレーが読みます。力行ノッチが書き込むスロットなので、' +
              'リレーはその値に従います）'
        ],
        ['!#inputs', '始めの値']
      ],
      file: [
        'follows.ini',
        '[NotchValue]\r\nPowerIndex=51\r\n[FirstPanelValue]\r\n' +
            'InputIndex=51\r\nOutputIndex=40\r\n'
      ],
      shows: [
        ['#inputs', 'input slot 51, read by the first relay: the power notch writes it'],
        ['!#inputs', 'value from'], ['#words', 'slot 51 -> slot 40'],
        // The relay's input is drawn as the notch it follows, never as a
        // ramp to 100 that it does not read.
        ['!#picture', '100']
      ],
    },
    {
      name: 'values with notes after them, changed',
      ja: [
        [
          '#source',
          '変えた値が 2 個あります: [NotchValue] PowerIndex 51 \u2192 61 と [NotchValue] Delay 250 \u2192 260。'
        ],
        ['#source', 'まだ保存していません。'], ['#words', 'スロット 61: 0.26']
      ],
      file: ['Cab.ini', cab],
      act: async (tab) => {
        await tab.fill('#row0', '61');
        await tab.fill('#row4', '260');
      },
      shows: [
        ['#source', '[NotchValue] PowerIndex 51 \u2192 61'], ['#source', 'Not saved yet'],
        ['#words', 'slot 61: 0.26']
      ],
      saved: cab.replace('=  51 ', '=  61 ').replace('250 //', '260 //')
    },
    {
      name: 'a fine step: + beside the delay, then the arrow key in its box',
      ja: [['#row4', '270'], ['#words', 'スロット 51: 0.27']],
      file: ['Cab.ini', cab],
      act: async (tab) => {
        await tab.click('#row4 + button.step');
        await tab.focus('#row4');
        await tab.keyboard.press('ArrowUp');
      },
      shows: [['#row4', '270'], ['#words', 'slot 51: 0.27']],
      saved: cab.replace('250 //', '270 //')
    },
    {
      name: 'a missing key goes after its section\'s last key line',
      file: ['sectioned.ini', sectioned],
      act: (tab) => tab.fill('#row1', '3'),
      saved: sectioned.replace('PowerIndex=51\r\n', 'PowerIndex=51\r\nPowerSaveDataNumber=3\r\n')
    },
    {
      name: 'a 20 MB file is refused at the top',
      ja: [
        [
          '#status',
          'big20.ini は 20,971,520 バイト（20 MiB）あります。このページで読み込める設定ファイルは ' +
              '1,048,576 バイト（1 MiB）までです'
        ],
        ['#status', '何も読み込んでいません。表示は「author.ini」のままです。'],
        ['#source', 'author.ini を表示しています'], ['#file', 'author.ini'], ['!#file', 'big20']
      ],
      file: ['author.ini', cab],
      act: (tab) => tab.setInputFiles('#file', bigFile('big20.ini', 20 * 1048576)),
      shows: [
        [
          '#status',
          'big20.ini is 20,971,520 bytes (20 MiB), and the page reads settings files of up to ' +
              '1,048,576 bytes (1 MiB)'
        ],
        ['#status', 'nothing was read. Still showing author.ini.'],
        ['#source', 'Showing author.ini'], ['#picture svg text', 'author.ini'],
        ['#file', 'author.ini'], ['!#file', 'big20']
      ],
      inView: '#notice',
      saved: cab
    },
    {
      name: 'a 1.5 MB file is refused in exact bytes',
      ja: [['#status', 'big.ini は 1,500,000 バイト（1.4 MiB）あります。']],
      file: ['author.ini', cab],
      act: (tab) => drop(tab, ['big.ini', 1500000]),
      shows: [['#status', 'big.ini is 1,500,000 bytes (1.4 MiB)']],
      inView: '#notice'
    },
    {
      name: 'a file of exactly 1 MiB is read, and not saved one digit longer',
      ja: [
        ['#source', 'full.ini を表示しています'], ['#words', 'スロット 51: 1-1.15 s 遅れて表示']
      ],
      file: ['full.ini', mebibyte],
      act: (tab) => tab.fill('#row4', '1000'),
      shows: [['#source', 'Showing full.ini'], ['#words', 'slot 51: 1-1.15 s late']],
      saved: 'refused'
    },
    {
      name: 'a slider moved: the picture stays in view, the channel\'s panel shown',
      ja: [['#row4', '300'], ['#words', 'スロット 51: 0.3']],
      file: ['Cab.ini', cab],
      act: async (tab) => {
        await tab.focus('#row4r');
        for (let i = 0; i < 5; ++i) await tab.keyboard.press('ArrowRight');
      },
      shows: [['#row4', '300'], ['#words', 'slot 51: 0.3']],
      inView: '#picture g.panel rect'
    },
    {
      name: 'notes after values with #, a tab and //, in an LF file, changed',
      file: ['notes.ini', notes],
      act: async (tab) => {
        await tab.fill('#row0', '61');
        await tab.fill('#row4', '260');
        await tab.fill('#row5', '120');
      },
      shows: [['#saves', 'Save downloads your file'], ['#saves', 'beside the module\'s DLL']],
      ja: [['#saves', 'ダウンロードします'], ['#saves', 'DLL と同じフォルダー']],
      saved: '[NotchValue]\nPowerIndex = 61 # power lamp\nDelay\t=\t260\t; ms\n' +
          'Interval=120// every 100 ms\n'
    },
    {
      name: 'a UTF-16 file with Japanese notes stays UTF-16, its mark and notes kept',
      file: ['utf16.ini', utf16(jaNotes)],
      act: (tab) => tab.fill('#row0', '61'),
      shows: [['#words', 'slot 61']],
      saved: utf16(jaNotes.replace('=51', '=61')).toString('latin1')
    },
    {
      name: 'a UTF-8 file keeps its byte-order mark',
      file: ['bom.ini', bom],
      act: (tab) => tab.fill('#row0', '61'),
      saved: bom.toString('latin1').replace('=51', '=61')
    },
    {
      name: 'a missing section goes at the end with the file\'s LF and unpadded keys',
      file: ['lf.ini', lfOnly],
      act: async (tab) => {
        await tab.fill('#row6', '1');
        await tab.fill('#row7', '101');
      },
      saved: lfOnly + '[FirstPanelValue]\nInputIndex=1\nOutputIndex=101\n'
    },
    {
      name: 'the defaults: Save downloads a new file, and says where to put it',
      file: ['author.ini', cab],
      act: (tab) => tab.click('#defaults'),
      shows: [
        ['#saves', 'Save downloads a new Marovane.ini'], ['#saves', 'beside Marovane.dll'],
        ['!#file', 'author.ini']
      ],
      ja: [['#saves', 'ダウンロードします'], ['#saves', 'Marovane.dll と同じフォルダー']],
    },
    {
      name: 'a file one byte over 1 MiB is refused, not said as the limit',
      ja: [['#status', 'big.ini は 1,048,577 バイト（1 MiB 強）あります。']],
      file: ['author.ini', cab],
      act: (tab) => drop(tab, ['big.ini', 1048577]),
      shows: [['#status', 'big.ini is 1,048,577 bytes (just over 1 MiB), and the page reads']],
      inView: '#notice'
    },
    {
      name: 'two files dropped one after the other, the first slow: the last is shown',
      ja: [['#source', 'second.ini を表示しています'], ['#row0', '22'], ['#file', 'second.ini']],
      file: ['author.ini', cab],
      act: (tab) => dropInPage(
          tab,
          [
            {name: 'first.ini', text: '[NotchValue]\r\nPowerIndex=11\r\n', slow: 400},
            {name: 'second.ini', text: '[NotchValue]\r\nPowerIndex=22\r\n'}
          ]),
      shows: [
        ['#source', 'Showing second.ini'], ['#row0', '22'], ['#picture svg text', 'second.ini'],
        ['#file', 'second.ini'], ['!#file', 'first']
      ],
    },
    {
      name: 'the file shown, edited and chosen again, is read again',
      ja: [['#source', 'mine.ini を表示しています'], ['#row0', '22'], ['#words', 'スロット 22']],
      file: ['author.ini', cab],
      act: chooseEdited,
      shows: [['#source', 'Showing mine.ini'], ['#row0', '22'], ['#words', 'slot 22']],
    },
    {
      name: 'a file gone since it was chosen is said at the top, the file shown kept',
      ja: [
        [
          '#notice',
          'gone.ini を読み込めません（選んだ場所にもうありません）。何も読み込んでいません。' +
              '表示は「author.ini」のままです。'
        ],
        ['#source', 'author.ini を表示しています']
      ],
      file: ['author.ini', cab],
      act: (tab) => dropInPage(tab, [{name: 'gone.ini', fails: 'NotFoundError'}]),
      shows: [
        [
          '#notice',
          'gone.ini cannot be read (it is no longer where it was chosen): nothing was read. ' +
              'Still showing author.ini'
        ],
        ['#source', 'Showing author.ini'], ['#file', 'author.ini']
      ],
      inView: '#notice',
      saved: cab
    },
    {
      name: 'a long file name wraps in its pane',
      ja: [['#save', 'an_author_s_very_long_settings_file_name']],
      file: ['an_author_s_very_long_settings_file_name_for_the_1000_series_express_v2.ini', cab],
      shows: [['#save', 'an_author_s_very_long_settings_file_name']],
    },
    {
      name: 'a shape\'s start typed as no number: said beside the start, not the end',
      ja: [['#tstart0s', '時刻が秒数になっていません'], ['!#tend0s', '秒数']],
      file: ['relays.ini', relays],
      act: async (tab) => {
        await tab.fill('#tstart0', 'soon');
        await tab.selectOption('#mode0', 'steps');
        await tab.fill('#count0', 'four');
      },
      shows: [
        ['#tstart0s', 'a time is not a number of seconds'], ['!#tend0s', 'number'],
        ['#count0s', 'reads 1']
      ],
    },
    {
      name: 'a window typed back to front is drawn',
      file: ['Cab.ini', cab],
      act: async (tab) => {
        await tab.fill('#from', '8');
        await tab.fill('#to', '3');
      },
      times: [3, 8],
    },
    {
      name: 'zooming in on a window as narrow as zooming makes it leaves it',
      file: ['Cab.ini', cab],
      act: async (tab) => {
        await tab.fill('#from', '5');
        await tab.fill('#to', '5.2');
        await tab.click('#zoomin');
      },
      times: [5, 5.2],
    },
    {
      name: 'a pasted list of 4,000 unreadable notch steps: the first five said, the rest counted',
      ja: [
        ['#powerReads', '「x4」を読めません'], ['!#powerReads', '「x5」'],
        ['#powerReads', 'ほかにも 3995 個の組を読み飛ばしています。']
      ],
      file: ['Cab.ini', cab],
      act: (tab) => tab.fill('#power', Array.from({length: 4000}, (_, i) => `x${i}`).join(' ')),
      shows: [
        ['#powerReads', 'cannot read "x4"'], ['!#powerReads', '"x5"'],
        ['#powerReads', '3995 more parts are left out as well']
      ],
    },
  ];

  // Per panel of the picture, by the slot it shows: the times (ms) of its
  // markers and whether its legend names them; and the frames at which the
  // run's trace shows each slot dip for one frame (a value between two
  // frames of the same other value: the sources here are sampled some
  // hundred ms apart, so only a step back does that).
  const marks = (tab) => tab.evaluate(() => {
    const panels = {};
    for (const g of document.querySelectorAll('#picture g.panel')) {
      const texts = [...g.querySelectorAll('text')].map((t) => t.textContent);
      const shown = texts.find((t) => t.endsWith('(shown)'));
      if (!shown) continue;
      panels[shown.split(' ')[1]] = {
        legend: texts.includes('steps back to an older value'),
        times: [...g.querySelectorAll('path.steps-back title')].map(
            (t) => Math.round(parseFloat(t.textContent.replace('steps back at ', '')) * 1000)),
      };
    }
    const [header, ...rows] = window.page.bridge.trace().trim().split('\n');
    const columns = header.split(',');
    const dips = {};
    for (const slot of Object.keys(panels)) {
      const k = columns.indexOf(`slot_${slot}`);
      const v = rows.map((r) => Number(r.split(',')[k]));
      dips[slot] = rows.map((r) => Number(r.split(',')[0]))
                       .filter(
                           (t, i) => i > 0 && i + 1 < v.length && v[i - 1] === v[i + 1] &&
                               v[i] !== v[i - 1]);
    }
    return {panels, dips};
  });

  // Every text of the picture inside its right edge, as the browser draws it.
  const cut = (tab) => tab.$$eval('#picture svg', ([svg]) => {
    const right = svg.getBoundingClientRect().right;
    return [...svg.querySelectorAll('text')]
        .filter((t) => t.getBoundingClientRect().right > right + 0.5)
        .map((t) => t.textContent);
  });
  const phoneSize = {width: 390, height: 844}, desktopSize = {width: 1440, height: 900};
  // The three runs of the table side by side, each case in a fresh page.
  await Promise.all([
    ['phone', phoneSize, 'en'], ['desktop', desktopSize, 'en'],
    ['phone in Japanese', phoneSize, 'ja']
  ].map(async ([size, viewport, language]) => {
    for (const c of cases) {
      const at = await open(viewport, language === 'ja' ? jaBrowser : browser);
      const what = `${size}, ${c.name}`;
      await drop(at, c.file);
      await at.waitForFunction(
          (showing) => document.querySelector('#source').textContent.includes(showing),
          language === 'ja' ? `${c.file[0]} を表示しています` : `Showing ${c.file[0]}`);
      if (c.act) await c.act(at);
      for (const [where, text] of (language === 'ja' ? c.ja : c.shows) || []) {
        const not = where.startsWith('!'), got = await shown(at, where.replace('!', ''));
        check(
            got.includes(text) !== not,
            `${what}: ${where} ${not ? 'does not hold' : 'holds'} "${text}" (${
                got.slice(0, 300)})`);
      }
      // The markers are found by the picture's English legends.
      if (c.marked && language === 'en') {
        const {panels, dips} = await marks(at);
        for (const [slot, expected] of Object.entries(c.marked)) {
          const p = panels[slot] || {legend: false, times: []}, d = dips[slot] || [];
          const ok = expected === 'dips' ?
              p.legend && d.length > 0 && p.times.join(' ') === d.join(' ') :
              !p.legend && p.times.length === 0 && d.length === 0;
          check(
              ok,
              `${what}: slot ${slot} is marked at ${p.times.join(' ') || 'no frame'}${
                  p.legend ? ', with a legend' : ''}; it dips at ${d.join(' ') || 'no frame'}`);
        }
      }
      if (c.times) {
        // The times at the plot's two edges, from the first and last labels
        // of its time axis.
        const [first, last] = c.times;
        const drawn = await at.evaluate(() => {
          const g = document.querySelector('#picture g.panel');
          if (!g) return null;
          const rect = g.querySelector('rect[stroke=\'#999\']');
          const labels = [...g.querySelectorAll('text.time')].map(
              (t) => [Number(t.getAttribute('x')), parseFloat(t.textContent)]);
          if (!rect || labels.length < 2) return null;
          const [[xa, ta], [xb, tb]] = [labels[0], labels.at(-1)];
          const time = (x) => ta + ((tb - ta) * (x - xa)) / (xb - xa);
          const left = Number(rect.getAttribute('x'));
          return {
            from: time(left),
            to: time(left + Number(rect.getAttribute('width'))),
            lines: g.querySelectorAll('path.shown').length,
          };
        });
        const near = (t, want) => Math.abs(t - want) <= 0.05 * (last - first) + 0.02;
        check(
            drawn && drawn.lines > 0 && near(drawn.from, first) && near(drawn.to, last),
            `${what}: the window ${first}-${last} s is drawn (${JSON.stringify(drawn)})`);
      }
      // Nothing runs past the screen's right edge or widens the controls'
      // pane, whatever the file's name.
      const wide = await at.evaluate(() => {
        const controls = document.getElementById('controls');
        return [...document.querySelectorAll('body *')]
            .filter((e) => e.getBoundingClientRect().right > innerWidth + 0.5)
            .map((e) => `${e.tagName.toLowerCase()}#${e.id}`)
            .concat(
                controls.scrollWidth > controls.clientWidth ? ['#controls scrolls sideways'] : [])
            .slice(0, 5);
      });
      check(wide.length === 0, `${what}: everything fits the screen's width (${wide.join(', ')})`);
      if (c.inView) {
        const box = await at.$eval(c.inView, (e) => {
          const r = e.getBoundingClientRect();
          return {top: r.top, bottom: r.bottom, height: innerHeight};
        });
        check(
            box.bottom > box.top && box.top >= 0 && box.bottom <= box.height,
            `${what}: ${c.inView} is on the screen (${Math.round(box.top)}-${
                Math.round(box.bottom)} of ${box.height})`);
      }
      if (language === 'ja') {
        const left = await strays(at, 'ja');
        check(left.length === 0, `${what}: nothing is left in English (${left.join(' | ')})`);
      }
      const outside = await cut(at);
      check(
          outside.length === 0,
          `${what}: no text of the picture runs past its edge (${outside.join('; ')})`);
      if (c.saved === 'refused') {
        const [download] = await Promise.all(
            [at.waitForEvent('download', {timeout: 1500}).catch(() => null), at.click('#save')]);
        const said = await shown(at, '#notice');
        check(
            !download &&
                said.includes(
                    language === 'ja' ?
                        'full.ini を保存しませんでした。変更を加えると 1,048,577 バイト（1 MiB 強）' :
                        'full.ini was not saved: with your changes it would be 1,048,577 bytes ' +
                            '(just over 1 MiB), more than the 1,048,576 bytes (1 MiB)'),
            `${what}: Save writes nothing and says why (${said})`);
      } else if (c.saved) {
        const saved = await saveBytes(at);
        check(
            saved.bytes === c.saved,
            `${what}: Save writes ${JSON.stringify(saved.bytes.slice(0, 200))}`);
      }
      await at.context().close();
    }
  }));

  if (screenshot) {
    const fresh = await open({width: 1280, height: 800});
    await fresh.screenshot({path: screenshot});
  }
  check(problems.length === 0, `no script error and no request (${problems.join('; ')})`);
  await browser.close();
  await jaBrowser.close();
  fs.rmSync(work, {recursive: true, force: true});
  process.exit(failed ? 1 : 0);
})().catch((e) => {
  console.log('FAILED: ' + e.stack);
  process.exit(1);
});
