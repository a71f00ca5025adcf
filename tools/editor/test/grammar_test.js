'use strict';
// Checks the TextMate grammars: the JSON parses, every regular expression
// compiles as it is in JavaScript (and uses no lookbehind that Oniguruma
// refuses), every include and capture refers to something, and tokenising
// the sample lines of cases.json gives the scopes they expect. With
// --data DIR, every line of the shipped knowledge files tokenises with no
// invalid scope and leaves no region open.
//
//   node grammar_test.js [--data DIR]

const fs = require('node:fs');
const path = require('node:path');
const { Registry, compile, groupCount, walkRules } = require('./tokenizer');

const editorDir = path.resolve(__dirname, '..');
const failures = [];
const fail = (message) => failures.push(message);

function readJson(file) {
  try {
    return JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (e) {
    fail(`${path.relative(editorDir, file)}: ${e.message}`);
    return null;
  }
}

function argument(name) {
  const i = process.argv.indexOf(name);
  return i < 0 ? null : process.argv[i + 1];
}

// The bodies of the lookbehind groups in a regular expression.
function lookbehinds(source) {
  const bodies = [];
  for (let i = source.indexOf('(?<'); i >= 0; i = source.indexOf('(?<', i + 1)) {
    if (source[i + 3] !== '=' && source[i + 3] !== '!') continue;
    let depth = 0;
    let inClass = false;
    for (let k = i; k < source.length; ++k) {
      const c = source[k];
      if (c === '\\') { ++k; continue; }
      if (inClass) { if (c === ']') inClass = false; continue; }
      if (c === '[') inClass = true;
      else if (c === '(') ++depth;
      else if (c === ')' && --depth === 0) { bodies.push(source.slice(i + 4, k)); break; }
    }
  }
  return bodies;
}

// True when a regular expression's text has a quantifier outside a class.
function hasQuantifier(source) {
  let inClass = false;
  for (let k = 0; k < source.length; ++k) {
    const c = source[k];
    if (c === '\\') { ++k; continue; }
    if (inClass) { if (c === ']') inClass = false; continue; }
    if (c === '[') inClass = true;
    else if ('*+?{'.includes(c)) return true;
  }
  return false;
}

function checkRegex(where, source) {
  if (typeof source !== 'string') {
    fail(`${where}: not a string`);
    return false;
  }
  try {
    compile(source);
  } catch (e) {
    fail(`${where}: ${e.message}`);
    return false;
  }
  // Oniguruma takes only lookbehinds of a fixed length.
  for (const body of lookbehinds(source)) {
    if (hasQuantifier(body)) fail(`${where}: lookbehind (?<=${body}) is not of fixed length`);
  }
  return true;
}

function checkCaptures(where, source, captures) {
  if (!captures) return;
  const groups = groupCount(source);
  for (const [key, value] of Object.entries(captures)) {
    if (!/^[0-9]+$/.test(key) || Number(key) > groups) {
      fail(`${where}: capture ${key} but the expression has ${groups} groups`);
    }
    if (!value || typeof value.name !== 'string') fail(`${where}: capture ${key} has no name`);
  }
}

function checkScopeName(where, name) {
  if (name !== undefined && !/^[a-z0-9-]+(\.[a-z0-9-]+)*\.ondri$/.test(name)) {
    fail(`${where}: scope "${name}" is not a dotted name ending in .ondri`);
  }
}

function checkGrammar(registry, grammar, file) {
  const where = path.relative(editorDir, file);
  if (!/^source\.ondri(\.[a-z]+)*$/.test(grammar.scopeName || '')) {
    fail(`${where}: scopeName "${grammar.scopeName}"`);
  }
  if (grammar.firstLineMatch !== undefined) checkRegex(`${where}: firstLineMatch`, grammar.firstLineMatch);
  for (const { rule, path: rulePath } of walkRules(grammar)) {
    const at = `${where}: ${rulePath}`;
    checkScopeName(at, rule.name);
    checkScopeName(at, rule.contentName);
    if (rule.match !== undefined && checkRegex(`${at}.match`, rule.match)) {
      checkCaptures(`${at}.match`, rule.match, rule.captures);
    }
    if (rule.begin !== undefined) {
      if (rule.end === undefined) fail(`${at}: begin without end`);
      if (checkRegex(`${at}.begin`, rule.begin)) {
        checkCaptures(`${at}.begin`, rule.begin, rule.beginCaptures || rule.captures);
      }
    }
    if (rule.end !== undefined && checkRegex(`${at}.end`, rule.end)) {
      checkCaptures(`${at}.end`, rule.end, rule.endCaptures);
    }
    for (const captures of [rule.captures, rule.beginCaptures, rule.endCaptures]) {
      for (const c of Object.values(captures || {})) checkScopeName(at, c && c.name);
    }
    if (rule.include !== undefined) {
      try {
        registry.lookup(grammar, rule.include);
      } catch (e) {
        fail(`${at}: ${e.message}`);
      }
    }
    if (!rule.include && !rule.match && !rule.begin && !Array.isArray(rule.patterns)) {
      fail(`${at}: neither match, begin, include nor patterns`);
    }
  }
}

// The column of the nth occurrence of `text` in `line`, or -1.
function find(line, text, nth) {
  let at = -1;
  for (let n = 0; n < nth; ++n) {
    at = line.indexOf(text, at + 1);
    if (at < 0) return -1;
  }
  return at;
}

// ---------------------------------------------------------------------------

const manifest = readJson(path.join(editorDir, 'package.json'));
const cases = readJson(path.join(__dirname, 'cases.json'));
const grammarFiles = fs.readdirSync(path.join(editorDir, 'syntaxes'))
  .filter((f) => f.endsWith('.tmLanguage.json'))
  .map((f) => path.join(editorDir, 'syntaxes', f));
const grammars = grammarFiles.map(readJson);

if (manifest && cases && grammars.every(Boolean)) {
  const registry = new Registry(grammars);
  grammars.forEach((g, i) => checkGrammar(registry, g, grammarFiles[i]));

  // Which grammar a file name gets, as the manifest says.
  const scopeOfLanguage = new Map(manifest.contributes.grammars.map((g) => [g.language, g.scopeName]));
  const scopeOfFile = new Map();
  for (const language of manifest.contributes.languages) {
    for (const name of language.filenames || []) scopeOfFile.set(name, scopeOfLanguage.get(language.id));
  }

  let checked = 0;
  for (const file of cases.files) {
    const scopeName = scopeOfFile.get(file.name);
    if (!scopeName) {
      fail(`cases.json: no grammar for ${file.name}`);
      continue;
    }
    const lines = file.lines.map((l) => l.text);
    try {
      registry.tokenizeLines(scopeName, lines, (i, line, scopes, depth) => {
        if (depth !== 1) fail(`${file.name} sample ${i + 1}: ${depth - 1} regions still open at the end of: ${line}`);
        for (const e of file.lines[i].expect) {
          const column = find(line, e.at, e.nth || 1);
          if (column < 0) {
            fail(`${file.name} sample ${i + 1}: "${e.at}" #${e.nth || 1} not found in: ${line}`);
            continue;
          }
          const c = column + (e.offset || 0);
          const here = scopes[c] || [];
          const label = `${file.name} sample ${i + 1}, column ${c} ("${line[c]}" of "${e.at}")`;
          if (e.scope && !here.includes(e.scope)) fail(`${label}: wanted ${e.scope}, got ${here.join(' ')}`);
          if (e.not && here.includes(e.not)) fail(`${label}: must not be ${e.not}, got ${here.join(' ')}`);
          ++checked;
        }
      });
    } catch (e) {
      fail(`${file.name}: ${e.message}`);
    }
  }
  if (checked === 0) fail('cases.json: no expectation was checked');

  // The shipped knowledge: every line tokenises cleanly.
  const dataDir = argument('--data');
  if (dataDir) {
    let files = 0;
    for (const name of fs.readdirSync(dataDir).sort()) {
      const scopeName = scopeOfFile.get(name);
      if (!scopeName) continue;
      ++files;
      const lines = fs.readFileSync(path.join(dataDir, name), 'latin1').split(/\r\n|\r|\n/);
      try {
        registry.tokenizeLines(scopeName, lines, (i, line, scopes, depth) => {
          const where = `${name}:${i + 1}`;
          if (depth !== 1) fail(`${where}: ${depth - 1} regions still open at the end of the line`);
          const bad = scopes.findIndex((s) => s.some((n) => n.startsWith('invalid.')));
          if (bad >= 0) fail(`${where}: column ${bad + 1} is ${scopes[bad].join(' ')}: ${line}`);
        });
      } catch (e) {
        fail(`${name}: ${e.message}`);
      }
    }
    if (files === 0) fail(`${dataDir}: no knowledge file that the manifest names`);
  }
}

if (failures.length > 0) {
  for (const f of failures) console.error(`FAIL ${f}`);
  console.error(`${failures.length} failures`);
  process.exit(1);
}
console.log('grammar checks passed');
