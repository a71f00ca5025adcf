// A RiveScript-js bot as a line filter: loads the .rive file given, prints
// "ready", then answers each line of stdin with one line on stdout.
//   node rivescript_peer.js brain.rive
'use strict';
const RiveScript = require('rivescript');
const readline = require('readline');

const bot = new RiveScript({utf8: true});
bot.loadFile(process.argv[2]).then(() => {
  bot.sortReplies();
  process.stdout.write('ready\n');
  const lines = readline.createInterface({input: process.stdin});
  let queue = Promise.resolve();
  lines.on('line', (line) => {
    queue = queue.then(() => bot.reply('user', line)).then((reply) => {
      process.stdout.write(reply.replace(/\n/g, ' ') + '\n');
    });
  });
});
