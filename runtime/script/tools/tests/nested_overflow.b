#mode(ecma)
// Nested runs that overflow the stack end, and the outer run goes on as before.
function down(n) { return down(n + 1) }
function depth(n) { if (n == 0) return 0
  return 1 + depth(n - 1) }
r = eval("down(0)")
s = scriptexec("nested_overflow_child")
echo "after ", r, " ", s, " ", depth(100), " ", eval("1 + 1")
