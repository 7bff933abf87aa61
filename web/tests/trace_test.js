// The WebAssembly build against the native module, frame by frame: the two
// examples, and random settings with random driving, run by the native stand
// (Marovane.so loaded as a host loads it) and by the page's code compiled to
// WebAssembly must give the same trace, every column of every frame.
//   node trace_test.js MODULE.js STAND MAROVANE.so EXAMPLES_DIR
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const {ModuleBridge} = require(path.join(__dirname, '..', 'module_bridge.js'));

const [wasmScript, stand, native, examples] = process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'marovane-web-'));
let failed = 0;

function csv(text) {
  const [header, ...rows] = text.trim().split('\n');
  return {columns: header.split(','), rows: rows.map((r) => r.split(',').map(Number))};
}

// The native trace of a scenario, through the stand.
function nativeTrace(settings, scenario) {
  const ini = path.join(work, 'Marovane.ini'), txt = path.join(work, 'scenario.txt');
  const out = path.join(work, 'native.csv');
  fs.writeFileSync(ini, settings);
  fs.writeFileSync(txt, scenario);
  execFileSync(stand, ['--settings', ini, '--trace', out, native, txt], {stdio: 'pipe'});
  return csv(fs.readFileSync(out, 'utf8'));
}

// A preview that has read these settings, handed to `use`.
function withSettings(m, settings, use) {
  const bridge = new ModuleBridge(m);
  try {
    bridge.readFile('Marovane.ini', Buffer.from(settings));
    return use(bridge);
  } finally {
    bridge.close();
  }
}

// What the module makes of the settings, as the page shows it.
function describe(m, settings) { return withSettings(m, settings, (bridge) => bridge.describe()); }

// The same frames through the WebAssembly build: settings read from the file's
// bytes, the handles and relay inputs per frame as the stand put them.
function wasmTrace(m, settings, frames) {
  return withSettings(m, settings, (bridge) => {
    bridge.run(frames);
    return csv(bridge.trace());
  });
}

// Every column but the reverser, which the page does not drive (no display
// shows it; the native examples close the doors and set it).
function compare(what, mine, theirs) {
  for (const column of mine.columns.filter((c) => c !== 'reverser')) {
    const c = theirs.columns.indexOf(column);
    if (c < 0) return fail(`${what}: the native trace has no column ${column}`);
    const k = mine.columns.indexOf(column);
    if (mine.rows.length !== theirs.rows.length)
      return fail(`${what}: ${mine.rows.length} frames, native ${theirs.rows.length}`);
    for (let i = 0; i < mine.rows.length; ++i) {
      if (mine.rows[i][k] !== theirs.rows[i][c]) {
        return fail(`${what}: frame ${i} (time ${mine.rows[i][0]}): ${column} is ${
            mine.rows[i][k]}, natively ${theirs.rows[i][c]}`);
      }
    }
  }
  console.log(`${what}: ${mine.rows.length} frames alike in ${mine.columns.length} columns`);
}

function fail(message) {
  console.log('FAILED: ' + message);
  failed++;
}

// Per frame: the handles from the trace's command, and each relay's input
// slot as the trace shows it (only other components write these slots in the
// examples).
function framesOf(trace, settings, m) {
  const d = describe(m, settings);
  const column = (name) => trace.columns.indexOf(name);
  const inputOf = (relay) => {
    const c = d.channels[relay];
    return c.on ? column('slot_' + c.inputSlot) : -1;
  };
  const take = (c) => trace.rows.map((r) => (c < 0 ? 0 : r[c]));
  return {
    times: take(column('time')),
    power: take(column('power')),
    brake: take(column('brake')),
    input1: take(inputOf(2)),
    input2: take(inputOf(3)),
  };
}

