// mechanics.js - the small conveniences of the mechanics page; without script every action still
// works by its button.
//
// A control marked data-submit-on-change (a choice whose change rebuilds the page) sends the form
// at once, through the form's default button, as pressing Enter would, or with its own event
// (data-submit-event). A button marked data-confirm asks its question first and sends nothing
// when the user says no.
(function () {
  "use strict";
  document.addEventListener("change", function (event) {
    var control = event.target;
    if (!control.hasAttribute || !control.hasAttribute("data-submit-on-change") || !control.form) return;
    // A control with an event of its own (a part of the rotary knife's arrangement switched on or
    // off) sends that event, as a button of that id would; the first event of a post counts.
    var own = control.getAttribute("data-submit-event");
    if (own) {
      var submitter = document.createElement("button");
      submitter.type = "submit";
      submitter.name = "QNSUBMITEVENT";
      submitter.value = own;
      submitter.hidden = true;
      control.form.insertBefore(submitter, control.form.firstChild);
      submitter.click();
      return;
    }
    var button = control.form.querySelector("button[data-default]");
    if (button) {
      button.click();
    } else {
      control.form.submit();
    }
  });
  document.addEventListener("click", function (event) {
    var button = event.target.closest ? event.target.closest("button[data-confirm]") : null;
    if (!button) return;
    var question = button.getAttribute("data-confirm");
    if (question && !window.confirm(question)) event.preventDefault();
  });
})();
