// The class's short address: the code from the board, then the class's page.
"use strict";
(() => {
  const japanese = (navigator.language || "").toLowerCase().startsWith("ja");
  const $ = (id) => document.getElementById(id);
  if (japanese) {
    document.documentElement.lang = "ja";
    $("title").textContent = "Tolvane クラス";
    $("code-label").textContent = "黒板に書かれたクラスのコード";
    $("go").textContent = "参加する";
  }
  const wrong = new URLSearchParams(location.search).get("wrong");
  if (wrong !== null) {
    $("code").value = wrong;
    $("problem").textContent = japanese ? "このコードのクラスはありません。もう一度確かめてください。" : "No class has this code: look again at the board.";
  }
  $("enter").addEventListener("submit", (event) => {
    event.preventDefault();
    const code = $("code").value.replace(/[\s-]/g, "");
    if (code) location.assign("/" + encodeURIComponent(code));
  });
  $("code").focus();
})();
