// A line filter around one of the npm pinyin libraries that the benchmarks compare with ours:
// reads UTF-8 lines on standard input, writes each line's toneless readings, space-separated.
//
//   node bench/peers/peer.js pinyin-pro   < text > readings
//   node bench/peers/peer.js napi-rs      < text > readings
//
// Output is left as each library gives it (u-umlaut, punctuation); the scripts that read it
// normalise it. For comparison only: nothing the peers write is kept or used elsewhere.
'use strict';
const readline = require('readline');

const which = process.argv[2];
let convert;
if (which === 'pinyin-pro') {
  const { pinyin } = require('pinyin-pro');
  convert = (line) => pinyin(line, { toneType: 'none', type: 'array', v: true }).join(' ');
} else if (which === 'napi-rs') {
  const { pinyinString } = require('@napi-rs/pinyin');
  convert = (line) => pinyinString(line, { style: 0, segment: true, segmenter: 'phrase' });
} else if (which === 'versions') {
  for (const name of ['pinyin-pro', '@napi-rs/pinyin']) console.log(`${name} ${require(`${name}/package.json`).version}`);
  process.exit(0);
} else {
  console.error('usage: peer.js pinyin-pro|napi-rs|versions');
  process.exit(2);
}

// Lines are gathered and written in blocks: one write per line would measure the pipe.
const input = readline.createInterface({ input: process.stdin, crlfDelay: Infinity });
const block = [];
input.on('line', (line) => {
  block.push(convert(line));
  if (block.length >= 4096) {
    process.stdout.write(block.join('\n') + '\n');
    block.length = 0;
  }
});
input.on('close', () => {
  if (block.length) process.stdout.write(block.join('\n') + '\n');
});
