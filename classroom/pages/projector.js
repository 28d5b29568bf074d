// The projector's page: the address and its QR code, the count and the
// histogram as answers come in; once the teacher closes the question, the
// class's own reaction curve, cobweb and run, and with names its network.
"use strict";
(() => {
  const japanese = (navigator.language || "").toLowerCase().startsWith("ja");
  const words = japanese ? {
    openWith: "スマートフォンで開いてください：",
    orType: (address) => `または ${address} を開いて、このコードを入力：`,
    count: (a, j) => `${a}人が回答（参加 ${j}人）`,
    unanswered: (u) => `参加したがまだ答えていない：${u}人`,
    lock: "参加を締め切る",
    unlock: "参加を再開する",
    locked: "参加は締め切られています。参加済みの人は答えを変えられます。",
    students: (n) => `参加者（${n}人）`,
    studentsHint: "知らない参加者は外せます。外された人の答えは数えません。",
    number: "番号", name: "ペンネーム", entry: "参加", exit: "やめる",
    remove: "外す",
    removeAsk: (n) => `参加者 ${n} を外しますか？答えも消えます。`,
    close: "質問を締め切る",
    closedNote: "締め切りました。各スマートフォンに結果が表示されます。",
    entries: "参加のしきい値（％）",
    exits: "やめるしきい値（％）",
    never: "なし",
    curve: "反応曲線とクモの巣図",
    run: "実行",
    runText: (n, s, x0, xf) => `${n}人、開始 ${x0}％、${s}ステップ、最後の水準 ${xf}％`,
    network: "クラスのネットワーク",
    cascade: "選んだ人から始める",
    clear: "選択を解除",
    cascadeHint: "始める人をクリックしてください。",
    cascadeText: (k, n, s) => `${n}人中${k}人が参加（${s}ステップ）`,
  } : {
    openWith: "Open on your phone:",
    orType: (address) => `or open ${address} and type the code:`,
    count: (a, j) => `${a} answered (${j} joined)`,
    unanswered: (u) => `${u} joined but not answered yet`,
    lock: "Lock joining",
    unlock: "Open joining again",
    locked: "Joining is locked: no new phone comes in; those in can still change their answers.",
    students: (n) => `Students (${n})`,
    studentsHint: "A student you do not know of can be removed; their answer goes with them.",
    number: "Number", name: "Pseudonym", entry: "Entry", exit: "Exit",
    remove: "Remove",
    removeAsk: (n) => `Remove student ${n}? Their answer goes too.`,
    close: "Close the question",
    closedNote: "Closed: each phone now shows its fate.",
    entries: "Entry thresholds (%)",
    exits: "Exit thresholds (%)",
    never: "never",
    curve: "Reaction curve and cobweb",
    run: "The run",
    runText: (n, s, x0, xf) => `${n} members, from ${x0} %, ${s} steps, ending at ${xf} %`,
    network: "The class's network",
    cascade: "Run from the clicked",
    clear: "Clear",
    cascadeHint: "Click the students to start from.",
    cascadeText: (k, n, s) => `${k} of ${n} taking part after ${s} step${s === 1 ? "" : "s"}`,
  };
  const $ = (id) => document.getElementById(id);
  const svgNs = "http://www.w3.org/2000/svg";
  const base = location.pathname.endsWith("/") ? location.pathname : location.pathname + "/";
  let status = null;
  const seeds = new Set();

  document.documentElement.lang = japanese ? "ja" : "en";
  $("open-with").textContent = words.openWith;
  $("close").textContent = words.close;
  $("entries-title").textContent = words.entries;
  $("exits-title").textContent = words.exits;
  $("curve-title").textContent = words.curve;
  $("run-title").textContent = words.run;
  $("network-title").textContent = words.network;
  $("cascade").textContent = words.cascade;
  $("clear").textContent = words.clear;
  $("cascade-text").textContent = words.cascadeHint;
  $("students-hint").textContent = words.studentsHint;
  $("th-number").textContent = words.number;
  $("th-name").textContent = words.name;
  $("th-entry").textContent = words.entry;
  $("th-exit").textContent = words.exit;

  const post = (what, body) => fetch(base + what, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(body) });

  // Who joined, for the teacher: shown when opened, and kept up to date.
  async function showStudents() {
    if (!$("students-part").open) return;
    const response = await fetch(base + "students", { cache: "no-store" });
    if (!response.ok) return;
    const { students } = await response.json();
    const body = $("students");
    body.textContent = "";
    const closed = status && status.state === "closed";
    for (const student of students) {
      const row = document.createElement("tr");
      const cell = (text) => { const td = document.createElement("td"); td.textContent = text; row.append(td); return td; };
      cell(String(student.number));
      cell(student.name || "");
      cell(student.answered ? String(student.entry) : "–");
      cell(student.answered && "exit" in student ? (student.exit === null ? words.never : String(student.exit)) : "");
      const button = document.createElement("button");
      button.type = "button";
      button.className = "small";
      button.textContent = words.remove;
      button.disabled = closed;
      button.addEventListener("click", async () => {
        if (!confirm(words.removeAsk(student.number))) return;
        const response = await post("remove", { student: student.number });
        if (response.ok) show(await response.json());
      });
      cell("").append(button);
      body.append(row);
    }
  }
  $("students-part").addEventListener("toggle", showStudents);
  $("lock").addEventListener("click", async () => {
    $("lock").disabled = true;
    const response = await post("lock", { locked: !(status && status.locked) });
    if (response.ok) show(await response.json());
    $("lock").disabled = false;
  });

  function add(parent, name, attributes, text) {
    const element = document.createElementNS(svgNs, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (text !== undefined) element.textContent = text;
    parent.append(element);
    return element;
  }

  // Counts of levels 0 … 100 (and 101 for never) in bars of ten levels.
  function histogram(svg, counts) {
    svg.textContent = "";
    const bins = [];
    for (let b = 0; b < 10; ++b) {
      let sum = 0;
      for (let level = b * 10; level < (b === 9 ? 101 : b * 10 + 10); ++level) sum += counts[level] || 0;
      bins.push({ label: b === 9 ? "90–100" : `${b * 10}–${b * 10 + 9}`, tick: String(b * 10), count: sum });
    }
    if (counts.length > 101) bins.push({ label: words.never, tick: words.never, count: counts[101] });
    const most = Math.max(1, ...bins.map((bin) => bin.count));
    const width = 380 / bins.length;
    add(svg, "line", { x1: 30, y1: 200, x2: 410, y2: 200, stroke: "#333" });
    bins.forEach((bin, i) => {
      const height = (bin.count / most) * 170;
      const x = 30 + i * width;
      add(svg, "rect", { x: x + 3, y: 200 - height, width: width - 6, height, fill: "#1d4ed8" });
      if (bin.count) add(svg, "text", { x: x + width / 2, y: 195 - height, "text-anchor": "middle" }, String(bin.count));
      add(svg, "text", { x: x + width / 2, y: 215, "text-anchor": "middle" }, bin.tick);
    });
    svg.setAttribute("aria-label", bins.map((bin) => `${bin.label}: ${bin.count}`).join(", "));
  }

  function curveChart(population, start) {
    const svg = $("curve");
    svg.textContent = "";
    const x = (level) => 30 + level * 2.8;
    const y = (level) => 300 - level * 2.8;
    add(svg, "rect", { x: 30, y: 20, width: 280, height: 280, fill: "none", stroke: "#333" });
    for (const tick of [0, 50, 100]) {
      add(svg, "text", { x: x(tick), y: 314, "text-anchor": "middle" }, String(tick));
      add(svg, "text", { x: 26, y: y(tick) + 4, "text-anchor": "end" }, String(tick));
    }
    add(svg, "line", { x1: x(0), y1: y(0), x2: x(100), y2: y(100), stroke: "#999" });
    add(svg, "polyline", { points: population.curve.map((v, j) => `${x(j)},${y(v)}`).join(" "), fill: "none", stroke: "#d00", "stroke-width": 2 });
    // The cobweb: up to the curve at the level cut to a whole percent, across to the diagonal.
    const run = population.run;
    let points = [`${x(run[0])},${y(0)}`];
    for (let i = 1; i < run.length; ++i) {
      points.push(`${x(run[i - 1])},${y(run[i])}`, `${x(run[i])},${y(run[i])}`);
    }
    add(svg, "polyline", { points: points.join(" "), fill: "none", stroke: "#080", "stroke-width": 1.5 });
  }

  function runChart(population) {
    const svg = $("run");
    svg.textContent = "";
    const run = population.run;
    const steps = run.length - 1;
    const x = (step) => 40 + (step / Math.max(1, steps)) * 360;
    const y = (level) => 210 - level * 1.9;
    add(svg, "rect", { x: 40, y: 20, width: 360, height: 190, fill: "none", stroke: "#333" });
    for (const tick of [0, 50, 100]) add(svg, "text", { x: 36, y: y(tick) + 4, "text-anchor": "end" }, String(tick));
    add(svg, "text", { x: 40, y: 226, "text-anchor": "middle" }, "0");
    add(svg, "text", { x: 400, y: 226, "text-anchor": "middle" }, String(steps));
    add(svg, "polyline", { points: run.map((v, i) => `${x(i)},${y(v)}`).join(" "), fill: "none", stroke: "#00f", "stroke-width": 2 });
    $("run-text").textContent = words.runText(population.entries.length, steps, run[0], run[steps]);
  }

  function networkChart(population, cascade) {
    const svg = $("network");
    svg.textContent = "";
    const n = population.names.length;
    const at = (i) => [210 + 170 * Math.sin((2 * Math.PI * i) / n), 210 - 170 * Math.cos((2 * Math.PI * i) / n)];
    for (const [a, b] of population.ties) {
      const [x1, y1] = at(a);
      const [x2, y2] = at(b);
      add(svg, "line", { x1, y1, x2, y2, stroke: "#bbb" });
    }
    for (let i = 0; i < n; ++i) {
      const [cx, cy] = at(i);
      const on = cascade ? cascade.final[i] : false;
      const node = add(svg, "circle", { cx, cy, r: 9, class: "node", fill: seeds.has(i) ? "#d00" : on ? "#1d4ed8" : "#fff", stroke: "#333" });
      add(node, "title", {}, population.names[i]);
      node.addEventListener("click", () => {
        seeds.has(i) ? seeds.delete(i) : seeds.add(i);
        networkChart(population, null);
      });
      if (n <= 60) add(svg, "text", { x: cx, y: cy - 12, "text-anchor": "middle" }, population.names[i]);
    }
  }

  function show(next) {
    status = next;
    $("address").textContent = next.address;
    $("or-type").textContent = words.orType(next.short);
    $("joincode").textContent = next.code.toUpperCase().replace(/^(...)(...)$/, "$1 $2");
    $("count").textContent = words.count(next.answered, next.joined);
    $("unanswered").textContent = (next.unanswered ? words.unanswered(next.unanswered) : "") + (next.locked ? (next.unanswered ? " · " : "") + words.locked : "");
    $("lock").textContent = next.locked ? words.unlock : words.lock;
    $("lock").hidden = next.state === "closed";
    $("students-title").textContent = words.students(next.joined);
    showStudents();
    histogram($("entries"), next.entries);
    $("exits-chart").hidden = !next.exits;
    if (next.exits) histogram($("exits"), next.exits);
    const closed = next.state === "closed";
    $("close").hidden = closed;
    $("closed-note").textContent = closed ? words.closedNote : "";
    if (closed && next.population && next.population.entries.length) {
      $("results").hidden = false;
      curveChart(next.population, next.start);
      runChart(next.population);
      if (next.names && next.population.names.length) {
        $("network-chart").hidden = false;
        networkChart(next.population, null);
      }
    }
  }

  $("close").addEventListener("click", async () => {
    $("close").disabled = true;
    const response = await post("close", {});
    if (response.ok) show(await response.json());
    $("close").disabled = false;
  });
  $("clear").addEventListener("click", () => {
    seeds.clear();
    if (status && status.population) networkChart(status.population, null);
    $("cascade-text").textContent = words.cascadeHint;
  });
  $("cascade").addEventListener("click", async () => {
    const response = await post("cascade", { seeds: [...seeds] });
    if (!response.ok) return;
    const cascade = await response.json();
    networkChart(status.population, cascade);
    const taking = cascade.final.reduce((sum, v) => sum + v, 0);
    $("cascade-text").textContent = words.cascadeText(taking, cascade.final.length, cascade.levels.length - 1);
  });

  fetch(base + "status", { cache: "no-store" }).then((r) => r.json()).then(show);
  const events = new EventSource(base + "events");
  events.addEventListener("status", (event) => {
    const next = JSON.parse(event.data);
    // A closed class keeps what is drawn, the clicked seeds among it.
    if (!(status && status.state === "closed" && next.state === "closed")) show(next);
  });
})();
