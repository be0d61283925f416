#mode(ecma)
// ECMA mode includes function members in for-in until enumfunctions(false).
o = {a: 1, f: function() { return 1 }}
function count(o) { n = 0
  for (k in o) n++
  return n }
before = enumfunctions()
all = count(o)
after = enumfunctions(false)
echo before, " ", all, " ", after, " ", enumfunctions(), " ", count(o)
