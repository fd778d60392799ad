// math.js as an answer checker, the peer of bench_checker's "anyform" check in
// two variables: parse the response and the solution, then eight random
// trials of P and r in [-2,-1) u [1,2), each evaluating both and comparing
// within 1e-8 of the smaller value. Prints the median over `reps` repetitions
// of the time per check, in us.
// Times are CPU time of the process (process.cpuUsage), as the benchmarks'
// CPU column, so that a loaded machine does not count against either side.
// math.js through require (its CommonJS build): in node that runs about
// twice as fast as its ES module build, so the peer is met at its best.
import { createRequire } from 'module';
const require = createRequire(import.meta.url);
const { parse } = require('mathjs');

function cpuMicros() {
  const u = process.cpuUsage();
  return u.user + u.system;
}

const response = 'P*(1 + r)^2 - P';
const solution = '2*P*r + P*r^2';
const reps = Number(process.argv[2] || 9);
const runs = 20000;

function draw() {
  const r = 2 * Math.random();
  return r < 1 ? r - 2 : r;
}

function check() {
  const a = parse(response).compile();
  const b = parse(solution).compile();
  for (let t = 0; t < 8; ++t) {
    const scope = { P: draw(), r: draw() };
    const v1 = a.evaluate(scope);
    const v2 = b.evaluate(scope);
    if (Math.abs(v1 - v2) > 1e-8 * Math.min(Math.abs(v1), Math.abs(v2)) && Math.abs(v1 - v2) > 1e-12) return false;
  }
  return true;
}

let ok = 0;
for (let i = 0; i < runs; ++i) ok += check(); // warm-up
const times = [];
for (let k = 0; k < reps; ++k) {
  const t0 = cpuMicros();
  for (let i = 0; i < runs; ++i) ok += check();
  times.push((cpuMicros() - t0) / runs);
}
times.sort((a, b) => a - b);
console.log(JSON.stringify({ peer: 'mathjs', work: 'check anyform, 2 variables', us_per_check: times[times.length >> 1], check: ok > 0 }));
