// The preview page: controls for every setting and for what the driver and
// the cab do, and the module's own code (MarovaneModule, compiled from C++)
// doing the rest: reading and checking the settings file, reading what is
// typed into a box as the module reads a value, running the frames, drawing
// the picture the stand draws, and writing the file back.
"use strict";

const LONGEST_RUN_S = 600;
const KIND = { slot: 0, keep: 1, delay: 2, interval: 3 };
const SLIDER = { [KIND.delay]: 5000, [KIND.interval]: 2000 };
const HELP = {
  [KIND.slot]: "panel slot, 0 to 255; any other value (999) turns the channel off",
  [KIND.keep]: "changes kept in the channel's queue; -1 keeps all",
  [KIND.delay]: "how late a change shows, in milliseconds",
  [KIND.interval]: "how often the source is sampled, in milliseconds; 0 or less: every frame",
};
const INT32_MIN = -2147483648, INT32_MAX = 2147483647;

const $ = (id) => document.getElementById(id);

function escape(text) {
  return text.replace(/[&<>"]/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" })[c]);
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
      problems.push(`cannot read "${part}": write seconds=notch, such as 2=1`);
      continue;
    }
    const notch = Number(m[2]);
    if (notch < INT32_MIN || notch > INT32_MAX) {
      problems.push(`notch ${m[2]} lies beyond 32 bits, which no handle gives`);
      continue;
    }
    steps.push([Math.round(parseFloat(m[1]) * 1000), notch]);
  }
  steps.sort((a, b) => a[0] - b[0]);
  return { steps, problems };
}

// The value a step list holds at time t (0 before its first step): the last
// step at or before t, found by halving.
function stepAt(steps, t) {
  let lo = 0, hi = steps.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (steps[mid][0] <= t) lo = mid + 1; else hi = mid;
  }
  return lo === 0 ? 0 : steps[lo - 1][1];
}

function relaySource(shape, t) {
  const { mode, from, to, start, end, count } = shape;
  if (t <= start) return from;
  if (t >= end) return to;
  const f = (t - start) / (end - start);
  if (mode === "ramp") return Math.round(from + (to - from) * f);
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
  return index === 0
    ? { mode: "ramp", from: 0, to: 100, start: length * 50, end: length * 500, count: 5 }
    : { mode: "steps", from: 0, to: 100, start: length * 100, end: length * 700, count: 4 };
}

class Page {
  constructor(factory, module) {
    this.factory = factory;
    this.attach(module);
    this.heading = "";
    this.file = null;        // { name, bytes } of the file read, if any
    this.example = false;    // the file read is the worked example
    this.edited = {};        // controls the author has typed into
    this.shapes = new Map(); // input slot -> its shape
    this.buildSettings();
    this.wire();
    this.loadBytes("Marovane.ini of the power-and-brake example", hexBytes(EXAMPLE_INI), true);
  }

  attach(module) {
    this.m = module;
    this.preview = module._mv_new();
    this.framePeriod = module._mv_frame_period();  // ms, as the tools draw frames
    this.largestFile = module._mv_largest_file();  // bytes; a settings file is a few hundred
  }

  call(name, ...args) { return this.m["_mv_" + name](this.preview, ...args); }
  text(pointer) { return this.m.UTF8ToString(pointer); }
  describe() { return JSON.parse(this.text(this.call("describe"))); }

  withString(text, use) {
    const length = this.m.lengthBytesUTF8(text) + 1;
    const pointer = this.m._malloc(length);
    this.m.stringToUTF8(text, pointer, length);
    try { return use(pointer); } finally { this.m._free(pointer); }
  }

  // How the module reads `text` as a value in the file.
  readValue(text) { return this.withString(text, (p) => JSON.parse(this.text(this.call("read_value", p)))); }

  // Runs `work` on the module; if the module fails (its memory ran out, say),
  // says so and starts it again with the values it had, without a reload.
  guard(work) {
    try {
      return work();
    } catch (e) {
      $("status").innerHTML = `<span class="problem">The module stopped (${escape(String(e.message || e))}); ` +
        `it is being started again with your values.</span>`;
      this.restart();
      return undefined;
    }
  }

  restart() {
    const values = this.rows ? this.rows.map((r, i) => $(`row${i}`).value) : [];
    this.factory().then((module) => {
      this.attach(module);
      if (this.file) this.readFile();
      values.forEach((text, i) => this.setRow(i, text));
      this.redraw();
    }).catch((e) => { $("status").textContent = `The module cannot start again: ${e.message}; reload the page.`; });
  }

