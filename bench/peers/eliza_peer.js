// elizabot as a line filter, its keywords replaced by those of the JSON
// file given (made by compare_peers.py from a brain): prints "ready", then
// answers each line of stdin with one line on stdout.
//   node eliza_peer.js eliza.json
'use strict';
const fs = require('fs');
const readline = require('readline');

const data = require('elizabot/elizadata');
data.elizaKeywords = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const ElizaBot = require('elizabot');
const bot = new ElizaBot(true);
bot.transform('hello');  // parses the keywords
process.stdout.write('ready\n');
const lines = readline.createInterface({input: process.stdin});
lines.on('line', (line) => {
  process.stdout.write(bot.transform(line).replace(/\n/g, ' ') + '\n');
});
