// What a run costs on the preview page, in the system's Chromium: a 600 s
// run (37,501 frames) of the settings given (the worked example when none
// is), its frames run alone (ModuleBridge.run) and run and drawn whole
// (words, picture and all, as a change of a setting does), each repeated
// and given as the median, in frames per ms. A measurement, not a test:
// run it on two builds of the page, one after the other, to compare them.
//   node page_cost.js PREVIEW.html [SETTINGS.ini] [REPEATS]
'use strict';
const fs = require('fs');
const path = require('path');
const {chromium} = require('playwright-core');

const [page, settings, repeats = '41'] = process.argv.slice(2);
const browserPath = process.env.MAROVANE_CHROMIUM || '/usr/bin/chromium';

(async () => {
  const browser = await chromium.launch(
      {executablePath: browserPath, args: ['--no-sandbox', '--disable-gpu', '--no-first-run']});
  const tab = await (await browser.newContext({viewport: {width: 1440, height: 900}})).newPage();
  await tab.goto('file://' + path.resolve(page));
  await tab.waitForFunction(() => window.page !== undefined);
  if (settings) {
    const transfer = await tab.evaluateHandle((text) => {
      const data = new DataTransfer();
      data.items.add(new File([text], 'Marovane.ini', {type: 'text/plain'}));
      return data;
    }, fs.readFileSync(settings, 'latin1'));
    await tab.dispatchEvent('#drop', 'drop', {dataTransfer: transfer});
    await tab.waitForFunction(
        () => document.querySelector('#source').textContent.includes('Marovane.ini'));
  }
  await tab.fill('#length', '600');
  const result = await tab.evaluate((n) => {
    const median = (work) => {
      const ms = [];
      for (let i = 0; i < n; ++i) {
        const started = performance.now();
        work();
        ms.push(performance.now() - started);
      }
      return ms.sort((a, b) => a - b)[n >> 1];
    };
    // The page's own frames for the run shown, as its last draw made them.
    const count = 37501;
    const frames = {};
    for (const c of ['times', 'power', 'brake', 'input1', 'input2'])
      frames[c] = new Int32Array(count);
    const d = window.page.bridge.describe();
    const relays = d.channels.filter((c) => c.relay);
    for (let i = 0; i < count; ++i) {
      const t = i * 16;
      frames.times[i] = t;
      frames.power[i] = Math.floor(t / 2000) % 6;
      frames.brake[i] = Math.floor(t / 3000) % 9;
      // A ramp that keeps changing, on every relay that is on.
      frames.input1[i] = relays[0].on ? Math.floor(t / 90) : 0;
      frames.input2[i] = relays[1].on ? Math.floor(t / 90) : 0;
    }
    return {
      count,
      run: median(() => window.page.bridge.run(frames)),
      draw: median(() => window.page.draw()),
    };
  }, Number(repeats));
  const perMs = (ms) => Math.round(result.count / ms);
  console.log(
      `${path.resolve(page)}, ${settings || 'the worked example'}: ${result.count} frames run in ${
          result.run.toFixed(1)} ms (${perMs(result.run)} a ms), run and drawn in ${
          result.draw.toFixed(1)} ms (${perMs(result.draw)} a ms)`);
  await browser.close();
})().catch((e) => {
  console.log('FAILED: ' + e.stack);
  process.exit(1);
});