  // A box for every setting with its unit and what it is, and a slider too
  // for delays and intervals.
  buildSettings() {
    const d = this.describe();
    this.rows = d.rows;
    const box = $("settings");
    box.textContent = "";
    let fieldset = null;
    d.rows.forEach((row, i) => {
      if (!fieldset || fieldset.dataset.section !== row.section) {
        fieldset = document.createElement("fieldset");
        fieldset.dataset.section = row.section;
        fieldset.innerHTML = `<legend>[${row.section}]</legend>`;
        box.appendChild(fieldset);
      }
      const line = document.createElement("div");
      line.className = "row";
      const id = `row${i}`, timed = row.kind in SLIDER;
      line.innerHTML = `<label for="${id}" title="${HELP[row.kind]}">${row.name}</label>` +
        `<input type="text" inputmode="numeric" id="${id}" value="${row.value}" aria-describedby="${id}h ${id}s">` +
        (timed ? `<span class="unit">ms</span><input type="range" id="${id}r" min="0" max="${SLIDER[row.kind]}" ` +
                 `step="10" value="${row.value}" aria-label="${row.section} ${row.name}, milliseconds">` : "") +
        `<span class="reads" id="${id}s"></span><span class="help" id="${id}h">${HELP[row.kind]}` +
        (timed ? `; the slider reaches ${SLIDER[row.kind]} ms, the box any value` : "") + `</span>`;
      fieldset.appendChild(line);
    });
  }

  // A box's text read as the module reads it, into the module; the box keeps
  // the text, and says what the module reads when that differs from it.
  setRow(i, text) {
    const row = this.rows[i];
    const r = this.readValue(text);
    let value = r.value, says = "";
    if (r.empty) {
      value = row.default;
      says = `empty: the module keeps the value it holds, ${value}`;
    } else if (!r.digits) {
      says = "holds no number: the module reads 0";
    } else if (r.wrapped) {
      says = `beyond 32 bits: the module reads ${value}`;
    } else if (r.rest || String(value) !== text.trim()) {
      says = `the module reads ${value}`;
    }
    if (row.kind === KIND.slot && (value < 0 || value > 255)) {
      says += (says ? "; " : "") + "outside 0 to 255: this channel is off";
    }
    this.call("set", i, value);
    $(`row${i}s`).textContent = says;
    const slider = $(`row${i}r`);
    if (slider) slider.value = Math.min(Math.max(value, 0), SLIDER[row.kind]);
    return value;
  }

  // The boxes from the values the module holds.
  showValues() {
    this.describe().rows.forEach((row, i) => {
      $(`row${i}`).value = row.value;
      $(`row${i}s`).textContent = "";
      const slider = $(`row${i}r`);
      if (slider) slider.value = Math.min(Math.max(row.value, 0), SLIDER[row.kind]);
    });
  }

