// filedialog.js - the file dialog page: picking a file from the list puts its name into the name
// field, as a desktop dialog does. Without this script the server takes the picked file when the
// name field is empty.
(function () {
  var form = document.currentScript && document.currentScript.closest("form");
  if (!form) return;
  var field = form.querySelector('input[type="text"][name$=".FILE_NAME"]');
  if (!field) return;
  form.querySelectorAll('input[type="radio"][name$=".CHOSEN_FILE"]').forEach(function (radio) {
    radio.addEventListener("change", function () {
      var label = radio.closest("label");
      if (radio.checked && label) field.value = label.textContent.trim();
    });
  });
})();
