// The student's page: join the class, answer, change the answer until the
// teacher closes the question, then read one's fate. The token is kept in
// the browser so that a reload or a lost connection keeps the answer.
"use strict";
(() => {
  const japanese = (navigator.language || "").toLowerCase().startsWith("ja");
  const words = japanese ? {
    title: "Tolvane クラス",
    name: "あなたのペンネーム（このクラスだけの名前）",
    entry: "ほかの人の何％が参加していたら、あなたも参加しますか？",
    exit: "ほかの人の何％が参加していたら、あなたはやめますか？",
    never: "やめない",
    talks: "このクラスで、いちばんよく話すのは誰ですか？",
    talksHint: "5人まで選べます。",
    talksNone: "まだほかに名前がありません。あとで答えを変えて選べます。",
    send: "送る",
    change: "答えを変える",
    joining: "クラスに参加しています…",
    saved: "保存しました。先生が質問を締め切るまで答えを変えられます。",
    ask: "答えて「送る」を押してください。",
    closed: "質問は締め切られました。",
    fateTitle: "あなたの結果",
    noAnswer: "答えていなかったので、この集団には入っていません。",
    joined: (t) => `ステップ${t}で参加しました。`,
    left: (t) => `ステップ${t}でやめました。`,
    atEnd: "最後まで参加していました。",
    notAtEnd: "最後には参加していませんでした。",
    never_: "一度も参加しませんでした。",
    more: (k) => `あと${k}人が参加していれば、あなたも参加していました。`,
    passed: "参加する前に、あなたがやめる水準を超えてしまいました。",
    allOthers: "ほかの全員が参加しても、あなたは参加しませんでした。",
    run: (n, steps, final) => `クラスの${n}人の実行：${steps}ステップ、最後の水準 ${final}％。`,
    lost: "接続が切れました。再接続しています…",
    full: "クラスは満員です。",
    pending: "まだ送れていません。接続が戻ったら、この答えを送ります。",
    closedFirst: "答えが届く前に質問が締め切られました。",
    removed: "先生がこのスマートフォンをクラスから外しました。",
    joinAgain: "もう一度参加する",
  } : {
    title: "Tolvane class",
    name: "Your pseudonym (a name for this class only)",
    entry: "How many of the others, in %, must take part before you join?",
    exit: "How many of the others, in %, must take part before you leave?",
    never: "I would never leave",
    talks: "Who here do you talk to most?",
    talksHint: "Pick up to five.",
    talksNone: "Nobody else has chosen a name yet; you can change your answer later and pick them.",
    send: "Send",
    change: "Change my answer",
    joining: "Joining the class…",
    saved: "Saved. You can change your answer until the teacher closes the question.",
    ask: "Answer, then press Send.",
    closed: "The question is closed.",
    fateTitle: "Your fate",
    noAnswer: "You did not answer, so you are not part of this crowd.",
    joined: (t) => `You joined at step ${t}.`,
    left: (t) => `You left at step ${t}.`,
    atEnd: "You were taking part at the end.",
    notAtEnd: "You were not taking part at the end.",
    never_: "You never joined:",
    more: (k) => `${k === 1 ? "one more" : k <= 10 ? ["two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"][k - 2] + " more" : k + " more"} would have moved you.`,
    passed: "the crowd went past the level you leave at before it reached yours.",
    allOthers: "not even all the others would have moved you.",
    run: (n, steps, final) => `The class's run: ${n} members, ${steps} steps, ending at ${final} %.`,
    lost: "The connection was lost; trying again…",
    full: "The class is full.",
    pending: "Not sent yet: this answer goes to the class when the connection returns.",
    closedFirst: "The question was closed before your answer reached the class.",
    removed: "The teacher removed this phone from the class.",
    joinAgain: "Join again",
  };
  const $ = (id) => document.getElementById(id);
  const base = location.pathname.endsWith("/") ? location.pathname : location.pathname + "/";
  const storeKey = "tolvane-token:" + base;
  // An answer the class has not acknowledged is kept, numbered, and sent
  // again until it has been: the class takes each number once.
  const pendingKey = "tolvane-pending:" + base;
  const numberKey = "tolvane-number:" + base;
  let token = null;
  let state = null;
  let sending = false;
  let pending = null;
  let lastNumber = 0;
  const keep = (key, value) => {
    try { value === null ? localStorage.removeItem(key) : localStorage.setItem(key, value); } catch (e) { /* private mode: kept for this page */ }
  };
  const kept = (key) => { try { return localStorage.getItem(key); } catch (e) { return null; } };

  document.documentElement.lang = japanese ? "ja" : "en";
  $("title").textContent = words.title;
  $("name-label").textContent = words.name;
  $("entry-label").textContent = words.entry;
  $("exit-label").textContent = words.exit;
  $("never-label").textContent = words.never;
  $("talks-label").textContent = words.talks;
  $("send").textContent = words.send;
  $("fate-title").textContent = words.fateTitle;

  const status = (text) => { $("status").textContent = text; };
  const problem = (text) => { $("problem").textContent = text || ""; };

  async function post(what, body) {
    const response = await fetch(base + what, {
      method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(body), cache: "no-store",
    });
    let data = null;
    try { data = await response.json(); } catch (e) { data = null; }
    return { status: response.status, data };
  }

  // A slider and its number box say the same number.
  function pair(slider, number, onChange) {
    slider.addEventListener("input", () => { number.value = slider.value; onChange && onChange(); });
    number.addEventListener("input", () => {
      const value = Number(number.value);
      if (Number.isInteger(value) && value >= Number(slider.min) && value <= Number(slider.max)) slider.value = String(value);
      onChange && onChange();
    });
  }
  pair($("entry-slider"), $("entry-number"));
  pair($("exit-slider"), $("exit-number"));
  $("never").addEventListener("change", () => {
    $("exit-slider").disabled = $("never").checked;
    $("exit-number").disabled = $("never").checked;
  });

  function chosenTalks() {
    return [...$("talks").querySelectorAll("input:checked")].map((box) => box.value);
  }
  function limitTalks() {
    const boxes = [...$("talks").querySelectorAll("input")];
    const full = chosenTalks().length >= 5;
    for (const box of boxes) box.disabled = full && !box.checked;
  }
  function showTalks(names, chosen) {
    const list = $("talks");
    const keep = new Set(chosen || chosenTalks());
    list.textContent = "";
    for (const name of names) {
      const label = document.createElement("label");
      const box = document.createElement("input");
      box.type = "checkbox";
      box.value = name;
      box.checked = keep.has(name);
      box.addEventListener("change", limitTalks);
      label.append(box, document.createTextNode(name));
      list.append(label);
    }
    $("talks-hint").textContent = names.length ? words.talksHint : words.talksNone;
    limitTalks();
  }

  function show(me) {
    state = me;
    const q = me.questions;
    $("name-part").hidden = !q.names;
    $("exit-part").hidden = !q.exit;
    $("talks-part").hidden = !q.names;
    if (me.seq > lastNumber) { lastNumber = me.seq; keep(numberKey, String(lastNumber)); }
    if (pending && pending.seq <= me.seq) { pending = null; keep(pendingKey, null); }
    if (me.answer && !pending) {
      $("entry-slider").value = $("entry-number").value = me.answer.entry;
      if (q.exit) {
        $("never").checked = me.answer.exit === null;
        if (me.answer.exit !== null) $("exit-slider").value = $("exit-number").value = me.answer.exit;
        $("never").dispatchEvent(new Event("change"));
      }
      if (q.names && document.activeElement !== $("name")) $("name").value = me.answer.name || "";
    }
    if (q.names) showTalks(me.names || [], pending ? pending.answer.talks : me.answer ? me.answer.talks : null);
    if (me.state === "closed") {
      $("question").hidden = true;
      status(pending ? words.closedFirst : words.closed);
      if (me.fate) showFate(me.fate);
    } else {
      $("question").hidden = false;
      $("send").textContent = me.answer || pending ? words.change : words.send;
      // "Saved" only for what the class holds.
      status(pending ? words.pending : me.answer ? words.saved : words.ask);
    }
  }

  // Sends the kept answer; true once the class holds it (or will never).
  async function sendPending() {
    if (!pending || sending || !token) return;
    sending = true;
    try {
      const { status: code, data } = await post("answer", { ...pending.answer, token, seq: pending.seq });
      if (code === 200 || (code === 409 && data && /closed/.test(data.error))) {
        problem("");
        await refresh();
      } else if (code === 410) {
        removed();
      } else if (code === 429 || code === 503 || code >= 500) {
        setTimeout(sendPending, 1200);
      } else {
        // Refused for what it says: never to be taken as it is.
        pending = null;
        keep(pendingKey, null);
        problem(data && data.error ? data.error : "HTTP " + code);
        await refresh();
      }
    } catch (e) {
      status(words.pending);
    } finally {
      sending = false;
    }
  }

  function removed() {
    token = null;
    pending = null;
    for (const key of [storeKey, pendingKey, numberKey]) keep(key, null);
    $("question").hidden = true;
    status(words.removed);
    const again = document.createElement("button");
    again.type = "button";
    again.textContent = words.joinAgain;
    again.addEventListener("click", () => location.reload());
    $("status").append(" ", again);
  }

  function showFate(fate) {
    $("question").hidden = true;
    status(words.closed);
    $("fate").hidden = false;
    let text = "";
    if (!fate.answered) text = words.noAnswer;
    else if (fate.joined !== null) {
      text = words.joined(fate.joined);
      if (fate.left !== null) text += " " + words.left(fate.left);
      text += " " + (fate.end ? words.atEnd : words.notAtEnd);
    } else {
      text = words.never_ + " " + (fate.more === null ? words.allOthers : fate.more === 0 ? words.passed : words.more(fate.more));
    }
    $("fate-text").textContent = text;
    $("fate-more").textContent = fate.members ? words.run(fate.members, fate.steps, fate.final) : "";
  }

  async function refresh() {
    const { status: code, data } = await post("me", { token });
    if (code === 200) show(data);
    if (code === 410) removed();
    return code;
  }

  async function join() {
    status(words.joining);
    for (;;) {
      const { status: code, data } = await post("join", {});
      if (code === 429) { await new Promise((done) => setTimeout(done, 1500)); continue; }
      if (code !== 200) {
        status(data && data.error ? (/full/.test(data.error) ? words.full + " " : "") + data.error : "HTTP " + code);
        return false;
      }
      token = data.token;
      pending = null;
      lastNumber = 0;
      keep(pendingKey, null);
      keep(numberKey, null);
      keep(storeKey, token);
      return true;
    }
  }

  function listen() {
    const source = new EventSource(base + "events?token=" + encodeURIComponent(token));
    source.addEventListener("fate", (event) => showFate(JSON.parse(event.data)));
    source.addEventListener("error", () => {
      if (!$("fate").hidden) return source.close();
      status(words.lost);
      // A stream refused outright is not tried again by the browser: so here.
      if (source.readyState === EventSource.CLOSED) setTimeout(listen, 3000);
    });
    source.addEventListener("open", () => { if (pending) sendPending(); else if (state) refresh().catch(() => {}); });
  }
  window.addEventListener("online", () => sendPending());

  $("question").addEventListener("submit", async (event) => {
    event.preventDefault();
    if (sending || !state) return;
    const q = state.questions;
    const answer = { entry: Number($("entry-number").value) };
    if (q.exit) answer.exit = $("never").checked ? null : Number($("exit-number").value);
    if (q.names) { answer.name = $("name").value.trim(); answer.talks = chosenTalks(); }
    lastNumber += 1;
    keep(numberKey, String(lastNumber));
    pending = { seq: lastNumber, answer };
    keep(pendingKey, JSON.stringify(pending));
    $("send").disabled = true;
    status(words.pending);
    try { await sendPending(); } finally { $("send").disabled = false; }
  });
  // Now and then the page asks how things stand: the names others chose come
  // in over time (kept as ticked), and a fate reaches a phone whose stream
  // was refused or lost.
  setInterval(async () => {
    if (!token || !state || !$("fate").hidden) return;
    if (pending) return sendPending();
    const { status: code, data } = await post("me", { token }).catch(() => ({ status: 0 }));
    if (code !== 200) return;
    if (data.state === "open" && data.questions.names) showTalks(data.names || [], null);
    else if (data.state === "closed") show(data);
  }, 8000);

  (async () => {
    token = kept(storeKey);
    lastNumber = Number(kept(numberKey)) || 0;
    try { pending = JSON.parse(kept(pendingKey) || "null"); } catch (e) { pending = null; }
    if (pending && !(Number.isInteger(pending.seq) && pending.answer)) pending = null;
    if (token && pending) await sendPending();
    const known = token ? await refresh() : 403;
    if (known === 410) return;
    if (known === 403) {
      if (!(await join())) return;
      await refresh();
    }
    listen();
  })().catch(() => status(words.lost));
})();
