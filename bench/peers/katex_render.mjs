// KaTeX renderToString on the equations of bench_eq_layout, written in TeX:
// the equation of about 200 nodes, the small one of 9, and fractions nested
// 7, 30 and 120 deep (BM_ParseMeasurePaintNested). Prints the median over
// `reps` repetitions of the time per render, in us, for each.
// Times are CPU time of the process (process.cpuUsage), as the benchmarks'
// CPU column, so that a loaded machine does not count against either side.
import katex from 'katex';

function cpuMicros() {
  const u = process.cpuUsage();
  return u.user + u.system;
}

let unit = '';
unit += 'x^{2}+\\frac{a+1}{b_{i}}-\\sqrt[3]{y}\\times\\mathbf{z}\\alpha k^{n}_{0}=1234.5+';
let tex = '';
for (let i = 0; i < 6; ++i) tex += unit;
tex += '1';
const small = 'x^{2}+y+1';
// Each level "a+" before and "b+1" below, as eqbench::nestedEquationText.
function nested(depth) {
  let t = 'x';
  for (let i = 0; i < depth; ++i) t = 'a+\\frac{' + t + '}{b+1}';
  return t;
}
const reps = Number(process.argv[2] || 9);

function median(source, runs) {
  let len = 0;
  for (let i = 0; i < runs; ++i) len += katex.renderToString(source).length; // warm-up
  const times = [];
  for (let k = 0; k < reps; ++k) {
    const t0 = cpuMicros();
    for (let i = 0; i < runs; ++i) len += katex.renderToString(source).length;
    times.push((cpuMicros() - t0) / runs);
  }
  times.sort((a, b) => a - b);
  return { us: times[times.length >> 1], check: len > 0 };
}

const big = median(tex, 300);
const little = median(small, 3000);
console.log(JSON.stringify({ peer: 'katex', us_per_render: big.us, check: big.check }));
console.log(JSON.stringify({ peer: 'katex', size: 'small', us_per_render: little.us, check: little.check }));
for (const [depth, runs] of [[7, 1000], [30, 200], [120, 40]]) {
  const r = median(nested(depth), runs);
  console.log(JSON.stringify({ peer: 'katex', size: 'nested/' + depth, us_per_render: r.us, check: r.check }));
}
