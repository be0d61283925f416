#mode(ecma)
// Recursion far deeper than a default thread stack holds with the sanitizers' frames, then an
// unbounded one that ends with a stack overflow while the run goes on.
function depth(n) { if (n == 0) return 0
  return 1 + depth(n - 1) }
function down(n) { return down(n + 1) }
d = depth(4500)
r = eval("down(0)")
echo d, " after ", r, " ", depth(10)
