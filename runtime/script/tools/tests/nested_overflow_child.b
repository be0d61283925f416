#mode(ecma)
// Run by nested_overflow through scriptexec: recurses without end.
function down(n) { return down(n + 1) }
down(0)
echo "never"