// A random settings file and driving, the same for both builds, a frame
// every `period` ms.
function randomCase(seed, period) {
  let state = seed;
  const next = () => (state = (Math.imul(state, 1103515245) + 12345) >>> 0) / 2 ** 32;
  const pick = (values) => values[Math.floor(next() * values.length)];
  const slots = [10, 11, 12, 13, 20, 999, -1];
  const delays = [-100, 0, 16, 150, 400, 750, 1500];
  const intervals = [-1, 0, 50, 100, 150, 333];
  const keeps = [-1, 0, 1, 2, 6];
  const ini = '[NotchValue]\r\n' +
      `PowerIndex=${pick(slots)}\r\nBrakeIndex=${pick(slots)}\r\nDelay=${pick(delays)}\r\n` +
      `Interval=${pick(intervals)}\r\nPowerSaveDataNumber=${pick(keeps)}\r\nBrakeSaveDataNumber=${
                  pick(keeps)}\r\n` +
      ['FirstPanelValue', 'SecondPanelValue']
          .map(
              (s) => `[${s}]\r\nInputIndex=${pick(slots)}\r\nOutputIndex=${pick(slots)}\r\nDelay=${
                         pick(delays)}\r\n` +
                  `Interval=${pick(intervals)}\r\nSaveDataNumber=${pick(keeps)}\r\n`)
          .join('');
  const end = 6000, frames = {times: [], power: [], brake: [], input1: [], input2: []};
  const d = {power: 0, brake: 0, input1: 0, input2: 0};
  let scenario = `call SetPower 0\ncall SetBrake 0\ncall Initialize 0\n`;
  for (let t = 0; t <= end; t += period) {
    for (const key of ['power', 'brake', 'input1', 'input2']) {
      if (next() < 0.03) {
        d[key] = key.startsWith('input') ? Math.floor(next() * 200) - 100 : Math.floor(next() * 6);
        scenario += key === 'power' ? `at ${t} call SetPower ${d.power}\n` :
            key === 'brake' ? `at ${t} call SetBrake ${d.brake}\n` :
                              '';
      }
    }
    frames.times.push(t);
    frames.power.push(d.power);
    frames.brake.push(d.brake);
    frames.input1.push(d.input1);
    frames.input2.push(d.input2);
  }
  return {ini, frames, scenario};
}

require(path.resolve(wasmScript))().then((m) => {
  for (const example of fs.readdirSync(examples).sort()) {
    const dir = path.join(examples, example);
    const settings = fs.readFileSync(path.join(dir, 'Marovane.ini'), 'utf8');
    const theirs = nativeTrace(settings, fs.readFileSync(path.join(dir, 'scenario.txt'), 'utf8'));
    compare(example, wasmTrace(m, settings, framesOf(theirs, settings, m)), theirs);
  }
  // The frame period the page runs its frames on.
  const period = m._mv_frame_period();
  for (let seed = 1; seed <= 12; ++seed) {
    const c = randomCase(seed, period);
    // Each relay's input slot is what the page drives: the stand writes the
    // page's values into the slots the read settings name, before each
    // frame; but for a slot that a channel writes, which the page leaves to
    // that channel.
    const d = describe(m, c.ini);
    let scenario = c.scenario;
    const lines = c.frames.times.map(() => []);
    [2, 3].forEach((relay, k) => {
      const ch = d.channels[relay];
      if (!ch.on || ch.writer !== null) return;
      const slot = ch.inputSlot, values = k === 0 ? c.frames.input1 : c.frames.input2;
      c.frames.times.forEach((t, i) => lines[i].push(`at ${t} panel ${slot} = ${values[i]}\n`));
    });
    scenario += lines.flat().join('') + `frames 0 ${c.frames.times.at(-1)} ${period}\n`;
    compare(`random settings ${seed}`, wasmTrace(m, c.ini, c.frames), nativeTrace(c.ini, scenario));
  }
  fs.rmSync(work, {recursive: true, force: true});
  console.log(failed ? `${failed} failed` : 'the WebAssembly build and the native module agree');
  process.exit(failed ? 1 : 0);
});
