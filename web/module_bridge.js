// The page's way into the module's code compiled to WebAssembly
// (web/marovane_web.cpp): one preview held in the module, its calls, and the
// copying of text, bytes and frames in and out of the module's memory. It
// knows nothing of the page's controls or words. The tests drive the
// module through it too.
'use strict';

class ModuleBridge {
  constructor(module) {
    this.m = module;
    this.preview = module._mv_new();
    this.framePeriod = module._mv_frame_period();  // ms, as the tools draw frames
    this.largestFile = module._mv_largest_file();  // bytes; a settings file is a few hundred
  }

  // Looked up at each call, so that a test can stand in for a function.
  call(name, ...args) { return this.m['_mv_' + name](this.preview, ...args); }
  text(pointer) { return this.m.UTF8ToString(pointer); }

  // Runs `use` with `text` in the module's memory, freed right after.
  withString(text, use) {
    const length = this.m.lengthBytesUTF8(text) + 1;
    const pointer = this.m._malloc(length);
    try {
      this.m.stringToUTF8(text, pointer, length);
      return use(pointer);
    } finally {
      this.m._free(pointer);
    }
  }

  withBytes(bytes, use) {
    const pointer = this.m._malloc(bytes.length + 1);
    try {
      this.m.HEAPU8.set(bytes, pointer);
      return use(pointer);
    } finally {
      this.m._free(pointer);
    }
  }

  // The message `name` of the module's tables (tools/lang), its
  // placeholders filled from `values` ({name: value}), in the language of
  // `code`, or the one the module speaks when that is empty. Null when no
  // table has the message or no language the code, or when the values are
  // not exactly the message's placeholders.
  say(name, values = {}, code = '') {
    // Fields end in \x1f; one inside a value (a file's name, say) would
    // split it, so it is shown as U+FFFD.
    const packed = Object.entries(values)
                       .map(([k, v]) => `${k}\x1f${String(v).replace(/\x1f/g, '\uFFFD')}\x1f`)
                       .join('');
    return this.withString(
        code, (c) => this.withString(name, (n) => this.withString(packed, (v) => {
          const said = this.m._mv_say(c, n, v);
          return said ? this.text(said) : null;
        })));
  }

  // The languages of the tables, English first: [{code, name}], each named
  // in itself.
  languages() { return JSON.parse(this.text(this.m._mv_languages())); }

  // The language the module speaks from now on, for the page's words, the
  // findings, the channels in words and the picture; false when no table
  // has it.
  use(code) { return this.withString(code, (c) => !!this.m._mv_lang_use(c)); }

  // The settings, the channels and the findings, as mv_describe says them,
  // in the language the module speaks.
  describe() { return JSON.parse(this.text(this.call('describe'))); }

  // How the module reads `text` as a value in the file.
  readValue(text) {
    return this.withString(text, (p) => JSON.parse(this.text(this.call('read_value', p))));
  }

  // A settings file read over the defaults; false when it is larger than the
  // module reads, and nothing changed.
  readFile(name, bytes) {
    return this.withBytes(
        bytes,
        (data) => this.withString(name, (n) => this.call('read_ini', data, bytes.length, n)));
  }

  // Keeps the values read but not the file: Save writes a new one.
  detachFile() { this.call('detach_ini'); }
  // Back to the defaults, with no file.
  forgetFile() { this.call('forget_ini'); }
  set(row, value) { this.call('set', row, value); }

  // Runs the frames: `frames` holds, per frame, the clock time, the power and
  // brake notches and each relay's input, in arrays of one length.
  run(frames) {
    const columns = ['times', 'power', 'brake', 'input1', 'input2'];
    const count = frames.times.length;
    const pointers = columns.map(() => this.m._malloc(count * 4 + 4));
    try {
      columns.forEach((column, k) => this.m.HEAP32.set(frames[column], pointers[k] >> 2));
      this.call('run', count, ...pointers);
    } finally {
      pointers.forEach((p) => this.m._free(p));
    }
  }

  // The last run drawn: times in ms (NaN leaves an end open), sizes in pixels
  // (0 leaves them to the picture).
  svg(heading, from, to, width, panelHeight) {
    return this.withString(
        heading, (h) => this.text(this.call('svg', h, from, to, width, panelHeight)));
  }

  trace() { return this.text(this.call('trace')); }

  // The settings file for the values now: { bytes }, or { size } alone when
  // it would be larger than the module reads back.
  file() {
    const size = this.m._malloc(4);
    try {
      const pointer = this.call('file', size);
      const length = this.m.HEAP32[size >> 2];
      return pointer ? {bytes: this.m.HEAPU8.slice(pointer, pointer + length)} : {size: length};
    } finally {
      this.m._free(size);
    }
  }

  close() { this.m._mv_delete(this.preview); }
}

if (typeof module !== 'undefined') module.exports = {ModuleBridge};
