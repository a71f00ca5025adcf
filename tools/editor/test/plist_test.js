'use strict';
// Checks tmlanguage-plist.js, the converter for Sublime Text: it writes one
// .tmLanguage per grammar; each file reads back (with a small property-list
// reader) as the grammar with the rules it takes from other grammars copied
// in; no include points outside the file; and each file alone tokenises
// the samples of cases.json exactly as the JSON grammars do together.
//
//   node plist_test.js

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { Registry, walkRules } = require('./tokenizer');
const { loadGrammars, outputName } = require('../tmlanguage-plist');

const editorDir = path.resolve(__dirname, '..');
const failures = [];
const fail = (message) => failures.push(message);

// Reads the property lists that the converter writes: dict, array, key,
// string, integer, true and false.
function readPlist(text) {
  const body = text
    .replace(/^<\?xml[^>]*\?>\s*/, '')
    .replace(/^<!DOCTYPE[^>]*>\s*/, '');
  const tokens = [];
  const re = /<(\/?)([a-z]+)(?:\s[^>]*)?(\/?)>|([^<]+)/gy;
  let read = 0;
  for (let m = re.exec(body); m !== null; m = re.exec(body)) {
    tokens.push(m);
    read = re.lastIndex;
  }
  if (read !== body.length) throw new Error(`unreadable text at offset ${read} of the property list`);
  let i = 0;
  const unescape = (s) => s.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');
  const next = () => {
    while (i < tokens.length && tokens[i][4] !== undefined && tokens[i][4].trim() === '') ++i;
    return tokens[i++];
  };
  const expectClose = (name) => {
    const t = next();
    if (!t || t[1] !== '/' || t[2] !== name) throw new Error(`expected </${name}>`);
  };
  const text_ = () => {
    const t = tokens[i];
    if (t && t[4] !== undefined) { ++i; return unescape(t[4]); }
    return '';
  };
  const value = () => {
    const t = next();
    if (!t || t[1] === '/') throw new Error('expected a value');
    const tag = t[2];
    if (t[3] === '/') {
      if (tag === 'true') return true;
      if (tag === 'false') return false;
      throw new Error(`unknown <${tag}/>`);
    }
    if (tag === 'string') { const s = text_(); expectClose('string'); return s; }
    if (tag === 'integer') { const s = text_(); expectClose('integer'); return Number(s); }
    if (tag === 'array') {
      const out = [];
      for (;;) {
        const save = i;
        const t2 = next();
        if (t2 && t2[1] === '/' && t2[2] === 'array') return out;
        i = save;
        out.push(value());
      }
    }
    if (tag === 'dict') {
      const out = {};
      for (;;) {
        const t2 = next();
        if (t2 && t2[1] === '/' && t2[2] === 'dict') return out;
        if (!t2 || t2[2] !== 'key') throw new Error('expected <key>');
        const key = text_();
        expectClose('key');
        out[key] = value();
      }
    }
    if (tag === 'plist') { const v = value(); expectClose('plist'); return v; }
    throw new Error(`unknown <${tag}>`);
  };
  const result = value();
  if (next() !== undefined) throw new Error('text after the property list');
  return result;
}

function sameValue(a, b) {
  if (Array.isArray(a) || Array.isArray(b)) {
    return Array.isArray(a) && Array.isArray(b) && a.length === b.length && a.every((v, k) => sameValue(v, b[k]));
  }
  if (a && b && typeof a === 'object' && typeof b === 'object') {
    const ka = Object.keys(a).sort();
    const kb = Object.keys(b).sort();
    return sameValue(ka, kb) && ka.every((k) => sameValue(a[k], b[k]));
  }
  return a === b;
}

const outDir = fs.mkdtempSync(path.join(os.tmpdir(), 'ondri-plist-'));
try {
  execFileSync(process.execPath, [path.join(editorDir, 'tmlanguage-plist.js'), outDir], { stdio: 'pipe' });

  const all = loadGrammars();
  const cases = JSON.parse(fs.readFileSync(path.join(__dirname, 'cases.json'), 'utf8'));
  const manifest = JSON.parse(fs.readFileSync(path.join(editorDir, 'package.json'), 'utf8'));
  const together = new Registry(all.map((g) => g.grammar));
  const alone = new Map();

  for (const { file, grammar } of all) {
    const target = path.join(outDir, outputName(file));
    if (!fs.existsSync(target)) {
      fail(`${outputName(file)} was not written`);
      continue;
    }
    let read;
    try {
      read = readPlist(fs.readFileSync(target, 'utf8'));
    } catch (e) {
      fail(`${outputName(file)}: ${e.message}`);
      continue;
    }
    // The grammar's own keys come through unchanged.
    for (const key of Object.keys(grammar)) {
      if (key !== 'repository' && key !== 'patterns' && !sameValue(read[key], grammar[key])) {
        fail(`${outputName(file)}: ${key} differs from ${file}`);
      }
    }
    for (const [name, rule] of Object.entries(grammar.repository || {})) {
      if (!sameValue(read.repository && read.repository[name], rule)) {
        fail(`${outputName(file)}: repository.${name} differs from ${file}`);
      }
    }
    for (const { rule, path: where } of walkRules(read)) {
      if (rule.include && !rule.include.startsWith('#') && rule.include !== '$self') {
        fail(`${outputName(file)}: ${where} includes ${rule.include}, outside the file`);
      }
    }
    alone.set(grammar.scopeName, new Registry([read]));
  }

  // Each standalone grammar tokenises the samples as the grammars do
  // together.
  const scopeOfLanguage = new Map(manifest.contributes.grammars.map((g) => [g.language, g.scopeName]));
  const scopeOfFile = new Map();
  for (const l of manifest.contributes.languages) {
    for (const n of l.filenames || []) scopeOfFile.set(n, scopeOfLanguage.get(l.id));
  }
  let compared = 0;
  for (const file of cases.files) {
    const scopeName = scopeOfFile.get(file.name);
    const single = alone.get(scopeName);
    if (!single) continue;
    const lines = file.lines.map((l) => l.text);
    const want = [];
    together.tokenizeLines(scopeName, lines, (i, line, scopes) => { want[i] = scopes; });
    try {
      single.tokenizeLines(scopeName, lines, (i, line, scopes) => {
        if (!sameValue(scopes, want[i])) fail(`${file.name} sample ${i + 1}: the standalone ${scopeName} tokenises it differently`);
        ++compared;
      });
    } catch (e) {
      fail(`${file.name}: standalone ${scopeName}: ${e.message}`);
    }
  }
  if (compared === 0) fail('no sample was compared');
  if (alone.size !== all.length) fail(`${alone.size} of ${all.length} grammars converted`);
} catch (e) {
  fail(e.stderr ? `${e.message}\n${e.stderr}` : e.stack);
} finally {
  fs.rmSync(outDir, { recursive: true, force: true });
}

if (failures.length > 0) {
  for (const f of failures) console.error(`FAIL ${f}`);
  console.error(`${failures.length} failures`);
  process.exit(1);
}
console.log('property-list checks passed');
