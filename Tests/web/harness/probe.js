const h = window.__harness;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const nextFrame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
async function main() {
  for (let w = 0; w < 5000 && h.readies === 0; w += 25) await sleep(25);
  const text = Array.from({length: 2000}, (_, i) => `Item ${i} widget ${i % 977}.${i % 100}`).join("\n");
  const out = [];
  for (let k = 0; k < 6; k++) {
    h.send({ text: "" }); await nextFrame(); await sleep(50);
    const t0 = performance.now(); h.send({ text: text + k }); const t1 = performance.now(); document.body.offsetHeight; const t2 = performance.now(); await nextFrame(); const t3 = performance.now();
    out.push([t1 - t0, t2 - t1, t3 - t2].map((x) => +x.toFixed(0)));
  }
  new Image().src = "/__harness/report?data=" + encodeURIComponent(JSON.stringify(out));
}
main();