  // One shape control per input slot the relays read: two relays on one
  // slot share one source, as they do on the cab's panel.
  buildInputs(channels) {
    const relays = channels.filter((c) => c.relay);
    const slots = [];
    relays.forEach((c) => {
      if (!c.on) return;
      const slot = this.rows[c.input].value;
      const entry = slots.find((s) => s.slot === slot);
      if (entry) entry.readers.push(c.name); else slots.push({ slot, readers: [c.name] });
    });
    const key = JSON.stringify(slots);
    if (key === this.inputsKey) return;
    this.inputsKey = key;
    const box = $("inputs");
    box.textContent = "";
    if (!slots.length) {
      box.innerHTML = `<div class="help">no relay is on: give a relay an InputIndex and an OutputIndex ` +
        `from 0 to 255 to shape its input here</div>`;
    }
    slots.forEach(({ slot, readers }, k) => {
      if (!this.shapes.has(slot)) this.shapes.set(slot, defaultShape(this.shapes.size % 2, this.length()));
      const s = this.shapes.get(slot);
      const div = document.createElement("div");
      div.innerHTML = `<div style="margin-top:6px"><b>input slot ${slot}</b>, read by the ` +
        `${readers.join(" and the ")}${readers.length > 1 ? ": one source for both" : ""}</div>` +
        `<div class="row"><label for="mode${k}">shape</label><select id="mode${k}">` +
        `<option value="ramp">ramp</option><option value="steps">steps</option></select>` +
        `<label for="count${k}" style="flex-basis:auto">steps</label>` +
        `<input type="text" inputmode="numeric" id="count${k}" style="width:50px"></div>` +
        `<div class="row"><label for="vfrom${k}">value from</label><input type="text" id="vfrom${k}">` +
        `<span class="reads" id="vfrom${k}s"></span></div>` +
        `<div class="row"><label for="vto${k}">value to</label><input type="text" id="vto${k}">` +
        `<span class="reads" id="vto${k}s"></span></div>` +
        `<div class="row"><label for="tstart${k}">from</label><input type="text" id="tstart${k}" inputmode="decimal">` +
        `<span class="unit">s</span></div>` +
        `<div class="row"><label for="tend${k}">to</label><input type="text" id="tend${k}" inputmode="decimal">` +
        `<span class="unit">s</span><span class="reads" id="tend${k}s"></span></div>`;
      div.dataset.slot = slot;
      box.appendChild(div);
      $(`mode${k}`).value = s.mode;
      $(`count${k}`).value = s.count;
      $(`count${k}`).disabled = s.mode === "ramp";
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
      $(`count${k}`).disabled = s.mode === "ramp";
      s.count = Math.min(1000, Math.max(1, parseInt($(`count${k}`).value, 10) || 1));
      for (const [key, id] of [["from", `vfrom${k}`], ["to", `vto${k}`]]) {
        const text = $(id).value, r = this.readValue(text);
        s[key] = r.value;
        $(id + "s").textContent = !r.digits ? "holds no number: 0" : r.wrapped ? `beyond 32 bits: reads ${r.value}`
          : String(r.value) !== text.trim() ? `reads ${r.value}` : "";
      }
      const seconds = (id) => { const v = Number($(id).value); return Number.isFinite(v) ? v : NaN; };
      const start = seconds(`tstart${k}`), end = seconds(`tend${k}`);
      s.start = Math.round((Number.isNaN(start) ? 0 : start) * 1000);
      s.end = Math.max(s.start + 1, Math.round((Number.isNaN(end) ? 0 : end) * 1000));
      $(`tend${k}s`).textContent = Number.isNaN(start) || Number.isNaN(end) ? "a time is not a number of seconds" : "";
    });
  }

  wire() {
    $("settings").addEventListener("input", (e) => {
      const m = /^row(\d+)(r?)$/.exec(e.target.id);
      if (!m) return;
      const i = Number(m[1]);
      this.guard(() => {
        if (m[2]) {
          $(`row${i}`).value = e.target.value;
          this.setRow(i, e.target.value);
        } else {
          this.setRow(i, e.target.value);
        }
      });
      this.redraw();
    });
    $("length").addEventListener("input", () => {
      // The driver's defaults follow the run's length until typed into.
      const notches = defaultNotches(this.length());
      if (!this.edited.power) $("power").value = notches.power;
      if (!this.edited.brake) $("brake").value = notches.brake;
      if (!this.edited.inputs) {
        let k = 0;
        for (const slot of this.shapes.keys()) this.shapes.set(slot, defaultShape(k++ % 2, this.length()));
        this.inputsKey = null;
      }
      this.redraw();
    });
    for (const id of ["power", "brake"]) {
      $(id).addEventListener("input", () => { this.edited[id] = true; this.redraw(); });
    }
    for (const id of ["from", "to"]) $(id).addEventListener("input", () => this.redraw());
    $("inputs").addEventListener("input", () => { this.edited.inputs = true; this.redraw(); });
    $("whole").addEventListener("click", () => { $("from").value = ""; $("to").value = ""; this.redraw(); });
    $("zoomin").addEventListener("click", () => this.zoom(0.5));
    $("zoomout").addEventListener("click", () => this.zoom(2));
    $("picture").addEventListener("click", (e) => this.centreOn(e));
    $("file").addEventListener("change", (e) => { if (e.target.files[0]) this.load(e.target.files[0]); });
    const drop = $("drop");
    drop.addEventListener("dragover", (e) => { e.preventDefault(); drop.classList.add("over"); });
    drop.addEventListener("dragleave", () => drop.classList.remove("over"));
    drop.addEventListener("drop", (e) => {
      e.preventDefault();
      drop.classList.remove("over");
      if (e.dataTransfer.files[0]) this.load(e.dataTransfer.files[0]);
    });
    $("save").addEventListener("click", () => this.save());
    $("defaults").addEventListener("click", () => {
      this.guard(() => this.call("forget_ini"));
      this.file = null;
      this.example = false;
      this.heading = "the defaults";
      this.showValues();
      this.showSource();
      this.redraw();
    });
    const notches = defaultNotches(this.length());
    $("power").value = notches.power;
    $("brake").value = notches.brake;
  }

