// submit.js - a control whose change posts its page ('onchanged="qnSubmit(this);"' in a template
// or a table row). The post carries the control's id as its event, as a button posts its own; a
// check box whose event changes the page (a part of an arrangement switched on) thus takes effect
// at once. Without script, the next button of the page posts the changed value with its event.
function qnSubmit(control) {
  var form = control.form || control.closest("form");
  if (!form) return;
  var submitter = document.createElement("button");
  submitter.type = "submit";
  submitter.name = "QNSUBMITEVENT";
  submitter.value = control.id || control.name;
  submitter.hidden = true;
  // First in the form: the first event of a post is the one that counts.
  form.insertBefore(submitter, form.firstChild);
  if (form.requestSubmit) {
    form.requestSubmit(submitter);
  } else {
    submitter.click();
  }
}
