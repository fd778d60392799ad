// math.js on the five finance formulas of bench_expr_eval, compiled once and
// evaluated with a scope of plain numbers. Prints the median over `reps`
// repetitions of the time per single expression evaluation, in ns.
// math.js through require (its CommonJS build): in node that runs about
// twice as fast as its ES module build, so the peer is met at its best.
import { createRequire } from 'module';
const require = createRequire(import.meta.url);
const { compile } = require('mathjs');

const formulas = [
  'P*(1+r/n)^(n*t)',
  'pmt*(1-(1+r)^(-t))/r',
  'pmt*((1+r)^t-1)/r',
  '-c0+c1/(1+r)+c2/(1+r)^2+c3/(1+r)^3+c4/(1+r)^4',
  'P*exp(r*t)',
];
const scope = { P: 1000, r: 0.05, n: 12, t: 10, pmt: 250, c0: 1000, c1: 300, c2: 350, c3: 400, c4: 450 };
const compiled = formulas.map((f) => compile(f));
const reps = Number(process.argv[2] || 9);
const runs = 20000;
let sum = 0;
for (let i = 0; i < runs; ++i) for (const c of compiled) sum += c.evaluate(scope); // warm-up
const times = [];
for (let k = 0; k < reps; ++k) {
  const t0 = process.hrtime.bigint();
  for (let i = 0; i < runs; ++i) for (const c of compiled) sum += c.evaluate(scope);
  times.push(Number(process.hrtime.bigint() - t0) / (runs * formulas.length));
}
times.sort((a, b) => a - b);
console.log(JSON.stringify({ peer: 'mathjs', ns_per_eval: times[times.length >> 1], check: sum > 0 }));
