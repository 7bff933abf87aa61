// Every message the preview page says, by its name in the module's message
// tables (tools/lang/english.h, japanese.h, ...), with the names of the
// values it gives it. The words are the module's alone: the page asks the
// module for them in the language chosen (ModuleBridge.say), so the tools and
// the page say a thing alike, and a new language is a new table. The HTML
// names its messages in data-text (an element's text) and data-label (its
// accessible name). Key names, section names, file names and values are
// values, never words.
'use strict';

const PAGE_MESSAGES = {
  'page.title': ['version'],
  'page.heading': [],
  'page.tagline': ['version'],
  'page.language': [],
  'page.settings_file': [],
  'page.drop': [],
  'page.file_label': [],
  'page.defaults': [],
  'page.save_new': [],
  'page.save_file': ['file'],
  'page.saves_new': [],
  'page.saves_file': [],
  'page.showing_example': ['file'],
  'page.showing_file': ['file'],
  'page.showing_defaults': [],
  'page.example_name': [],
  'page.defaults_name': [],
  'page.change': ['section', 'key', 'from', 'to'],
  'page.changes.one': ['showing', 'change'],
  'page.changes.other': ['showing', 'count', 'changes'],
  'page.changes.one_not_saved': ['showing', 'change'],
  'page.changes.other_not_saved': ['showing', 'count', 'changes'],
  'page.changed_heading.one': ['name'],
  'page.changed_heading.other': ['name', 'count'],
  'page.bytes': ['count'],
  'page.bytes_mib': ['count', 'mib'],
  'page.bytes_over_mib': ['count', 'mib'],
  'page.bytes_under_mib': ['count', 'mib'],
  'page.too_large': ['file', 'size', 'limit', 'showing'],
  'page.save_too_large': ['file', 'size', 'limit'],
  'page.cannot_read': ['file', 'why', 'showing'],
  'page.read_why.gone': [],
  'page.read_why.changed': [],
  'page.module_stopped': ['why'],
  'page.module_restarted': [],
  'page.cannot_restart': ['why'],
  'page.dismiss': [],
  'page.timing': ['frames', 'ms'],
  'page.unit.ms': [],
  'page.unit.s': [],
  'page.less': ['key', 'step'],
  'page.more': ['key', 'step'],
  'page.steps_help': [],
  'page.help.slot': ['kind'],
  'page.help.keep': ['kind'],
  'page.help.delay': ['kind'],
  'page.help.interval': ['kind'],
  'page.help.slider': ['help', 'max'],
  'page.slider_label': ['section', 'key'],
  'page.reads.empty': ['value'],
  'page.reads.nothing': [],
  'page.reads.wrapped': ['value'],
  'page.reads.other': ['value'],
  'page.reads.slot_off': [],
  'page.driving': [],
  'page.run_length': [],
  'page.run_help': ['longest', 'period'],
  'page.run.not_number': ['seconds'],
  'page.run.longest': ['seconds'],
  'page.run.shortest': ['seconds'],
  'page.power_notches': [],
  'page.brake_notches': [],
  'page.notches_help': [],
  'page.step_unread': ['part'],
  'page.notch_beyond': ['notch'],
  'page.more_problems.one': [],
  'page.more_problems.other': ['count'],
  'page.no_relay': [],
  'page.input_slot': ['slot'],
  'page.input.one': ['input', 'channel'],
  'page.input.shared': ['input', 'first', 'second'],
  'page.input.written': ['input', 'channel', 'writer'],
  'page.input.written_shared': ['input', 'first', 'second', 'writer'],
  'page.shape': [],
  'page.shape.ramp': [],
  'page.shape.steps': [],
  'page.step_count': [],
  'page.value_from': [],
  'page.value_to': [],
  'page.time_from': [],
  'page.time_to': [],
  'page.shape_reads.nothing': [],
  'page.shape_reads.wrapped': ['value'],
  'page.shape_reads.other': ['value'],
  'page.time_not_number': [],
  'page.window': [],
  'page.whole': [],
  'page.zoom_in': [],
  'page.zoom_out': [],
  'page.window_help': [],
  'page.channel': ['channel', 'words'],
  'page.channel.said': ['channel', 'words'],
  'page.channel.said_foresight': ['channel', 'words', 'foresight'],
  'page.picture_label': ['heading', 'from', 'to', 'words'],
  'page.picture_title': ['heading', 'words'],
  'page.values_now': [],
  'page.finding': ['severity', 'message'],
  'page.clean': ['file'],
  // The settings check's words, which the page says as the tools do.
  'check.finding': ['where', 'severity', 'message'],
  'check.severity.error': [],
  'check.severity.warning': [],
  'check.severity.note': [],
  'check.kind.slot': [],
  'check.kind.keep': [],
  'check.kind.delay': [],
  'check.kind.interval': [],
  'check.join.then': ['first', 'then'],
  'check.list.and_pair': ['first', 'second'],
  'check.list.and_head': ['first', 'rest'],
};

// A page that asks for a message that is not listed above, or gives it other
// values, has a fault of its own: it is thrown as this, never taken for the
// module failing, so that it shows in the tests.
class PageWordsError extends Error {}

// The message `name` with `values` ({name: value}), through `bridge`, in the
// language it speaks, or in the language of `code`.
function sayThrough(bridge, name, values = {}, code = '') {
  const wanted = PAGE_MESSAGES[name];
  if (!wanted) throw new PageWordsError(`the page says no message named "${name}"`);
  const given = Object.keys(values);
  if (given.length !== wanted.length || !wanted.every((k) => given.includes(k))) {
    throw new PageWordsError(
        `"${name}" takes the values ${wanted.join(', ') || 'none'}, not ${given.join(', ')}`);
  }
  const said = bridge.say(name, values, code);
  if (said === null) {
    throw new PageWordsError(
        `the module has no message "${name}" with the values ${given.join(', ') || 'none'}`);
  }
  return said;
}

if (typeof module !== 'undefined') module.exports = {PAGE_MESSAGES, PageWordsError, sayThrough};
