// pairs.js - two radio groups of a page, where the second offers only the partners of the
// first one's choice. The hint element before this script names both groups and lists the
// pairs as "first|second,second||" entries. Without this script every choice stays open and
// the server refuses a pair that does not go.
(function () {
  var hint = document.currentScript && document.currentScript.previousElementSibling;
  if (!hint || !hint.dataset.combinations) return;
  var partners = {};
  hint.dataset.combinations.split("||").forEach(function (entry) {
    var bar = entry.indexOf("|");
    if (bar < 0) return;
    var list = entry.substring(bar + 1);
    partners[entry.substring(0, bar)] = list === "" ? [] : list.split(",");
  });
  var form = hint.form || hint.closest("form");
  var firsts = form.querySelectorAll('input[type="radio"][name="' + hint.dataset.first + '"]');
  var seconds = form.querySelectorAll('input[type="radio"][name="' + hint.dataset.second + '"]');
  function update() {
    var chosen = null;
    firsts.forEach(function (radio) { if (radio.checked) chosen = radio.value; });
    var allowed = chosen === null ? null : (partners[chosen] || []);
    var open = [];
    seconds.forEach(function (radio) {
      var ok = allowed === null || allowed.indexOf(radio.value) >= 0;
      radio.disabled = !ok;
      if (!ok) radio.checked = false;
      radio.closest("label").classList.toggle("unavailable", !ok);
      if (ok) open.push(radio);
    });
    // A single partner is the only answer: it is chosen for the user.
    if (allowed !== null && open.length === 1) open[0].checked = true;
  }
  firsts.forEach(function (radio) { radio.addEventListener("change", update); });
  update();
})();
