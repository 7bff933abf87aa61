// The preview page: controls for every setting and for what the driver and
// the cab do, and the module's own code (MarovaneModule, compiled from C++)
// doing the rest: reading and checking the settings file, running the frames,
// drawing the picture the stand draws, and writing the file back.
"use strict";

const FRAME_MS = 16;  // one frame every 16 ms, as a host at 60 frames a second
const KIND = { slot: 0, keep: 1, delay: 2, interval: 3 };
const SLIDER = { [KIND.delay]: 5000, [KIND.interval]: 2000 };

const $ = (id) => document.getElementById(id);

// "2=1 4=3 6.5=0" -> [[2000, 1], [4000, 3], [6500, 0]], in time order.
function parseSteps(text) {
  const steps = [];
  for (const part of text.split(/[\s,;]+/)) {
    const m = /^(-?\d+(?:\.\d+)?)=(-?\d+)$/.exec(part);
    if (m) steps.push([Math.round(parseFloat(m[1]) * 1000), parseInt(m[2], 10)]);
  }
  return steps.sort((a, b) => a[0] - b[0]);
}

// The value a step list holds at time t (0 before its first step).
function stepAt(steps, t) {
  let v = 0;
  for (const [time, value] of steps) {
    if (time > t) break;
    v = value;
  }
  return v;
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

class Page {
  constructor(module) {
    this.m = module;
    this.preview = module._mv_new();
    this.heading = "the defaults";
    this.relays = [
      { mode: "ramp", from: 0, to: 100, start: 1000, end: 10000, count: 5 },
      { mode: "steps", from: 0, to: 100, start: 2000, end: 14000, count: 4 },
    ];
    this.buildSettings();
    this.buildInputs();
    this.wire();
    this.redraw();
  }

  call(name, ...args) { return this.m["_mv_" + name](this.preview, ...args); }
  text(pointer) { return this.m.UTF8ToString(pointer); }
  describe() { return JSON.parse(this.text(this.call("describe"))); }

  // A number box for every setting, and a slider too for delays and intervals.
  buildSettings() {
    const d = this.describe();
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
      const id = `row${i}`;
      line.innerHTML = `<label for="${id}">${row.name}</label>` +
        `<input type="number" id="${id}" step="1" value="${row.value}">`;
      if (row.kind in SLIDER) {
        line.innerHTML += `<input type="range" id="${id}r" min="0" max="${SLIDER[row.kind]}"` +
          ` step="10" value="${row.value}" aria-label="${row.section} ${row.name}">`;
      }
      fieldset.appendChild(line);
    });
  }

  // Numbers into the module, and the controls from what it holds.
  showValues() {
    this.describe().rows.forEach((row, i) => {
      $(`row${i}`).value = row.value;
      const slider = $(`row${i}r`);
      if (slider) slider.value = row.value;
    });
  }

  buildInputs() {
    const box = $("inputs");
    box.textContent = "";
    ["first", "second"].forEach((name, r) => {
      const s = this.relays[r];
      const div = document.createElement("div");
      div.innerHTML = `<div style="margin-top:6px"><b>${name} relay's input slot</b></div>` +
        `<div class="row"><label>shape</label><select id="mode${r}">` +
        `<option value="ramp">ramp</option><option value="steps">steps</option></select>` +
        `<label style="width:auto">steps</label><input type="number" id="count${r}" min="1" max="50"></div>` +
        `<div class="row"><label>value from, to</label><input type="number" id="vfrom${r}">` +
        `<input type="number" id="vto${r}"></div>` +
        `<div class="row"><label>between (s)</label><input type="number" id="tstart${r}" step="0.5">` +
        `<input type="number" id="tend${r}" step="0.5"></div>`;
      box.appendChild(div);
      $(`mode${r}`).value = s.mode;
      $(`count${r}`).value = s.count;
      $(`vfrom${r}`).value = s.from;
      $(`vto${r}`).value = s.to;
      $(`tstart${r}`).value = s.start / 1000;
      $(`tend${r}`).value = s.end / 1000;
    });
  }

  readInputs() {
    this.relays.forEach((s, r) => {
      s.mode = $(`mode${r}`).value;
      s.count = parseInt($(`count${r}`).value, 10) || 1;
      s.from = parseInt($(`vfrom${r}`).value, 10) || 0;
      s.to = parseInt($(`vto${r}`).value, 10) || 0;
      s.start = Math.round((parseFloat($(`tstart${r}`).value) || 0) * 1000);
      s.end = Math.max(s.start + 1, Math.round((parseFloat($(`tend${r}`).value) || 0) * 1000));
    });
  }

  wire() {
    $("settings").addEventListener("input", (e) => {
      const m = /^row(\d+)(r?)$/.exec(e.target.id);
      if (!m) return;
      const value = parseInt(e.target.value, 10);
      if (Number.isNaN(value)) return;
      this.call("set", Number(m[1]), value);
      const other = m[2] ? $(`row${m[1]}`) : $(`row${m[1]}r`);
      if (other) other.value = value;
      this.redraw();
    });
    for (const id of ["length", "power", "brake", "from", "to"]) {
      $(id).addEventListener("input", () => this.redraw());
    }
    $("inputs").addEventListener("input", () => this.redraw());
    $("whole").addEventListener("click", () => { $("from").value = ""; $("to").value = ""; this.redraw(); });
    const zoom = (factor) => {
      const length = this.length();
      const from = parseFloat($("from").value) || 0;
      const to = parseFloat($("to").value) || length;
      const middle = (from + to) / 2, half = Math.max(0.25, ((to - from) * factor) / 2);
      $("from").value = Math.max(0, +(middle - half).toFixed(2));
      $("to").value = Math.min(length, +(middle + half).toFixed(2));
      this.redraw();
    };
    $("zoomin").addEventListener("click", () => zoom(0.5));
    $("zoomout").addEventListener("click", () => zoom(2));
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
      this.m._mv_delete(this.preview);
      this.preview = this.m._mv_new();
      this.heading = "the defaults";
      this.showValues();
      this.redraw();
    });
  }

  // An author's file, read by the module's own reader over the defaults.
  async load(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const data = this.m._malloc(bytes.length + 1);
    const nameLength = this.m.lengthBytesUTF8(file.name) + 1;
    const name = this.m._malloc(nameLength);
    this.m.HEAPU8.set(bytes, data);
    this.m.stringToUTF8(file.name, name, nameLength);
    this.call("read_ini", data, bytes.length, name);
    this.m._free(data);
    this.m._free(name);
    this.heading = file.name;
    this.showValues();
    this.redraw();
  }

  // The file for the values now, byte for byte as the module writes it.
  save() {
    const size = this.m._malloc(4);
    const pointer = this.call("file", size);
    const bytes = this.m.HEAPU8.slice(pointer, pointer + this.m.HEAP32[size >> 2]);
    this.m._free(size);
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = "Marovane.ini";
    document.body.appendChild(link);
    link.click();
    link.remove();
  }

  length() { return Math.min(600, Math.max(1, parseFloat($("length").value) || 20)); }

  // The run, the words and the picture, all from the module's code.
  redraw() {
    const started = performance.now();
    this.readInputs();
    const frames = Math.floor((this.length() * 1000) / FRAME_MS) + 1;
    const power = parseSteps($("power").value), brake = parseSteps($("brake").value);
    const arrays = ["times", "power", "brake", "input1", "input2"].map(() => this.m._malloc(frames * 4));
    const heap = this.m.HEAP32;
    for (let i = 0; i < frames; ++i) {
      const t = i * FRAME_MS;
      heap[(arrays[0] >> 2) + i] = t;
      heap[(arrays[1] >> 2) + i] = stepAt(power, t);
      heap[(arrays[2] >> 2) + i] = stepAt(brake, t);
      heap[(arrays[3] >> 2) + i] = relaySource(this.relays[0], t);
      heap[(arrays[4] >> 2) + i] = relaySource(this.relays[1], t);
    }
    this.call("run", frames, ...arrays);
    arrays.forEach((a) => this.m._free(a));

    const from = parseFloat($("from").value), to = parseFloat($("to").value);
    const headingLength = this.m.lengthBytesUTF8(this.heading) + 1;
    const heading = this.m._malloc(headingLength);
    this.m.stringToUTF8(this.heading, heading, headingLength);
    // As wide as the view: the window zooms.
    const width = Math.max(600, $("picture").clientWidth - 2);
    const svg = this.text(this.call("svg", heading, Number.isNaN(from) ? NaN : from * 1000,
                                    Number.isNaN(to) ? NaN : to * 1000, width));
    this.m._free(heading);
    $("picture").innerHTML = svg;

    const d = this.describe();
    $("words").innerHTML = d.channels.map((c) =>
      `<div class="channel"><b>${c.name}</b>: ${escape(c.words)}</div>`).join("");
    const lines = [];
    if (d.file) {
      lines.push(...d.fileFindings.map((f) => finding(d.file, f)));
      if (!d.fileFindings.length) lines.push(`<div class="clean">${escape(d.file)}: the check finds nothing</div>`);
    }
    const now = d.findings.filter((f) => !f.error);
    if (now.length) {
      lines.push(`<div>For the values now:</div>`, ...now.map((f) => finding("", f)));
    }
    $("findings").innerHTML = lines.join("");
    $("status").textContent = `${frames} frames run and drawn in ${(performance.now() - started).toFixed(1)} ms`;
  }
}

function escape(text) {
  return text.replace(/[&<>"]/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" })[c]);
}

function finding(file, f) {
  const where = file ? `${file}:${f.line ? f.line + ":" : ""} ` : "";
  const kind = f.severity || (f.error ? "error" : "warning");
  return `<div class="${kind}">${escape(where)}${kind}: ${escape(f.message)}</div>`;
}

MarovaneModule().then((module) => { window.page = new Page(module); });
