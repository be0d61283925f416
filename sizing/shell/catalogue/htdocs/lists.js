// lists.js - lists of which several entries may be chosen (the preferred-types page): sent, the
// chosen entries go as one value, joined by the list's separator (data-join), under the list's
// name. Without script the first chosen entry goes, which the page takes as a choice of one.
(function () {
  "use strict";
  document.addEventListener("submit", function (event) {
    var form = event.target;
    var lists = form.querySelectorAll("select[multiple][data-join][name]");
    for (var i = 0; i < lists.length; ++i) {
      var list = lists[i];
      var chosen = [];
      for (var j = 0; j < list.options.length; ++j) {
        if (list.options[j].selected) chosen.push(list.options[j].value);
      }
      var joined = document.createElement("input");
      joined.type = "hidden";
      joined.name = list.name;
      joined.value = chosen.join(list.getAttribute("data-join"));
      list.removeAttribute("name");
      form.appendChild(joined);
    }
  }, true);
})();