  // The window shown: [from, to] in seconds, the whole run when open.
  window() {
    const length = this.length();
    const from = Number.parseFloat($("from").value), to = Number.parseFloat($("to").value);
    return [Number.isNaN(from) ? 0 : Math.max(0, from), Number.isNaN(to) ? length : Math.min(length, to)];
  }

  setWindow(middle, half) {
    const length = this.length();
    half = Math.min(length / 2, Math.max(0.25, half));
    middle = Math.min(length - half, Math.max(half, middle));
    const step = half >= 1 ? 0.1 : 0.01;  // round times, not 295.32
    const round = (t) => +(Math.round(t / step) * step).toFixed(2);
    $("from").value = round(middle - half);
    $("to").value = round(middle + half);
    this.redraw();
  }

  zoom(factor) {
    const [from, to] = this.window();
    this.setWindow((from + to) / 2, ((to - from) * factor) / 2);
  }

  // A click on the picture: the window's middle moves to the time clicked.
  centreOn(e) {
    const svg = $("picture").querySelector("svg");
    const rect = svg && svg.querySelector("rect[stroke='#999']");
    if (!rect) return;
    const box = rect.getBoundingClientRect();
    if (e.clientX < box.left || e.clientX > box.right) return;
    const [from, to] = this.window();
    this.setWindow(from + ((e.clientX - box.left) / box.width) * (to - from), (to - from) / 2);
  }

  // The file held, read by the module over the defaults; false when it
  // refuses it. The bytes are copied into the module, and freed right after.
  readFile() {
    const bytes = this.file.bytes;
    const data = this.m._malloc(bytes.length + 1);
    try {
      this.m.HEAPU8.set(bytes, data);
      return this.withString(this.file.name, (name) => this.call("read_ini", data, bytes.length, name));
    } finally {
      this.m._free(data);
    }
  }

  // An author's file, read by the module's own reader over the defaults.
  async load(file) {
    if (file.size > this.largestFile) {
      $("status").innerHTML = `<span class="problem">${escape(file.name)} is ${(file.size / 1048576).toFixed(1)} MB: ` +
        `a settings file is a few hundred bytes, and the page reads files up to 1 MB; nothing was read.</span>`;
      return;
    }
    this.loadBytes(file.name, new Uint8Array(await file.arrayBuffer()), false);
  }

  // The worked example is read as a file, then kept as values only: Save
  // writes a new file from them, as for the defaults.
  loadBytes(name, bytes, example) {
    this.file = { name, bytes };
    this.heading = name;
    const read = this.guard(() => this.readFile());
    if (read === false) {
      $("status").innerHTML = `<span class="problem">${escape(name)} is larger than 1 MB; nothing was read.</span>`;
      this.file = null;
      return;
    }
    this.example = example;
    if (example) {
      this.guard(() => this.call("detach_ini"));
      this.file = null;
    }
    this.showValues();
    this.showSource();
    this.showFileFindings();
    this.redraw();
  }

  showSource() {
    $("source").innerHTML = this.example
      ? `Showing the worked example <b>examples/power-and-brake/Marovane.ini</b>: the power and brake notch ` +
        `indicators. Drop your own file, or start from the defaults.`
      : this.file ? `Showing <b>${escape(this.file.name)}</b>.`
      : `Showing the defaults: every channel is off until a slot is set.`;
    $("saves").textContent = this.file
      ? "Save writes your file back with only the values you changed: comments, other lines, order, " +
        "line ends and encoding stay as they are."
      : "Save writes a new Marovane.ini with these values, as the module creates one.";
    $("save").textContent = this.file ? `Save ${this.file.name} with your changes` : "Save a new Marovane.ini";
  }

  // The file's findings: made once, when the file is read.
  showFileFindings() {
    if (!this.file) {
      this.fileFindingsHtml = "";
      return;
    }
    const d = this.describe();
    const lines = d.fileFindings.map((f) => finding(d.file, f));
    if (!d.fileFindings.some((f) => f.severity !== "note")) {
      lines.push(`<div class="clean">${escape(d.file)}: no error or warning</div>`);
    }
    this.fileFindingsHtml = lines.join("");
  }

