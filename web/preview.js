// The preview page: controls for every setting and for what the driver and
// the cab do, and the module's own code (through ModuleBridge) doing the
// rest: reading and checking the settings file, reading what is typed into
// a box as the module reads a value, running the frames, drawing the
// picture the stand draws, and writing the file back. Its words are in
// TEXT (page_text.js).
'use strict';

const LONGEST_RUN_S = 600;
// Per kind of setting (as the module names the kinds): the fine step of its
// buttons and arrow keys, and how far its slider reaches, if it has one.
const KINDS = {
  slot: {step: 1},
  keep: {step: 1},
  delay: {step: 10, slider: 5000},
  interval: {step: 10, slider: 2000},
};
const INT32_MIN = -2147483648, INT32_MAX = 2147483647;
// A channel's plot, pixels high, where the picture is held at the top of a
// narrow screen: low enough for a panel to show whole beside its title.
const NARROW_PANEL = 100;
const NARROW = window.matchMedia('(max-width: 900px)');

const $ = (id) => document.getElementById(id);

function escape(text) {
  return String(text).replace(
      /[&<>"]/g, (c) => ({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'})[c]);
}

function hexBytes(hex) {
  const bytes = new Uint8Array(hex.length / 2);
  for (let i = 0; i < bytes.length; ++i) bytes[i] = parseInt(hex.substr(2 * i, 2), 16);
  return bytes;
}

// "2=1 4.5=3" -> { steps: [[2000, 1], [4500, 3]] } in time order, with a
// message for each part that cannot be read.
function parseSteps(text) {
  const steps = [], problems = [];
  for (const part of text.split(/[\s,;]+/).filter((p) => p)) {
    const m = /^(-?\d+(?:\.\d+)?)=(-?\d+)$/.exec(part);
    if (!m) {
      problems.push(TEXT.stepUnread(part));
      continue;
    }
    const notch = Number(m[2]);
    if (notch < INT32_MIN || notch > INT32_MAX) {
      problems.push(TEXT.notchBeyond(m[2]));
      continue;
    }
    steps.push([Math.round(parseFloat(m[1]) * 1000), notch]);
  }
  steps.sort((a, b) => a[0] - b[0]);
  return {steps, problems};
}

// The value a step list holds at time t (0 before its first step): the last
// step at or before t, found by halving.
function stepAt(steps, t) {
  let lo = 0, hi = steps.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (steps[mid][0] <= t)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo === 0 ? 0 : steps[lo - 1][1];
}

function relaySource(shape, t) {
  const {mode, from, to, start, end, count} = shape;
  if (t <= start) return from;
  if (t >= end) return to;
  const f = (t - start) / (end - start);
  if (mode === 'ramp') return Math.round(from + (to - from) * f);
  const n = Math.max(1, count);
  return Math.round(from + ((to - from) * Math.floor(f * n + 1e-9)) / n);
}

// The driver's and the cab's defaults, in proportion to the run's length.
function defaultNotches(length) {
  const at = (f) => +(length * f).toFixed(1);
  return {
    power: `${at(0.1)}=1 ${at(0.2)}=3 ${at(0.3)}=5 ${at(0.5)}=2 ${at(0.7)}=0`,
    brake: `0=8 ${at(0.1)}=0 ${at(0.6)}=4 ${at(0.8)}=8`,
  };
}
function defaultShape(index, length) {
  return index === 0 ?
      {mode: 'ramp', from: 0, to: 100, start: length * 50, end: length * 500, count: 5} :
      {mode: 'steps', from: 0, to: 100, start: length * 100, end: length * 700, count: 4};
}

// The page's own words into its HTML: data-text gives an element's text,
// data-label its accessible name.
function fillWords() {
  const word = (key) => (typeof TEXT[key] === 'function' ? TEXT[key](VERSION) : TEXT[key]);
  document.title = TEXT.title(VERSION);
  document.querySelectorAll('[data-text]').forEach((e) => {
    e.textContent = word(e.dataset.text);
  });
  document.querySelectorAll('[data-label]')
      .forEach((e) => e.setAttribute('aria-label', word(e.dataset.label)));
}

// A number box's text moved by `by` steps, kept to the digits it had after
// the point: "2.5" + 0.1 -> "2.6".
function stepped(text, by) {
  const value = Number(text);
  const base = Number.isFinite(value) && text.trim() !== '' ? value : 0;
  const places =
      Math.max((String(by).split('.')[1] || '').length, (text.split('.')[1] || '').length);
  return String(+(base + by).toFixed(places));
}

class Page {
  constructor(factory, module) {
    this.factory = factory;
    this.bridge = new ModuleBridge(module);
    this.heading = '';
    this.name = '';           // what the page shows, as its heading names it
    this.source = null;       // { name, bytes } of the file read, if any
    this.file = null;         // the same, unless it is the worked example
    this.example = false;     // the file read is the worked example
    this.edited = {};         // controls the author has typed into
    this.shapes = new Map();  // input slot -> its shape
    fillWords();
    $('lengthHelp').textContent = TEXT.runHelp(this.bridge.framePeriod);
    this.buildSettings();
    this.wire();
    this.loadBytes(TEXT.exampleName, hexBytes(EXAMPLE_INI), true);
  }

  // The module itself, for a test that stands in for one of its functions.
  get m() { return this.bridge.m; }

  // Runs `work` on the module; if the module fails (its memory ran out, say),
  // says so and starts it again with the values it had, without a reload.
  guard(work) {
    if (this.restarting) return undefined;
    try {
      return work();
    } catch (e) {
      // Nothing run is shown as run until the module runs again.
      $('timing').textContent = '';
      this.notice(escape(TEXT.moduleStopped(String(e.message || e))));
      this.restart();
      return undefined;
    }
  }

  restart() {
    const values = this.rows.map((r, i) => $(`row${i}`).value);
    this.restarting = true;
    this.factory()
        .then((module) => {
          this.restarting = false;
          this.bridge = new ModuleBridge(module);
          if (this.source) this.bridge.readFile(this.source.name, this.source.bytes);
          if (this.example) this.bridge.detachFile();
          values.forEach((text, i) => this.setRow(i, text));
          this.notice(escape(TEXT.moduleRestarted), true);
          this.redraw();
        })
        .catch((e) => this.notice(escape(TEXT.cannotRestart(e.message))));
  }

  // A message at the top of the picture, where the author is looking (the
  // picture's box stays on the screen), until the next thing they do; `done`
  // for good news.
  notice(html, done = false) {
    const box = $('notice');
    box.className = done ? 'done' : '';
    box.innerHTML = html ?
        `<span>${html}</span><button type="button" id="dismiss">${escape(TEXT.dismiss)}</button>` :
        '';
  }

  // A box for every setting with its unit, a fine step either way, what it
  // is, and a slider too for delays and intervals.
  buildSettings() {
    const d = this.bridge.describe();
    // What never changes of a row: its section, name, default and kind.
    this.rows = d.rows.map(
        ({section, name, kind, default: fallback}) => ({section, name, kind, default: fallback}));
    const box = $('settings');
    box.textContent = '';
    let fieldset = null;
    d.rows.forEach((row, i) => {
      if (!fieldset || fieldset.dataset.section !== row.section) {
        fieldset = document.createElement('fieldset');
        fieldset.dataset.section = row.section;
        fieldset.innerHTML = `<legend>[${escape(row.section)}]</legend>`;
        box.appendChild(fieldset);
      }
      const kind = KINDS[row.kind], help = TEXT.kind[row.kind];
      const id = `row${i}`, name = escape(row.name);
      const line = document.createElement('div');
      line.className = 'row';
      const less = escape(TEXT.less(row.name, kind.step));
      const more = escape(TEXT.more(row.name, kind.step));
      // The unit stays beside the box; the slider, when there is one, takes
      // a line of its own.
      const unit = kind.slider ? `<span class="unit">${escape(TEXT.unitMs)}</span>` : '';
      const slider = kind.slider ?
          `<input type="range" id="${id}r" min="0" max="${kind.slider}" step="10" ` +
              `value="${row.value}" ` +
              `aria-label="${escape(TEXT.sliderLabel(row.section, row.name))}">` :
          '';
      line.innerHTML = `<label for="${id}" title="${escape(help)}">${name}</label>` +
          `<span class="number">` +
          `<button type="button" class="step" data-row="${i}" data-by="-1" aria-label="${less}">` +
          `\u2212</button><input type="text" inputmode="numeric" id="${id}" value="${row.value}" ` +
          `aria-describedby="${id}h ${id}s">` +
          `<button type="button" class="step" data-row="${i}" data-by="1" aria-label="${more}">` +
          `+</button>${unit}</span>` + slider + `<span class="reads" id="${id}s"></span>` +
          `<span class="help" id="${id}h">${escape(help)}` +
          (kind.slider ? escape(TEXT.sliderReach(kind.slider)) : '') + `</span>`;
      fieldset.appendChild(line);
    });
  }

  // A box's text read as the module reads it, into the module; the box keeps
  // the text, and says what the module reads when that differs from it.
  setRow(i, text) {
    const row = this.rows[i];
    const r = this.bridge.readValue(text);
    let value = r.value, says = '';
    if (r.empty) {
      value = row.default;
      says = TEXT.readsEmpty(value);
    } else if (!r.digits) {
      says = TEXT.readsNothing;
    } else if (r.wrapped) {
      says = TEXT.readsWrapped(value);
    } else if (r.rest || String(value) !== text.trim()) {
      says = TEXT.readsOther(value);
    }
    if (row.kind === 'slot' && (value < 0 || value > 255))
      says += (says ? '; ' : '') + TEXT.slotOff;
    this.bridge.set(i, value);
    $(`row${i}s`).textContent = says;
    const slider = $(`row${i}r`);
    if (slider) slider.value = Math.min(Math.max(value, 0), KINDS[row.kind].slider);
    return value;
  }

  // The boxes from the values the module holds.
  showValues() {
    this.bridge.describe().rows.forEach((row, i) => {
      $(`row${i}`).value = row.value;
      $(`row${i}s`).textContent = '';
      const slider = $(`row${i}r`);
      if (slider) slider.value = Math.min(Math.max(row.value, 0), KINDS[row.kind].slider);
    });
  }

  // A setting moved by its fine step, `by` steps either way, from the value
  // the module reads in its box.
  stepRow(i, by) {
    const value = this.bridge.readValue($(`row${i}`).value);
    const now = value.empty ? this.rows[i].default : value.value;
    const next = Math.min(INT32_MAX, Math.max(INT32_MIN, now + by * KINDS[this.rows[i].kind].step));
    $(`row${i}`).value = String(next);
    this.changeRow(i, String(next));
  }

  changeRow(i, text) {
    this.notice('');
    this.guard(() => this.setRow(i, text));
    this.redraw();
    this.showPanelOf(i);
  }

  // The picture's panel of the channel a setting belongs to, brought into
  // view inside the picture's box (on a narrow screen it shows a panel or
  // two at a time).
  showPanelOf(i) {
    if (!this.described) return;
    const on = this.described.channels.filter((c) => c.on);
    const k = on.findIndex((c) => c.rows.includes(i));
    const panel = k >= 0 && $('picture').querySelectorAll('g.panel')[k];
    if (!panel) return;
    const view = $('view'), box = view.getBoundingClientRect(), at = panel.getBoundingClientRect();
    const top = box.top + $('status').offsetHeight;
    if (at.top < top)
      view.scrollTop -= top - at.top;
    else if (at.bottom > box.bottom)
      view.scrollTop += Math.min(at.bottom - box.bottom, at.top - top);
  }

  // One shape control per input slot the relays read: two relays on one
  // slot share one source, as they do on the cab's panel.
  buildInputs(channels) {
    const slots = [];
    channels.forEach((c) => {
      if (!c.relay || !c.on) return;
      const entry = slots.find((s) => s.slot === c.inputSlot);
      if (entry)
        entry.readers.push(c.name);
      else
        slots.push({slot: c.inputSlot, readers: [c.name]});
    });
    const key = JSON.stringify(slots);
    if (key === this.inputsKey) return;
    this.inputsKey = key;
    const box = $('inputs');
    box.textContent = '';
    if (!slots.length) box.innerHTML = `<div class="help">${escape(TEXT.noRelay)}</div>`;
    slots.forEach(({slot, readers}, k) => {
      if (!this.shapes.has(slot))
        this.shapes.set(slot, defaultShape(this.shapes.size % 2, this.length()));
      const s = this.shapes.get(slot);
      const div = document.createElement('div');
      const row = (id, label, step, unit = '') =>
          `<div class="row"><label for="${id}${k}">${escape(label)}</label>` +
          `<input type="text" id="${id}${k}" inputmode="decimal" data-step="${step}">` +
          (unit ? `<span class="unit">${escape(unit)}</span>` : '') +
          `<span class="reads" id="${id}${k}s"></span></div>`;
      const mode = `<select id="mode${k}"><option value="ramp">${escape(TEXT.ramp)}</option>` +
          `<option value="steps">${escape(TEXT.stepsShape)}</option></select>`;
      div.innerHTML =
          `<div style="margin-top:6px">${TEXT.inputSlot(slot, readers.map(escape))}</div>` +
          `<div class="row"><label for="mode${k}">${escape(TEXT.shape)}</label>${mode}` +
          `<label for="count${k}" style="flex-basis:auto">${escape(TEXT.stepCount)}</label>` +
          `<input type="text" inputmode="numeric" id="count${k}" style="width:50px" ` +
          `data-step="1"></div>` + row('vfrom', TEXT.valueFrom, 1) + row('vto', TEXT.valueTo, 1) +
          row('tstart', TEXT.timeFrom, 0.1, TEXT.unitS) + row('tend', TEXT.timeTo, 0.1, TEXT.unitS);
      div.dataset.slot = slot;
      box.appendChild(div);
      $(`mode${k}`).value = s.mode;
      $(`count${k}`).value = s.count;
      $(`count${k}`).disabled = s.mode === 'ramp';
      $(`vfrom${k}`).value = s.from;
      $(`vto${k}`).value = s.to;
      $(`tstart${k}`).value = s.start / 1000;
      $(`tend${k}`).value = s.end / 1000;
    });
    this.inputSlots = slots.map((s) => s.slot);
  }

  // The shapes from their controls: values as the module reads panel
  // values, 32-bit; times in seconds.
  readInputs() {
    (this.inputSlots || []).forEach((slot, k) => {
      const s = this.shapes.get(slot);
      s.mode = $(`mode${k}`).value;
      $(`count${k}`).disabled = s.mode === 'ramp';
      s.count = Math.min(1000, Math.max(1, parseInt($(`count${k}`).value, 10) || 1));
      for (const [key, id] of [['from', `vfrom${k}`], ['to', `vto${k}`]]) {
        const text = $(id).value, r = this.bridge.readValue(text);
        s[key] = r.value;
        $(id + 's').textContent = !r.digits ? TEXT.shapeNothing :
            r.wrapped                       ? TEXT.shapeWrapped(r.value) :
            String(r.value) !== text.trim() ? TEXT.shapeOther(r.value) :
                                              '';
      }
      const seconds = (id) => {
        const v = Number($(id).value);
        return Number.isFinite(v) ? v : NaN;
      };
      const start = seconds(`tstart${k}`), end = seconds(`tend${k}`);
      s.start = Math.round((Number.isNaN(start) ? 0 : start) * 1000);
      s.end = Math.max(s.start + 1, Math.round((Number.isNaN(end) ? 0 : end) * 1000));
      $(`tend${k}s`).textContent =
          Number.isNaN(start) || Number.isNaN(end) ? TEXT.timeNotNumber : '';
    });
  }

  wire() {
    const settings = $('settings');
    settings.addEventListener('input', (e) => {
      const m = /^row(\d+)(r?)$/.exec(e.target.id);
      if (!m) return;
      if (m[2]) $(`row${m[1]}`).value = e.target.value;
      this.changeRow(Number(m[1]), e.target.value);
    });
    settings.addEventListener('click', (e) => {
      const button = e.target.closest('button.step');
      if (button) this.stepRow(Number(button.dataset.row), Number(button.dataset.by));
    });
    // The arrow keys step a box by its fine step; with Shift, ten steps.
    document.addEventListener('keydown', (e) => {
      if (e.key !== 'ArrowUp' && e.key !== 'ArrowDown') return;
      const by = (e.key === 'ArrowUp' ? 1 : -1) * (e.shiftKey ? 10 : 1);
      const m = /^row(\d+)$/.exec(e.target.id);
      if (m) {
        e.preventDefault();
        this.stepRow(Number(m[1]), by);
      } else if (e.target.dataset && e.target.dataset.step) {
        e.preventDefault();
        e.target.value = stepped(e.target.value, by * Number(e.target.dataset.step));
        e.target.dispatchEvent(new Event('input', {bubbles: true}));
      }
    });
    $('length').addEventListener('input', () => {
      this.notice('');
      // The driver's defaults follow the run's length until typed into.
      const notches = defaultNotches(this.length());
      if (!this.edited.power) $('power').value = notches.power;
      if (!this.edited.brake) $('brake').value = notches.brake;
      if (!this.edited.inputs) {
        let k = 0;
        for (const slot of this.shapes.keys())
          this.shapes.set(slot, defaultShape(k++ % 2, this.length()));
        this.inputsKey = null;
      }
      this.redraw();
    });
    for (const id of ['power', 'brake']) {
      $(id).addEventListener('input', () => {
        this.edited[id] = true;
        this.notice('');
        this.redraw();
      });
    }
    for (const id of ['from', 'to']) $(id).addEventListener('input', () => this.redraw());
    $('inputs').addEventListener('input', () => {
      this.edited.inputs = true;
      this.notice('');
      this.redraw();
    });
    $('inputs').addEventListener('change', () => {
      this.edited.inputs = true;
      this.redraw();
    });
    $('whole').addEventListener('click', () => {
      $('from').value = '';
      $('to').value = '';
      this.redraw();
    });
    $('zoomin').addEventListener('click', () => this.zoom(0.5));
    $('zoomout').addEventListener('click', () => this.zoom(2));
    $('picture').addEventListener('click', (e) => this.centreOn(e));
    $('notice').addEventListener('click', (e) => {
      if (e.target.id === 'dismiss') this.notice('');
    });
    $('file').addEventListener('change', (e) => {
      if (e.target.files[0]) this.load(e.target.files[0]);
    });
    const drop = $('drop');
    drop.addEventListener('dragover', (e) => {
      e.preventDefault();
      drop.classList.add('over');
    });
    drop.addEventListener('dragleave', () => drop.classList.remove('over'));
    drop.addEventListener('drop', (e) => {
      e.preventDefault();
      drop.classList.remove('over');
      if (e.dataTransfer.files[0]) this.load(e.dataTransfer.files[0]);
    });
    $('save').addEventListener('click', () => this.save());
    $('defaults').addEventListener('click', () => {
      this.notice('');
      this.guard(() => this.bridge.forgetFile());
      this.file = this.source = null;
      $('file').value = '';
      this.example = false;
      this.name = TEXT.defaultsName;
      this.showValues();
      this.showFileFindings();
      this.redraw();
    });
    // A picture as wide as its box: drawn again when the box changes width.
    let width = 0;
    new ResizeObserver(() => {
      const now = $('picture').clientWidth;
      if (now !== width && width !== 0) this.redraw();
      width = now;
    }).observe($('picture'));
    const notches = defaultNotches(this.length());
    $('power').value = notches.power;
    $('brake').value = notches.brake;
  }

  // The window shown: [from, to] in seconds, the whole run when open.
  window() {
    const length = this.length();
    const from = Number.parseFloat($('from').value), to = Number.parseFloat($('to').value);
    return [
      Number.isNaN(from) ? 0 : Math.max(0, from), Number.isNaN(to) ? length : Math.min(length, to)
    ];
  }

  setWindow(middle, half) {
    const length = this.length();
    half = Math.min(length / 2, Math.max(0.25, half));
    middle = Math.min(length - half, Math.max(half, middle));
    const step = half >= 1 ? 0.1 : 0.01;  // round times, not 295.32
    const round = (t) => +(Math.round(t / step) * step).toFixed(2);
    $('from').value = round(middle - half);
    $('to').value = round(middle + half);
    this.redraw();
  }

  zoom(factor) {
    const [from, to] = this.window();
    this.setWindow((from + to) / 2, ((to - from) * factor) / 2);
  }

  // A click on the picture: the window's middle moves to the time clicked.
  centreOn(e) {
    const svg = $('picture').querySelector('svg');
    const rect = svg && svg.querySelector('rect[stroke=\'#999\']');
    if (!rect) return;
    const box = rect.getBoundingClientRect();
    if (e.clientX < box.left || e.clientX > box.right) return;
    const [from, to] = this.window();
    this.setWindow(from + ((e.clientX - box.left) / box.width) * (to - from), (to - from) / 2);
  }

  // An author's file, read by the module's own reader over the defaults;
  // one the page does not read is refused at the top, and the page goes on
  // showing what it showed.
  async load(file) {
    this.notice('');
    // The chooser names no other file than the one shown.
    if ($('file').files[0] !== file) $('file').value = '';
    if (file.size > this.bridge.largestFile) {
      this.refuse(file.name, file.size);
      return;
    }
    this.loadBytes(file.name, new Uint8Array(await file.arrayBuffer()), false);
  }

  refuse(name, size) {
    this.notice(escape(TEXT.tooLarge(name, size, this.bridge.largestFile, this.name)));
    $('file').value = '';  // the chooser names no file the page did not read
  }

  // The worked example is read as a file, then kept as values only: Save
  // writes a new file from them, as for the defaults.
  loadBytes(name, bytes, example) {
    const read = this.guard(() => this.bridge.readFile(name, bytes));
    if (read === false) {
      this.refuse(name, bytes.length);
      return;
    }
    if (read === undefined) return;
    this.source = {name, bytes};
    this.file = example ? null : this.source;
    this.example = example;
    this.name = name;
    if (example) this.guard(() => this.bridge.detachFile());
    this.showValues();
    this.showFileFindings();
    this.redraw();
  }

  // What the page shows, as it is now: the file, the example or the
  // defaults, and the values that differ from them.
  showSource(d) {
    const changes = d.rows.filter((r) => r.value !== r.read)
                        .map((r) => TEXT.change(r.section, r.name, r.read, r.value));
    const base = this.example ? TEXT.showingExample :
        this.file             ? TEXT.showingFile(escape(this.file.name)) :
                                TEXT.showingDefaults;
    $('source').innerHTML = base +
        (changes.length ?
             ` ${escape(TEXT.changes(changes))}` + (this.file ? escape(TEXT.notSaved) : '') :
             '');
    this.heading = changes.length ? TEXT.changedHeading(this.name, changes.length) : this.name;
    $('saves').textContent = this.file ? TEXT.savesFile : TEXT.savesNew;
    $('save').textContent = this.file ? TEXT.saveFile(this.file.name) : TEXT.saveNew;
  }

  // The file's findings: made once, when the file is read.
  showFileFindings() {
    this.fileFindingsHtml = '';
    if (!this.file) return;
    const d = this.bridge.describe();
    const lines = d.fileFindings.map((f) => finding(d.file, f));
    if (!d.fileFindings.some((f) => f.severity !== 'note')) {
      lines.push(`<div class="clean">${escape(TEXT.clean(d.file))}</div>`);
    }
    this.fileFindingsHtml = lines.join('');
  }

  save() {
    this.notice('');
    const file = this.guard(() => this.bridge.file());
    if (!file) return;
    const name = this.file ? this.file.name : 'Marovane.ini';
    if (!file.bytes) {
      this.notice(escape(TEXT.saveTooLarge(name, file.size, this.bridge.largestFile)));
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([file.bytes], {type: 'application/octet-stream'}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }

  length() {
    const typed = Number($('length').value);
    let length = Number.isFinite(typed) ? typed : 20;
    let says = Number.isFinite(typed) ? '' : TEXT.runNotNumber(20);
    if (length > LONGEST_RUN_S) {
      length = LONGEST_RUN_S;
      says = TEXT.runLongest(LONGEST_RUN_S);
    }
    if (length < 1) {
      length = 1;
      says = TEXT.runShortest(1);
    }
    $('lengthReads').textContent = says;
    return length;
  }

  // The run, the words and the picture, all from the module's code.
  redraw() { this.guard(() => this.draw()); }

  draw() {
    const started = performance.now();
    const d = this.bridge.describe();
    this.described = d;
    this.buildInputs(d.channels);
    this.readInputs();
    this.showSource(d);
    const length = this.length(), period = this.bridge.framePeriod;
    const count = Math.floor((length * 1000) / period) + 1;
    const power = parseSteps($('power').value), brake = parseSteps($('brake').value);
    $('powerReads').textContent = power.problems.join('; ');
    $('brakeReads').textContent = brake.problems.join('; ');
    const source = (c) => (c.on ? this.shapes.get(c.inputSlot) : null);
    const [input1, input2] = d.channels.filter((c) => c.relay).map(source);
    const frames = {};
    for (const column of ['times', 'power', 'brake', 'input1', 'input2'])
      frames[column] = new Int32Array(count);
    for (let i = 0; i < count; ++i) {
      const t = i * period;
      frames.times[i] = t;
      frames.power[i] = stepAt(power.steps, t);
      frames.brake[i] = stepAt(brake.steps, t);
      frames.input1[i] = input1 ? relaySource(input1, t) : 0;
      frames.input2[i] = input2 ? relaySource(input2, t) : 0;
    }
    this.bridge.run(frames);

    const [from, to] = this.window();
    const open = $('from').value === '' && $('to').value === '';
    // As wide as the view, so the text stays readable on any screen.
    const width = Math.max(280, $('picture').clientWidth || 600);
    const svg = this.bridge.svg(
        this.heading, open ? NaN : from * 1000, open ? NaN : to * 1000, width,
        NARROW.matches ? NARROW_PANEL : 0);
    $('picture').innerHTML = svg;
    // What each channel does, and what `report` foresees of it.
    const words =
        d.channels.map((c) => `${c.name}: ${c.words}` + (c.foresight ? ` (${c.foresight})` : ''))
            .join('; ');
    $('picture').setAttribute('aria-label', TEXT.pictureLabel(this.heading, from, to, words));
    const title = document.createElementNS('http://www.w3.org/2000/svg', 'title');
    title.textContent = `${this.heading}: ${words}`;
    $('picture').querySelector('svg')?.prepend(title);

    $('words').innerHTML =
        d.channels
            .map(
                (c) => `<div class="channel"><b>${escape(c.name)}</b>: ${escape(c.words)}` +
                    (c.foresight ? `<div class="foresight">${escape(c.foresight)}</div>` : '') +
                    '</div>')
            .join('');
    const lines = this.file && this.fileFindingsHtml ? [this.fileFindingsHtml] : [];
    const now = d.findings.filter((f) => f.severity !== 'error');
    if (now.length)
      lines.push(`<div>${escape(TEXT.valuesNow)}</div>`, ...now.map((f) => finding('', f)));
    $('findings').innerHTML = lines.join('');
    $('timing').textContent = TEXT.timing(count, performance.now() - started);
  }
}

function finding(file, f) {
  const where = file ? `${file}:${f.line ? f.line + ':' : ''} ` : '';
  return `<div class="${f.severity}">${escape(where)}${f.severity}: ${escape(f.message)}</div>`;
}

MarovaneModule()
    .then((module) => {
      window.page = new Page(MarovaneModule, module);
    })
    .catch((e) => {
      $('timing').textContent = TEXT.cannotStart(e.message);
    });
