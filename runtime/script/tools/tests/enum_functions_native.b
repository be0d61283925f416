// Native mode skips function members in for-in until enumfunctions(true).
count(o) {
  n = 0
  for (k in o) n++
  return n
}
{
  o = {a: 1, f: function() { return 1 }}
  before = enumfunctions()
  some = count(o)
  after = enumfunctions(true)
  echo before, " ", some, " ", after, " ", enumfunctions(), " ", count(o)
}
