#!/usr/bin/env node
'use strict';
// Writes the grammars of syntaxes/ in the property-list form that Sublime
// Text reads (.tmLanguage), one file per grammar. Each file stands alone:
// the rules that a grammar includes from another ("source.ondri#template")
// are copied into its own repository, since Sublime Text does not look
// into other grammars' repositories.
//
//   node tmlanguage-plist.js OUT_DIR

const fs = require('node:fs');
const path = require('node:path');

const syntaxesDir = path.join(__dirname, 'syntaxes');

function loadGrammars() {
  return fs.readdirSync(syntaxesDir)
    .filter((f) => f.endsWith('.tmLanguage.json'))
    .sort()
    .map((f) => ({ file: f, grammar: JSON.parse(fs.readFileSync(path.join(syntaxesDir, f), 'utf8')) }));
}

// Every rule object reachable from a rule: itself and its patterns.
function* rulesIn(rule) {
  if (!rule || typeof rule !== 'object') return;
  yield rule;
  for (const p of rule.patterns || []) yield* rulesIn(p);
}

// A copy of `grammar` whose includes all resolve inside it. `byScope` maps
// scope names to the grammars that may be included from.
function selfContained(grammar, byScope) {
  const out = structuredClone(grammar);
  out.repository = out.repository || {};
  const imported = new Map(); // repository key -> "scope#name" it came from

  // Rewrites the includes of `rule` (a rule of `owner`) to local ones,
  // importing what they name.
  const localise = (rule, owner) => {
    for (const r of rulesIn(rule)) {
      if (!r.include) continue;
      if (r.include === '$self' || r.include === '$base') {
        if (owner !== grammar.scopeName) throw new Error(`${r.include} in a rule taken from ${owner}`);
        continue;
      }
      const hash = r.include.indexOf('#');
      const scope = hash === 0 ? owner : hash < 0 ? r.include : r.include.slice(0, hash);
      if (scope === grammar.scopeName) {
        if (hash < 0) r.include = '$self';
        continue;
      }
      if (hash < 0) throw new Error(`${grammar.scopeName} includes all of ${scope}`);
      r.include = `#${importRule(scope, r.include.slice(hash + 1))}`;
    }
  };

  const importRule = (scope, name) => {
    const source = `${scope}#${name}`;
    if (imported.get(name) === source) return name;
    if (name in out.repository) throw new Error(`${grammar.scopeName} already has a rule ${name}; cannot take ${source}`);
    const other = byScope.get(scope);
    if (!other) throw new Error(`no grammar ${scope}`);
    const rule = (other.repository || {})[name];
    if (!rule) throw new Error(`${scope} has no rule ${name}`);
    imported.set(name, source);
    out.repository[name] = structuredClone(rule);
    localise(out.repository[name], scope);
    return name;
  };

  for (const p of out.patterns || []) localise(p, grammar.scopeName);
  for (const name of Object.keys(grammar.repository || {})) localise(out.repository[name], grammar.scopeName);
  if (Object.keys(out.repository).length === 0) delete out.repository;
  return out;
}

function escapeXml(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

function plistValue(value, indent) {
  const pad = '\t'.repeat(indent);
  if (typeof value === 'string') return `${pad}<string>${escapeXml(value)}</string>\n`;
  if (typeof value === 'boolean') return `${pad}<${value}/>\n`;
  if (Number.isInteger(value)) return `${pad}<integer>${value}</integer>\n`;
  if (Array.isArray(value)) {
    return `${pad}<array>\n${value.map((v) => plistValue(v, indent + 1)).join('')}${pad}</array>\n`;
  }
  if (value && typeof value === 'object') {
    const body = Object.entries(value)
      .map(([k, v]) => `${pad}\t<key>${escapeXml(k)}</key>\n${plistValue(v, indent + 1)}`)
      .join('');
    return `${pad}<dict>\n${body}${pad}</dict>\n`;
  }
  throw new Error(`cannot write ${JSON.stringify(value)} in a property list`);
}

function toPlist(value) {
  return '<?xml version="1.0" encoding="UTF-8"?>\n'
    + '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
    + '<plist version="1.0">\n'
    + plistValue(value, 0)
    + '</plist>\n';
}

function outputName(jsonFile) {
  return jsonFile.replace(/\.tmLanguage\.json$/, '.tmLanguage');
}

function main() {
  const outDir = process.argv[2];
  if (!outDir) {
    console.error('usage: node tmlanguage-plist.js OUT_DIR');
    process.exit(2);
  }
  const all = loadGrammars();
  const byScope = new Map(all.map(({ grammar }) => [grammar.scopeName, grammar]));
  fs.mkdirSync(outDir, { recursive: true });
  for (const { file, grammar } of all) {
    const target = path.join(outDir, outputName(file));
    fs.writeFileSync(target, toPlist(selfContained(grammar, byScope)));
    console.log(`wrote ${target}`);
  }
}

module.exports = { loadGrammars, selfContained, toPlist, outputName };

if (require.main === module) main();
