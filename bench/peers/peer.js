// A line filter around one of the npm pinyin libraries that the benchmarks compare with ours:
// reads UTF-8 lines on standard input, writes each line's readings, space-separated: toneless,
// or with "tones" each syllable followed by its tone number.
//
//   node bench/peers/peer.js pinyin-pro [tones]  < text > readings
//   node bench/peers/peer.js napi-rs [tones]     < text > readings
//
// Output is left as each library gives it (u-umlaut, punctuation, the neutral tone as pinyin-pro
// writes it, 0, and as @napi-rs/pinyin does, no number); the scripts that read it normalise it.
// For comparison only: nothing the peers write is kept or used elsewhere.
'use strict';
const readline = require('readline');

const which = process.argv[2];
const tones = process.argv[3] === 'tones';
if (process.argv.length > 4 || (process.argv[3] !== undefined && !tones)) {
  console.error('usage: peer.js pinyin-pro|napi-rs [tones] | peer.js versions');
  process.exit(2);
}
let convert;
if (which === 'pinyin-pro') {
  const { pinyin } = require('pinyin-pro');
  const options = { toneType: tones ? 'num' : 'none', type: 'array', v: true };
  convert = (line) => pinyin(line, options).join(' ');
} else if (which === 'napi-rs') {
  // style 0: plain; 3: the tone number after each syllable (PINYIN_STYLE.WithToneNumEnd).
  const { pinyinString } = require('@napi-rs/pinyin');
  const options = { style: tones ? 3 : 0, segment: true, segmenter: 'phrase' };
  convert = (line) => pinyinString(line, options);
} else if (which === 'versions') {
  for (const name of ['pinyin-pro', '@napi-rs/pinyin']) console.log(`${name} ${require(`${name}/package.json`).version}`);
  process.exit(0);
} else {
  console.error('usage: peer.js pinyin-pro|napi-rs [tones] | peer.js versions');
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
