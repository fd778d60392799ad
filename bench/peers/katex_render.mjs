// KaTeX renderToString on the equation of bench_eq_layout, written in TeX.
// Prints the median over `reps` repetitions of the time per render, in us.
import katex from 'katex';

let unit = '';
unit += 'x^{2}+\\frac{a+1}{b_{i}}-\\sqrt[3]{y}\\times\\mathbf{z}\\alpha k^{n}_{0}=1234.5+';
let tex = '';
for (let i = 0; i < 6; ++i) tex += unit;
tex += '1';
const reps = Number(process.argv[2] || 9);
const runs = 300;
let len = 0;
for (let i = 0; i < runs; ++i) len += katex.renderToString(tex).length; // warm-up
const times = [];
for (let k = 0; k < reps; ++k) {
  const t0 = process.hrtime.bigint();
  for (let i = 0; i < runs; ++i) len += katex.renderToString(tex).length;
  times.push(Number(process.hrtime.bigint() - t0) / runs / 1000);
}
times.sort((a, b) => a - b);
console.log(JSON.stringify({ peer: 'katex', us_per_render: times[times.length >> 1], check: len > 0 }));
