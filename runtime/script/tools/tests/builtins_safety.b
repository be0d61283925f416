#mode(ecma)
// Formats, sort fields and patterns from outside: refused or bounded, never run.
echo sprintf("%n%s%s", 1), "|", sprintf("%*d|%d", 5, 6), "|", sprintf("%lld", 5), "|", sprintf("%S", "x"), "|", formatstring(1, "%n%.2f"), "\n"
setstring("x", "F[0]", "b")
setstring("x", "F[1]", "a")
sortarray("F", "x']); echo('pwned")
sortarray("F\\", "x")
echo "unsorted: ", getstring("x", "F[0]"), "\n"
sortarray("F", "x")
echo "sorted: ", getstring("x", "F[0]"), getstring("x", "F[1]"), "\n"
echo "backtracking: ", Match("(a+)+$", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!"), " ", MatchAt("(a+)+$", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!", 0), "\n"