  save() {
    const bytes = this.guard(() => {
      const size = this.m._malloc(4);
      const pointer = this.call("file", size);
      const out = this.m.HEAPU8.slice(pointer, pointer + this.m.HEAP32[size >> 2]);
      this.m._free(size);
      return out;
    });
    if (!bytes) return;
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = this.file ? this.file.name : "Marovane.ini";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }

  length() {
    const typed = Number($("length").value);
    let length = Number.isFinite(typed) ? typed : 20;
    let says = Number.isFinite(typed) ? "" : "not a number of seconds: runs 20 s";
    if (length > LONGEST_RUN_S) { length = LONGEST_RUN_S; says = `runs ${LONGEST_RUN_S} s, the longest run`; }
    if (length < 1) { length = 1; says = "runs 1 s, the shortest run"; }
    $("lengthReads").textContent = says;
    return length;
  }

  // The run, the words and the picture, all from the module's code.
  redraw() {
    this.guard(() => this.draw());
  }

  draw() {
    const started = performance.now();
    const d = this.describe();
    this.buildInputs(d.channels);
    this.readInputs();
    const length = this.length();
    const frames = Math.floor((length * 1000) / this.framePeriod) + 1;
    const power = parseSteps($("power").value), brake = parseSteps($("brake").value);
    $("powerReads").textContent = power.problems.join("; ");
    $("brakeReads").textContent = brake.problems.join("; ");
    const source = (relay) => {
      const c = d.channels[relay];
      return c.on ? this.shapes.get(this.rows[c.input].value) : null;
    };
    const inputs = [source(2), source(3)];
    const arrays = ["times", "power", "brake", "input1", "input2"].map(() => this.m._malloc(frames * 4));
    const heap = this.m.HEAP32;
    for (let i = 0; i < frames; ++i) {
      const t = i * this.framePeriod;
      heap[(arrays[0] >> 2) + i] = t;
      heap[(arrays[1] >> 2) + i] = stepAt(power.steps, t);
      heap[(arrays[2] >> 2) + i] = stepAt(brake.steps, t);
      heap[(arrays[3] >> 2) + i] = inputs[0] ? relaySource(inputs[0], t) : 0;
      heap[(arrays[4] >> 2) + i] = inputs[1] ? relaySource(inputs[1], t) : 0;
    }
    this.call("run", frames, ...arrays);
    arrays.forEach((a) => this.m._free(a));

    const [from, to] = this.window();
    const open = $("from").value === "" && $("to").value === "";
    // As wide as the view, so the text stays readable on any screen.
    const width = Math.max(280, $("picture").clientWidth || 600);
    const svg = this.withString(this.heading, (heading) =>
      this.text(this.call("svg", heading, open ? NaN : from * 1000, open ? NaN : to * 1000, width)));
    $("picture").innerHTML = svg;
    const words = d.channels.map((c) => `${c.name}: ${c.words}`).join("; ");
    $("picture").setAttribute("aria-label", `${this.heading}, ${from}-${to} s: ${words}`);
    const title = document.createElementNS("http://www.w3.org/2000/svg", "title");
    title.textContent = `${this.heading}: ${words}`;
    $("picture").querySelector("svg")?.prepend(title);

    $("words").innerHTML = d.channels.map((c) =>
      `<div class="channel"><b>${c.name}</b>: ${escape(c.words)}</div>`).join("");
    const lines = this.file && this.fileFindingsHtml ? [this.fileFindingsHtml] : [];
    const now = d.findings.filter((f) => f.severity !== "error");
    if (now.length) lines.push(`<div>For the values now:</div>`, ...now.map((f) => finding("", f)));
    $("findings").innerHTML = lines.join("");
    $("status").textContent = `${frames} frames run and drawn in ${(performance.now() - started).toFixed(1)} ms`;
  }
}

function finding(file, f) {
  const where = file ? `${file}:${f.line ? f.line + ":" : ""} ` : "";
  const kind = f.severity || (f.error ? "error" : "warning");
  return `<div class="${kind}">${escape(where)}${kind}: ${escape(f.message)}</div>`;
}

MarovaneModule().then((module) => { window.page = new Page(MarovaneModule, module); })
  .catch((e) => { $("status").textContent = `The preview cannot start in this browser: ${e.message}`; });
